/*
 * Builds and runs the single SQL trace window. Statements reported by the monitor, and lines given
 * through AddTraceLine, go into FLog first; ShowEntry then mirrors the returned entry at the top
 * of the list. The monitor's callbacks are passed to the user-interface thread through queued
 * calls. The active flag is read and written under one process-wide mutex, and a QPointer
 * remembers the open window so that ShowSqlTrace reuses it. The window's place is loaded in
 * FormCreate and saved on an accepted close and on destruction.
 */
#include "tallyport/framework/trace/SQLTraceForm.h"

#include "tallyport/framework/trace/SQLTraceParamForm.h"
#include "tallyport/framework/trace/SQLTracePosition.h"
#include "tallyport/platform/db/IBSQLMonitor.h"
#include "tallyport/platform/ui/controls/ListView.h"
#include "tallyport/platform/ui/controls/Memo.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMutex>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace tp {

namespace {

// Item data on column 0: the full statement text, which SQLSelectItem shows below the list, and
// whether the entry is a transaction line.
constexpr int TextRole = Qt::UserRole;
constexpr int TransactionRole = Qt::UserRole + 1;
constexpr TColor OddRowColor = 0xE8E8E8;

// Guards the trace window's active flag.
QMutex &TraceActiveLock()
{
    static QMutex lock;
    return lock;
}

QPointer<TSQLTraceForm> &TraceWindow()
{
    // A QPointer becomes null when the window is deleted, so the next ShowSqlTrace makes a new
    // one.
    static QPointer<TSQLTraceForm> window;
    return window;
}

QString AskSaveFile(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.selectFile(QStringLiteral("sqltrace.log"));
    // A cancelled dialog gives an empty name, and SaveAsBtnClick then saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TSpeedButton *MakeButton(QObject *owner, QWidget *panel, const char *name, const QString &caption)
{
    auto *button = MakeControl<TSpeedButton>(owner, panel, name);
    button->SetCaption(caption);
    button->SetFlat(true);
    return button;
}

} // namespace

TSQLTraceForm::TSQLTraceForm(QWidget *parent) : TForm(parent), ChooseSaveFile(AskSaveFile)
{
    setObjectName(QStringLiteral("SQLTraceForm"));
    SetCaption(QStringLiteral("SQL Trace"));
    const TDesignScale scale;
    SetClientSize(scale.Width(792), scale.Height(273));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel1 = MakeControl<TPanel>(this, this, "Panel1");
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setFixedHeight(scale.Height(25));
    outer->addWidget(Panel1);
    PauseBtn = MakeButton(this, Panel1, "PauseBtn", QStringLiteral("Pause"));
    // Group index 1 with AllowAllUp lets the Pause button stay down and come up again on its own.
    PauseBtn->SetGroupIndex(1);
    PauseBtn->SetAllowAllUp(true);
    SpeedButton2 = MakeButton(this, Panel1, "SpeedButton2", QStringLiteral("Options..."));
    ClearBtn = MakeButton(this, Panel1, "ClearBtn", QStringLiteral("Clear"));
    SaveAsBtn = MakeButton(this, Panel1, "SaveAsBtn", QStringLiteral("Save as..."));
    CloseBtn = MakeButton(this, Panel1, "CloseBtn", QStringLiteral("Close"));
    for (TSpeedButton *button : {PauseBtn, SpeedButton2, ClearBtn, SaveAsBtn, CloseBtn})
        button->setFixedSize(scale.Width(66), scale.Height(22));
    PauseBtn->OnClick = [this](QObject *) { PauseBtnClick(); };
    SpeedButton2->OnClick = [this](QObject *) { SpeedButton2Click(); };
    ClearBtn->OnClick = [this](QObject *) { ClearBtnClick(); };
    SaveAsBtn->OnClick = [this](QObject *) { SaveAsBtnClick(); };
    CloseBtn->OnClick = [this](QObject *) { CloseBtnClick(); };

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);
    outer->addWidget(Splitter1, 1);

