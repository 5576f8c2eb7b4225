#pragma once

#include "tallyport/platform/rtl/DateTime.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace tp {

// The text that stands for "every item selected" in a stored selection.
inline constexpr char AllSelectValue[] = "ALLSELECT";
// A control with this hint (any letter case) keeps its value when values are loaded.
inline constexpr char NoLoadParamsHint[] = "NOLOADPARAMS";

// One row of the parameter handler's table: how the controls of one class
// turn into text and back.
class TFormParamHandler {
public:
    using TLoadProc = std::function<void(QObject *control, const QString &text)>;
    using TSaveProc = std::function<void(QObject *control, QString &text)>;

    TFormParamHandler(const QMetaObject &compClass, TLoadProc load, TSaveProc save, bool inheritCompare);

    const QMetaObject &CompClass() const { return *FCompClass; }
    const TLoadProc &Load() const { return FLoad; }
    const TSaveProc &Save() const { return FSave; }
    // Also serves the descendants of CompClass; otherwise that exact class only.
    bool InheritCompare() const { return FInheritCompare; }
    bool IsEqu(const QMetaObject &aClass) const;

private:
    const QMetaObject *FCompClass;
    TLoadProc FLoad;
    TSaveProc FSave;
    bool FInheritCompare;
};

// Turns the values of a window's controls into lines of text and back, one
// pair of routines per control class, so that a parameter window's values
// can be stored and put back. Selections are stored as AllSelectValue or as
// their key lines; relative date presets by their names, counted again from
// the business date when loaded. Controls of any other class give an empty
// text and take nothing.
class TFormParams {
public:
    TFormParams();
    ~TFormParams();
    TFormParams(const TFormParams &) = delete;
    TFormParams &operator=(const TFormParams &) = delete;

    // The business date the presets count from; null: the current moment.
    void SetRendszerdatumPtr(const TDateTime *ptr) { PRDatum = ptr; }
    TDateTime RendszerDatum() const;

    // Puts the text into the control, unless its hint is NoLoadParamsHint.
    void LoadComp(QObject *Com, const QString &Str);
    // The control's value as text; empty for a class without a handler.
    void SaveComp(QObject *Com, QString &Str);

    // The date a stored preset name stands for, counted from `base`; none
    // for a text that names no preset.
    static std::optional<TDateTime> PresetDate(const QString &name, TDateTime base);

private:
    void Register(std::unique_ptr<TFormParamHandler> handler);
    TFormParamHandler *Find(const QMetaObject &aClass);
    void LoadDateEdit(QObject *control, const QString &text) const;

    std::vector<std::unique_ptr<TFormParamHandler>> FItems;
    TFormParamHandler *FCache = nullptr;
    const TDateTime *PRDatum = nullptr;
};

} // namespace tp
