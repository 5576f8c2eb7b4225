#include "tallyport/exporter/fMain.h"

#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/fAlap.h"
#include "tallyport/exporter/fKonv.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/MaskEdit.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Gauge.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tp {

namespace {

constexpr TColor WindowColor = 0xDAECF2;
constexpr TColor PanelColor = 0xC3D6DF;
constexpr TColor ButtonFontColor = 0x4D3E9A;
const QString DateMask = QStringLiteral("!9999.99.99.;1;_");
const QString DateFormat = QStringLiteral("yyyy.mm.dd.");

} // namespace

TfMain::TfMain(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("fMain"));
    SetBorderStyle(TBorderStyle::Single);
    const TDesignScale scale;
    SetClientSize(scale.Width(800), scale.Height(641));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    PG = MakeControl<TPageControl>(this, this, "PG");
    StatusBar = MakeControl<TStatusBar>(this, this, "StatusBar");
    outer->addWidget(PG, 1);
    outer->addWidget(StatusBar);

    tsKonvertalas = MakeControl<TTabSheet>(this, nullptr, "tsKonvertalas");
    tsKonvertalas->SetCaption(QStringLiteral("Exportálás"));
    tsKonvertalas->SetPageControl(PG);
    tsAlapadat = MakeControl<TTabSheet>(this, nullptr, "tsAlapadat");
    tsAlapadat->SetCaption(QStringLiteral("Beállítás"));
    tsAlapadat->SetPageControl(PG);
    tsKonv = MakeControl<TTabSheet>(this, nullptr, "tsKonv");
    tsKonv->SetCaption(QStringLiteral("Konvertálás"));
    tsKonv->SetPageControl(PG);
    tsKonv->SetTabVisible(false);

    fAlap = MakeControl<TfAlap>(this, tsAlapadat, "fAlap");
    (new QVBoxLayout(tsAlapadat))->addWidget(fAlap);
    fKonv = MakeControl<TfKonv>(this, tsKonv, "fKonv");
    (new QVBoxLayout(tsKonv))->addWidget(fKonv);
    connect(fKonv, &TfKonv::ReviewPageRequested, this, &TfMain::ShowReviewPage);

    // Export page: the request on the filter panel, the buttons at the bottom.
    auto *page = new QVBoxLayout(tsKonvertalas);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    pFilter = MakeControl<TPanel>(this, tsKonvertalas, "pFilter");
    pBottom = MakeControl<TPanel>(this, tsKonvertalas, "pBottom");
    page->addWidget(pFilter, 1);
    page->addWidget(pBottom);

    auto *filter = new QHBoxLayout(pFilter);
    auto *fields = new QGridLayout;
    filter->addLayout(fields, 1);
    pRight = MakeControl<TPanel>(this, pFilter, "pRight");
    pRight->setFixedWidth(scale.Width(180));
    filter->addWidget(pRight);

    lCegnev = MakeControl<TLabel>(this, pFilter, "lCegnev");
    lCegnev->SetFontBold(true);
    fields->addWidget(lCegnev, 0, 0, 1, 4);
    fields->addWidget(MakeLabel(this, pFilter, "lSablonCaption", QStringLiteral("XML sablon")), 1, 0);
    lSablon = MakeControl<TLabel>(this, pFilter, "lSablon");
    lSablon->SetFontBold(true);
    fields->addWidget(lSablon, 1, 1, 1, 3);
    tbSablon = MakeControl<TSpeedButton>(this, pFilter, "tbSablon");
    tbSablon->SetVisible(false);
    fields->addWidget(tbSablon, 1, 4);
    cbTortIdoszak = MakeControl<TCheckBox>(this, pFilter, "cbTortIdoszak");
    cbTortIdoszak->SetCaption(QStringLiteral("Törtidőszak"));
    fields->addWidget(cbTortIdoszak, 2, 1, 1, 3);
    fields->addWidget(MakeLabel(this, pFilter, "lIdoszak", QStringLiteral("Időszak")), 3, 0);
    eTol = MakeControl<TMaskEdit>(this, pFilter, "eTol");
    eTol->SetEditMask(DateMask);
    eTol->setMaxLength(11);
    eTol->setFixedWidth(110);
    // The two dates and the dash between them sit together in one cell.
    auto *period = new QHBoxLayout;
    period->addWidget(eTol);
    period->addWidget(MakeLabel(this, pFilter, "lKotojel", QStringLiteral("_")));
    eIg = MakeControl<TMaskEdit>(this, pFilter, "eIg");
    eIg->SetEditMask(DateMask);
    eIg->setMaxLength(11);
    eIg->setFixedWidth(110);
    period->addWidget(eIg);
    period->addStretch(1);
    fields->addLayout(period, 3, 1, 1, 3);
    cbEloleg = MakeControl<TCheckBox>(this, pFilter, "cbEloleg");
    cbEloleg->SetCaption(QStringLiteral("Számlák gyűjtése előlegek figyelembe vétele nélkül"));
    cbEloleg->SetChecked(true);
    fields->addWidget(cbEloleg, 4, 1, 1, 3);
    cbNullas = MakeControl<TCheckBox>(this, pFilter, "cbNullas");
    cbNullas->SetCaption(QStringLiteral("Nullás számla figyelmen kívül hagyása"));
    fields->addWidget(cbNullas, 5, 1, 1, 3);
    cbValogatas = MakeControl<TCheckBox>(this, pFilter, "cbValogatas");
    cbValogatas->SetCaption(QStringLiteral("Előválogatás"));
    fields->addWidget(cbValogatas, 6, 1, 1, 3);
    cbKerekit = MakeControl<TCheckBox>(this, pFilter, "cbKerekit");
    cbKerekit->SetCaption(QStringLiteral("Valuta összeg egész értékre kerekítése"));
    cbKerekit->SetVisible(false);
    fields->addWidget(cbKerekit, 7, 1, 1, 3);
    cbNegativ = MakeControl<TCheckBox>(this, pFilter, "cbNegativ");
    cbNegativ->SetCaption(QStringLiteral("Sztornó számla elojelének megfordítása"));
    cbNegativ->SetVisible(false);
    fields->addWidget(cbNegativ, 8, 1, 1, 3);
    fields->setRowStretch(9, 1);
    fields->setColumnStretch(4, 1);

    auto *bottom = new QHBoxLayout(pBottom);
    pButtons = MakeControl<TPanel>(this, pBottom, "pButtons");
    pGauge = MakeControl<TPanel>(this, pBottom, "pGauge");
    bottom->addWidget(pButtons, 1);
    bottom->addWidget(pGauge, 1);
    auto *buttons = new QHBoxLayout(pButtons);
    bKonvertalas = MakeControl<TBitBtn>(this, pButtons, "bKonvertalas");
    bKonvertalas->SetCaption(QStringLiteral("EXPORTÁLÁS INDÍTÁSA"));
    bKonvertalas->SetFontColor(ButtonFontColor);
    bKonvertalas->SetFontBold(true);
    bKonvertalas1 = MakeControl<TBitBtn>(this, pButtons, "bKonvertalas1");
    bKonvertalas1->SetCaption(QStringLiteral("EXPORTÁLÁS INDÍTÁSA"));
    bKonvertalas1->SetVisible(false);
    KilepBTN = MakeControl<TBitBtn>(this, pButtons, "KilepBTN");
    KilepBTN->SetHint(QStringLiteral("Kilép"));
    KilepBTN->SetCaption(QStringLiteral("Kilép"));
    buttons->addWidget(bKonvertalas);
    buttons->addWidget(bKonvertalas1);
    buttons->addStretch(1);
    buttons->addWidget(KilepBTN);
    auto *gauge = new QHBoxLayout(pGauge);
    SB = MakeControl<TGauge>(this, pGauge, "SB");
    SB->SetVisible(false);
    gauge->addWidget(SB);
    ConnectHandler(KilepBTN, &QPushButton::clicked, this, [this] { KilepBTNClick(); });
    ConnectHandler(tbSablon, &QToolButton::clicked, this, [this] { bSablonClick(); });
    ConnectHandler(bKonvertalas, &QPushButton::clicked, this, [this] { bKonvertalas1Click(); });
    ConnectHandler(bKonvertalas1, &QPushButton::clicked, this, [this] { bKonvertalas1Click(); });
}