    SQL = MakeControl<TListView>(this, Splitter1, "SQL");
    SQL->SetColumns({QStringLiteral("Ref No."), QStringLiteral("Time Stamp"), QStringLiteral("SQL Statement")});
    SQL->setColumnWidth(0, scale.Width(50));
    SQL->setColumnWidth(1, scale.Width(100));
    SQL->setColumnWidth(2, scale.Width(620));
    SQL->setSelectionBehavior(QAbstractItemView::SelectRows);
    SQL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SQL->setAllColumnsShowFocus(true);
    SQL->setUniformRowHeights(true);
    // Odd rows grey, even rows in the window colour.
    SQL->setAlternatingRowColors(true);
    QPalette palette = SQL->palette();
    palette.setColor(QPalette::AlternateBase, ColorToQColor(OddRowColor));
    SQL->setPalette(palette);
    Splitter1->addWidget(SQL);
    // Every change of the current row, including the one ShowEntry makes, refreshes the details
    // pane.
    connect(SQL, &QTreeWidget::currentItemChanged, this, [this] { SQLSelectItem(); });

    SQLDetails = MakeControl<TMemo>(this, Splitter1, "SQLDetails");
    SQLDetails->SetReadOnly(true);
    SQLDetails->SetScrollBars(TScrollStyle::Vertical);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    SQLDetails->setFont(courier);
    Splitter1->addWidget(SQLDetails);
    const int detailsHeight = scale.Height(81);
    // The details pane starts at 81 design pixels and the list takes the rest; the stretch factor
    // gives later growth to the list.
    Splitter1->setSizes({height() - Panel1->height() - detailsHeight, detailsHeight});
    Splitter1->setStretchFactor(0, 1);

    NativeMonitor = new TIBSQLMonitor(this);
    NativeMonitor->setObjectName(QStringLiteral("NativeMonitor"));
    // Only statement executions are reported.
    NativeMonitor->SetTraceFlags(TTraceFlag::tfQExecute);
    // The monitor reports on the thread that ran the statement; the list
    // belongs to the user-interface thread.
    NativeMonitor->SetOnSQL([this](const QString &eventText, TDateTime) {
        // eventText is copied into the queued call. Because the window is the call's context, a
        // call still pending when the window is destroyed is dropped.
        QMetaObject::invokeMethod(this, [this, eventText] { NativeMonitorSQL(eventText); }, Qt::QueuedConnection);
    });
}

TSQLTraceForm::~TSQLTraceForm()
{
    // The trace is switched off before the place is saved. A failure to save is swallowed so the
    // destructor does not throw.
    SetTraceActive(false);
    try {
        SavePosition();
    } catch (const std::exception &) {
        // A registry that cannot be written only loses the window's place.
    }
}

void TSQLTraceForm::FormCreate()
{
    // The current geometry is the fallback when no place was saved.
    const QRect place = TSQLTracePosition::Load(QRect(x(), y(), width(), height()));
    move(place.topLeft());
    resize(place.size());
    ClearBtnClick();
    // Titles that do not look or act like buttons.
    SQL->header()->setSectionsClickable(false);
}

bool TSQLTraceForm::TraceActive() const
{
    QMutexLocker locker(&TraceActiveLock());
    return FTraceActive;
}

void TSQLTraceForm::SetTraceActive(bool value)
{
    QMutexLocker locker(&TraceActiveLock());
    // Setting the value it already has changes nothing, so the connection's flags and the monitor
    // are left alone.
    if (value == FTraceActive)
        return;
    if (FNativeDatabase) {
        // The connection reports executed statements to the monitors.
        if (value)
            FNativeDatabase->SetTraceFlags(FNativeDatabase->TraceFlags() | TTraceFlag::tfQExecute);
        NativeMonitor->SetEnabled(value);
        FTraceActive = value;
    }
    if (value)
        FTraceActive = true;
}

void TSQLTraceForm::NativeMonitorSQL(const QString &eventText)
{
    // The log numbers and stamps the event, and the list shows that entry rather than building its
    // own.
    const TSQLTraceEntry &entry = FLog.AddEvent(eventText, QDateTime::currentDateTime());
    ShowEntry(entry);
}

void TSQLTraceForm::AddTraceLine(const QString &text, bool transaction)
{
    const TSQLTraceEntry &entry = FLog.AddTraceLine(text, transaction, QDateTime::currentDateTime());
    ShowEntry(entry);
}

