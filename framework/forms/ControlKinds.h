#pragma once

#include <initializer_list>

class QObject;

namespace tp {

// Whether the object's own class, named without its namespace, is one of
// the names; and whether it is or descends from one of them. So controls of
// later libraries are known without a link to them.
bool IsOneOfClasses(const QObject *object, std::initializer_list<const char *> classNames);
bool InheritsOneOfClasses(const QObject *object, std::initializer_list<const char *> classNames);

// The kinds of control that the framework tells apart when a window colours,
// enables and disables its controls, when a frame applies its State and when
// the focused edit is highlighted: one table for them all, by the classes of
// the program's design (a spin or labelled edit is an edit, a data combo box
// a combo box), whatever Qt class a control is built on.
enum class TControlKind {
    Grid,            // string, drawn and data grids
    SpeedButton,
    GroupBox,        // radio groups included
    ButtonControl,   // push, check and radio buttons
    Frame,
    ComboBox,        // data and list combo boxes included
    Edit,            // one-line edits (masked, spin, labelled, data) and memos
    Memo,
    DataLookup,      // the platform's data lookup controls
    ListBox,         // check list boxes included
    LookupControlEx, // the lookup family's base and its controls
};

// The object is a control of the kind, or descends from one.
bool IsControlKind(const QObject *object, TControlKind kind);

} // namespace tp
