/*
 * Tests TExportWriter at three levels: its text helpers (placeholder names, zero padding, dates,
 * decimal commas, XML escaping), the filling of blocks from a dataset's current row, and whole
 * writes (template header and first-page copy, paging, template checks, failing devices). Rows
 * turns value lists into a memory dataset, and the two Fill helpers bind a block to that dataset
 * and return the filled bytes. Pages writes one place and its invoices through one writer into
 * memory. Amount and escape rules are pinned down by case tables whose expected strings are the
 * worked examples.
 */
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/ExportWriter.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "support/ErrorOf.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tp;

namespace {

using Values = std::vector<std::pair<QString, Variant>>;

// A memory dataset whose fields are made from the first row's values: text,
// amount (four decimals), date; a NULL makes a text field.
class Rows {
public:
    // Field types come only from the first row, so later rows must use the same names; at least
    // one row is required because front() is read.
    explicit Rows(const std::vector<Values> &rows)
    {
        for (const auto &[name, value] : rows.front()) {
            switch (value.VarType()) {
            // A double becomes a BCD field with four decimals, a date-time becomes a date field,
            // and everything else, NULL included, becomes a 100-character text field.
            case Variant::Type::Double: Data.FieldDefs().Add(name, TFieldType::ftBCD, 4); break;
            case Variant::Type::DateTime: Data.FieldDefs().Add(name, TFieldType::ftDate); break;
            default: Data.FieldDefs().Add(name, TFieldType::ftString, 100); break;
            }
        }
        Data.Open();
        for (const Values &row : rows) {
            Data.Append();
            for (const auto &[name, value] : row) {
                // NULL values are skipped, so their fields stay null after Post.
                if (value.VarType() != Variant::Type::Null)
                    Data.FieldByName(name)->SetAsVariant(value);
            }
            Data.Post();
        }
        // Fill reads the current row, so the dataset is left on its first record.
        Data.First();
    }
    TMemDataSet Data;
};

// Only the period is given, so the rounding and sign flags keep their defaults; Cover renders this
// period as 20240201 and 20240229.
TExportWriter::TOptions February()
{
    return {EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)};
}

// The filled block comes back as bytes, so the buffer is there only to construct the writer and is
// never opened; data may be null when the block uses only @SOR#, @LAP# and dates.
QByteArray Fill(const QString &block, TDataSet *data, TDateTime pageDate, int sor, int lap,
                const TExportWriter::TOptions &options = February())
{
    QBuffer unused;
    const TExportWriter writer(unused, options);
    // TBlock parses the placeholder text, and TBound pairs it with the dataset whose current row
    // supplies the values; the argument order is row id (sor), then page id (lap).
    return writer.Fill(TExportWriter::TBound(TExportWriter::TBlock(block), data), pageDate, sor, lap);
}

// Same as above for prebuilt blocks such as Cover, Footer, NewPageBlock and Data.
QByteArray Fill(const TExportWriter::TBlock &block, TDataSet *data, TDateTime pageDate, int sor, int lap)
{
    QBuffer unused;
    const TExportWriter writer(unused, February());
    return writer.Fill(TExportWriter::TBound(block, data), pageDate, sor, lap);
}

// The NULL previous-invoice number yields a text field, and 127.0 yields an amount field.
Values Invoice(const char *number, TDateTime date)
{
    return {{"KELTDAT", date},           {"SZLASZAM", number},         {"SZLATIP", "NOR"},
            {"ELOZMSZLASZAM", Variant::Null()}, {"VEVNEV", "Kovács Bt."}, {"VEVCIM", "Veszprém"},
            {"VALKOD", "HUF"},           {"BRUOSZ", 127.0}};
}

// Every value is text, so each place field is a text field.
const Values Place = {{"PAHNEV", "Hely A"}, {"PAHIRA", "8230"}, {"PAHVAR", "Tihany"}, {"PAHUTC", "Fő"},
                      {"PAHKTR", "utca"},   {"PAHHSZ", "1"},    {"PAHEPU", ""},       {"PAHLEP", ""},
                      {"PAHEME", ""},       {"PAHAJT", ""}};

} // namespace