void TSQLTraceForm::ShowEntry(const TSQLTraceEntry &entry)
{
    auto *item = new QTreeWidgetItem({QString::number(entry.Number), entry.TimeStamp, entry.Statement});
    item->setData(0, TextRole, entry.Text);
    item->setData(0, TransactionRole, entry.Transaction ? 1 : 0);
    // The number column is always italic. For a transaction line the other two columns are bold
    // and upright; otherwise they are italic too.
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setItalic(true);
    item->setFont(0, font);
    if (entry.Transaction) {
        font.setItalic(false);
        font.setBold(true);
    }
    for (int column = 1; column < 3; ++column) {
        item->setFont(column, font);
        item->setForeground(column, Qt::black);
    }
    // Inserting at row 0 keeps the newest entry first. Making it current selects it and fills the
    // details pane.
    SQL->insertTopLevelItem(0, item);
    SQL->setCurrentItem(item);
}

void TSQLTraceForm::SQLSelectItem()
{
    const QTreeWidgetItem *item = SQL->currentItem();
    SQLDetails->SetText(item ? item->data(0, TextRole).toString() : QString());
}

void TSQLTraceForm::PauseBtnClick()
{
    // Tag 0 means tracing and tag 1 means paused; each click switches between the two.
    if (PauseBtn->Tag() == 0) {
        SetTraceActive(false);
        PauseBtn->SetTag(1);
    } else {
        SetTraceActive(true);
        PauseBtn->SetTag(0);
    }
}

void TSQLTraceForm::SpeedButton2Click()
{
    // The options window is deleted when the method returns, and the buffer size changes only on
    // OK.
    const std::unique_ptr<TSQLTraceParamForm> options(TForm::Create<TSQLTraceParamForm>());
    options->SetBufferSize(FLog.BufferSize());
    if (options->ShowModal() == mrOk)
        FLog.SetBufferSize(options->BufferSize());
}

void TSQLTraceForm::ClearBtnClick()
{
    SQL->clear();
    SQLDetails->SetText(QString());
    FLog.Clear();
}

void TSQLTraceForm::SaveAsBtnClick()
{
    const QString fileName = ChooseSaveFile(this);
    if (!fileName.isEmpty())
        FLog.SaveToFile(fileName);
}

void TSQLTraceForm::CloseBtnClick()
{
    Close();
}

void TSQLTraceForm::closeEvent(QCloseEvent *event)
{
    TForm::closeEvent(event);
    // The place is saved only when the close is accepted.
    if (event->isAccepted())
        SavePosition();
}

void TSQLTraceForm::resizeEvent(QResizeEvent *event)
{
    TForm::resizeEvent(event);
    const TDesignScale scale;
    // Left edges at fixed design offsets; for example, Options starts 70 design pixels in.
    const std::pair<TSpeedButton *, int> lefts[] = {
        {PauseBtn, 1}, {SpeedButton2, 70}, {ClearBtn, 139}, {SaveAsBtn, 209}};
    for (const auto &[button, left] : lefts)
        button->move(scale.Width(left), scale.Height(1));
    // Kept at the right edge.
    CloseBtn->move(Panel1->width() - scale.Width(792 - 725), scale.Height(1));
}

void TSQLTraceForm::SavePosition() const
{
    TSQLTracePosition::Save(QRect(x(), y(), width(), height()));
}

TSQLTraceForm *ShowSqlTrace(TIBDatabase *database)
{
    // For an existing window the database argument is not used; the window is only brought forward
    // and cleared.
    if (TSQLTraceForm *form = TraceWindow()) {
        form->show();
        form->raise();
        form->activateWindow();
        form->ClearBtnClick();
        return form;
    }
    TSQLTraceForm *form = TForm::Create<TSQLTraceForm>();
    TraceWindow() = form;
    if (database)
        form->SetNativeDatabase(database);
    // A new window starts tracing at once.
    form->SetTraceActive(true);
    form->show();
    return form;
}

TSQLTraceForm *SqlTraceForm()
{
    return TraceWindow();
}

} // namespace tp
