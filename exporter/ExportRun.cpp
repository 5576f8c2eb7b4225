#include "exporter/ExportRun.h"

#include "exporter/DM.h"
#include "exporter/ExportWriter.h"
#include "platform/data/Field.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sys/ProgramEnvironment.h"

#include <QBuffer>
#include <QFile>

namespace tp {

namespace {

const QString FormId = QStringLiteral("PTGSZLAH");

bool Marked(TDataSet *places)
{
    return places->FieldByName(QStringLiteral("KONVER"))->AsString() == QLatin1String("I");
}

} // namespace

struct TExportRun::TOutput {
    QString Name;
    std::unique_ptr<QFile> File;
    std::unique_ptr<TExportWriter> Writer;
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
    Close(false);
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

QString TExportRun::CreateFiles()
{
    const TExportWriter::TOptions options{FFrom, FTo, FRequest.Kerekit, FRequest.Negativ};
    for (const auto &output : FOutputs) {
        output->File = std::make_unique<QFile>(output->Name);
        if (!output->File->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Close(false);
            return output->Name;
        }
        output->Writer = std::make_unique<TExportWriter>(*output->File, options);
    }
    return QString();
}

void TExportRun::InstallProcedures()
{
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
        DM()->ScriptExecute(DM()->IBScript,
                            TDM::GetRES(QStringLiteral("RC_SQL_") + module + QLatin1Char('_') + FRequest.Version));
    }
}

bool TExportRun::WriteBeginning()
{
    QFile sablon(FRequest.Sablon);
    if (!sablon.open(QIODevice::ReadOnly))
        throw Exception(FRequest.Sablon + QStringLiteral(": ") + sablon.errorString());
    // The template is read once, whatever the number of files.
    QByteArray beginning;
    QBuffer buffer(&beginning);
    buffer.open(QIODevice::WriteOnly);
    bool valid = false;
    {
        TExportWriter copy(buffer, {FFrom, FTo, FRequest.Kerekit, FRequest.Negativ});
        valid = copy.CopyTemplateHeader(sablon);
        copy.CopyFirstPageFields(sablon);
        copy.Flush();
    }
    for (const auto &output : FOutputs) {
        output->Writer->Write(beginning);
        if (valid)
            output->Writer->WriteCover();
        output->Writer->Flush();
    }
    return valid;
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

void TExportRun::OpenInvoices()
{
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
    // An unknown module leaves no statement, and the open below fails.
    q->SetSQL(params.isEmpty() ? QString()
                               : QStringLiteral("select * from NAV_SZLAEXP_SZLA_") + module + QLatin1Char('_')
                                   + FRequest.Version + params);
    if (!params.isEmpty()) {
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
    // Opening reads every row of the place.
    q->Open();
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
    const bool choosing = FOutputs.size() > 1 && chosen;
    for (; !q->Eof(); q->Next()) {
        const TDateTime date = keltdat->AsDateTime();
        for (size_t i = 0; i < FOutputs.size(); ++i) {
            if (i == 0 && choosing && !chosen())
                continue;
            FOutputs[i]->Writer->AddRow(page, row, date);
        }
        ++FDone;
        Progress();
    }
    for (const auto &output : FOutputs)
        output->Writer->Flush();
}

void TExportRun::Finish()
{
    DM()->QPah->Close();
    for (const auto &output : FOutputs) {
        output->Writer->WriteFooter();
        output->Writer->Flush();
    }
    Close(false);
}

void TExportRun::Close(bool removeFiles)
{
    if (DM())
        DM()->QPah->Close();
    for (const auto &output : FOutputs) {
        output->Writer.reset();
        if (!output->File)
            continue;
        output->File->close();
        if (removeFiles)
            output->File->remove();
        output->File.reset();
    }
}

void TExportRun::Progress()
{
    if (OnProgress)
        OnProgress(FDone, FTotal);
}

} // namespace tp
