#include "exporter/fKonv.h"

#include "controls/QLDBCheckGrid.h"
#include "exporter/DM.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/IBQuery.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sys/ProgramEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DesignScale.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace tp {

namespace {

constexpr TColor FrameColor = 0xDAECF2;
constexpr TColor FilterColor = 0xC3D6DF;
constexpr TColor GridColor = 0xD9EFFF;
const QByteArray CrLf = QByteArrayLiteral("\r\n");
const QString FormId = QStringLiteral("PTGSZLAH");

// Writes all the bytes or raises: a file cut short must not pass for a finished export.
void Write(QIODevice &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Az XML nem írható: %1").arg(file.errorString()));
}

void Write(const QList<QIODevice *> &files, const QByteArray &bytes)
{
    for (QIODevice *file : files)
        Write(*file, bytes);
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

} // namespace

TfKonv::TfKonv(QWidget *parent)
    : TFrame(parent), FCover(TDM::GetRES(QStringLiteral("RC_XMLCOVER"))),
      FNewPage(TDM::GetRES(QStringLiteral("RC_XMLNEWPAGE"))), FData(TDM::GetRES(QStringLiteral("RC_XMLDATA"))),
      FFooter(TDM::GetRES(QStringLiteral("RC_XMLFOOTER")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pFilter = MakeControl<TPanel>(this, this, "pFilter");
    outer->addWidget(pFilter);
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
        *r.caption = MakeControl<TLabel>(this, pFilter, r.captionName);
        (*r.caption)->SetCaption(QString::fromUtf8(r.text));
        *r.value = MakeControl<TLabel>(this, pFilter, r.valueName);
        (*r.value)->SetFontBold(true);
        grid->addWidget(*r.caption, row, 0);
        grid->addWidget(*r.value, row, 1);
        ++row;
    }
    lKeres = MakeControl<TLabel>(this, pFilter, "lKeres");
    lKeres->SetCaption(QStringLiteral("Keres"));
    eKeres = MakeControl<TEdit>(this, pFilter, "eKeres");
    grid->addWidget(lKeres, row, 0);
    grid->addWidget(eKeres, row, 1);
    grid->setColumnStretch(1, 1);

    TKeres = new QTimer(this);
    TKeres->setObjectName(QStringLiteral("TKeres"));
    ComponentModel::SetOwner(TKeres, this);
    TKeres->setInterval(700);
    connect(eKeres, &QLineEdit::textChanged, this, [this] { eKeresChange(); });
    connect(TKeres, &QTimer::timeout, this, [this] { TKeresTimer(); });

    CGCheck = MakeControl<TQLDBCheckGrid>(this, this, "CGCheck");
    CGCheck->SetKeyField(QStringLiteral("SZLANUM"));
    CGCheck->SetMVGagyi(true);
    CGCheck->SetOnlyFirstColClick(true);
    const struct {
        const char *field;
        const char *title;
        int width;
    } columns[] = {
        {"KELTDAT", "Dátum", 65},       {"SZLASZAM", "Számlaszám", 100}, {"SZLATIP", "Típus", 35},
        {"VEVNEV", "Vevő neve", 150},   {"VEVCIM", "Vevő címe", 180},    {"AFAOSZ", "Áfa összege", 75},
        {"VALKOD", "Pénznem", 50},      {"BRUOSZ", "Bruttó összeg", 75},
    };
    const TDesignScale scale;
    for (const auto &c : columns) {
        TColumn &column = CGCheck->AddColumn(QString::fromLatin1(c.field));
        column.SetTitleCaption(QString::fromUtf8(c.title));
        column.SetWidth(scale.Width(c.width));
    }
    CGCheck->OnTitleClick = [this](TColumn *column) { CGCheckTitleClick(column); };
    outer->addWidget(CGCheck, 1);

    pBottom = MakeControl<TPanel>(this, this, "pBottom");
    auto *buttons = new QHBoxLayout(pBottom);
    buttons->addStretch(1);
    bKonvAdat2c = MakeControl<TBitBtn>(this, pBottom, "bKonvAdat2c");
    bKonvAdat2c->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    bKilep = MakeControl<TBitBtn>(this, pBottom, "bKilep");
    bKilep->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    buttons->addWidget(bKonvAdat2c);
    buttons->addWidget(bKilep);
    outer->addWidget(pBottom);
    // Errors of a step or a cancel go to the default error display.
    connect(bKonvAdat2c, &QPushButton::clicked, this, [this] {
        try {
            bKonvAdat2cClick();
        } catch (const std::exception &e) {
            // The review page is gone: the run cannot go on, and its files keep what was written.
            EndPreSelection(false);
            Application().ShowException(e);
        }
    });
    connect(bKilep, &QPushButton::clicked, this, [this] {
        try {
            bKilepClick();
        } catch (const std::exception &e) {
            Application().ShowException(e);
        }
    });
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
    pBottom->SetColor(FrameColor);
    CGCheck->SetColor(GridColor);
    CGCheck->SetFixedColor(FrameColor);
    CGCheck->SetDataSource(DM()->CheckDS);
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
    const QString stem = ExtractFilePath(FSablon) + FormId + QLatin1Char('_')
        + FormatDateTime(yymmdd, TDM::MVToDate(FTol)) + QLatin1Char('_') + FormatDateTime(yymmdd, TDM::MVToDate(FIg));
    if (PreSelection()) {
        StartPreSelection(stem);
        return;
    }
    FFNev = stem + QStringLiteral(".xml");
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

void TfKonv::ShowGauge()
{
    FSB->SetProgress(0);
    FSB->SetMinValue(0);
    FSB->SetMaxValue(0);
    FSB->SetVisible(true);
    Application().ProcessMessages();
}

bool TfKonv::WriteBeginning(const QList<QIODevice *> &files)
{
    QFile sablon(FSablon);
    if (!sablon.open(QIODevice::ReadOnly))
        throw Exception(FSablon + QStringLiteral(": ") + sablon.errorString());
    const bool valid = CopyTemplateHeader(sablon, files);
    CopyFirstPageFields(sablon, files);
    sablon.close();
    if (!valid) {
        MessageBox(QStringLiteral("Nem megfelelő a sablon!\r\nA dokumentáció alapján az ÁNYK-ban hozza létre a "
                                  "PTGSZLAH-ból a sablon.xml-t!"),
                   Application().Title(), MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    Write(files, KonvXMLSor(FCover, nullptr, TDateTime(), 0, 0) + CrLf);
    return true;
}

bool TfKonv::KonvAdat()
{
    ShowGauge();
    struct HideGauge {
        TGauge *gauge;
        ~HideGauge() { gauge->SetVisible(false); }
    } hide{FSB};

    Lap = 0;
    InstallProcedures();
    if (!WriteBeginning({XMLFile.get()}))
        return false;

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

bool TfKonv::PreSelection() const
{
    const auto *box = qobject_cast<TCheckBox *>(ComponentModel::FindComponent(Owner(), QStringLiteral("cbValogatas")));
    return box && box->Checked();
}

void TfKonv::StartPreSelection(const QString &stem)
{
    FFNev = stem + QStringLiteral("_választott.xml");
    FFNev2 = stem + QStringLiteral("_teljes.xml");
    XMLFile = std::make_unique<QFile>(FFNev);
    XMLFile2 = std::make_unique<QFile>(FFNev2);
    for (QFile *file : {XMLFile.get(), XMLFile2.get()}) {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // The message names the file that could not be made.
            const QString name = file->fileName();
            XMLFile.reset();
            XMLFile2.reset();
            MessageBox(QStringLiteral("Az XML nem hozható létre: (") + name + QStringLiteral(")!"),
                       Application().Title(), MB_ICONERROR | MB_TASKMODAL);
            return;
        }
    }
    try {
        KonvAdat2a();
    } catch (const std::exception &e) {
        EndPreSelection(false);
        MessageBox(QStringLiteral("Hiba a konvertálás során!\r\n\r\n") + QString::fromUtf8(e.what()),
                   Application().Title(), MB_ICONERROR | MB_TASKMODAL);
    }
}

bool TfKonv::KonvAdat2a()
{
    ShowGauge();
    Lap1 = 0;
    Lap2 = 0;
    InstallProcedures();
    if (!WriteBeginning({XMLFile.get(), XMLFile2.get()})) {
        XMLFile.reset();
        XMLFile2.reset();
        FSB->SetVisible(false);
        return false;
    }
    TIBQuery *places = DM()->QPah;
    places->Close();
    places->Open();
    places->First();
    while (!places->Eof() && places->FieldByName(QStringLiteral("KONVER"))->AsString() != QLatin1String("I"))
        places->Next();
    if (places->Eof())
        FinishPreSelection();
    else
        KonvAdat2b();
    return true;
}

void TfKonv::KonvAdat2b()
{
    OpenTetel();
    TMemDataSet *check = DM()->CheckT;
    check->Close();
    check->LoadFromDataSet(DM()->QTetel);
    SortField = QStringLiteral("SZLASZAM");
    check->SortOn(SortField);
    CGCheck->SetAllSelected(true);
    ShowReviewPage(true);
    TIBQuery *place = DM()->QPah;
    const auto text = [place](const char *name) { return place->FieldByName(QString::fromLatin1(name))->AsString(); };
    lAlrend2->SetCaption(text("ALREND"));
    lPenzHely2->SetCaption(text("PAHNEV"));
    QString address;
    for (const char *name : {"PAHIRA", "PAHVAR", "PAHUTC", "PAHKTR", "PAHHSZ"})
        address += text(name) + QLatin1Char(' ');
    lUzletCime2->SetCaption(address);
}

void TfKonv::bKonvAdat2cClick()
{
    ShowReviewPage(false);
    TIBQuery *q = DM()->QTetel;
    if (!q->IsEmpty()) {
        // The procedure's order, whatever order the grid shows.
        q->First();
        const TDateTime first = q->FieldByName(QStringLiteral("KELTDAT"))->AsDateTime();
        TPaging chosen{XMLFile.get(), &Lap1, TDateTime(), 0};
        TPaging all{XMLFile2.get(), &Lap2, TDateTime(), 0};
        // The place's first page goes to the file of ticked invoices even when none is ticked.
        NewPage(chosen, first);
        NewPage(all, first);
        TField *szlanum = q->FieldByName(QStringLiteral("SZLANUM"));
        for (; !q->Eof(); q->Next()) {
            if (CGCheck->AllSelected() || CGCheck->SelectionList().IndexOf(szlanum->AsString()) >= 0)
                AddRow(chosen);
            AddRow(all);
            FSB->AddProgress(1);
        }
    }
    TIBQuery *places = DM()->QPah;
    for (places->Next(); !places->Eof(); places->Next()) {
        if (places->FieldByName(QStringLiteral("KONVER"))->AsString() == QLatin1String("I")) {
            KonvAdat2b();
            return;
        }
    }
    FinishPreSelection();
}

void TfKonv::bKilepClick()
{
    EndPreSelection(true);
    MessageBox(QStringLiteral("Konvertálás megszakítva!"), Application().Title(), MB_ICONINFORMATION | MB_TASKMODAL);
}

void TfKonv::FinishPreSelection()
{
    DM()->QPah->Close();
    Write({XMLFile.get(), XMLFile2.get()}, KonvXMLSor(FFooter, nullptr, TDateTime(), 0, 0) + CrLf);
    for (QFile *file : {XMLFile.get(), XMLFile2.get()}) {
        if (!file->flush())
            throw Exception(QStringLiteral("Az XML nem írható: %1").arg(file->errorString()));
    }
    EndPreSelection(false);
    MessageBox(QStringLiteral("Konvertálás befejeződött!"), Application().Title(), MB_ICONINFORMATION | MB_TASKMODAL);
}

void TfKonv::EndPreSelection(bool deleteFiles)
{
    ShowReviewPage(false);
    DM()->QPah->Close();
    for (std::unique_ptr<QFile> *file : {&XMLFile, &XMLFile2}) {
        if (!*file)
            continue;
        (*file)->close();
        if (deleteFiles)
            (*file)->remove();
        file->reset();
    }
    FSB->SetVisible(false);
}

void TfKonv::ShowReviewPage(bool review)
{
    const auto sheet = [this](const char *name) {
        return qobject_cast<TTabSheet *>(ComponentModel::FindComponent(Owner(), QString::fromLatin1(name)));
    };
    auto *pages = qobject_cast<TPageControl *>(ComponentModel::FindComponent(Owner(), QStringLiteral("PG")));
    TTabSheet *request = sheet("tsKonvertalas");
    TTabSheet *settings = sheet("tsAlapadat");
    TTabSheet *reviewPage = sheet("tsKonv");
    if (!pages || !request || !settings || !reviewPage)
        return;
    reviewPage->SetTabVisible(review);
    request->SetTabVisible(!review);
    settings->SetTabVisible(!review);
    pages->SetActivePage(review ? reviewPage : request);
    Application().ProcessMessages();
}

void TfKonv::CGCheckTitleClick(TColumn *column)
{
    SortField = column->FieldName();
    // The check column has no field: the rows go back to the order they came in.
    DM()->CheckT->SortOn(SortField);
    eKeres->SetText(QString());
    eKeres->setFocus();
}

void TfKonv::eKeresChange()
{
    TKeres->stop();
    TKeres->start();
}

void TfKonv::TKeresTimer()
{
    TKeres->stop();
    const QString text = eKeres->text().toUpper();
    TMemDataSet *check = DM()->CheckT;
    // Without a sort field there is nothing to search in.
    if (text.isEmpty() || SortField.isEmpty() || !check->Active())
        return;
    TField *field = check->FieldByName(SortField);
    check->DisableControls();
    try {
        for (check->First(); !check->Eof(); check->Next()) {
            if (field->AsString().toUpper().contains(text))
                break;
        }
    } catch (...) {
        check->EnableControls();
        throw;
    }
    check->EnableControls();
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

void TfKonv::NewPage(TPaging &paging, TDateTime pageDate)
{
    // A fifth digit would be cut off by the field ids and collide with an earlier page.
    if (*paging.Lap >= MaxLap)
        throw Exception(QStringLiteral("Az időszak számláihoz %1-nél több lap kellene, ennyi nem fér el egy fájlban!\r\n"
                                       "Válasszon rövidebb időszakot!")
                            .arg(MaxLap));
    ++*paging.Lap;
    paging.Date = pageDate;
    paging.Sor = 0;
    Write(*paging.File, KonvXMLSor(FNewPage, DM()->QPah, pageDate, 0, *paging.Lap) + CrLf);
}

void TfKonv::AddRow(TPaging &paging)
{
    TIBQuery *q = DM()->QTetel;
    const TDateTime date = q->FieldByName(QStringLiteral("KELTDAT"))->AsDateTime();
    if (paging.Sor >= MaxSor || date != paging.Date)
        NewPage(paging, date);
    ++paging.Sor;
    Write(*paging.File, KonvXMLSor(FData, q, paging.Date, paging.Sor, *paging.Lap) + CrLf);
}

void TfKonv::KonvHely(QIODevice &file)
{
    TIBQuery *q = DM()->QTetel;
    if (q->IsEmpty())
        return;
    q->First();
    TPaging paging{&file, &Lap, TDateTime(), 0};
    NewPage(paging, q->FieldByName(QStringLiteral("KELTDAT"))->AsDateTime());
    for (; !q->Eof(); q->Next()) {
        AddRow(paging);
        FSB->AddProgress(1);
    }
}

bool TfKonv::CopyTemplateHeader(QIODevice &sablon, QIODevice &file)
{
    return CopyTemplateHeader(sablon, QList<QIODevice *>{&file});
}

bool TfKonv::CopyTemplateHeader(QIODevice &sablon, const QList<QIODevice *> &files)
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
            Write(files, QByteArrayLiteral("      <idoszak>\r\n        <tol>") + tol.toLatin1()
                      + QByteArrayLiteral("</tol>\r\n        <ig>") + ig.toLatin1()
                      + QByteArrayLiteral("</ig>\r\n      </idoszak>\r\n"));
        Write(files, line + CrLf);
    }
    return valid;
}

void TfKonv::CopyFirstPageFields(QIODevice &sablon, QIODevice &file)
{
    CopyFirstPageFields(sablon, QList<QIODevice *>{&file});
}

void TfKonv::CopyFirstPageFields(QIODevice &sablon, const QList<QIODevice *> &files)
{
    while (!sablon.atEnd()) {
        const QByteArray line = ReadLine(sablon);
        if (!line.contains("\"0A0001C"))
            return;
        Write(files, line + CrLf);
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
