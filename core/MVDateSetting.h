#pragma once

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/StringList.h"

#include <QSet>
#include <QString>
#include <memory>

namespace tp {

enum class TShortDateExtFormats { sdefWork, sdefYY, sdefYYYY };
enum class TStringType { dstText, dstString };

// The program's one authority on how dates are typed and shown. It turns the
// run-time format settings it starts with into a work format with a
// one-character separator and a short date format that writes every
// separator position as "/", and pushes that format back into the run-time
// settings whenever asked to.
class TMVDateSetting {
public:
    // One format set: a private copy of format settings and the order of its
    // short date fields.
    class TFS {
    public:
        TFS(const TFormatSettings &fs, bool toDateAllMode, bool enableException);

        const TFormatSettings &FS() const { return FFS; }
        void SetDateSeparator(QChar separator) { FFS.DateSeparator = separator; }
        // Recomputes ShortDateOrder when the text changes.
        void SetShortDateFormat(const QString &format);
        void SetLongDateFormat(const QString &format) { FFS.LongDateFormat = format; }
        // The operating system's separator text for the user locale; set by
        // the analysis of the work set, empty otherwise.
        QString StartDateSeparator() const { return FStartDateSeparator; }
        void SetStartDateSeparator(const QString &text) { FStartDateSeparator = text; }

        TDateOrder ShortDateOrder() const { return FShortDateOrder; }
        // The short format with the real separator at every "/".
        QString ShortDateFormatFixed() const;
        // ShortDateFormatFixed with every Y, M and D as "0": 0000.00.00.
        QString ShortDateFormatMask() const;
        int GetDateSeparatorCount() const;

        bool ToDateAllMode;
        bool EnableException;
        bool ConvertDateWithoutSep = false;

    private:
        static TDateOrder OrderOf(const QString &format);

        TFormatSettings FFS;
        QString FStartDateSeparator;
        TDateOrder FShortDateOrder;
    };

    // Built from the run-time format settings and the user locale's separator
    // text; pushes the work format into the run-time settings, long format included.
    TMVDateSetting();
    TMVDateSetting(const TMVDateSetting &) = delete;
    TMVDateSetting &operator=(const TMVDateSetting &) = delete;

    TFS &TextFS() { return *FWorkFS; }
    TFS &StringFS() { return *FStringFS; }
    TFS *GetFS(TStringType index);

    // The work short date format; a pending YY/YYYY override applies to this
    // one request only. ADelEndSep drops a trailing separator.
    QString ShortDateFormat(bool ADelEndSep);
    QString LongDateFormat() const;
    QChar DateSeparator() const;
    // Whether the 1-based position of ShortDateFormat(false) holds the separator.
    bool PosIsDateSeparator(int APos);
    // True when AText does not fit the short date format; for a fitting
    // text ANeedSep tells whether it still lacks separators.
    bool CheckTextByFormat(const QString &AText, bool &ANeedSep);
    // Re-imposes the separator and the short date format where the run-time
    // settings differ (ignoring case); the long format stays as it is.
    void ResetFormatSettings();

    bool IsFixedShortDateFormat() const { return FIsFixedShortDateFormat; }
    void SetIsFixedShortDateFormat(bool value);
    int DateSeparatorCount() const { return FDateSeparatorCount; }
    // The work separator when formats are handed out fixed, else "/".
    QChar FormatDateSeparator() const;
    QString DateExceptionMessage() const { return FDateExceptionMessage; }
    void SetDateExceptionMessage(const QString &text) { FDateExceptionMessage = text; }
    QString TimeExceptionMessage() const { return FTimeExceptionMessage; }
    void SetTimeExceptionMessage(const QString &text) { FTimeExceptionMessage = text; }

    // Month names a typed date may carry, of the English locale, the work set
    // and the string set: sorted, letter case ignored, a name listed once,
    // each with its month number (1-12) as its object. Short names are listed
    // without a trailing ".".
    const TStringList &ShortMonthNames() const { return FShortMonthNames; }
    const TStringList &LongMonthNames() const { return FLongMonthNames; }
    // The characters accepted between the parts of a typed date: blank, ",",
    // "-", ".", "/", "\" and the work separator when it is a one-byte character.
    const QSet<QChar> &SeparatorChars() const { return FSeparatorChars; }

    // The next short-format request gets a two- or four-digit year:
    // DateSetting().YY().ShortDateFormat(false).
    TMVDateSetting &YY();
    TMVDateSetting &YYYY();

private:
    void AnalyseWorkSet();
    void Push(bool force, bool withLong);
    void BuildMonthNames();

    TFormatSettings FStartFS;
    std::unique_ptr<TFS> FWorkFS;
    std::unique_ptr<TFS> FStringFS;
    TShortDateExtFormats FExtFormat = TShortDateExtFormats::sdefWork;
    bool FIsFixedShortDateFormat = false;
    int FDateSeparatorCount = 0;
    TStringList FShortMonthNames;
    TStringList FLongMonthNames;
    QSet<QChar> FSeparatorChars;
    QString FDateExceptionMessage = QStringLiteral("Érvénytelen dátum formátum");
    QString FTimeExceptionMessage = QStringLiteral("Érvénytelen idő formátum");
};

// The one process-wide date setting. The core's start-up makes it when the
// library is loaded (CoreUnits.h); after a reset the next use makes it again.
TMVDateSetting &DateSetting();
// Drops it; the next use builds it anew from the run-time settings of that
// moment and pushes its format into them (tests change those). Together with
// RestoreStartupFormatSettings and a use, it puts back the program's start.
void ResetDateSetting();

} // namespace tp
