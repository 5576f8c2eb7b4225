#pragma once

#include "tallyport/platform/rtl/StringList.h"

#include <QString>
#include <QStringList>

class QObject;

namespace tp {

class TFormParams;

// The one form in which names of windows and of parameter sets are stored
// and compared: upper case.
QString ParamSetKey(const QString &name);

// The named parameter sets of one window in HOTPRM: one row per control
// with a value, under the window's and the set's names in upper case. Names
// always go to the database as parameters. Also gathers the values of the
// components a window owns and puts them back, by the parameter handler.
class TParamSetStore {
public:
    explicit TParamSetStore(const QString &windowName);

    QString Window() const { return FWindow; }

    // The names of the window's sets, each once, in the database's order.
    QStringList Names() const;
    // The set's lines control name=value; none for an unknown set.
    TStringList Values(const QString &parName) const;
    // Replaces the set by the lines (name=value) in one transaction, rolled
    // back when a step fails. A blank name saves nothing: false.
    bool Save(const QString &parName, const TStringList &lines) const;
    // The number of rows deleted.
    int Delete(const QString &parName) const;

    // Lines name=value of the components `owner` owns that give a text; with
    // `handleFirstContainer` also of the components those own, named
    // "component.child". Components named in `skip` are left out.
    static TStringList Gather(const QObject &owner, bool handleFirstContainer, const QStringList &skip,
                              TFormParams &params);
    // Loads every component (and, with `handleFirstContainer`, their
    // components) from the value under its name, trimmed; a missing name
    // loads an empty text. Runs twice, so that a control whose list or limits
    // follow another control's value gets its value on the second pass.
    static void Spread(const QObject &owner, const TStringList &values, bool handleFirstContainer,
                       const QStringList &skip, TFormParams &params);

private:
    QString FWindow;
};

} // namespace tp
