#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QMetaObject>
#include <QString>
#include <functional>

namespace tp {

// A window class that can be created by its name, as windows are opened by
// name: its meta-object (class name, parent classes) and how to create one.
struct TFormClass {
    const QMetaObject *MetaObject;
    // A new window of the class, its create handler run.
    std::function<TForm *()> Create;
};

// Registers the class under its class name without the namespace; a second
// registration of a name replaces the first.
void RegisterFormClass(const QMetaObject &metaObject, std::function<TForm *()> create);
template <class F>
void RegisterFormClass()
{
    RegisterFormClass(F::staticMetaObject, [] { return TForm::Create<F>(); });
}

// The registered class of that name (letter case ignored), or null.
const TFormClass *FindFormClass(const QString &className);
// The class name of a meta-object without its namespace ("TWaitDlg").
QString FormClassName(const QMetaObject &metaObject);

} // namespace tp
