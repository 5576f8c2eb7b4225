#include "tallyport/exporter/ExportRun.h"

#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/ExportWriter.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/AbruptEndCleanup.h"
#include "tallyport/platform/sys/FileCopy.h"
#include "tallyport/platform/sys/FileLock.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/TerminationSignals.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace tp {

namespace {

const QString FormId = QStringLiteral("PTGSZLAH");

[[noreturn]] void WriteFailed(const QString &reason)
{
    throw Exception(QStringLiteral("Az XML nem írható: %1").arg(reason));
}

// Why the final name cannot take the run's file, empty when it can: a new
// name can; an existing one must be a writable file no other program holds.
QString Unusable(const QFileInfo &info)
{
    if (!info.exists())
        return QString();
    if (!info.isFile())
        return SystemError(info.isDir() ? EISDIR : EINVAL);
    if (!info.isWritable())
        return SystemError(EACCES);
    if (LockedByAnother(info.filePath()))
        return QStringLiteral("A fájlt egy másik program zárolja.");
    return QString();
}

// Whether the engine's message tells of another connection holding what a statement needed.
bool HeldByAnother(const QString &message)
{
    for (const char *cause : {"is in use", "deadlock", "update conflicts", "lock conflict", "lock time-out"}) {
        if (message.contains(QLatin1String(cause)))
            return true;
    }
    return false;
}

bool Marked(TDataSet *places)
{
    return places->FieldByName(QStringLiteral("KONVER"))->AsString() == QLatin1String("I");
}

// A file the run made, known by its device and node: whatever else comes to
// stand at its name is left alone.
struct TMadeFile {
    QByteArray Path;
    dev_t Device = 0;
    ino_t Inode = 0;

    // The file made at `name`, open as `fd`; none when it cannot be looked at.
    static std::optional<TMadeFile> Of(const QString &name, int fd)
    {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return std::nullopt;
        return TMadeFile{QFile::encodeName(name), made.st_dev, made.st_ino};
    }
    // Whether it still stands at its name.
    bool AtItsName() const
    {
        struct stat named {};
        return ::lstat(Path.constData(), &named) == 0 && named.st_dev == Device && named.st_ino == Inode;
    }
};

// The file removed if a termination signal ends the program at once while it
// is still the file at its name.
std::unique_ptr<TAbruptEndCleanup> RemovedAtAbruptEnd(const std::optional<TMadeFile> &made)
{
    if (!made)
        return nullptr;
    return std::make_unique<TAbruptEndCleanup>([file = *made] {
        if (file.AtItsName())
            ::unlink(file.Path.constData());
    });
}

// A name of the run's own for the temporary file of `name`: runs on other
// workstations, or in other containers of this computer, may have the same
// process id, and one must never remove or take the other's file.
QString TemporaryName(const QString &name)
{
    return name + QStringLiteral(".~%1-%2.tmp")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

// The temporary files of `name` that runs left, this version's and earlier ones'.
QRegularExpression LeftOver(const QString &name)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(name)
                              + QStringLiteral("\\.~\\d+(-[0-9a-f]{16})?\\.tmp$"));
}

} // namespace

struct TExportRun::TOutput {
    QString Name;
    QString Temp;
    std::unique_ptr<TExportLock> Lock;
    std::optional<TMadeFile> TempFile;
    std::unique_ptr<QFile> File;
    std::unique_ptr<TExportWriter> Writer;
    // Removes the temporary file if a termination signal ends the program at once.
    std::unique_ptr<TAbruptEndCleanup> TempCleanup;
};

TExportRun::TExportRun(const TExportRequest &request)
    : FRequest(request), FFrom(TDM::MVToDate(request.Tol)), FTo(TDM::MVToDate(request.Ig))
{
    for (const QString &name : FileNames()) {
        auto output = std::make_unique<TOutput>();
        output->Name = name;
        FOutputs.push_back(std::move(output));
    }
}

TExportRun::~TExportRun()
{
    Close();
}

QStringList TExportRun::FileNames() const
{
    const QString yymmdd = QStringLiteral("yymmdd");
    const QString stem = ExtractFilePath(FRequest.Sablon) + FormId + QLatin1Char('_') + FormatDateTime(yymmdd, FFrom)
        + QLatin1Char('_') + FormatDateTime(yymmdd, FTo);
    if (FRequest.PreSelection)
        return {stem + QStringLiteral("_választott.xml"), stem + QStringLiteral("_teljes.xml")};
    return {stem + QStringLiteral(".xml")};
}

