#include "tallyport/platform/ui/app/QtLanguage.h"

#include "tallyport/platform/ui/app/ApplicationFilters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <optional>

namespace tp {

namespace {

// The columns of Qt's file system model.
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;

// What a file dialog shows of a file, in the default locale: Qt writes sizes
// and dates in the system's locale, and its translation has no word for the
// folder type.
class TFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (!files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            break;
        case TypeColumn:
            if (files->isDir(source))
                return QStringLiteral("Mappa");
            break;
        case DateColumn:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives every file dialog of Qt's own that is shown without a model of its
// caller's the details above.
class TFileDialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new TFileDetails(dialog));
        return false;
    }
};

struct TQtLanguage {
    // Both owned by the application object, so they go with it.
    QPointer<QTranslator> Translator;
    QPointer<TFileDialogWatch> Watch;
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
    if (!state.Watch) {
        state.Watch = new TFileDialogWatch(QCoreApplication::instance());
        TApplicationFilters::Install(state.Watch);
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
    delete state.Watch.data();
    if (state.PreviousLocale)
        QLocale::setDefault(*state.PreviousLocale);
    state.PreviousLocale.reset();
}

} // namespace tp
