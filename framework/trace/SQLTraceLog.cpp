/*
 * Builds the trace list one event at a time: AddEvent works out the transaction marks and the
 * indent, and AddTraceLine stamps and stores each entry. The counter and the indent carry over
 * from call to call.
 */
#include "tallyport/framework/trace/SQLTraceLog.h"

#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <QSaveFile>
#include <algorithm>

namespace tp {

const TSQLTraceEntry &TSQLTraceLog::AddEvent(const QString &eventText, const QDateTime &arrived)
{
    QString text = eventText;
    bool transaction = false;
    // A commit or rollback lowers the indent before its own line is written, so it lines up with
    // its start. With the indent at 5, the commit is written at 0.
    if (text.contains(QLatin1String("[Commit")) || text.contains(QLatin1String("[Rollback"))) {
        // An end without a start seen (the trace began inside a
        // transaction) must not push the entries left of the margin.
        FActualIndent = std::max(0, FActualIndent - IndentStep);
        transaction = true;
    } else {
        transaction = text.contains(QLatin1String("[Start"));
    }
    const qsizetype close = text.indexOf(u']');
    // The application line: up to the first "]" and the line break after it.
    if (text.contains(QLatin1String("[Application")) && close >= 0)
        text.remove(0, close + 3);
    // The start line is written at the old indent, and only the lines after it move right by
    // IndentStep. A start at 0 puts the next statements at 5.
    const TSQLTraceEntry &entry = AddTraceLine(QStringLiteral("*") + text, transaction, arrived);
    if (text.contains(QLatin1String("[Start")))
        FActualIndent += IndentStep;
    return entry;
}

const TSQLTraceEntry &TSQLTraceLog::AddTraceLine(const QString &text, bool transaction, const QDateTime &arrived)
{
    TSQLTraceEntry entry;
    entry.Number = FCounter;
    entry.TimeStamp = arrived.time().toString(QStringLiteral("hh:mm:ss.zzz"));
    QString line = text;
    line.remove(u'\r');
    line.replace(u'\n', u' ');
    entry.Statement = QString(FActualIndent, u' ') + line;
    entry.Text = text;
    entry.Transaction = transaction;
    // Prepending keeps the newest entry first. The returned reference points into the list and
    // holds only until the list next changes.
    FEntries.prepend(entry);
    ++FCounter;
    return FEntries.first();
}

void TSQLTraceLog::Clear()
{
    FEntries.clear();
    // The indent is kept, so entries after a clear still sit inside a transaction that was left
    // open.
    FCounter = 1;
    FBufferSize = 500;
}

void TSQLTraceLog::SaveToFile(const QString &fileName) const
{
    QString text;
    // Entries go out in list order, newest first, each as a line like "3 ; 10:15:02.125 ;
    // *select ...".
    for (const TSQLTraceEntry &entry : FEntries)
        text += QString::number(entry.Number) + QStringLiteral(" ; ") + entry.TimeStamp + QStringLiteral(" ; ")
                + entry.Statement + QStringLiteral("\r\n");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToCp1250(text)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

} // namespace tp