void TfMain::FormCreate()
{
    Kilep = !DM()->Connect();
}

void TfMain::FormShow()
{
    if (Kilep) {
        Close();
        return;
    }
    TFormatSettings &fs = FormatSettings();
    fs.ShortDateFormat = DateFormat;
    fs.LongDateFormat = DateFormat;
    fs.DateSeparator = QLatin1Char('.');
    SetCaption(Application().Title());

    // The previous calendar month.
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    const TDateTime last(EncodeDate(y, m, 1).Value() - 1);
    DecodeDate(last, y, m, d);
    eIg->SetText(FormatDateTime(DateFormat, last));
    eTol->SetText(FormatDateTime(DateFormat, EncodeDate(y, m, 1)));

    lSablon->SetCaption(ExtractFilePath(ProgramPath()) + QStringLiteral("Sablon.xml"));
    // Until the database and both frames are prepared only the exit button
    // works: a failed start leaves nothing reachable that needs them.
    FStarted = false;
    bKonvertalas->setEnabled(false);
    tsAlapadat->SetTabVisible(false);
    // The frames' tables need HOTPAH: the database is prepared first.
    DM()->Init();

    SetColor(WindowColor);
    pFilter->SetColor(WindowColor);
    pBottom->SetColor(PanelColor);
    pButtons->SetColor(TDM::Light(PanelColor, 1.1));
    pRight->SetColor(TDM::Light(PanelColor, 0.95));
    pGauge->SetColor(TDM::Light(PanelColor, 0.95));
    lCegnev->SetFontColor(bKonvertalas->FontColor());
    lSablon->SetFontColor(bKonvertalas->FontColor());
    Center();

    fAlap->Init();
    fKonv->Init();
    fKonv->SetValueFontColor(bKonvertalas->FontColor());

    PG->SetActivePage(tsKonvertalas);
    tsKonv->SetTabVisible(false);
    cbValogatas->SetChecked(false);
    lCegnev->SetCaption(DM()->GetFaNev());
    bKonvertalas->setEnabled(true);
    tsAlapadat->SetTabVisible(true);
    FStarted = true;
}

