/*
 * Tests the SQL trace log and its window. The log tests feed monitor event texts with a fixed
 * arrival time, then check numbering, newest-first order, indentation inside transactions,
 * clearing and saving. The form tests point the registry root at a temporary folder through
 * TP_REGISTRY_ROOT, so stored placement starts empty. They then show the single global trace
 * window through ShowSqlTrace and check its placement, statements arriving from an embedded
 * database, pause, events from another thread, styling, save and the options dialog. TearDown
 * deletes the global window, so each test builds a new one.
 */
#include "tallyport/framework/trace/SQLTraceForm.h"

#include "tallyport/framework/trace/SQLTraceLog.h"
#include "tallyport/framework/trace/SQLTraceParamForm.h"
#include "tallyport/framework/trace/SQLTracePosition.h"
#include "tallyport/platform/db/IBSQLMonitor.h"
#include "tallyport/platform/sys/Registry.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/ListView.h"
#include "tallyport/platform/ui/controls/Memo.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "support/EmbeddedDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>

using namespace tp;

namespace {

// Fixed arrival time. Its 42 milliseconds show as 12:30:05.042 in each entry's TimeStamp, and one
// millisecond later gives .043.
const QDateTime Noon(QDate(2024, 3, 15), QTime(12, 30, 5, 42));
const QString TraceKey = QStringLiteral("Software\\Morvane\\SQLTrace");

// Adds the application header line in front of an event body. The log drops it, so Q3 below, which
// has no header, reads the same way.
QString Event(const QString &body)
{
    return QStringLiteral("[Application: tallyport]\r\n") + body;
}

// Renders each entry as number|statement|B or -, where B marks a transaction entry, in the log's
// newest-first order.
QStringList Statements(const TSQLTraceLog &log)
{
    QStringList lines;
    for (const TSQLTraceEntry &entry : log.Entries())
        lines << QString::number(entry.Number) + u'|' + entry.Statement + u'|' + (entry.Transaction ? u'B' : u'-');
    return lines;
}

} // namespace

TEST(SQLTraceLogTest, EntriesAreNumberedNewestFirstAndIndentedInsideTransactions)
{
    TSQLTraceLog log;
    log.AddEvent(Event(QStringLiteral("Q1: [Execute] select 1 from RDB$DATABASE")), Noon);
    log.AddEvent(Event(QStringLiteral("Tr: [Start transaction]")), Noon);
    log.AddEvent(Event(QStringLiteral("Q2: [Execute] update HOTSYS\r\nset ERTEKE = 'x'")), Noon);
    log.AddEvent(Event(QStringLiteral("Tr: [Commit (Hard commit)]")), Noon);
    log.AddEvent(QStringLiteral("Q3: [Execute] select 2"), Noon);
    log.AddEvent(Event(QStringLiteral("Tr: [Start transaction]")), Noon);
    log.AddEvent(Event(QStringLiteral("Tr: [Rollback]")), Noon);
    // Seven events are numbered 1 to 7, newest first, and every statement starts with an asterisk.
    // Start, commit and rollback are transaction entries. Only Q2, which lies between a start and
    // a commit, is indented by five spaces, and its line break becomes a space in Statement.
    EXPECT_EQ(Statements(log), QStringList({
                                   "7|*Tr: [Rollback]|B",
                                   "6|*Tr: [Start transaction]|B",
                                   "5|*Q3: [Execute] select 2|-",
                                   "4|*Tr: [Commit (Hard commit)]|B",
                                   "3|     *Q2: [Execute] update HOTSYS set ERTEKE = 'x'|-",
                                   "2|*Tr: [Start transaction]|B",
                                   "1|*Q1: [Execute] select 1 from RDB$DATABASE|-",
                               }));
    // One more than the seven entries numbered so far.
    EXPECT_EQ(log.Counter(), 8);
    // The rollback closed the last transaction, so the indent is back at the margin.
    EXPECT_EQ(log.ActualIndent(), 0);
    // The full text keeps its line break; the time is the arrival's.
    EXPECT_EQ(log.Entries()[4].Text, "*Q2: [Execute] update HOTSYS\r\nset ERTEKE = 'x'");
    EXPECT_EQ(log.Entries()[4].TimeStamp, "12:30:05.042");
}

