#pragma once

#include "tallyport/platform/rtl/Component.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tp {

// The class name without its namespace: "tp::TLabel" gives "TLabel".
QString UnqualifiedClassName(const QMetaObject *metaObject);
// True when the object's class, or a class it descends from, has that
// unqualified name. Classes of the libraries above this one are recognised
// this way without a link to them.
bool InheritsClass(const QObject *object, const QString &className);

using TTranslatorProc = std::function<void(QObject *Sender)>;

// One row of the per-class table: the class (by unqualified name), the
// procedure that translates a component of it and the one that collects
// its current texts as new keys.
class TTranslAct {
public:
    TTranslAct(const QString &AClass, TTranslatorProc ATRProc, TTranslatorProc ANKProc)
        : FTranslClass(AClass), FTranslate(std::move(ATRProc)), FNewKey(std::move(ANKProc))
    {
    }

    const QString &TranslClass() const { return FTranslClass; }
    const TTranslatorProc &Translate() const { return FTranslate; }
    const TTranslatorProc &NewKey() const { return FNewKey; }

private:
    QString FTranslClass;
    TTranslatorProc FTranslate;
    TTranslatorProc FNewKey;
};

// The table in registration order, which decides for a class that descends
// from several registered ones: the first registered ancestor wins.
class TransList {
public:
    // Nothing happens when exactly that class has a row already.
    void Add(const QString &AClass, TTranslatorProc ATRProc, TTranslatorProc ANKProc);
    void Add(std::unique_ptr<TTranslAct> AItem);
    int Count() const { return static_cast<int>(FItems.size()); }
    TTranslAct *GetItem(int index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
    // The row for the class: the first row whose class is the class itself or
    // one it descends from. The last row found is remembered for its class.
    bool Find(const QMetaObject *AClass, TTranslAct *&ATranslator);

private:
    std::vector<std::unique_ptr<TTranslAct>> FItems;
    TTranslAct *FCache = nullptr;
    const QMetaObject *FCachedClass = nullptr;
};

// Base of the translators: the per-class table, built when the translator
// is created, and the text store the table's procedures read and write.
class TTranslatro0 : public TComponent {
    Q_OBJECT
public:
    explicit TTranslatro0(QObject *owner = nullptr);
    ~TTranslatro0() override;

    // The loaded text under the key (letter case ignored), empty when none.
    virtual QString GetText(const QString &Key) = 0;
    // GetText(Key), or Def when that is empty.
    virtual QString GetText(const QString &Key, const QString &Def) = 0;
    // Adds the text under the key; False when it could not be added.
    virtual bool NewKey(const QString &Key, const QString &NewTxt) = 0;

    // Translates the component by the table row of its class; nothing for a
    // class in no row and for a class listed in TransExclude.
    void TranslateComponent(QObject *component);
    TransList &Translators() { return FTranslators; }
    // Classes (exact unqualified names) whose components are never translated.
    QStringList &TransExclude() { return FTransExclude; }

private:
    void RegisterTranslators();
    // Collects a data grid's titles and hint; see the source for the column-number keys.
    void NewKeyDBGrid(QObject *Sender);

    TransList FTranslators;
    QStringList FTransExclude;
};

} // namespace tp