TExportRun::TCreateResult TExportRun::CreateFiles()
{
    const TExportWriter::TOptions options{FFrom, FTo, FRequest.Kerekit, FRequest.Negativ};
    TCreateResult created;
    for (const auto &output : FOutputs) {
        const QFileInfo info(output->Name);
        output->Lock = std::make_unique<TExportLock>(output->Name + QStringLiteral(".lock"));
        if (const TExportLock::TResult locked = output->Lock->TryLock(); locked != TExportLock::TResult::Taken) {
            const bool busy = locked == TExportLock::TResult::Held;
            TCreateResult result{output->Name, busy, busy ? QString() : output->Lock->ErrorString(),
                                 output->Lock->Found(), {}};
            output->Lock.reset();
            Close();
            return result;
        }
        if (const TExportLock::TFinding &found = output->Lock->Found();
            found.Judgement == TExportLock::TJudgement::DatedAhead
            || (found.Judgement == TExportLock::TJudgement::Stale && found.OtherComputer))
            created.TakenOver.push_back({output->Name, found});
        // With the lock held no other run writes this name: what a killed run left is removed.
        const QRegularExpression leftover = LeftOver(info.fileName());
        const QDir folder = info.absoluteDir();
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (leftover.match(name).hasMatch())
                QFile::remove(folder.filePath(name));
        }
        output->Temp = TemporaryName(output->Name);
        output->File = std::make_unique<QFile>(output->Temp);
        QString reason = Unusable(info);
        // The writer gathers its bytes itself, so every write reaches the system and its errors come back.
        if (reason.isEmpty() && !output->File->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            reason = output->File->errorString();
        if (!reason.isEmpty()) {
            output->File.reset();
            Close();
            return {output->Name, false, reason, {}, {}};
        }
        output->TempFile = TMadeFile::Of(output->Temp, output->File->handle());
        output->TempCleanup = RemovedAtAbruptEnd(output->TempFile);
        output->Writer = std::make_unique<TExportWriter>(*output->File, options);
    }
    return created;
}

QString TExportRun::CheckTemplate() const
{
    QFile sablon(FRequest.Sablon);
    if (!sablon.open(QIODevice::ReadOnly))
        return sablon.errorString();
    return TExportWriter::CheckTemplate(sablon.readAll());
}

void TExportRun::InstallProcedures()
{
    FUsesData = true;
    TIBQuery *places = DM()->QPah;
    // The query as the place check left it, or opened here: once per run.
    if (places->Active())
        places->First();
    else
        places->Open();
    QStringList installed;
    for (; !places->Eof(); places->Next()) {
        const QString module = places->FieldByName(QStringLiteral("ALREND"))->AsString();
        if (installed.contains(module))
            continue;
        installed.append(module);
        const QString script = TDM::GetRES(QStringLiteral("RC_SQL_") + module + QLatin1Char('_') + FRequest.Version);
        try {
            DM()->InstallScript(script);
        } catch (const EDatabaseError &e) {
            // Another program holds the procedure beyond the script's wait, or installs it
            // this moment: it cannot be replaced now.
            if (!HeldByAnother(QString::fromUtf8(e.what())))
                throw;
            throw Exception(QStringLiteral("Most egy másik exportálás fut, ezért az exportáló eljárás nem "
                                           "telepíthető.\r\nPróbálja újra, amikor az befejeződött!\r\n\r\n")
                            + QString::fromUtf8(e.what()));
        }
    }
}

void TExportRun::WriteBeginning()
{
    QFile sablon(FRequest.Sablon);
    if (!sablon.open(QIODevice::ReadOnly))
        throw Exception(FRequest.Sablon + QStringLiteral(": ") + sablon.errorString());
    // The template is read once, whatever the number of files.
    QByteArray beginning;
    QBuffer buffer(&beginning);
    buffer.open(QIODevice::WriteOnly);
    {
        TExportWriter copy(buffer, {FFrom, FTo, FRequest.Kerekit, FRequest.Negativ});
        copy.CopyTemplateHeader(sablon);
        copy.CopyFirstPageFields(sablon);
        copy.Flush();
    }
    for (const auto &output : FOutputs) {
        output->Writer->Write(beginning);
        output->Writer->WriteCover();
        output->Writer->Flush();
    }
}

