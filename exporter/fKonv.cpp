#include "exporter/fKonv.h"

#include "exporter/DM.h"
#include "platform/data/Field.h"
#include "platform/data/IBQuery.h"
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sys/ProgramEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Panel.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace tp {

namespace {

constexpr TColor FrameColor = 0xDAECF2;
constexpr TColor FilterColor = 0xC3D6DF;
const QByteArray CrLf = QByteArrayLiteral("\r\n");
const QString FormId = QStringLiteral("PTGSZLAH");

// Writes all the bytes or raises: a file cut short must not pass for a finished export.
void Write(QIODevice &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Az XML nem írható: %1").arg(file.errorString()));
}

// The next template line without its line break.
QByteArray ReadLine(QIODevice &file)
{
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The line up to and including `open`, then the value and the closing tag;
// what followed the opening tag is dropped.
QByteArray RebuildPeriodLine(const QByteArray &line, const QString &open, const QString &close, const QString &value)
{
    const QString text = FromCp1250(line);
    return ToCp1250(text.left(text.indexOf(open) + open.size()) + value + close);
}

TField *FieldOf(TDataSet *data, const QString &name)
{
    if (!data)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return data->FieldByName(name);
}

// The text as it comes back from the Windows code page: characters the code
// page lacks become "?". The answer for each character is worked out once.
QString ThroughCp1250(const QString &text)
{
    enum : char { Unknown, Kept, Lost };
    static std::array<char, 0x10000> known{};
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isSurrogate()) {
            // Beyond the basic plane: never in the code page; a pair is one character.
            const bool pair = c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate();
            result.replace(i, pair ? 2 : 1, QLatin1Char('?'));
            continue;
        }
        char &state = known[c.unicode()];
        if (state == Unknown)
            state = FromCp1250(ToCp1250(QString(c))) == QString(c) ? Kept : Lost;
        if (state == Lost)
            result[i] = QLatin1Char('?');
    }
    return result;
}

template <class C>
C *Make(TfKonv *owner, QWidget *parent, const char *name)
{
    auto *control = new C(parent);
    control->SetName(QString::fromLatin1(name));
    control->SetOwner(owner);
    return control;
}

} // namespace

