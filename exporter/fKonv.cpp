#include "tallyport/exporter/fKonv.h"

#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/ExportRun.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Gauge.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

namespace tp {

namespace {

constexpr TColor FrameColor = 0xDAECF2;
constexpr TColor FilterColor = 0xC3D6DF;
constexpr TColor GridColor = 0xD9EFFF;
const QString AmountFormat = QStringLiteral("#,##0.00");
const QString TemplateMessage = QStringLiteral(
    "Nem megfelelő a sablon!\r\nA dokumentáció alapján az ÁNYK-ban hozza létre a PTGSZLAH-ból a sablon.xml-t!");

void ShowError(const QString &text)
{
    MessageBox(text, Application().Title(), MB_ICONERROR | MB_TASKMODAL);
}

void ShowInformation(const QString &text)
{
    MessageBox(text, Application().Title(), MB_ICONINFORMATION | MB_TASKMODAL);
}

QString MessageTime(const QDateTime &time)
{
    return FormatDateTime(QStringLiteral("yyyy.mm.dd. hh:nn"), TDateTime::FromDateTime(time.toLocalTime()));
}

// The first whole minute from `time` on: after it, and not before, what is due at `time` has come.
QDateTime WholeMinuteFrom(const QDateTime &time)
{
    constexpr qint64 minute = 60000;
    return QDateTime::fromMSecsSinceEpoch((time.toMSecsSinceEpoch() + minute - 1) / minute * minute, Qt::UTC);
}

// The minutes a lock counts without a refresh.
QString StaleMinutes()
{
    return QString::number(std::chrono::duration_cast<std::chrono::minutes>(TExportLock::Timing().Stale).count());
}

QString LockFileLine(const QString &file)
{
    return QStringLiteral("\r\nZárolófájl: ") + file + QStringLiteral(".lock");
}

// Where the lock's run is, as the messages say it ("a(z) <name> munkaállomáson"); empty when the lock did not say.
QString Where(const TExportLock::TOwner &holder)
{
    const QString workstation = holder.Name();
    return workstation.isEmpty() ? QString() : QStringLiteral("a(z) ") + workstation + QStringLiteral(" munkaállomáson");
}

// Whether the time, as the messages show it (to the minute), has not come yet by this computer's clock.
bool Ahead(const QDateTime &time)
{
    constexpr qint64 minute = 60000;
    return time.toMSecsSinceEpoch() / minute > QDateTime::currentMSecsSinceEpoch() / minute;
}

// Why the run cannot write `file`: whose lock stands in the way, since when,
// and, for a lock whose run is over, when the next run takes it over. The
// lock file is named: a lock that a user knows to be left over can go by hand.
QString LockedText(const QString &file, const TExportLock::TFinding &lock)
{
    const QString where = Where(lock.Holder);
    const QString at = where.isEmpty() ? QString() : QLatin1Char(' ') + where;
    if (lock.Judgement == TExportLock::TJudgement::HolderGone)
        return QStringLiteral("Az XML-t (") + file + QStringLiteral(") a program egy korábbi változata zárolta") + at
            + QStringLiteral(" (") + MessageTime(lock.Holder.Since)
            + QStringLiteral("), de annak folyamata már nem fut!\r\nA zárolást a következő exportálás ")
            + MessageTime(WholeMinuteFrom(lock.Takeover)) + QStringLiteral(" után veszi át, ") + StaleMinutes()
            + QStringLiteral(" perccel az utolsó frissítése után.") + LockFileLine(file);
    // A start that has not come yet by this clock: the holder's clock is ahead, which the user is to know.
    if (Ahead(lock.Holder.Since))
        return QStringLiteral("Az XML-t (") + file + QStringLiteral(") most egy másik exportálás írja") + at
            + QStringLiteral("; kezdetének ideje (") + MessageTime(lock.Holder.Since)
            + QStringLiteral(") e számítógép órája előtt jár: egyeztesse a munkaállomások óráit!\r\nPróbálja újra, "
                             "amikor az befejeződött!")
            + LockFileLine(file);
    // Where and since when, so the user can tell a run in progress from one that was killed.
    return QStringLiteral("Az XML-t (") + file + QStringLiteral(") most egy másik exportálás írja") + at
        + QStringLiteral(" ") + MessageTime(lock.Holder.Since)
        + QStringLiteral(" óta!\r\nPróbálja újra, amikor az befejeződött!") + LockFileLine(file);
}

// Why the run took over locks on their time alone: a clock ahead of this
// computer's dated them, or they were not refreshed for longer than a lock
// counts by this clock (a run that was killed, or one on a computer whose
// clock is behind). The run that took them may go on there all the same.
QString TakenOverText(const std::vector<TExportRun::TLockInWay> &locks)
{
    QString text;
    bool ahead = false;
    for (const TExportRun::TLockInWay &lock : locks) {
        const QString workstation = lock.Lock.Holder.Name();
        const QString who = workstation.isEmpty() ? QString() : QStringLiteral(" (") + workstation + QLatin1Char(')');
        const QString where = Where(lock.Lock.Holder);
        if (lock.Lock.Judgement == TExportLock::TJudgement::DatedAhead) {
            ahead = true;
            text += QStringLiteral("Az XML (") + lock.Name + QStringLiteral(") zárolásának ideje (")
                + MessageTime(lock.Lock.Refreshed) + QStringLiteral(") több mint ") + StaleMinutes()
                + QStringLiteral(" perccel jár e számítógép órája előtt: a zárolást író gép") + who
                + QStringLiteral(" órája nem megbízható, ezért ez az exportálás átvette a zárolást.");
        } else {
            text += QStringLiteral("Az XML (") + lock.Name
                + QStringLiteral(") zárolását e számítógép órája szerint több mint ") + StaleMinutes() + QStringLiteral(" perce (") + MessageTime(lock.Lock.Refreshed)
                + QStringLiteral(") nem frissítették: az exportálás, amely ")
                + (where.isEmpty() ? where : where + QLatin1Char(' ')) + QStringLiteral("zárolta, leállt, vagy annak a gépnek késik az órája. Ez az exportálás átvette a "
                                 "zárolást.");
        }
        const QString there = where.isEmpty() ? QStringLiteral("a zárolást író gépen") : where;
        text += QStringLiteral("\r\n") + there.left(1).toUpper() + there.mid(1)
            + QStringLiteral(" lehet, hogy most is fut egy exportálás: az a végén hibát jelez, és nem írja felül az "
                             "XML-t.")
            + LockFileLine(lock.Name) + QStringLiteral("\r\n\r\n");
    }
    return text + (ahead ? QStringLiteral("Egyeztesse a munkaállomások óráit!")
                         : QStringLiteral("Ha a munkaállomások órái eltérnek, egyeztesse őket!"));
}

} // namespace

TfKonv::TfKonv(QWidget *parent) : TFrame(parent)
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
    // The amounts show as their display format says.
    CGCheck->SetShowDisplayText(true);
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
    bKonvAdat2c->SetHint(QStringLiteral("A hely kijelölt számláinak kiírása, tovább a következő helyre"));
    bKilep = MakeControl<TBitBtn>(this, pBottom, "bKilep");
    bKilep->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bKilep->SetHint(QStringLiteral("Az exportálás megszakítása: a fájlok törlődnek"));
    buttons->addWidget(bKonvAdat2c);
    buttons->addWidget(bKilep);
    outer->addWidget(pBottom);
    // Errors of a step or a cancel go to the default error display.
    // A step or a cancel runs to its end before another click of either counts.
    ConnectHandler(bKonvAdat2c, &QPushButton::clicked, this, [this] {
        if (FBusy || !FRun)
            return;
        FBusy = true;
        const TScopeGuard idle([this] { FBusy = false; });
        // A failed step leaves no review page: the run cannot go on.
        TScopeGuard endRun([this] { EndPreSelection(); });
        bKonvAdat2cClick();
        endRun.Dismiss();
    });
    ConnectHandler(bKilep, &QPushButton::clicked, this, [this] {
        if (FBusy || !FRun)
            return;
        FBusy = true;
        const TScopeGuard idle([this] { FBusy = false; });
        bKilepClick();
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
}

void TfKonv::SetValueFontColor(TColor color)
{
    for (TLabel *label : {lAlrend2, lPenzHely2, lUzletCime2})
        label->SetFontColor(color);
}

void TfKonv::Start(const TExportRequest &request, TGauge *gauge)
{
    // A click that arrives while a run is in progress starts nothing.
    if (Busy())
        return;
    FBusy = true;
    const TScopeGuard idle([this] { FBusy = false; });
    if (!QFileInfo(request.Sablon).isFile()) {
        ShowError(QStringLiteral("Nem található a sablon!\r\nA dokumentáció alapján az ÁNYK-ban kell létrehozni."));
        return;
    }
    FSB = gauge;
    FRun = std::make_unique<TExportRun>(request);
    // Nothing is written for a template the run cannot rely on.
    if (const QString reason = FRun->CheckTemplate(); !reason.isEmpty()) {
        FRun.reset();
        ShowError(QStringLiteral("Nem megfelelő a sablon!\r\n") + reason);
        return;
    }
    FRun->OnProgress = [this](int done, int total) {
        if (FSB->MaxValue() != total)
            FSB->SetMaxValue(total);
        FSB->SetProgress(done);
    };
    // The window paints while a place's invoices are fetched.
    FRun->OnWaiting = [this] { FSB->PaintPending(); };
    if (request.PreSelection) {
        StartPreSelection();
        return;
    }
    bool done = false;
    {
        // However the run ends, the window can start the next one.
        const TScopeGuard endRun([this] { FRun.reset(); });
        done = KonvXML();
    }
    if (done)
        ShowInformation(QStringLiteral("Konvertálás befejeződött!"));
}

bool TfKonv::CreateFiles()
{
    const TExportRun::TCreateResult created = FRun->CreateFiles();
    if (created.Failed.isEmpty()) {
        if (!created.TakenOver.empty())
            MessageBox(TakenOverText(created.TakenOver), Application().Title(), MB_ICONWARNING | MB_TASKMODAL);
        return true;
    }
    if (created.Locked) {
        ShowError(LockedText(created.Failed, created.Lock));
        return false;
    }
    QString text = QStringLiteral("Az XML nem hozható létre: (") + created.Failed + QStringLiteral(")!");
    // The system's reason below: a full disk, missing rights and another program's lock need other remedies.
    if (!created.Reason.isEmpty())
        text += QStringLiteral("\r\n") + created.Reason;
    ShowError(text);
    return false;
}

bool TfKonv::KonvXML()
{
    if (!CreateFiles())
        return false;
    bool result = false;
    try {
        result = KonvAdat();
    } catch (const EAbort &) {
        // The program is closing: the run ends as a cancelled one, without a word.
    } catch (const std::exception &e) {
        // The run ends before the message: its temporary file is gone and the procedures are free.
        FRun->Close();
        ShowError(QStringLiteral("Hiba a konvertálás során!\r\n\r\n") + ExceptionText(e));
    }
    FRun->Close();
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

bool TfKonv::KonvAdat()
{
    ShowGauge();
    const TScopeGuard hideGauge([this] { FSB->SetVisible(false); });
    FRun->InstallProcedures();
    FRun->WriteBeginning();
    FRun->WritePlaces();
    FRun->Finish();
    return true;
}

void TfKonv::OpenTetel()
{
    FRun->OpenInvoices();
}

void TfKonv::KonvHely()
{
    FRun->WritePlace();
}

void TfKonv::StartPreSelection()
{
    if (!CreateFiles()) {
        FRun.reset();
        return;
    }
    try {
        KonvAdat2a();
    } catch (const EAbort &) {
        EndPreSelection();
    } catch (const std::exception &e) {
        EndPreSelection();
        ShowError(QStringLiteral("Hiba a konvertálás során!\r\n\r\n") + ExceptionText(e));
    }
}

void TfKonv::KonvAdat2a()
{
    ShowGauge();
    FRun->InstallProcedures();
    FRun->WriteBeginning();
    if (FRun->FirstPlace())
        KonvAdat2b();
    else
        FinishPreSelection();
}

void TfKonv::KonvAdat2b()
{
    OpenTetel();
    TMemDataSet *check = DM()->CheckT;
    check->Close();
    check->LoadFromDataSet(DM()->QTetel);
    for (const char *amount : {"AFAOSZ", "BRUOSZ"})
        if (auto *field = qobject_cast<TNumericField *>(check->FindField(QString::fromLatin1(amount))))
            field->SetDisplayFormat(AmountFormat);
    SortField = QStringLiteral("SZLASZAM");
    check->SortOn(SortField);
    // The review starts at the top of the list.
    check->First();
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
    const bool all = CGCheck->AllSelected();
    TStringList &ticked = CGCheck->SelectionList();
    TField *szlanum = DM()->QTetel->FieldByName(QStringLiteral("SZLANUM"));
    FRun->WritePlace([&] { return all || ticked.IndexOf(szlanum->AsString()) >= 0; });
    if (FRun->NextPlace())
        KonvAdat2b();
    else
        FinishPreSelection();
}

void TfKonv::bKilepClick()
{
    EndPreSelection();
    ShowInformation(QStringLiteral("Konvertálás megszakítva!"));
}

void TfKonv::FinishPreSelection()
{
    FRun->Finish();
    EndPreSelection();
    ShowInformation(QStringLiteral("Konvertálás befejeződött!"));
}

void TfKonv::EndPreSelection()
{
    ShowReviewPage(false);
    FRun.reset();
    if (FSB)
        FSB->SetVisible(false);
}

void TfKonv::ShowReviewPage(bool review)
{
    emit ReviewPageRequested(review);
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
    const TScopeGuard enable([check] { check->EnableControls(); });
    for (check->First(); !check->Eof(); check->Next()) {
        if (field->AsString().toUpper().contains(text))
            break;
    }
}

} // namespace tp