bool TExportRun::FirstPlace()
{
    TIBQuery *places = DM()->QPah;
    places->First();
    while (!places->Eof() && !Marked(places))
        places->Next();
    return !places->Eof();
}

bool TExportRun::NextPlace()
{
    TIBQuery *places = DM()->QPah;
    for (places->Next(); !places->Eof(); places->Next()) {
        if (Marked(places))
            return true;
    }
    return false;
}

void TExportRun::WritePlaces()
{
    for (bool place = FirstPlace(); place; place = NextPlace()) {
        OpenInvoices();
        WritePlace();
    }
}

void TExportRun::SetInvoiceQuery()
{
    CheckCancelled();
    TIBQuery *place = DM()->QPah;
    TIBQuery *q = DM()->QTetel;
    q->Close();
    const QString module = place->FieldByName(QStringLiteral("ALREND"))->AsString();
    QString params;
    if (module == QLatin1String("FRO"))
        params = QStringLiteral(" (:pDATTOL, :pDATUIG, :pHTLNUM, :pATUTAL, :pBELSZA, :pELONLK, :pNULNLK) ");
    else if (module == QLatin1String("FOK"))
        params = QStringLiteral(" (:pDATTOL, :pDATUIG, :pTELNUM, :pBTOKOD, :pELONLK, :pNULNLK) ");
    else if (module == QLatin1String("SPA"))
        params = QStringLiteral(" (:pDATTOL, :pDATUIG, :pBTOKOD, :pNULNLK) ");
    // No procedure selects the invoices of another module.
    if (params.isEmpty())
        throw Exception(QStringLiteral("A(z) \"%1\" pénzátvételi hely alrendszere (%2) ismeretlen, a számlái nem "
                                       "exportálhatók.")
                            .arg(place->FieldByName(QStringLiteral("PAHNEV"))->AsString(), module));
    q->SetSQL(QStringLiteral("select * from NAV_SZLAEXP_SZLA_") + module + QLatin1Char('_') + FRequest.Version + params);
    q->ParamByName(QStringLiteral("pDATTOL")).SetAsDate(FFrom);
    q->ParamByName(QStringLiteral("pDATUIG")).SetAsDate(FTo);
    const auto text = [place](const char *name) { return place->FieldByName(QString::fromLatin1(name))->AsString(); };
    const auto number = [place](const char *name) { return place->FieldByName(QString::fromLatin1(name))->AsInteger(); };
    if (module == QLatin1String("FRO")) {
        q->ParamByName(QStringLiteral("pHTLNUM")).SetAsInteger(number("HTLNUM"));
        q->ParamByName(QStringLiteral("pATUTAL")).SetAsString(text("ATUTAL"));
        q->ParamByName(QStringLiteral("pBELSZA")).SetAsString(text("BELSZA"));
    } else if (module == QLatin1String("FOK")) {
        q->ParamByName(QStringLiteral("pTELNUM")).SetAsInteger(number("TELNUM"));
        q->ParamByName(QStringLiteral("pBTOKOD")).SetAsString(text("BTOKOD"));
    } else {
        q->ParamByName(QStringLiteral("pBTOKOD")).SetAsString(text("BTOKOD"));
    }
    if (module != QLatin1String("SPA"))
        q->ParamByName(QStringLiteral("pELONLK")).SetAsString(TDM::BoolToString(FRequest.EloNlk));
    q->ParamByName(QStringLiteral("pNULNLK")).SetAsString(TDM::BoolToString(FRequest.NullasNlk));
}

void TExportRun::OpenInvoices()
{
    SetInvoiceQuery();
    TIBQuery *q = DM()->QTetel;
    // Opening reads every row of the place, on a thread of its own while the window waits.
    q->OpenWaiting([this] {
        CheckCancelled();
        if (OnWaiting)
            OnWaiting();
    });
    // The place's invoices count before the first of them is written.
    FTotal += q->RecordCount();
    Progress();
}