bool TfMain::CheckPeriod()
{
    bool valid = false;
    try {
        const TDateTime from = TDM::MVToDate(eTol->Text());
        const TDateTime to = TDM::MVToDate(eIg->Text());
        int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
        DecodeDate(from, y1, m1, d1);
        DecodeDate(to, y2, m2, d2);
        valid = y1 >= 2015 && y2 >= 2015 && to >= from && y1 == y2 && m1 == m2;
        if (valid && !cbTortIdoszak->Checked()) {
            int y3 = 0, m3 = 0, d3 = 0;
            DecodeDate(TDateTime(to.Value() + 1), y3, m3, d3);
            valid = d1 == 1 && d3 == 1;
        }
    } catch (const std::exception &) {
        valid = false;
    }
    if (!valid)
        MessageBox(QStringLiteral("Hibás időszak megadás!"), Application().Title(), MB_ICONERROR | MB_TASKMODAL);
    return valid;
}

bool TfMain::CheckPlaces()
{
    const QString caption = Application().Title();
    TIBQuery *places = DM()->QPah;
    places->Close();
    places->Open();
    if (places->IsEmpty()) {
        MessageBox(QStringLiteral("A beállításoknál a pénzátvélei hely nincs meghatározva!"), caption,
                   MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    // Every place takes part, whatever its module or export flag.
    QStringList keys;
    for (places->First(); !places->Eof(); places->Next()) {
        QString key;
        for (const char *name : {"PAHVAR", "PAHUTC", "PAHKTR", "PAHHSZ", "PAHEPU", "PAHLEP", "PAHEME", "PAHAJT"})
            key += places->FieldByName(QString::fromLatin1(name))->AsString();
        if (keys.contains(key)) {
            MessageBox(QStringLiteral("Pénzátvételi helyek címei nem lehetnek azonosak!\n\rKülönböztesse meg őket! "
                                      "pl.: Ajtó: 1,2,3..."),
                       caption, MB_ICONERROR | MB_TASKMODAL);
            return false;
        }
        keys.append(key);
    }
    return true;
}

void TfMain::bKonvertalas1Click()
{
    // A second click while a run is in progress (the gauge lets clicks through) starts nothing.
    if (fKonv->Busy())
        return;
    StartExport();
}

void TfMain::StartExport()
{
    if (!CheckPeriod() || !CheckPlaces())
        return;
    const QString caption = Application().Title();
    if (cbKerekit->Checked()
        && MessageBox(QStringLiteral("Biztos kívánja a egész értékre kerekíteni a valuta összeget?"), caption,
                      MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    if (cbNegativ->Checked()
        && MessageBox(QStringLiteral("Biztos meg kívánja fordítani a sztornó számla összegének előjelét?"), caption,
                      MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    TExportRequest request;
    request.Tol = eTol->Text().left(10) + QLatin1Char('.');
    request.Ig = eIg->Text().left(10);
    request.Sablon = lSablon->Caption();
    // The version the data module found at start-up names the procedures.
    request.Version = DM()->Fver();
    request.Kerekit = cbKerekit->Checked();
    request.Negativ = cbNegativ->Checked();
    request.EloNlk = cbEloleg->Checked();
    request.NullasNlk = cbNullas->Checked();
    request.PreSelection = cbValogatas->Checked();
    fKonv->Start(request, SB);
}

void TfMain::ShowReviewPage(bool review)
{
    tsKonv->SetTabVisible(review);
    tsKonvertalas->SetTabVisible(!review);
    tsAlapadat->SetTabVisible(!review);
    PG->SetActivePage(review ? tsKonv : tsKonvertalas);
}

void TfMain::bSablonClick()
{
    const QString current = lSablon->Caption();
    const QString folder = current.isEmpty() ? ExtractFilePath(ProgramPath()) : QFileInfo(current).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), folder,
                                                        QStringLiteral("XML fájlok (*.xml);;Minden fájl (*)"));
    if (!chosen.isEmpty())
        lSablon->SetCaption(chosen);
}

void TfMain::KilepBTNClick()
{
    Close();
}

} // namespace tp
