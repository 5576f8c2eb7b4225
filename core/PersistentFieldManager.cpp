/*
 * Records, for one owner, the before-open handlers it swapped out of the owner's query datasets,
 * keyed by dataset name, together with a log of text lines that is created on first use. The
 * destructor finds each dataset again by name among the owner's components and moves its saved
 * handler back. It then writes the log through the application's event handler. The owner is held
 * in a QPointer, so an owner already destroyed reads as null: nothing is restored and the file
 * name has no class part.
 */
#include "tallyport/core/PersistentFieldManager.h"

#include "tallyport/core/StringListHelpers.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"

#include <QFile>
#include <QMetaObject>

namespace tp {

namespace {

// The class name without its namespace, as the program names its classes.
QString ClassNameOf(const QObject *object)
{
    // Strips namespace qualifiers: for "tp::TMainForm" the last ':' is at 3, so mid(4) gives
    // "TMainForm"; with no colon lastIndexOf gives -1 and mid(0) keeps the whole name.
    const QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

TPersistentFieldManager::TPersistentFieldManager(QObject *owner) : FOwner(owner) {}

TPersistentFieldManager::~TPersistentFieldManager()
{
    // Entries are applied in the order they were saved, so for a dataset replaced twice the later
    // entry is applied last and its handler is the one that stays.
    for (SavedHandler &saved : FDatasetList) {
        // A dataset renamed or gone since is passed over.
        auto *dataset = FOwner ? qobject_cast<TIBQuery *>(ComponentModel::FindComponent(FOwner, saved.DatasetName))
                               : nullptr;
        if (dataset)
            dataset->BeforeOpen = std::move(saved.BeforeOpen);
    }
    // Running WriteLog through HandleEvent lets its exception reach the error display instead of
    // leaving the destructor.
    Application().HandleEvent([this] { WriteLog(); });
}

void TPersistentFieldManager::ReplaceBeforeOpen(TIBQuery &dataset, TDataSetNotifyEvent handler)
{
    // The name is stored rather than a pointer, so a dataset freed before the manager is simply
    // not found at restore time.
    FDatasetList.push_back(SavedHandler{dataset.objectName(), std::move(dataset.BeforeOpen)});
    dataset.BeforeOpen = std::move(handler);
}

void TPersistentFieldManager::Log(const QString &line)
{
    // A null list means nothing was ever logged; WriteLog then returns "" at once.
    if (!FLogsl)
        FLogsl = std::make_unique<TStringList>();
    FLogsl->Add(line);
}

QString TPersistentFieldManager::WriteLog()
{
    if (!FLogsl)
        return QString();
    // The blank check uses the formatted text, but the file gets the raw lines; the log is emptied
    // so the next Log starts a new list.
    if (Trim(GetFormattedText(*FLogsl)).isEmpty()) {
        FLogsl.reset();
        return QString();
    }
    // The zzz milliseconds keep two writes in the same second apart; a null owner gives
    // "TPersistentFieldManager. - <time>.log".
    const QString fileName = ExtractFilePath(ProgramPath()) + QStringLiteral("TPersistentFieldManager.") +
                             (FOwner ? ClassNameOf(FOwner) : QString()) + QStringLiteral(" - ") +
                             FormatDateTime(QStringLiteral("yyyy-mm-dd hh_nn_ss_zzz"), Now()) +
                             QStringLiteral(".log");
    QFile file(fileName);
    // The log is reset only after a successful write, so after a failure the lines are still there
    // for another try.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(FLogsl->Text().toUtf8()) < 0)
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    FLogsl.reset();
    return fileName;
}

} // namespace tp