void TExportRun::WritePlace(const std::function<bool()> &chosen)
{
    TIBQuery *q = DM()->QTetel;
    if (q->IsEmpty())
        return;
    const TExportWriter::TBound page(TExportWriter::NewPageBlock(), DM()->QPah);
    const TExportWriter::TBound row(TExportWriter::Data(), q);
    TField *keltdat = q->FieldByName(QStringLiteral("KELTDAT"));
    // The procedure's order, whatever order a review showed.
    q->First();
    // The place's first page goes to every file, even when no invoice of it is chosen.
    for (const auto &output : FOutputs)
        output->Writer->NewPage(page, keltdat->AsDateTime());
    for (; !q->Eof(); q->Next())
        WriteRow(page, row, keltdat->AsDateTime(), chosen);
    for (const auto &output : FOutputs)
        output->Writer->Flush();
}

void TExportRun::WriteRow(const TExportWriter::TBound &page, const TExportWriter::TBound &row, TDateTime date,
                          const std::function<bool()> &chosen)
{
    CheckCancelled();
    const bool choosing = FOutputs.size() > 1 && chosen;
    for (size_t i = 0; i < FOutputs.size(); ++i) {
        if (i == 0 && choosing && !chosen())
            continue;
        FOutputs[i]->Writer->AddRow(page, row, date);
    }
    ++FDone;
    Progress();
}

void TExportRun::Finish()
{
    CheckCancelled();
    DM()->QPah->Close();
    for (const auto &output : FOutputs) {
        output->Writer->WriteFooter();
        output->Writer->Flush();
        if (::fsync(output->File->handle()) != 0)
            WriteFailed(SystemError());
        output->File->close();
    }
    // A run that stood still longer than a lock counts (its computer asleep)
    // leaves the names to the run that took them over.
    for (const auto &output : FOutputs) {
        if (!output->Lock->StillHeld())
            WriteFailed(output->Name + QStringLiteral(": közben egy másik exportálás vette át, ez az exportálás nem "
                                                      "írja felül."));
    }
    // Only complete files take their final names, and the files of a run take
    // them together: a termination signal that ends the program at once from
    // here on finishes the renames left, so it never leaves a new file beside
    // an old one of its pair.
    std::vector<std::pair<TMadeFile, QByteArray>> renames;
    for (const auto &output : FOutputs) {
        if (output->TempFile)
            renames.emplace_back(*output->TempFile, QFile::encodeName(output->Name));
    }
    const TAbruptEndCleanup finishRenames([renames] {
        for (const auto &[made, name] : renames) {
            if (made.AtItsName())
                ::rename(made.Path.constData(), name.constData());
        }
    });
    for (const auto &output : FOutputs) {
        output->TempCleanup.reset();
        if (std::rename(QFile::encodeName(output->Temp).constData(), QFile::encodeName(output->Name).constData()) != 0)
            WriteFailed(output->Name + QStringLiteral(": ") + SystemError());
        output->Temp.clear();
    }
    // Once for the run: its files are in one folder.
    SyncFolder(QFileInfo(FOutputs.front()->Name).absolutePath());
    Close();
}

void TExportRun::Close()
{
    // The files first: nothing of the run stays on the disk, whatever the database does.
    for (const auto &output : FOutputs) {
        output->Writer.reset();
        if (output->File) {
            output->File->close();
            output->File.reset();
        }
        output->TempCleanup.reset();
        if (!output->Temp.isEmpty()) {
            QFile::remove(output->Temp);
            output->Temp.clear();
        }
        output->Lock.reset();
    }
    try {
        ReleaseProcedures();
    } catch (const std::exception &e) {
        // A connection that is gone holds nothing any more.
        qWarning("TExportRun: releasing the module procedures failed: %s", e.what());
    }
}

void TExportRun::CheckCancelled()
{
    if (TerminationRequested())
        throw EAbort(QStringLiteral("Konvertálás megszakítva!"));
}

void TExportRun::ReleaseProcedures()
{
    TDM *dm = DM();
    if (!FUsesData || !dm)
        return;
    dm->QPah->Close();
    // A prepared statement keeps its procedure in use, an open transaction its metadata.
    dm->QTetel->UnPrepare();
    if (dm->NativeTr->Active())
        dm->NativeTr->Commit();
}

void TExportRun::Progress()
{
    if (OnProgress)
        OnProgress(FDone, FTotal);
}

} // namespace tp
