#include "tallyport/platform/ui/app/FormClasses.h"

#include <map>

namespace tp {

namespace {

std::map<QString, TFormClass> &Registered()
{
    static std::map<QString, TFormClass> classes;
    return classes;
}

} // namespace

void RegisterFormClass(const QMetaObject &metaObject, std::function<TForm *()> create)
{
    Registered()[FormClassName(metaObject).toUpper()] = TFormClass{&metaObject, std::move(create)};
}

const TFormClass *FindFormClass(const QString &className)
{
    const auto found = Registered().find(className.toUpper());
    return found == Registered().end() ? nullptr : &found->second;
}

QString FormClassName(const QMetaObject &metaObject)
{
    const QString name = QString::fromLatin1(metaObject.className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

} // namespace tp
