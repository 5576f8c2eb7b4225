#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tp {

// One statement of the trace list.
struct TSQLTraceEntry {
    // The running number ("Ref No.").
    int Number = 0;
    // When it arrived, "hh:nn:ss.zzz".
    QString TimeStamp;
    // The indent, then the text on one line: CRs dropped, LFs as blanks.
    QString Statement;
    // The text as it came, shown in full below the list.
    QString Text;
    // A transaction start, commit or rollback: drawn bold.
    bool Transaction = false;
};

// The trace window's list without the window: the monitor's event texts
// become numbered, time-stamped entries, newest first, indented by the
// transactions they run in; the list can be cleared and saved as text.
class TSQLTraceLog {
public:
    static constexpr int IndentStep = 5;

    // The number the next entry gets.
    int Counter() const { return FCounter; }
    // The blanks put before the next entry's statement.
    int ActualIndent() const { return FActualIndent; }
    // The stored-events number of the options window; nothing limits the list by it.
    int BufferSize() const { return FBufferSize; }
    void SetBufferSize(int value) { FBufferSize = value; }
    // Newest first.
    const QList<TSQLTraceEntry> &Entries() const { return FEntries; }

    // One event of the monitor: the application line in front is dropped,
    // "*" marks the monitor's entries, and a transaction start indents the
    // entries after it until its commit or rollback.
    const TSQLTraceEntry &AddEvent(const QString &eventText, const QDateTime &arrived);
    // Puts one entry at the top of the list.
    const TSQLTraceEntry &AddTraceLine(const QString &text, bool transaction, const QDateTime &arrived);
    // Empties the list; numbering starts at 1 again.
    void Clear();
    // The list as a text file in the Windows code page, newest first, one
    // "number ; time ; statement" line per entry, lines ending in CR LF; an
    // existing file is replaced only once the whole list is written. Raises
    // when the file cannot be written.
    void SaveToFile(const QString &fileName) const;

private:
    QList<TSQLTraceEntry> FEntries;
    int FCounter = 1;
    int FActualIndent = 0;
    int FBufferSize = 500;
};

} // namespace tp
