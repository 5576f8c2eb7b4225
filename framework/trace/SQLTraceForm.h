#pragma once

#include "tallyport/framework/trace/SQLTraceLog.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QPointer>
#include <functional>

class QSplitter;
class QTreeWidgetItem;

namespace tp {

class TIBSQLMonitor;
class TListView;
class TMemo;
class TPanel;
class TSpeedButton;

// The diagnostic window "SQL Trace": the statements that the SQL monitor
// reports while the trace runs, newest first, with the full text of the
// chosen one below; pause, clear, save as text and an options window. One
// window per process (ShowSqlTrace); its place is kept in the registry.
class TSQLTraceForm : public TForm {
    Q_OBJECT
public:
    explicit TSQLTraceForm(QWidget *parent = nullptr);
    ~TSQLTraceForm() override;

    bool TraceActive() const;
    // Switches the monitor, when a database was given; without one the flag
    // can be switched on but nothing arrives.
    void SetTraceActive(bool value);
    TIBDatabase *NativeDatabase() const { return FNativeDatabase; }
    void SetNativeDatabase(TIBDatabase *database) { FNativeDatabase = database; }

    // The list without the window.
    const TSQLTraceLog &Log() const { return FLog; }
    // Puts one entry at the top of the list and selects it.
    void AddTraceLine(const QString &text, bool transaction);
    // The monitor's event, on the user-interface thread.
    void NativeMonitorSQL(const QString &eventText);

    void PauseBtnClick();
    void SpeedButton2Click();
    void ClearBtnClick();
    void SaveAsBtnClick();
    void CloseBtnClick();

    // Asks for the file to save the list in; empty when the user cancels.
    // Tests answer it themselves.
    std::function<QString(QWidget *parent)> ChooseSaveFile;

    TPanel *Panel1;
    TSpeedButton *PauseBtn;
    TSpeedButton *SpeedButton2;
    TSpeedButton *ClearBtn;
    TSpeedButton *SaveAsBtn;
    TSpeedButton *CloseBtn;
    QSplitter *Splitter1;
    TListView *SQL;
    TMemo *SQLDetails;
    TIBSQLMonitor *NativeMonitor;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowEntry(const TSQLTraceEntry &entry);
    void SQLSelectItem();
    void SavePosition() const;

    TSQLTraceLog FLog;
    bool FTraceActive = false;
    QPointer<TIBDatabase> FNativeDatabase;
};

// Shows the one trace window: a new one traces the statements of `database`
// (none: the window shows but nothing arrives); an existing one comes to the
// front with its list cleared.
TSQLTraceForm *ShowSqlTrace(TIBDatabase *database);
// The trace window, null before the first ShowSqlTrace.
TSQLTraceForm *SqlTraceForm();

} // namespace tp
