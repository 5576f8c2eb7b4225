#include "platform/ui/app/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <optional>

namespace tp {

namespace {

struct TQtLanguage {
    // Owned by the application object, so it goes with it.
    QPointer<QTranslator> Translator;
    std::optional<QLocale> PreviousLocale;
};

TQtLanguage &State()
{
    static TQtLanguage state;
    return state;
}

} // namespace

bool InstallQtHungarian()
{
    TQtLanguage &state = State();
    if (!state.PreviousLocale) {
        state.PreviousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }
    if (state.Translator)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    state.Translator = translator;
    return true;
}

void RemoveQtHungarian()
{
    TQtLanguage &state = State();
    delete state.Translator.data();
    if (state.PreviousLocale)
        QLocale::setDefault(*state.PreviousLocale);
    state.PreviousLocale.reset();
}

} // namespace tp
