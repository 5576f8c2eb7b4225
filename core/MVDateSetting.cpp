/*
 * Keeps the application's date format settings as a lazily built singleton. Construction reads the
 * process format settings into a work set whose date formats are rewritten with '/' as the
 * separator placeholder and normalised to fixed widths, writes that back through Push, and builds
 * a second set for date strings plus month-name lookups from three locales. ShortDateFormat turns
 * the work format back into text, putting in the real separator in fixed mode and applying any
 * pending YY or YYYY override, which it consumes; Push and CheckTextByFormat build on it.
 * ResetDateSetting drops the instance, so the next DateSetting call rebuilds it from the current
 * process settings.
 */
#include "tallyport/core/MVDateSetting.h"

#include "tallyport/core/StringListHelpers.h"
#include "tallyport/platform/rtl/SysUtils.h"

namespace tp {

namespace {

// Case-insensitive substring test, so format letters match in either case.
bool Holds(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

// Case-insensitive replacement of every occurrence; an empty `before` returns the text unchanged.
QString ReplacedAll(QString text, const QString &before, const QString &after)
{
    if (before.isEmpty())
        return text;
    return text.replace(before, after, Qt::CaseInsensitive);
}

// Two-digit years, one-letter days and months and three-letter names all
// become the fixed widths the date edits type in.
QString NormalisedShortFormat(QString format)
{
    // Traced for d/m/yy: YY widens to YYYY (d/m/YYYY), then M to MM, then D to DD, giving
    // DD/MM/YYYY; a format already holding YYYY, MM or DD keeps that part.
    format = ReplacedAll(format, QStringLiteral("EEYY"), QStringLiteral("YYYY"));
    if (Holds(format, QStringLiteral("YY")) && !Holds(format, QStringLiteral("YYYY")))
        format = ReplacedAll(format, QStringLiteral("YY"), QStringLiteral("YYYY"));
    if (Holds(format, QStringLiteral("M")) && !Holds(format, QStringLiteral("MM")))
        format = ReplacedAll(format, QStringLiteral("M"), QStringLiteral("MM"));
    if (Holds(format, QStringLiteral("D")) && !Holds(format, QStringLiteral("DD")))
        format = ReplacedAll(format, QStringLiteral("D"), QStringLiteral("DD"));
    // Three-letter names shrink to two digits: dd/mmm/yyyy skips the single-M step because it
    // holds MM, then becomes dd/MM/yyyy here.
    format = ReplacedAll(format, QStringLiteral("MMM"), QStringLiteral("MM"));
    return ReplacedAll(format, QStringLiteral("DDD"), QStringLiteral("DD"));
}

std::unique_ptr<TMVDateSetting> &Instance()
{
    // Function-local static, empty until DateSetting fills it; ResetDateSetting empties it again.
    static std::unique_ptr<TMVDateSetting> instance;
    return instance;
}

} // namespace

TMVDateSetting::TFS::TFS(const TFormatSettings &fs, bool toDateAllMode, bool enableException)
    : ToDateAllMode(toDateAllMode), EnableException(enableException), FFS(fs),
      FShortDateOrder(OrderOf(fs.ShortDateFormat))
{
}

// The first D, E/Y or M letter, in any case, decides the order: MM/DD/YYYY gives doMDY and
// DD.MM.YYYY gives doDMY; a format with none of these letters counts as doYMD.
TDateOrder TMVDateSetting::TFS::OrderOf(const QString &format)
{
    for (QChar c : format) {
        const QChar u = c.toUpper();
        if (u == u'D')
            return TDateOrder::doDMY;
        if (u == u'E' || u == u'Y')
            return TDateOrder::doYMD;
        if (u == u'M')
            return TDateOrder::doMDY;
    }
    return TDateOrder::doYMD;
}

void TMVDateSetting::TFS::SetShortDateFormat(const QString &format)
{
    // An unchanged format keeps the cached order without rescanning.
    if (format == FFS.ShortDateFormat)
        return;
    FFS.ShortDateFormat = format;
    FShortDateOrder = OrderOf(format);
}

QString TMVDateSetting::TFS::ShortDateFormatFixed() const
{
    QString format = FFS.ShortDateFormat;
    // Formats keep '/' as a placeholder; here it becomes the real separator, e.g. YYYY/MM/DD with
    // '.' gives YYYY.MM.DD.
    return format.replace(u'/', FFS.DateSeparator);
}

QString TMVDateSetting::TFS::ShortDateFormatMask() const
{
    QString mask = ShortDateFormatFixed();
    // Every date letter becomes the digit placeholder 0 and separators stay, so YYYY.MM.DD gives
    // the mask 0000.00.00.
    for (QChar &c : mask) {
        const QChar u = c.toUpper();
        if (u == u'Y' || u == u'M' || u == u'D')
            c = QLatin1Char('0');
    }
    return mask;
}

int TMVDateSetting::TFS::GetDateSeparatorCount() const
{
    // Counts the '/' placeholders that AnalyseWorkSet put in for the separators.
    return static_cast<int>(FFS.ShortDateFormat.count(u'/'));
}

TMVDateSetting::TMVDateSetting() : FStartFS(FormatSettings())
{
    // The work set must be analysed before the separator count and the push, which read its
    // rewritten format; Push(true, true) then overwrites the process settings unconditionally.
    FWorkFS = std::make_unique<TFS>(FStartFS, false, false);
    AnalyseWorkSet();
    FDateSeparatorCount = FWorkFS->GetDateSeparatorCount();
    Push(true, true);

    TFormatSettings text = TFormatSettings::ForLocale(TFormatSettings::LocaleHungarian);
    text.DateSeparator = QLatin1Char('.');
    text.ShortDateFormat = QStringLiteral("YYYY/MM/DD");
    text.LongDateFormat = QStringLiteral("YYYY/MM/DD");
    text.TimeSeparator = QLatin1Char(':');
    text.ShortTimeFormat = QStringLiteral("HH:NN:SS");
    text.LongTimeFormat = QStringLiteral("HH:NN:SS");
    FStringFS = std::make_unique<TFS>(text, true, false);
    // BuildMonthNames reads both the work set and the string set, so it runs only after FStringFS
    // exists.
    BuildMonthNames();
    FSeparatorChars = {QLatin1Char(' '), QLatin1Char(','), QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('/'),
                       QLatin1Char('\\')};
    // The current separator joins the fixed separator characters only when it lies below U+0100.
    if (DateSeparator().unicode() < 0x100)
        FSeparatorChars.insert(DateSeparator());
}

void TMVDateSetting::BuildMonthNames()
{
    // Both lists are sorted, case-insensitive and ignore duplicates, so a name shared by several
    // locales is listed once.
    for (TStringList *list : {&FShortMonthNames, &FLongMonthNames}) {
        list->SetSorted(true);
        list->SetCaseSensitive(false);
        list->SetDuplicates(TDuplicates::dupIgnore);
    }
    const TFormatSettings english = TFormatSettings::ForLocale(TFormatSettings::LocaleEnglishUS);
    // US English names come first, then those of the work set and the string set, each mapped to
    // its month number 1 to 12.
    for (const TFormatSettings *fs : {&english, &FWorkFS->FS(), &FStringFS->FS()}) {
        for (int month = 1; month <= 12; ++month) {
            QString shortName = fs->ShortMonthNames[static_cast<std::size_t>(month - 1)];
            // A trailing dot of an abbreviated name is dropped, so 'jan.' is looked up as 'jan'.
            if (shortName.endsWith(QLatin1Char('.')))
                shortName.chop(1);
            FShortMonthNames.AddObject(shortName, month);
            FLongMonthNames.AddObject(fs->LongMonthNames[static_cast<std::size_t>(month - 1)], month);
        }
    }
}

void TMVDateSetting::AnalyseWorkSet()
{
    TFS &work = *FWorkFS;
    // Falls back to '/' when the user locale gives no separator.
    QString start = UserLocaleDateSeparator();
    if (start.isEmpty())
        start = QStringLiteral("/");
    work.SetStartDateSeparator(start);

    // When the work set's separator differs from the locale's, the locale's first non-blank
    // character replaces it, or a space if the locale's separator is all blank; e.g. '. ' gives
    // '.'.
    if (QString::compare(QString(work.FS().DateSeparator), start, Qt::CaseInsensitive) != 0) {
        const QString trimmed = start.trimmed();
        work.SetDateSeparator(trimmed.isEmpty() ? QLatin1Char(' ') : trimmed.at(0));
    }
    const QString separator(work.FS().DateSeparator);
    // Both the locale separator and the work separator become '/': with the locale's '. ', yyyy.
    // MM. dd. turns into yyyy/MM/dd/, keeping a trailing separator that ShortDateFormat can drop.
    QString format = ReplacedAll(work.FS().ShortDateFormat, start, QStringLiteral("/"));
    format = ReplacedAll(format, separator, QStringLiteral("/"));
    work.SetLongDateFormat(ReplacedAll(work.FS().LongDateFormat, separator, QStringLiteral("/")));
    work.SetShortDateFormat(NormalisedShortFormat(format));
}

TMVDateSetting::TFS *TMVDateSetting::GetFS(TStringType index)
{
    switch (index) {
    case TStringType::dstText:
        return FWorkFS.get();
    case TStringType::dstString:
        return FStringFS.get();
    }
    // Any other index gives nullptr.
    return nullptr;
}

QString TMVDateSetting::ShortDateFormat(bool ADelEndSep)
{
    // The override is taken before anything can fail, so it never outlives this request.
    const TShortDateExtFormats ext = FExtFormat;
    FExtFormat = TShortDateExtFormats::sdefWork;

    // Fixed mode shows the real separator; otherwise the '/' placeholder stays.
    QString format = FIsFixedShortDateFormat ? FWorkFS->ShortDateFormatFixed() : FWorkFS->FS().ShortDateFormat;
    // YY shortens a four-digit year and YYYY widens a two-digit one; each does nothing when the
    // year already has that width.
    if (ext == TShortDateExtFormats::sdefYY && Holds(format, QStringLiteral("YYYY")))
        format = ReplacedAll(format, QStringLiteral("YYYY"), QStringLiteral("YY"));
    else if (ext == TShortDateExtFormats::sdefYYYY && !Holds(format, QStringLiteral("YYYY")))
        format = ReplacedAll(format, QStringLiteral("YY"), QStringLiteral("YYYY"));
    // With ADelEndSep a trailing separator is chopped, e.g. yyyy/MM/dd/ becomes yyyy/MM/dd.
    if (ADelEndSep && format.endsWith(FormatDateSeparator()))
        format.chop(1);
    return format;
}

QString TMVDateSetting::LongDateFormat() const
{
    QString format = FWorkFS->FS().LongDateFormat;
    if (FIsFixedShortDateFormat)
        format.replace(u'/', DateSeparator());
    return format;
}

QChar TMVDateSetting::DateSeparator() const
{
    return FWorkFS->FS().DateSeparator;
}

QChar TMVDateSetting::FormatDateSeparator() const
{
    return FIsFixedShortDateFormat ? DateSeparator() : QLatin1Char('/');
}

bool TMVDateSetting::PosIsDateSeparator(int APos)
{
    const QString format = ShortDateFormat(false);
    // APos is 1-based, and positions outside the format give false; since ShortDateFormat is
    // called, a pending YY or YYYY override applies here and is then gone.
    return APos >= 1 && APos <= format.size() && format.at(APos - 1) == FormatDateSeparator();
}

bool TMVDateSetting::CheckTextByFormat(const QString &AText, bool &ANeedSep)
{
    ANeedSep = false;
    TStringList text;
    TStringList format;
    // Text is split on the real separator and the format on its own separator character, so both
    // lists line up in fixed and placeholder mode alike.
    SplitByChars(text, AText, QString(DateSeparator()), true, true);
    SplitByChars(format, ShortDateFormat(false), QString(FormatDateSeparator()), true, true);
    // More items than the format holds counts as a misfit at once.
    if (text.Count() > format.Count())
        return true;

    bool misfit = false;
    int cursor = 0;
    QString noChars;
    for (int i = 0; i < text.Count(); ++i) {
        const bool separator = IsDelimiterItem(text, i);
        const QString piece = text.Strings(i);
        bool fits = false;
        // The format cursor only moves forward: a separator piece must meet a delimiter entry, and
        // a number piece a word entry at least as long that it parses against as an integer or is
        // empty; entries that do not fit are skipped.
        while (!fits && cursor < format.Count()) {
            QString entry;
            if (separator) {
                fits = NextDelimiterItems(format, cursor, true, entry, false, noChars);
            } else {
                int number = 0;
                fits = NextWordItem(format, cursor, entry) && entry.size() >= piece.size()
                       && (piece.isEmpty() || TryStrToInt(piece, number));
            }
            if (!fits && cursor < format.Count())
                ++cursor;
        }
        if (!fits)
            misfit = true;
    }
    // True answers that the text does not fit the format.
    if (misfit)
        return true;
    // For fitting text, ANeedSep tells whether it has fewer item pairs than the format, e.g. 3
    // text items against 5 format items gives 1 < 2.
    ANeedSep = text.Count() / 2 < format.Count() / 2;
    return false;
}

void TMVDateSetting::Push(bool force, bool withLong)
{
    TFormatSettings &fs = FormatSettings();
    // Each field is written when forced or when it differs ignoring case; withLong adds the long
    // format.
    if (force || QString::compare(QString(fs.DateSeparator), QString(DateSeparator()), Qt::CaseInsensitive) != 0)
        fs.DateSeparator = DateSeparator();
    // Reading the short format consumes any pending YY or YYYY override.
    const QString shortFormat = ShortDateFormat(false);
    if (force || QString::compare(fs.ShortDateFormat, shortFormat, Qt::CaseInsensitive) != 0)
        fs.ShortDateFormat = shortFormat;
    if (!withLong)
        return;
    const QString longFormat = LongDateFormat();
    if (force || QString::compare(fs.LongDateFormat, longFormat, Qt::CaseInsensitive) != 0)
        fs.LongDateFormat = longFormat;
}

void TMVDateSetting::ResetFormatSettings()
{
    // Re-syncs the separator and the short format only where they changed; the long format is left
    // alone.
    Push(false, false);
}

void TMVDateSetting::SetIsFixedShortDateFormat(bool value)
{
    if (value == FIsFixedShortDateFormat)
        return;
    FIsFixedShortDateFormat = value;
    // Switching mode changes every format between the placeholder and the real separator, so the
    // push is forced.
    Push(true, true);
}

TMVDateSetting &TMVDateSetting::YY()
{
    // One-shot: the next ShortDateFormat call uses two-digit years and clears the override;
    // returning *this allows DateSetting().YY().ShortDateFormat(false).
    FExtFormat = TShortDateExtFormats::sdefYY;
    return *this;
}

TMVDateSetting &TMVDateSetting::YYYY()
{
    FExtFormat = TShortDateExtFormats::sdefYYYY;
    return *this;
}

TMVDateSetting &DateSetting()
{
    // The first call builds the singleton from the current process format settings.
    if (!Instance())
        Instance() = std::make_unique<TMVDateSetting>();
    return *Instance();
}

void ResetDateSetting()
{
    // The next DateSetting call rebuilds the instance; references taken before this call dangle.
    Instance().reset();
}

} // namespace tp