TfKonv::TfKonv(QWidget *parent)
    : TFrame(parent), FCover(TDM::GetRES(QStringLiteral("RC_XMLCOVER"))),
      FNewPage(TDM::GetRES(QStringLiteral("RC_XMLNEWPAGE"))), FData(TDM::GetRES(QStringLiteral("RC_XMLDATA"))),
      FFooter(TDM::GetRES(QStringLiteral("RC_XMLFOOTER")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pFilter = Make<TPanel>(this, this, "pFilter");
    outer->addWidget(pFilter);
    outer->addStretch(1);
    auto *grid = new QGridLayout(pFilter);
    const struct {
        TLabel **caption;
        const char *captionName;
        const char *text;
        TLabel **value;
        const char *valueName;
    } rows[] = {
        {&lAlrend, "lAlrend", "Alrendszer", &lAlrend2, "lAlrend2"},
        {&lPenzHely, "lPenzHely", "Pénzátvételi hely", &lPenzHely2, "lPenzHely2"},
        {&lUzletCime, "lUzletCime", "Üzlet címe", &lUzletCime2, "lUzletCime2"},
    };
    int row = 0;
    for (const auto &r : rows) {
        *r.caption = Make<TLabel>(this, pFilter, r.captionName);
        (*r.caption)->SetCaption(QString::fromUtf8(r.text));
        *r.value = Make<TLabel>(this, pFilter, r.valueName);
        (*r.value)->SetFontBold(true);
        grid->addWidget(*r.caption, row, 0);
        grid->addWidget(*r.value, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

TfKonv::~TfKonv() = default;

void TfKonv::Init()
{
    if (FFirstActivated)
        return;
    FFirstActivated = true;
    FirstActivate();
}

void TfKonv::FirstActivate()
{
    SetColor(FrameColor);
    pFilter->SetColor(FilterColor);
    // The value labels match the main window's start button, when the frame sits in it.
    if (auto *start = qobject_cast<TBitBtn *>(ComponentModel::FindComponent(Owner(), QStringLiteral("bKonvertalas")))) {
        for (TLabel *label : {lAlrend2, lPenzHely2, lUzletCime2})
            label->SetFontColor(start->FontColor());
    }
}

void TfKonv::Start(const QString &tol, const QString &ig, const QString &sablon, const QString &version, bool kerekit,
                   bool negativ, bool eloleg, bool nullas, TGauge *gauge)
{
    const QString caption = Application().Title();
    if (!QFileInfo(sablon).isFile()) {
        MessageBox(QStringLiteral("Nem található a sablon!\r\nA dokumentáció alapján az ÁNYK-ban kell létrehozni."),
                   caption, MB_ICONERROR | MB_TASKMODAL);
        return;
    }
    FTol = tol + QLatin1Char('.');
    FIg = ig;
    Fver = version;
    FKerekit = kerekit;
    FNegativ = negativ;
    FEloNlk = eloleg;
    FNullasNlk = nullas;
    FSB = gauge;
    FSablon = sablon;
    const QString yymmdd = QStringLiteral("yymmdd");
    FFNev = ExtractFilePath(FSablon) + FormId + QLatin1Char('_') + FormatDateTime(yymmdd, TDM::MVToDate(FTol))
        + QLatin1Char('_') + FormatDateTime(yymmdd, TDM::MVToDate(FIg)) + QStringLiteral(".xml");
    if (KonvXML())
        MessageBox(QStringLiteral("Konvertálás befejeződött!"), caption, MB_ICONINFORMATION | MB_TASKMODAL);
}

bool TfKonv::KonvXML()
{
    const QString caption = Application().Title();
    XMLFile = std::make_unique<QFile>(FFNev);
    if (!XMLFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        XMLFile.reset();
        MessageBox(QStringLiteral("Az XML nem hozható létre: (") + FFNev + QStringLiteral(")!"), caption,
                   MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    bool result = false;
    try {
        result = KonvAdat();
    } catch (const std::exception &e) {
        MessageBox(QStringLiteral("Hiba a konvertálás során!\r\n\r\n") + QString::fromUtf8(e.what()), caption,
                   MB_ICONERROR | MB_TASKMODAL);
    }
    // What was written stays on disk, whatever happened.
    XMLFile->close();
    XMLFile.reset();
    return result;
}

bool TfKonv::KonvAdat()
{
    FSB->SetProgress(0);
    FSB->SetMinValue(0);
    FSB->SetMaxValue(0);
    FSB->SetVisible(true);
    Application().ProcessMessages();
    struct HideGauge {
        TGauge *gauge;
        ~HideGauge() { gauge->SetVisible(false); }
    } hide{FSB};

    Lap = 0;
    InstallProcedures();

    QFile sablon(FSablon);
    if (!sablon.open(QIODevice::ReadOnly))
        throw Exception(FSablon + QStringLiteral(": ") + sablon.errorString());
    const bool valid = CopyTemplateHeader(sablon, *XMLFile);
    CopyFirstPageFields(sablon, *XMLFile);
    sablon.close();
    if (!valid) {
        MessageBox(QStringLiteral("Nem megfelelő a sablon!\r\nA dokumentáció alapján az ÁNYK-ban hozza létre a "
                                  "PTGSZLAH-ból a sablon.xml-t!"),
                   Application().Title(), MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    Write(*XMLFile, KonvXMLSor(FCover, nullptr, TDateTime(), 0, Lap) + CrLf);

    TIBQuery *places = DM()->QPah;
    places->Close();
    places->Open();
    for (places->First(); !places->Eof(); places->Next()) {
        if (places->FieldByName(QStringLiteral("KONVER"))->AsString() != QLatin1String("I"))
            continue;
        OpenTetel();
        KonvHely(*XMLFile);
    }
    places->Close();
    Write(*XMLFile, KonvXMLSor(FFooter, nullptr, TDateTime(), 0, Lap) + CrLf);
    if (!XMLFile->flush())
        throw Exception(QStringLiteral("Az XML nem írható: %1").arg(XMLFile->errorString()));
    return true;
}

void TfKonv::InstallProcedures()
{
    // Every module that occurs among the places, whatever their export flag.
    TIBQuery *places = DM()->QPah;
    places->Close();
    places->Open();
    QStringList installed;
    for (places->First(); !places->Eof(); places->Next()) {
        const QString module = places->FieldByName(QStringLiteral("ALREND"))->AsString();
        if (installed.contains(module))
            continue;
        installed.append(module);
        DM()->ScriptExecute(DM()->IBScript, TDM::GetRES(QStringLiteral("RC_SQL_") + module + QLatin1Char('_') + Fver));
    }
    places->Close();
}

void TfKonv::OpenTetel()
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
                                   + DM()->Fver() + params);
    if (!params.isEmpty()) {
        q->ParamByName(QStringLiteral("pDATTOL")).SetAsDate(TDM::MVToDate(FTol));
        q->ParamByName(QStringLiteral("pDATUIG")).SetAsDate(TDM::MVToDate(FIg));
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
            q->ParamByName(QStringLiteral("pELONLK")).SetAsString(TDM::BoolToString(FEloNlk));
        q->ParamByName(QStringLiteral("pNULNLK")).SetAsString(TDM::BoolToString(FNullasNlk));
    }
    // Opening reads every row of the place.
    q->Open();
    FSB->SetMaxValue(FSB->MaxValue() + q->RecordCount());
}

void TfKonv::NewPage(QIODevice &file, TDateTime pageDate)
{
    // A fifth digit would be cut off by the field ids and collide with an earlier page.
    if (Lap >= MaxLap)
        throw Exception(QStringLiteral("Az időszak számláihoz %1-nél több lap kellene, ennyi nem fér el egy fájlban!\r\n"
                                       "Válasszon rövidebb időszakot!")
                            .arg(MaxLap));
    ++Lap;
    Write(file, KonvXMLSor(FNewPage, DM()->QPah, pageDate, 0, Lap) + CrLf);
}

void TfKonv::KonvHely(QIODevice &file)
{
    TIBQuery *q = DM()->QTetel;
    if (q->IsEmpty())
        return;
    TField *keltdat = q->FieldByName(QStringLiteral("KELTDAT"));
    q->First();
    TDateTime pageDate = keltdat->AsDateTime();
    NewPage(file, pageDate);
    int sor = 0;
    for (; !q->Eof(); q->Next()) {
        ++sor;
        const TDateTime date = keltdat->AsDateTime();
        if (sor > MaxSor || date != pageDate) {
            pageDate = date;
            NewPage(file, pageDate);
            sor = 1;
        }
        Write(file, KonvXMLSor(FData, q, pageDate, sor, Lap) + CrLf);
        FSB->AddProgress(1);
    }
}

bool TfKonv::CopyTemplateHeader(QIODevice &sablon, QIODevice &file)
{
    const QString tol = FormatXmlDate(TDM::MVToDate(FTol));
    const QString ig = FormatXmlDate(TDM::MVToDate(FIg));
    bool valid = false;
    bool period = false;
    bool fieldsOpened = false;
    while (!fieldsOpened && !sablon.atEnd()) {
        QByteArray line = ReadLine(sablon);
        if (line.isEmpty())
            continue;
        fieldsOpened = line.contains("<mezok>");
        if (line.contains(FormId.toLatin1()))
            valid = true;
        if (line.contains("<tol>"))
            line = RebuildPeriodLine(line, QStringLiteral("<tol>"), QStringLiteral("</tol>"), tol);
        if (line.contains("<ig>"))
            line = RebuildPeriodLine(line, QStringLiteral("<ig>"), QStringLiteral("</ig>"), ig);
        if (line.contains("<idoszak>"))
            period = true;
        if (line.contains("</nyomtatvanyinformacio>") && !period)
            Write(file, QByteArrayLiteral("      <idoszak>\r\n        <tol>") + tol.toLatin1()
                      + QByteArrayLiteral("</tol>\r\n        <ig>") + ig.toLatin1()
                      + QByteArrayLiteral("</ig>\r\n      </idoszak>\r\n"));
        Write(file, line + CrLf);
    }
    return valid;
}

void TfKonv::CopyFirstPageFields(QIODevice &sablon, QIODevice &file)
{
    while (!sablon.atEnd()) {
        const QByteArray line = ReadLine(sablon);
        if (!line.contains("\"0A0001C"))
            return;
        Write(file, line + CrLf);
    }
}

QByteArray TfKonv::KonvXMLSor(const QString &block, TDataSet *data, TDateTime pageDate, int sor, int lap)
{
    // Only the block's own placeholders are filled: a value that holds "@...#"
    // comes out as it is and the filling always ends.
    QString filled;
    filled.reserve(block.size() * 2);
    const QStringView text(block);
    const QString lapText = ZeroPad(lap, 4);
    const QString sorText = ZeroPad(sor, 4);
    qsizetype from = 0;
    for (QString name = PlaceholderName(text.mid(from)); !name.isEmpty(); name = PlaceholderName(text.mid(from))) {
        const qsizetype at = block.indexOf(QLatin1Char('@'), from);
        filled += text.mid(from, at - from);
        filled += FieldValue(name, data, pageDate, lapText, sorText);
        from = at + name.size() + 2;
    }
    filled += text.mid(from);
    // The file's text passes through the Windows code page of the suite.
    return ThroughCp1250(filled).toUtf8();
}

QString TfKonv::FieldValue(const QString &name, TDataSet *data, TDateTime pageDate, const QString &lapText,
                           const QString &sorText) const
{
    if (name == QLatin1String("LAP"))
        return lapText;
    if (name == QLatin1String("SOR"))
        return sorText;
    if (name == QLatin1String("DATUMTOL"))
        return FormatXmlDate(TDM::MVToDate(FTol));
    if (name == QLatin1String("DATUMIG"))
        return FormatXmlDate(TDM::MVToDate(FIg));
    if (name == QLatin1String("SZLADATUM"))
        return FormatXmlDate(pageDate);
    if (name == QLatin1String("VEVNEV") || name == QLatin1String("VEVCIM"))
        return XmlEscape(FieldOf(data, name)->AsString());
    if (name == QLatin1String("AFAOSZ") || name == QLatin1String("BRUOSZ"))
        return AmountText(name, data);
    return Trim(FieldOf(data, name)->AsString());
}

QString TfKonv::AmountText(const QString &name, TDataSet *data) const
{
    double f = FieldOf(data, name)->AsFloat();
    // Halves go to the even neighbour (the default rounding mode).
    if (FKerekit || name == QLatin1String("AFAOSZ") || FieldOf(data, QStringLiteral("VALKOD"))->AsString() == QLatin1String("HUF"))
        f = std::nearbyint(f);
    if (FNegativ && FieldOf(data, QStringLiteral("SZLATIP"))->AsString() == QLatin1String("SZN"))
        f = -f;
    // Zero has no sign in the file (rounding or the sign option can make it -0).
    if (f == 0)
        f = 0;
    return FixDecimalComma(FloatToStr(f));
}

QString TfKonv::PlaceholderName(QStringView text)
{
    const qsizetype a = text.indexOf(QLatin1Char('@'));
    const qsizetype b = text.indexOf(QLatin1Char('#'));
    if (a < 0 || b < 0 || b < a)
        return QString();
    return text.mid(a + 1, b - a - 1).toString();
}

QString TfKonv::ZeroPad(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char('0')).left(width);
}

QString TfKonv::FormatXmlDate(TDateTime date)
{
    return FormatDateTime(QStringLiteral("yyyymmdd"), date);
}

QString TfKonv::FixDecimalComma(const QString &text)
{
    QString result = text;
    const qsizetype comma = result.indexOf(QLatin1Char(','));
    if (comma >= 0)
        result[comma] = QLatin1Char('.');
    return result;
}

QString TfKonv::XmlEscape(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 32)
            result += c;
    }
    result.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    result.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    result.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    result.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    result.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    for (QChar c : {QLatin1Char('@'), QLatin1Char('#'), QLatin1Char('/')})
        result.replace(c, QLatin1Char('_'));
    return result;
}

} // namespace tp