// The name is taken between the first "@" and the "#" after it; a "#" before the "@", a missing
// sign, or nothing between them gives an empty name.
TEST(ExportWriterText, PlaceholderName)
{
    struct Case { const char *text; const char *name; } cases[] = {
        {"<a>@LAP#</a>", "LAP"},
        {"0B@LAP#C@SOR#AA", "LAP"},
        {"no placeholder", ""},
        {"only @ here", ""},
        {"only # here", ""},
        {"# before @LAP#", ""},
        {"@#", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TExportWriter::PlaceholderName(QString::fromLatin1(c.text)), QString::fromLatin1(c.name)) << c.text;
}

// When the number is wider than the width, its first digits are kept, not its last: 12345 at width
// 4 gives "1234".
TEST(ExportWriterText, ZeroPadKeepsTheFirstDigits)
{
    struct Case { qint64 n; int width; const char *text; } cases[] = {
        {3, 4, "0003"}, {12, 4, "0012"}, {9999, 4, "9999"}, {0, 4, "0000"}, {12345, 4, "1234"}, {7, 1, "7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TExportWriter::ZeroPad(c.n, c.width), QString::fromLatin1(c.text)) << c.n;
    // The page and row ids of the blocks follow the same rule.
    EXPECT_EQ(Fill(QStringLiteral("@LAP#/@SOR#"), nullptr, TDateTime(), 7, 12345), "1234/0007");
}

TEST(ExportWriterText, DatesAndDecimalComma)
{
    EXPECT_EQ(TExportWriter::FormatXmlDate(EncodeDate(2024, 2, 29)), "20240229");
    EXPECT_EQ(TExportWriter::FormatXmlDate(EncodeDate(2015, 1, 5)), "20150105");
    // Only the first comma is replaced: "1,2,3" becomes "1.2,3", and text without a comma stays as
    // it is.
    EXPECT_EQ(TExportWriter::FixDecimalComma("1234,5"), "1234.5");
    EXPECT_EQ(TExportWriter::FixDecimalComma("1,5E20"), "1.5E20");
    EXPECT_EQ(TExportWriter::FixDecimalComma("1,2,3"), "1.2,3");
    EXPECT_EQ(TExportWriter::FixDecimalComma("12"), "12");
}

TEST(ExportWriterText, XmlEscape)
{
    // Beyond the five XML entities, "/", "@" and "#" become "_", and tab, CR and LF are dropped;
    // empty input stays empty.
    struct Case { QString in; QString out; } cases[] = {
        {"Kovács & Fia Kft.", "Kovács &amp; Fia Kft."},
        {"<Nagy> \"Éva\" 'Bt'", "&lt;Nagy&gt; &quot;Éva&quot; &apos;Bt&apos;"},
        {"Fő utca 1/A", "Fő utca 1_A"},
        {"Nagy\tÉva\r\nKft.", "NagyÉvaKft."},
        {"info@hotel.hu #12", "info_hotel.hu _12"},
        // Entities made by the escape itself keep their "#"-free form.
        {"&#38;", "&amp;_38;"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TExportWriter::XmlEscape(c.in), c.out) << c.in.toStdString();
}

TEST(ExportWriterBlocks, FillsTheFourBlocks)
{
    // Lines are joined by CRLF with no line end after the last; the ids 0A0001D001A and D002A
    // carry the options' first and last day.
    EXPECT_EQ(Fill(TExportWriter::Cover(), nullptr, TDateTime(), 0, 0).toStdString(),
              "      <mezo eazon=\"0A0001D001A\">20240201</mezo>\r\n"
              "      <mezo eazon=\"0A0001D002A\">20240229</mezo>");
    EXPECT_EQ(Fill(TExportWriter::Footer(), nullptr, TDateTime(), 0, 0),
              "    </mezok>\r\n  </nyomtatvany>\r\n</nyomtatvanyok>");

    // In the page block, B001A holds pageDate as yyyyMMdd and B002A the page number padded to four
    // digits (lap 12 gives "0012"); the null PAHEPU gives an empty element, and "12/B" keeps its
    // "/".
    Rows place({Values{{"PAHNEV", "Napfény Szálloda & Fürdő"}, {"PAHIRA", "8230"}, {"PAHVAR", "Balatonfüred"},
                 {"PAHUTC", "Fő"}, {"PAHKTR", "utca"}, {"PAHHSZ", "12/B"}, {"PAHEPU", Variant::Null()},
                 {"PAHLEP", "  C "}, {"PAHEME", "2"}, {"PAHAJT", "5"}}});
    // Place fields are trimmed and escaped for XML; only a customer's name and address lose "/".
    EXPECT_EQ(Fill(TExportWriter::NewPageBlock(), &place.Data, EncodeDate(2024, 2, 7), 0, 12),
              QStringLiteral("      <mezo eazon=\"0B0012B001A\">20240207</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B002A\">0012</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B005A\">Napfény Szálloda &amp; Fürdő</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B007A\">8230</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B008A\">Balatonfüred</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B009A\">Fő</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B010A\">utca</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B011A\">12/B</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B012A\"></mezo>\r\n"
                             "      <mezo eazon=\"0B0012B013A\">C</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B014A\">2</mezo>\r\n"
                             "      <mezo eazon=\"0B0012B015A\">5</mezo>")
                  .toUtf8());

    // A data id is "0B", the padded page, "C", the padded row, then a column letter and "A": lap
    // 12 and row 3 give 0B0012C0003AA. The HUF amount -1234.5 gives -1234 because ties go to the
    // even whole number (see Amounts).
    Rows invoice({Values{{"SZLASZAM", "A1/FA-2024/3"}, {"SZLATIP", "SZN"}, {"ELOZMSZLASZAM", "A1/FA-2024/1"},
                   {"VEVNEV", " Kovács & Fia <Kft>"}, {"VEVCIM", "8200 Veszprém, Fő u. 1/A "}, {"AFAOSZ", -27.4},
                   {"VALKOD", "HUF"}, {"BRUOSZ", -1234.5}}});
    // Customer fields are escaped and not trimmed; the HUF amount is whole.
    EXPECT_EQ(Fill(TExportWriter::Data(), &invoice.Data, TDateTime(), 3, 12),
              QStringLiteral("      <mezo eazon=\"0B0012C0003AA\">A1/FA-2024/3</mezo>\r\n"
                             "      <mezo eazon=\"0B0012C0003BA\">SZN</mezo>\r\n"
                             "      <mezo eazon=\"0B0012C0003CA\">A1/FA-2024/1</mezo>\r\n"
                             "      <mezo eazon=\"0B0012C0003DA\"> Kovács &amp; Fia &lt;Kft&gt;</mezo>\r\n"
                             "      <mezo eazon=\"0B0012C0003EA\">8200 Veszprém, Fő u. 1_A </mezo>\r\n"
                             "      <mezo eazon=\"0B0012C0003FA\">HUF</mezo>\r\n"
                             "      <mezo eazon=\"0B0012C0003GA\">-1234</mezo>")
                  .toUtf8());
}

TEST(ExportWriterBlocks, ValuesAreFilledOnceAndPassTheCodePage)
{
    // The placeholder-like value is not expanded again, while the customer name still loses "@"
    // and "#". A character beyond the basic plane gives a single "?", not one per surrogate.
    Rows row({Values{{"SZLASZAM", "@SOR#-1"}, {"VEVNEV", "a@b#c"}, {"VALKOD", "Ő € 漢 😀!"}}});
    // A value that looks like a placeholder comes out as it is; characters
    // outside the code page become "?".
    EXPECT_EQ(Fill(QStringLiteral("@SZLASZAM#|@VEVNEV#|@VALKOD#|@SOR#"), &row.Data, TDateTime(), 5, 1),
              QStringLiteral("@SOR#-1|a_b_c|Ő € ? ?!|0005").toUtf8());
    // The block's own text passes the code page too; what follows a "#" that
    // comes before the next "@" is left as it stands.
    EXPECT_EQ(Fill(QStringLiteral("漢@SOR#x#@LAP#"), nullptr, TDateTime(), 5, 1), "?0005x#@LAP#");
}

TEST(ExportWriterBlocks, EveryValueIsEscapedForXml)
{
    // SZLASZAM is trimmed at both ends, and the tab inside ELOZMSZLASZAM is dropped while its "@"
    // and "#" remain.
    Rows row({Values{{"SZLASZAM", " A&B<1>/\"2\" "}, {"ELOZMSZLASZAM", "x'@y#\tz"}, {"VEVNEV", "K&F 1/A"},
                     {"PAHNEV", "Ház <\"Fő\"> & Tsa"}}});
    // Customer name and address keep their own rule; "@", "#" and "/" stay in the other values.
    EXPECT_EQ(Fill(QStringLiteral("@SZLASZAM#|@ELOZMSZLASZAM#|@VEVNEV#|@PAHNEV#"), &row.Data, TDateTime(), 1, 1),
              QStringLiteral("A&amp;B&lt;1&gt;/&quot;2&quot;|x&apos;@y#z|K&amp;F 1_A|Ház &lt;&quot;Fő&quot;&gt; &amp; Tsa")
                  .toUtf8());
    // XmlText escapes the entities and drops the control character but keeps "/", as in
    // "&lt;/c&gt;".
    EXPECT_EQ(TExportWriter::XmlText(QStringLiteral("a&b\u0001</c>")), "a&amp;b&lt;/c&gt;");
}

// A memory dataset of two text fields, a customer's name and an invoice
// number, whose rows keep the given bytes in their encoding as a fetch keeps them.
class StoredTexts : public TMemDataSet {
public:
    // Each row gives both fields the same bytes in the same encoding, so one case exercises the
    // customer-name rule and the invoice-number rule together.
    explicit StoredTexts(std::vector<std::pair<QByteArray, TTextEncoding>> values) : FValues(std::move(values))
    {
        FieldDefs().Add(QStringLiteral("VEVNEV"), TFieldType::ftString, 200);
        FieldDefs().Add(QStringLiteral("SZLASZAM"), TFieldType::ftString, 200);
        Open();
    }

protected:
    // The raw rows are appended to Records() before the base InternalInitRecords runs; their bytes
    // are what StoredText later reports for the unedited record.
    void InternalInitRecords() override
    {
        TRecordStore::TRowBuilder row;
        for (const auto &[bytes, encoding] : FValues) {
            row.Start(2);
            row.SetText(0, bytes, encoding);
            row.SetText(1, bytes, encoding);
            Records().Append(row);
        }
        TMemDataSet::InternalInitRecords();
    }

private:
    std::vector<std::pair<QByteArray, TTextEncoding>> FValues;
};

// Each case row is filled twice, once from its stored bytes and once from its decoded text, and
// both fills must give the same output.
TEST(ExportWriterBlocks, AValueIsWrittenFromItsStoredBytesAsFromItsText)
{
    const struct {
        const char *what;
        QByteArray bytes;
        TTextEncoding encoding;
    } cases[] = {
        {"accented", "Kovács és Társa Bt. Őrség űr", TTextEncoding::Utf8},
        {"entities and replaced characters", " A&B<1>/\"2\" @x#'y ", TTextEncoding::Utf8},
        {"blanks and control characters at both ends and inside", "\t\r\n x\x01y\x1F \x7F\r\n", TTextEncoding::Utf8},
        {"characters the code page lacks", "Привет € ß © ő ǿ", TTextEncoding::Utf8},
        {"beyond the basic plane", "a\xF0\x9F\x98\x80" "b", TTextEncoding::Utf8},
        {"a lone continuation byte", "a\x80" "b", TTextEncoding::Utf8},
        {"a sequence cut short", "a\xC3(b", TTextEncoding::Utf8},
        {"a sequence cut off by the end", "ab\xE2\x82", TTextEncoding::Utf8},
        {"an overlong form", "a\xC0\xAF\xE0\x80\xAF" "b", TTextEncoding::Utf8},
        {"an encoded surrogate", "a\xED\xA0\x80" "b", TTextEncoding::Utf8},
        {"a non-character", "a\xEF\xBF\xBE" "b", TTextEncoding::Utf8},
        {"Latin-1", QByteArray("K\xF6vesi \x80\x9F\xA0\xFF & <", 15), TTextEncoding::Latin1},
        {"the Windows code page", "\x8A\xE1rka \x8E", TTextEncoding::Cp1250},
        {"empty", "", TTextEncoding::Utf8},
        {"only blanks", " \t ", TTextEncoding::Utf8},
    };
    std::vector<std::pair<QByteArray, TTextEncoding>> values;
    for (const auto &c : cases)
        values.emplace_back(c.bytes, c.encoding);
    StoredTexts data(values);
    const QString block = QStringLiteral("<@VEVNEV#|@SZLASZAM#>");
    for (const auto &c : cases) {
        TField *name = data.FieldByName(QStringLiteral("VEVNEV"));
        QByteArrayView bytes;
        TTextEncoding encoding = TTextEncoding::Latin1;
        // StoredText succeeds on an unedited record, so this first fill goes through the
        // stored-bytes path.
        ASSERT_TRUE(name->StoredText(bytes, encoding)) << c.what;
        const QByteArray fromBytes = Fill(block, &data, TDateTime(), 1, 1);
        // While the record is edited its values are texts, not the stored bytes.
        data.Edit();
        ASSERT_FALSE(name->StoredText(bytes, encoding)) << c.what;
        const QByteArray fromText = Fill(block, &data, TDateTime(), 1, 1);
        // Cancel drops the edit so the record is back in its stored form; Next then reaches the
        // next case, because rows were built in case order.
        data.Cancel();
        EXPECT_EQ(fromBytes, fromText) << c.what;
        data.Next();
    }
    data.First();
    // Checks for the first five rows follow. The customer name is not trimmed but loses "/", "@"
    // and "#"; the invoice number is trimmed and keeps them.
    EXPECT_EQ(Fill(block, &data, TDateTime(), 1, 1), "<Kovács és Társa Bt. Őrség űr|Kovács és Társa Bt. Őrség űr>");
    data.Next();
    EXPECT_EQ(Fill(block, &data, TDateTime(), 1, 1),
              "< A&amp;B&lt;1&gt;_&quot;2&quot; _x_&apos;y |A&amp;B&lt;1&gt;/&quot;2&quot; @x#&apos;y>");
    data.Next();
    // Tab, CR, LF, 0x01 and 0x1F are dropped while 0x7F stays; only the invoice number loses the
    // leading blank.
    EXPECT_EQ(Fill(block, &data, TDateTime(), 1, 1), "< xy \x7F|xy \x7F>");
    data.Next();
    // Each of the six Cyrillic letters and the "ǿ" become "?"; "€", "ß", "©" and "ő" pass.
    EXPECT_EQ(Fill(block, &data, TDateTime(), 1, 1), "<?????? € ß © ő ?|?????? € ß © ő ?>");
    data.Next();
    // The four-byte emoji becomes one "?".
    EXPECT_EQ(Fill(block, &data, TDateTime(), 1, 1), "<a?b|a?b>");
}

TEST(ExportWriterBlocks, AMissingFieldRaisesWhenItsValueIsNeeded)
{
    // With a named dataset the message is prefixed by that name; SZLASZAM resolves first, and the
    // failure comes at VEVNEV.
    Rows row({Values{{"SZLASZAM", "A1"}}});
    row.Data.SetName(QStringLiteral("QTetel"));
    EXPECT_EQ(tptest::ErrorOf([&] { Fill(QStringLiteral("@SZLASZAM#@VEVNEV#"), &row.Data, TDateTime(), 1, 1); }),
              "QTetel: Field 'VEVNEV' not found");
    // With no dataset at all, the message has no prefix.
    EXPECT_EQ(tptest::ErrorOf([&] { Fill(QStringLiteral("@PAHNEV#"), nullptr, TDateTime(), 1, 1); }),
              "Field 'PAHNEV' not found");
    // The currency is read only when the amount depends on it.
    Rows amount({Values{{"AFAOSZ", 5.5}}});
    // The VAT amount is always whole and needs no VALKOD field: 5.5 gives 6. The gross amount
    // fails here because the row has no BRUOSZ field.
    EXPECT_EQ(Fill(QStringLiteral("@AFAOSZ#"), &amount.Data, TDateTime(), 1, 1), "6");
    EXPECT_TRUE(tptest::ErrorOf([&] { Fill(QStringLiteral("@BRUOSZ#"), &amount.Data, TDateTime(), 1, 1); })
                    .contains("BRUOSZ"));
}

TEST(ExportWriterBlocks, Amounts)
{
    struct Case {
        double afa, bru;
        const char *valkod, *tip;
        bool kerekit, negativ;
        QChar separator;
        const char *expected;
    } cases[] = {
        {5.4, 1234.5, "HUF", "NOR", false, false, u',', "5|1234"},
        {5.4, 1234.5, "EUR", "NOR", false, false, u',', "5|1234.5"},
        {5.4, 1234.5, "EUR", "NOR", false, false, u'.', "5|1234.5"},
        {2.13, 12, "EUR", "NOR", false, false, u',', "2|12"},
        {0, 0.02, "EUR", "NOR", false, false, u',', "0|0.02"},
        {100.5, 100.5, "HUF", "NOR", false, false, u',', "100|100"},
        {101.5, 101.5, "HUF", "NOR", false, false, u',', "102|102"},
        {201968.5, 950000, "HUF", "NOR", false, false, u',', "201968|950000"},
        {26.5, 100.5, "EUR", "NOR", true, false, u',', "26|100"},
        {27.5, 101.5, "EUR", "NOR", true, false, u',', "28|102"},
        {-27, -127, "HUF", "SZN", false, true, u',', "27|127"},
        {-27, -127.25, "EUR", "SZN", false, true, u',', "27|127.25"},
        {-27, -127, "HUF", "SZN", false, false, u',', "-27|-127"},
        {27, 127, "HUF", "NOR", false, true, u',', "27|127"},
        {0, 0, "HUF", "SZN", false, true, u',', "0|0"},
        {-0.4, -0.004, "HUF", "NOR", false, false, u',', "0|0"},
        {0, -0.004, "EUR", "NOR", false, false, u',', "0|-0.004"},
        {0, 123456789012.5, "EUR", "NOR", false, false, u',', "0|123456789012.5"},
        {0, 99999999999999.0, "EUR", "NOR", false, false, u',', "0|99999999999999"},
    };
    // The decimal separator is a global setting, so it is saved and restored by the guard even if
    // an expectation fails; every case expects "." whatever separator is set.
    const QChar separator = FormatSettings().DecimalSeparator;
    const TScopeGuard restore([separator] { FormatSettings().DecimalSeparator = separator; });
    // Ties go to the even number (100.5 to 100, 101.5 to 102). The VAT is always whole, and the
    // gross is whole for HUF or when rounding is on. The sign flag negates only SZN invoices, a
    // HUF -0.004 gives "0" not "-0", and large EUR values are written without an exponent.
    for (const Case &c : cases) {
        FormatSettings().DecimalSeparator = c.separator;
        Rows row({Values{{"AFAOSZ", c.afa}, {"BRUOSZ", c.bru}, {"VALKOD", c.valkod}, {"SZLATIP", c.tip}}});
        EXPECT_EQ(Fill(QStringLiteral("@AFAOSZ#|@BRUOSZ#"), &row.Data, TDateTime(), 1, 1,
                       {February().From, February().To, c.kerekit, c.negativ}),
                  QByteArray(c.expected))
            << c.afa << " " << c.bru << " " << c.valkod << " " << c.tip;
    }
}

namespace {

// One template with its expected header output, its expected first-page field lines, and the
// return value of CopyTemplateHeader.
struct HeaderCase {
    const char *what;
    QByteArray sablon;
    QByteArray header;
    QByteArray fields;
    bool valid;
};

} // namespace

// The header copy runs up to the <mezok> line. It inserts or rewrites the period block with the
// options' dates, drops empty lines, ends lines with CRLF, and returns false for a form other than
// PTGSZLAH while still writing.
TEST(ExportWriterHeader, CopiesTheTemplateHeaderAndFirstPageFields)
{
    const QByteArray info = "  <nyomtatvany>\r\n    <nyomtatvanyinformacio>\r\n"
                            "      <nyomtatvanyazonosito>PTGSZLAH</nyomtatvanyazonosito>\r\n";
    const QByteArray inserted = "      <idoszak>\r\n        <tol>20240301</tol>\r\n        <ig>20240331</ig>\r\n"
                                "      </idoszak>\r\n";
    const QByteArray field1 = "      <mezo eazon=\"0A0001C001A\">12345678</mezo>";
    const QByteArray field2 = "      <mezo eazon=\"0A0001C007A\">Napfény Kft.</mezo>";
    const HeaderCase cases[] = {
        {"period block inserted, first-page lines end at an empty line",
         info + "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n" + field1 + "\r\n" + field2 + "\r\n\r\n" + field1 + "\r\n",
         info + inserted + "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n", field1 + "\r\n" + field2 + "\r\n", true},
        {"period block kept with its dates replaced, empty lines dropped",
         info + "\r\n      <idoszak>\r\n\r\n        <tol>20230101</tol>\r\n        <ig>20230131</ig> x\r\n"
                "      </idoszak>\r\n    </nyomtatvanyinformacio>\r\n    <mezok>\r\n" + field1,
         info + "      <idoszak>\r\n        <tol>20240301</tol>\r\n        <ig>20240331</ig>\r\n      </idoszak>\r\n"
                "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n",
         field1 + "\r\n", true},
        {"opening tags without closing tags, line feeds only",
         "<nyomtatvanyazonosito>PTGSZLAH</nyomtatvanyazonosito>\n<idoszak>\n<tol>2023\n<ig>\n</idoszak>\n<mezok>\n",
         "<nyomtatvanyazonosito>PTGSZLAH</nyomtatvanyazonosito>\r\n<idoszak>\r\n<tol>20240301</tol>\r\n"
         "<ig>20240331</ig>\r\n</idoszak>\r\n<mezok>\r\n",
         "", true},
        {"a field line of another page ends the copy",
         info + "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n" + field1 + "\r\n"
             + "      <mezo eazon=\"0B0001B001A\">x</mezo>\r\n" + field2 + "\r\n",
         info + inserted + "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n", field1 + "\r\n", true},
        {"another form",
         "  <nyomtatvany>\r\n    <nyomtatvanyinformacio>\r\n      <nyomtatvanyazonosito>XYZ</nyomtatvanyazonosito>\r\n"
         "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n" + field1 + "\r\n",
         "  <nyomtatvany>\r\n    <nyomtatvanyinformacio>\r\n      <nyomtatvanyazonosito>XYZ</nyomtatvanyazonosito>\r\n"
             + inserted + "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n",
         field1 + "\r\n", false},
        {"no field list at all", info, info, "", true},
        {"what stands before a period tag keeps its UTF-8 bytes",
         info + "      <idoszak>\r\n        <!-- Á É Ő --><tol>20230101</tol>\r\n        <ig>20230131</ig>\r\n"
                "      </idoszak>\r\n    </nyomtatvanyinformacio>\r\n    <mezok>\r\n",
         info + "      <idoszak>\r\n        <!-- Á É Ő --><tol>20240301</tol>\r\n        <ig>20240331</ig>\r\n"
                "      </idoszak>\r\n    </nyomtatvanyinformacio>\r\n    <mezok>\r\n",
         "", true},
    };
    // The period written into the header is 20240301 to 20240331.
    const TExportWriter::TOptions march{EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)};
    for (const HeaderCase &c : cases) {
        QByteArray sablonBytes = c.sablon;
        QBuffer sablon(&sablonBytes);
        ASSERT_TRUE(sablon.open(QIODevice::ReadOnly));
        QByteArray headerBytes;
        QBuffer header(&headerBytes);
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        TExportWriter headerWriter(header, march);
        // Output is held by the writer until Flush, so the bytes are compared only afterwards.
        EXPECT_EQ(headerWriter.CopyTemplateHeader(sablon), c.valid) << c.what;
        headerWriter.Flush();
        EXPECT_EQ(headerBytes, c.header) << c.what;
        QByteArray fieldBytes;
        QBuffer fields(&fieldBytes);
        ASSERT_TRUE(fields.open(QIODevice::WriteOnly));
        TExportWriter fieldWriter(fields, march);
        // The same buffer is read on from where the header copy stopped, so field lines are taken
        // after <mezok>, up to an empty line or a line of another page.
        fieldWriter.CopyFirstPageFields(sablon);
        fieldWriter.Flush();
        EXPECT_EQ(fieldBytes, c.fields) << c.what;
    }
}

namespace {

// A place and its invoices written by one writer into memory, pages counted from `lap` on.
struct Pages {
    // The writer is declared after out, so the buffer exists when the writer is built; out is
    // opened before anything is written. SetLap(lap) makes the first NewPage write page lap + 1.
    Pages(const std::vector<Values> &invoices, int lap) : place({Place}), rows(invoices), out(&bytes)
    {
        out.open(QIODevice::WriteOnly);
        writer.SetLap(lap);
    }
    // The place's first page, then every invoice; the error that stopped it, if any.
    QString Write()
    {
        const TExportWriter::TBound page(TExportWriter::NewPageBlock(), &place.Data);
        const TExportWriter::TBound row(TExportWriter::Data(), &rows.Data);
        TField *date = rows.Data.FieldByName(QStringLiteral("KELTDAT"));
        // ErrorOf catches the error, so the rows written before it are still flushed into bytes.
        const QString error = tptest::ErrorOf([&] {
            // AddRow is given the page block so it can start a new page from the place row when
            // thirty rows are full or the invoice date changes.
            writer.NewPage(page, date->AsDateTime());
            for (; !rows.Data.Eof(); rows.Data.Next())
                writer.AddRow(page, row, date->AsDateTime());
        });
        writer.Flush();
        return error;
    }

    Rows place;
    Rows rows;
    QByteArray bytes;
    QBuffer out;
    TExportWriter writer{out, February()};
};

} // namespace

// Starting after page 4, rows 1 to 30 of 7 February fill page 5, row 31 goes alone to page 6, and
// the 8 February invoice opens page 7. The 7 February date line is therefore written twice.
TEST(ExportWriterPaging, ThirtyRowsOfOneDayToAPage)
{
    std::vector<Values> invoices;
    for (int i = 1; i <= 31; ++i)
        invoices.push_back(Invoice(QByteArray::number(i).constData(), EncodeDate(2024, 2, 7)));
    invoices.push_back(Invoice("32", EncodeDate(2024, 2, 8)));
    Pages p(invoices, 4);
    EXPECT_EQ(p.Write(), QString());
    EXPECT_EQ(p.writer.Lap(), 7);
    EXPECT_EQ(p.bytes.count("B001A\">20240207<"), 2);
    EXPECT_EQ(p.bytes.count("B001A\">20240208<"), 1);
    EXPECT_TRUE(p.bytes.contains("<mezo eazon=\"0B0005C0030AA\">30</mezo>"));
    EXPECT_TRUE(p.bytes.contains("<mezo eazon=\"0B0006C0001AA\">31</mezo>"));
    EXPECT_TRUE(p.bytes.contains("<mezo eazon=\"0B0007C0001AA\">32</mezo>"));
    EXPECT_FALSE(p.bytes.contains("0B0006C0002"));
    EXPECT_TRUE(p.bytes.endsWith("</mezo>\r\n"));
}

// Page 9999 takes rows 1 to 30, and the 31st row would need page 10000, so the write stops with
// Lap() still 9999. "0B1000" would be the four-digit cut of 10000.
TEST(ExportWriterPaging, StopsBeforePageTenThousand)
{
    // As if 9998 pages had gone before the place in the file.
    Pages p(std::vector<Values>(31, Invoice("A1", EncodeDate(2024, 2, 7))), 9998);
    EXPECT_EQ(p.Write(), "Az időszak számláihoz 9999-nél több lap kellene, ennyi nem fér el egy fájlban!\r\n"
                         "Válasszon rövidebb időszakot!");
    EXPECT_EQ(p.writer.Lap(), 9999);
    EXPECT_TRUE(p.bytes.contains("0B9999C0030GA"));
    EXPECT_FALSE(p.bytes.contains("0B1000"));
}

TEST(ExportWriterHeader, TemplatesTheRunCannotRelyOn)
{
    // Each bad template below is made from this one by a single replacement.
    const QByteArray good = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<nyomtatvanyok>\r\n  <nyomtatvany>\r\n"
        "    <nyomtatvanyinformacio>\r\n      <nyomtatvanyazonosito>PTGSZLAH</nyomtatvanyazonosito>\r\n"
        "      <idoszak>\r\n        <tol>20230101</tol>\r\n        <ig>20230131</ig>\r\n      </idoszak>\r\n"
        "    </nyomtatvanyinformacio>\r\n    <mezok>\r\n      <mezo eazon=\"0A0001C007A\">Kovács és Fia</mezo>\r\n"
        "    </mezok>\r\n  </nyomtatvany>\r\n</nyomtatvanyok>\r\n");
    QByteArray withoutPeriod = good;
    withoutPeriod.replace("      <idoszak>\r\n        <tol>20230101</tol>\r\n        <ig>20230131</ig>\r\n      </idoszak>\r\n",
                          "");
    QByteArray singleLine = good;
    singleLine.replace("\r\n", "");
    QByteArray emptyFields = good;
    emptyFields.replace("<mezok>", "<mezok/>");
    QByteArray periodOnOneLine = good;
    periodOnOneLine.replace("\r\n        <tol>", "<tol>").replace("\r\n        <ig>", "<ig>");
    QByteArray windows1250 = good;
    // "\xE1\x63" is written as two escapes because "\xE1c" would be read as one hex escape; the
    // resulting bytes are not valid UTF-8.
    windows1250.replace("Kovács és Fia", "Kov\xE1\x63s \xE9s Fia");
    QByteArray anotherForm = good;
    anotherForm.replace("PTGSZLAH", "PTGSZLAX");
    QByteArray noInfoEnd = withoutPeriod;
    noInfoEnd.replace("    </nyomtatvanyinformacio>\r\n", "");
    QByteArray noDates = good;
    noDates.replace("        <ig>20230131</ig>\r\n", "");
    // Replaces the declaration line of the good template; an empty declaration removes it.
    const auto declaring = [&good](const QByteArray &declaration) {
        QByteArray sablon = good;
        return sablon.replace("<?xml version=\"1.0\" encoding=\"utf-8\"?>", declaration);
    };
    const QString otherEncoding = QStringLiteral("A sablon XML-deklarációja szerint a kódolása %1, de csak UTF-8 "
                                                 "kódolású sablon használható.");
    // Braced initializers run in order, so the "not UTF-8" case copies windows1250 before a later
    // entry's replace changes it. With that later entry, a non-UTF-8 encoding declaration is
    // reported rather than the bytes' encoding.
    const struct {
        const char *what;
        QByteArray sablon;
        QString reason;
    } cases[] = {
        {"the fixture's shape", good, QString()},
        {"no period block: it is inserted", withoutPeriod, QString()},
        {"a template on one line", singleLine, "Egy sorban áll: PTGSZLAH, <idoszak>, <tol>, <ig>, </idoszak>, "
                                               "</nyomtatvanyinformacio>, <mezok>."},
        {"an empty field list", emptyFields, "Hiányzik a <mezok> sor."},
        {"the period block on one line", periodOnOneLine, "Egy sorban áll: <idoszak>, <tol>, <ig>."},
        {"not UTF-8", windows1250, "A sablon nem UTF-8 kódolású."},
        {"another form", anotherForm, "A dokumentáció alapján az ÁNYK-ban hozza létre a PTGSZLAH-ból a sablon.xml-t!"},
        {"no place for the period", noInfoEnd, "Hiányzik a </nyomtatvanyinformacio> sor."},
        {"a period block without its last day", noDates, "Hiányzik az időszak <tol> vagy <ig> sora."},
        // The declaration, which the file keeps, must name the encoding its bytes are in.
        {"UTF-8 in capitals", declaring("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QString()},
        {"a declaration without an encoding", declaring("<?xml version=\"1.0\"?>"), QString()},
        {"no declaration", declaring(""), QString()},
        {"UTF-8 bytes declared iso-8859-2", declaring("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>"),
         otherEncoding.arg("iso-8859-2")},
        {"UTF-8 bytes declared windows-1250", declaring("<?xml version='1.0' encoding='windows-1250'?>"),
         otherEncoding.arg("windows-1250")},
        {"Windows bytes declared windows-1250",
         windows1250.replace("encoding=\"utf-8\"", "encoding=\"windows-1250\""), otherEncoding.arg("windows-1250")},
        {"an encoding unknown to the reader", declaring("<?xml version=\"1.0\" encoding=\"x-unknown\"?>"),
         "A sablon nem szabályos XML, a(z) 1. sorban: Encoding x-unknown is unsupported"},
    };
    // An empty reason means the run can use the template; otherwise the reason is the message
    // shown.
    for (const auto &c : cases)
        EXPECT_EQ(TExportWriter::CheckTemplate(c.sablon), c.reason) << c.what;
}

TEST(ExportWriterPaging, AFullDiskGivesTheSystemsReason)
{
    // Writes to /dev/full fail with "No space left on device". Unbuffered makes the failure appear
    // at the write instead of staying in QFile's own buffer.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    TExportWriter writer(full, February());
    // The cover is only buffered here, so the error is raised by Flush: the fixed prefix followed
    // by the system's reason.
    writer.WriteCover();
    EXPECT_EQ(tptest::ErrorOf([&] { writer.Flush(); }), "Az XML nem írható: No space left on device");
}

TEST(ExportWriterPaging, ADeviceThatTakesNothingFailsTheWrite)
{
    QByteArray bytes;
    QBuffer closed(&bytes);
    // A read-only buffer refuses every write.
    ASSERT_TRUE(closed.open(QIODevice::ReadOnly));
    TExportWriter writer(closed, February());
    writer.WriteCover();
    EXPECT_TRUE(tptest::ErrorOf([&] { writer.Flush(); }).startsWith("Az XML nem írható: "));
    // What was refused is not offered again.
    EXPECT_EQ(tptest::ErrorOf([&] { writer.Flush(); }), QString());
}