TEST(SQLTraceLogTest, AnEndWithoutAStartNeverIndentsLeftOfTheMargin)
{
    TSQLTraceLog log;
    // The trace began inside a transaction: its commit comes first.
    log.AddEvent(Event(QStringLiteral("Tr: [Commit (Hard commit)]")), Noon);
    log.AddEvent(Event(QStringLiteral("Tr: [Rollback]")), Noon);
    // Two ends with no start do not push the indent below 0.
    EXPECT_EQ(log.ActualIndent(), 0);
    log.AddEvent(Event(QStringLiteral("Tr: [Start transaction]")), Noon);
    log.AddEvent(Event(QStringLiteral("Q: [Execute] select 1")), Noon);
    // The start that follows indents by one step, the same as in a log that began outside a
    // transaction.
    EXPECT_EQ(log.Entries().first().Statement, "     *Q: [Execute] select 1");
}

TEST(SQLTraceLogTest, ClearStartsTheNumbersAgain)
{
    TSQLTraceLog log;
    log.AddTraceLine(QStringLiteral("a"), false, Noon);
    log.AddTraceLine(QStringLiteral("b"), true, Noon);
    // The 120 does not survive Clear: the buffer size goes back to 500 as well as the entries and
    // numbering.
    log.SetBufferSize(120);
    log.Clear();
    EXPECT_TRUE(log.Entries().isEmpty());
    EXPECT_EQ(log.BufferSize(), 500);
    log.AddTraceLine(QStringLiteral("c"), false, Noon);
    EXPECT_EQ(Statements(log), QStringList({"1|c|-"}));
}

TEST(SQLTraceLogTest, SavedFileHasOneLinePerEntryInTheWindowsCodePage)
{
    tptest::TempDir dir;
    const QString file = dir.File(QStringLiteral("sqltrace.log"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // An older, longer file shows that SaveToFile replaces the whole content instead of
        // writing over its start.
        old.write("an older trace, longer than the new one\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    }
    TSQLTraceLog log;
    log.AddEvent(Event(QStringLiteral("Tr: [Start transaction]")), Noon);
    // One millisecond later, so the two saved lines carry different times.
    log.AddEvent(Event(QStringLiteral("Q: [Execute] select 'Fő utca'\nfrom HOTSYS")), Noon.addMSecs(1));
    log.SaveToFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each line is "number ; time ; statement" ending in CR LF, newest first. The statement's line
    // break becomes a space, and the non-ASCII letter is written as one byte.
    EXPECT_EQ(saved.readAll(), QByteArray("2 ; 12:30:05.043 ;      *Q: [Execute] select 'F\xF5 utca' from HOTSYS\r\n"
                                          "1 ; 12:30:05.042 ; *Tr: [Start transaction]\r\n"));

    const QString missingFolder = dir.File(QStringLiteral("no/such/folder/trace.log"));
    // A folder that does not exist makes the save throw the framework's Exception.
    EXPECT_THROW(log.SaveToFile(missingFolder), Exception);
}

class SQLTraceFormTest : public ::testing::Test {
protected:
    // Each test gets its own empty temporary registry root.
    void SetUp() override { qputenv("TP_REGISTRY_ROOT", Registry.Path().toUtf8()); }
    void TearDown() override
    {
        // Deleting the window also stores its place, so this must run before the root is unset.
        delete SqlTraceForm();
        qunsetenv("TP_REGISTRY_ROOT");
        Application().RestoreStartupState();
    }

    // Reads one integer of the trace key from this test's registry root, and fails the test if the
    // key cannot be opened.
    static int Stored(const QString &name)
    {
        TRegistry registry;
        EXPECT_TRUE(registry.OpenKeyReadOnly(TraceKey));
        return registry.ReadInteger(name);
    }

    // Runs the statement on the database and lets the queued event arrive.
    static void Run(tptest::EmbeddedDatabase &db, const QString &sql)
    {
        db.Exec(sql);
        // Database trace events reach the form as queued events, so the list changes only once the
        // event loop has run.
        QCoreApplication::processEvents();
    }

    tptest::TempDir Registry;
};

TEST_F(SQLTraceFormTest, FirstStartWithoutTheKeyStandsAtTop600Left0WithItsDesignedSize)
{
    // With no stored key, the window stands at left 0, top 600, with the size of a freshly built
    // form.
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    EXPECT_EQ(form->pos(), QPoint(0, 600));
    std::unique_ptr<TSQLTraceForm> designed(new TSQLTraceForm);
    EXPECT_EQ(form->size(), designed->size());
    EXPECT_EQ(form->Caption(), "SQL Trace");
    EXPECT_EQ(form->SQL->ColumnCount(), 3);
    EXPECT_EQ(form->SQL->ColumnCaption(2), "SQL Statement");
    EXPECT_FALSE(form->SQL->header()->sectionsClickable());
    // The buttons stand where they were designed.
    const TDesignScale scale;
    // Design positions in design units, converted with TDesignScale in the same way as the form's
    // layout.
    const std::pair<const TSpeedButton *, int> lefts[] = {
        {form->PauseBtn, 1}, {form->SpeedButton2, 70}, {form->ClearBtn, 139}, {form->SaveAsBtn, 209}};
    for (const auto &[button, left] : lefts)
        EXPECT_EQ(button->pos(), QPoint(scale.Width(left), scale.Height(1))) << button->Caption().toStdString();
}

TEST_F(SQLTraceFormTest, AKeyMissingValuesUsesTheDesignedOnesForThem)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(TraceKey, true));
        registry.WriteInteger(QStringLiteral("Top"), 120);
        registry.WriteInteger(QStringLiteral("Left"), 40);
        // A width stored as text does not count as a number. Together with the missing Height, it
        // falls back to the designed value.
        registry.WriteString(QStringLiteral("Width"), QStringLiteral("wide"));
    }
    const QRect designed(10, 20, 700, 300);
    // Left 40 and top 120 come from the key. Width and height fall back to the designed 700 by
    // 300, while the designed origin of 10, 20 is not used.
    EXPECT_EQ(TSQLTracePosition::Load(designed), QRect(40, 120, 700, 300));

    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    EXPECT_EQ(form->pos(), QPoint(40, 120));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SQLTraceFormTest, ThePlaceIsSavedWhenTheWindowClosesAndWhenItGoes)
{
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    form->setGeometry(150, 160, 640, 250);
    form->move(150, 160);
    // Close only hides the window: the global form pointer still names it, and all four values are
    // stored at once.
    form->CloseBtn->Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(SqlTraceForm(), form) << "Close only hides the window";
    EXPECT_EQ(Stored(QStringLiteral("Left")), 150);
    EXPECT_EQ(Stored(QStringLiteral("Top")), 160);
    EXPECT_EQ(Stored(QStringLiteral("Width")), 640);
    EXPECT_EQ(Stored(QStringLiteral("Height")), 250);

    form->resize(500, 200);
    // Deleting stores the place again, including the new 500 width, and writes an empty
    // TraceSettings value.
    delete form;
    EXPECT_EQ(Stored(QStringLiteral("Width")), 500);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(TraceKey));
    EXPECT_TRUE(registry.ValueExists(QStringLiteral("TraceSettings")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("TraceSettings")), "");

    // The next window stands where this one was.
    EXPECT_EQ(ShowSqlTrace(nullptr)->geometry().size(), QSize(500, 200));
}

TEST_F(SQLTraceFormTest, AWindowWhosePlaceCannotBeKeptClosesAndSaysWhy)
{
    tptest::MessageBoxRecorder boxes;
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    // The settings store stands where a file is: its key cannot be made.
    const QString blocked = Registry.File(QStringLiteral("blocked"));
    // A file at the root path means the key cannot be created when the place is stored.
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("TP_REGISTRY_ROOT", blocked.toUtf8());
    bool loopWentOn = false;
    // The close is queued so it runs from the event loop with no caller around it. The later
    // single shot proves the loop carried on after the failure, and qWaitFor keeps the loop
    // running until then.
    QTimer::singleShot(0, form, [&] {
        // As the title bar's close button closes it: no handler of the program around.
        QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
        QTimer::singleShot(10, form, [&] { loopWentOn = true; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return loopWentOn; }));
    EXPECT_FALSE(form->isVisible());
    // Exactly one message box: the failure is reported, and the window closes anyway.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts().at(0).startsWith(QLatin1String("Failed to create key"))) << boxes.Texts().at(0).toStdString();
}

TEST_F(SQLTraceFormTest, StatementsOfTheDatabaseArriveNewestFirstUntilPaused)
{
    tptest::EmbeddedDatabase db;
    db.Exec(QStringLiteral("create table T (N integer)"));
    TSQLTraceForm *form = ShowSqlTrace(&db.Db());
    // Given a database, the trace starts active with the native monitor enabled.
    EXPECT_TRUE(form->TraceActive());
    EXPECT_TRUE(form->NativeMonitor->Enabled());

    Run(db, QStringLiteral("insert into T values (1)"));
    // A statement with a line break, which the list shows on one line.
    Run(db, QStringLiteral("select N\nfrom T"));
    ASSERT_EQ(form->SQL->topLevelItemCount(), 2);
    const QTreeWidgetItem *newest = form->SQL->topLevelItem(0);
    EXPECT_EQ(newest->text(0), "2");
    // Statements run through the database are labelled TIBSQL.
    EXPECT_EQ(newest->text(2), "*TIBSQL: [Execute] select N from T");
    EXPECT_EQ(form->SQL->topLevelItem(1)->text(2), "*TIBSQL: [Execute] insert into T values (1)");
    // The time column shows the log entry's TimeStamp, and both the list and the log put the
    // newest first.
    EXPECT_EQ(newest->text(1), form->Log().Entries().first().TimeStamp);
    // The newest is chosen: its full text below.
    EXPECT_EQ(form->SQLDetails->Text(), "*TIBSQL: [Execute] select N\nfrom T");
    form->SQL->setCurrentItem(form->SQL->topLevelItem(1));
    EXPECT_EQ(form->SQLDetails->Text(), "*TIBSQL: [Execute] insert into T values (1)");

    // While paused, the delete does not arrive. After resuming, the next statement is numbered 3,
    // following the two already kept.
    form->PauseBtn->Click();
    EXPECT_TRUE(form->PauseBtn->Down());
    EXPECT_FALSE(form->TraceActive());
    Run(db, QStringLiteral("delete from T"));
    EXPECT_EQ(form->SQL->topLevelItemCount(), 2);
    form->PauseBtn->Click();
    EXPECT_FALSE(form->PauseBtn->Down());
    EXPECT_TRUE(form->TraceActive());
    Run(db, QStringLiteral("delete from T where N = 2"));
    EXPECT_EQ(form->SQL->topLevelItemCount(), 3);
    EXPECT_EQ(form->SQL->topLevelItem(0)->text(0), "3");

    // Clear empties the list and the details and restarts numbering at 1.
    form->ClearBtn->Click();
    EXPECT_EQ(form->SQL->topLevelItemCount(), 0);
    EXPECT_EQ(form->SQLDetails->Text(), "");
    Run(db, QStringLiteral("delete from T where N = 3"));
    EXPECT_EQ(form->SQL->topLevelItem(0)->text(0), "1");
}

TEST_F(SQLTraceFormTest, EventsOfAnotherThreadAreQueuedToTheUserInterfaceThread)
{
    tptest::EmbeddedDatabase db;
    TSQLTraceForm *form = ShowSqlTrace(&db.Db());
    // Reported on a worker thread, the event is queued. The list may only change once
    // processEvents runs on the user interface thread.
    std::thread worker([] {
        TIBSQLMonitor::Report(TTraceFlag::tfQExecute, QStringLiteral("Worker"), QStringLiteral("Execute"),
                              QStringLiteral("select 1 from RDB$DATABASE"));
    });
    worker.join();
    EXPECT_EQ(form->SQL->topLevelItemCount(), 0) << "nothing touches the list from the worker";
    QCoreApplication::processEvents();
    ASSERT_EQ(form->SQL->topLevelItemCount(), 1);
    EXPECT_EQ(form->SQL->topLevelItem(0)->text(2), "*Worker: [Execute] select 1 from RDB$DATABASE");
}

TEST_F(SQLTraceFormTest, WithoutADatabaseTheWindowShowsButNothingArrives)
{
    tptest::EmbeddedDatabase db;
    // The database traces executions, but the window was shown without a database, so its monitor
    // stays off.
    db.Db().SetTraceFlags(TTraceFlag::tfQExecute);
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->TraceActive());
    EXPECT_FALSE(form->NativeMonitor->Enabled());
    Run(db, QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_EQ(form->SQL->topLevelItemCount(), 0);
}

TEST_F(SQLTraceFormTest, ShowingAgainBringsTheSameWindowBackWithAnEmptyList)
{
    tptest::EmbeddedDatabase db;
    TSQLTraceForm *form = ShowSqlTrace(&db.Db());
    form->AddTraceLine(QStringLiteral("first"), false);
    form->AddTraceLine(QStringLiteral("second"), false);
    // Paused and closed. Showing it again brings back the same window with an empty list and the
    // pause still down.
    form->PauseBtn->Click();
    form->Close();
    EXPECT_EQ(ShowSqlTrace(&db.Db()), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->SQL->topLevelItemCount(), 0);
    EXPECT_FALSE(form->TraceActive()) << "the trace state stays as it was";
    EXPECT_TRUE(form->PauseBtn->Down());
    form->AddTraceLine(QStringLiteral("third"), false);
    // Numbering starts again at 1 because the list was emptied.
    EXPECT_EQ(form->SQL->topLevelItem(0)->text(0), "1");
}

TEST_F(SQLTraceFormTest, TransactionEntriesAreBoldAndOddRowsGrey)
{
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    // Feeds event texts straight into the form's monitor handler, with no database involved.
    form->NativeMonitorSQL(Event(QStringLiteral("Tr: [Start transaction]")));
    form->NativeMonitorSQL(Event(QStringLiteral("Q: [Execute] select CURRENT_DATE from RDB$DATABASE")));
    form->NativeMonitorSQL(Event(QStringLiteral("Tr: [Commit (Hard commit)]")));
    form->NativeMonitorSQL(QStringLiteral("Q: [Execute] select 1 from RDB$DATABASE"));
    // Newest first: 0 is the last Q, 1 the commit and 2 the Q inside the transaction.
    const QTreeWidgetItem *commit = form->SQL->topLevelItem(1);
    const QTreeWidgetItem *inside = form->SQL->topLevelItem(2);
    EXPECT_EQ(commit->text(2), "*Tr: [Commit (Hard commit)]");
    EXPECT_EQ(inside->text(2), "     *Q: [Execute] select CURRENT_DATE from RDB$DATABASE");
    for (int column : {1, 2}) {
        EXPECT_TRUE(commit->font(column).bold()) << column;
        EXPECT_FALSE(commit->font(column).italic()) << column;
        EXPECT_TRUE(inside->font(column).italic()) << column;
        EXPECT_FALSE(inside->font(column).bold()) << column;
        EXPECT_EQ(commit->foreground(column).color(), QColor(Qt::black));
    }
    // In the commit row the number column uses its own italic, non-bold font.
    EXPECT_TRUE(commit->font(0).italic());
    EXPECT_FALSE(commit->font(0).bold());
    EXPECT_EQ(commit->font(0).family(), "Comic Sans MS");
    EXPECT_TRUE(form->SQL->alternatingRowColors());
    // Rows are drawn in this grey through the alternating base colour.
    EXPECT_EQ(form->SQL->palette().color(QPalette::AlternateBase), QColor(0xE8, 0xE8, 0xE8));

    form->resize(900, 320);
    // Widened so that the screenshot shows the statements.
    tptest::SaveScreenshot(form, QStringLiteral("SQLTraceForm.png"));
}

TEST_F(SQLTraceFormTest, SaveAsWritesTheListWhereTheUserChose)
{
    tptest::TempDir dir;
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    form->AddTraceLine(QStringLiteral("*Q: [Execute] select 1"), false);
    QString answer;
    int asked = 0;
    // Replaces the file dialog. An empty answer stands for cancel.
    form->ChooseSaveFile = [&](QWidget *parent) {
        EXPECT_EQ(parent, form);
        ++asked;
        return answer;
    };
    form->SaveAsBtn->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QDir(dir.Path()).isEmpty()) << "cancelled: nothing written";

    answer = dir.File(QStringLiteral("trace.log"));
    form->SaveAsBtn->Click();
    QFile saved(answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved line follows the log's format with the entry's own timestamp. The text is ASCII,
    // so Latin-1 matches.
    EXPECT_EQ(saved.readAll(), ("1 ; " + form->Log().Entries().first().TimeStamp + " ; *Q: [Execute] select 1\r\n").toLatin1());
}

TEST_F(SQLTraceFormTest, OptionsWindowTakesTheStoredEventsNumberOnOkOnly)
{
    TSQLTraceForm *form = ShowSqlTrace(nullptr);
    struct Case {
        bool ok;
        int expected;
    };
    // Cancel keeps 500 and OK takes the 250 typed in. Each time, the dialog opens showing 500.
    for (const Case &c : {Case{false, 500}, Case{true, 250}}) {
        int shownWith = 0;
        // Runs inside the options dialog's modal loop, because SpeedButton2's click does not
        // return until the dialog closes.
        QTimer::singleShot(0, [&] {
            auto *options = qobject_cast<TSQLTraceParamForm *>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            shownWith = options->BufferSize();
            EXPECT_EQ(options->Caption(), "Trace options...");
            EXPECT_TRUE(options->StayOnTop());
            options->SetBufferSize(250);
            tptest::SaveScreenshot(options, QStringLiteral("SQLTraceParamForm.png"));
            (c.ok ? options->Button1 : options->Button2)->Click();
        });
        form->SpeedButton2->Click();
        EXPECT_EQ(shownWith, 500);
        EXPECT_EQ(form->Log().BufferSize(), c.expected) << c.ok;
        // Clear puts the buffer size back to 500 for the next case.
        form->ClearBtn->Click();
    }
}
