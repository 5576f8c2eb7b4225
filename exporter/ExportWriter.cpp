#include "tallyport/exporter/ExportWriter.h"

#include "tallyport/exporter/DM.h"
#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/rtl/TextEncoding.h"

#include <QFileDevice>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace tp {

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");
const QByteArray FormId = QByteArrayLiteral("PTGSZLAH");
// What is gathered before it goes to the device.
constexpr qsizetype BufferSize = 1 << 16;

// The next template line without its line break.
QByteArray ReadLine(QIODevice &file)
{
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The line up to and including `open`, then the value and the closing tag;
// what followed the opening tag is dropped. What precedes the tag keeps its
// bytes: a detour through the Windows code page would turn the UTF-8 bytes it
// lacks (0x81, 0x83, 0x88, 0x90, 0x98) into "?".
QByteArray RebuildPeriodLine(const QByteArray &line, const QByteArray &open, const QByteArray &close,
                             const QByteArray &value)
{
    return line.left(line.indexOf(open) + open.size()) + value + close;
}

// Whether the character comes back unchanged from the Windows code page; the
// answer for each character is worked out once.
bool InCodePage(char16_t c)
{
    enum : char { Unknown, Kept, Lost };
    static std::array<char, 0x10000> known{};
    char &state = known[c];
    if (state == Unknown) {
        const QString text(QChar{c});
        state = FromCp1250(ToCp1250(text)) == text ? Kept : Lost;
    }
    return state == Kept;
}

// Puts a character of the basic plane as it comes back from the Windows code
// page ("?" where the code page lacks it), encoded as UTF-8; at most three bytes.
char *PutCharacter(char *p, char16_t c)
{
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (QChar::isSurrogate(c) || !InCodePage(c)) {
        *p++ = '?';
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

// Appends the text as it comes back from the Windows code page (characters
// the code page lacks become "?"), encoded as UTF-8.
void AppendText(QByteArray &out, QStringView text)
{
    // Written in place: a character takes at most three bytes.
    const qsizetype start = out.size();
    out.resize(start + 3 * text.size());
    char *p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Beyond the basic plane: never in the code page; a pair is one character.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        p = PutCharacter(p, text[i].unicode());
    }
    out.truncate(p - out.constData());
}

// Appends bytes by copying them in place (row after row, QByteArray's general insert costs more).
void AppendBytes(QByteArray &out, QByteArrayView bytes)
{
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    std::memcpy(out.data() + start, bytes.data(), static_cast<size_t>(bytes.size()));
}

void AppendZeroPad4(QByteArray &out, int number)
{
    if (number < 0 || number > 9999) {
        out.append(TExportWriter::ZeroPad(number, 4).toLatin1());
        return;
    }
    const char digits[4] = {char('0' + number / 1000), char('0' + number / 100 % 10), char('0' + number / 10 % 10),
                            char('0' + number % 10)};
    AppendBytes(out, QByteArrayView(digits, 4));
}

// What a character of a value becomes in the file when it is not kept as it
// is: an entity, "_" in a customer's name or address, or nothing (a control
// character).
std::optional<QLatin1StringView> Replacement(char16_t c, bool nameOrAddress)
{
    switch (c) {
    case u'&': return QLatin1StringView("&amp;");
    case u'<': return QLatin1StringView("&lt;");
    case u'>': return QLatin1StringView("&gt;");
    case u'"': return QLatin1StringView("&quot;");
    case u'\'': return QLatin1StringView("&apos;");
    case u'@': case u'#': case u'/':
        if (nameOrAddress)
            return QLatin1StringView("_");
        return std::nullopt;
    default:
        if (c < 32)
            return QLatin1StringView();
        return std::nullopt;
    }
}

// One pass: each character is dropped, kept or replaced on its own.
QString Escaped(const QString &text, bool nameOrAddress)
{
    // Written in place: a character becomes at most six.
    QString result(6 * text.size(), Qt::Uninitialized);
    QChar *p = result.data();
    for (const QChar c : text) {
        if (const std::optional<QLatin1StringView> replacement = Replacement(c.unicode(), nameOrAddress)) {
            for (const char r : *replacement)
                *p++ = QLatin1Char(r);
        } else {
            *p++ = c;
        }
    }
    result.truncate(p - result.constData());
    return result;
}

// Appends a stored text as AppendText(Escaped(text)) would, `text` being the
// bytes decoded (and trimmed when asked), straight from the bytes: a row's
// texts need no QString each. False, with nothing appended, for bytes it
// leaves to that way: an encoding other than Latin-1 or UTF-8, UTF-8 that is
// malformed or reaches beyond the basic plane.
bool AppendStoredText(QByteArray &out, QByteArrayView bytes, TTextEncoding encoding, bool nameOrAddress,
                      bool trimmed)
{
    if (encoding != TTextEncoding::Latin1 && encoding != TTextEncoding::Utf8)
        return false;
    if (trimmed) {
        // What Trim drops, blanks and control characters, is one byte in both encodings.
        while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.front()) <= 0x20)
            bytes = bytes.sliced(1);
        while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) <= 0x20)
            bytes.chop(1);
    }
    // Written in place: a byte becomes at most six (an entity), a Latin-1 byte two.
    const qsizetype start = out.size();
    out.resize(start + 6 * bytes.size());
    char *p = out.data() + start;
    for (qsizetype i = 0; i < bytes.size();) {
        char16_t c = static_cast<unsigned char>(bytes[i]);
        int length = 1;
        if (c >= 0x80 && encoding == TTextEncoding::Utf8) {
            length = Utf8CharacterLength(bytes, i);
            // Beyond the basic plane (four bytes) the text's way counts its surrogates.
            if (length != 2 && length != 3) {
                out.truncate(start);
                return false;
            }
            const auto next = [&bytes, i](int k) { return static_cast<unsigned char>(bytes[i + k]) & 0x3F; };
            c = length == 2 ? static_cast<char16_t>(((c & 0x1F) << 6) | next(1))
                            : static_cast<char16_t>(((c & 0x0F) << 12) | (next(1) << 6) | next(2));
        }
        i += length;
        if (const std::optional<QLatin1StringView> replacement = Replacement(c, nameOrAddress)) {
            for (const char r : *replacement)
                *p++ = r;
        } else if (c < 0x80) {
            // Most of a value: kept as it is, without a call.
            *p++ = static_cast<char>(c);
        } else {
            p = PutCharacter(p, c);
        }
    }
    out.truncate(p - out.constData());
    return true;
}

// Appends a text field's value escaped for the file (trimmed when asked).
void AppendFieldText(QByteArray &out, const TField &field, bool nameOrAddress, bool trimmed)
{
    QByteArrayView bytes;
    TTextEncoding encoding = TTextEncoding::Latin1;
    if (field.StoredText(bytes, encoding) && AppendStoredText(out, bytes, encoding, nameOrAddress, trimmed))
        return;
    const QString text = field.AsString();
    AppendText(out, Escaped(trimmed ? Trim(text) : text, nameOrAddress));
}

[[noreturn]] void Missing(TDataSet *data, const QString &name)
{
    if (data)
        data->FieldByName(name);
    DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

TField *Find(TDataSet *data, const QString &name)
{
    return data ? data->FindField(name) : nullptr;
}

} // namespace

TExportWriter::TBlock::TBlock(const QString &text)
{
    const QStringView view(text);
    const auto written = [](QStringView literal) {
        QByteArray bytes;
        AppendText(bytes, literal);
        return bytes;
    };
    qsizetype from = 0;
    for (QString name = PlaceholderName(view.mid(from)); !name.isEmpty(); name = PlaceholderName(view.mid(from))) {
        const qsizetype at = text.indexOf(QLatin1Char('@'), from);
        TKind kind = TKind::Text;
        if (name == QLatin1String("LAP"))
            kind = TKind::Lap;
        else if (name == QLatin1String("SOR"))
            kind = TKind::Sor;
        else if (name == QLatin1String("DATUMTOL"))
            kind = TKind::DatumTol;
        else if (name == QLatin1String("DATUMIG"))
            kind = TKind::DatumIg;
        else if (name == QLatin1String("SZLADATUM"))
            kind = TKind::SzlaDatum;
        else if (name == QLatin1String("VEVNEV") || name == QLatin1String("VEVCIM"))
            kind = TKind::Escaped;
        else if (name == QLatin1String("AFAOSZ") || name == QLatin1String("BRUOSZ"))
            kind = TKind::Amount;
        FPieces.push_back({written(view.mid(from, at - from)), kind, name});
        from = at + name.size() + 2;
    }
    FTail = written(view.mid(from));
}

TExportWriter::TBound::TBound(const TBlock &block, TDataSet *data)
    : FBlock(&block), FData(data), FValkod(Find(data, QStringLiteral("VALKOD"))),
      FSzlatip(Find(data, QStringLiteral("SZLATIP")))
{
    FFields.reserve(block.FPieces.size());
    for (const TBlock::TPiece &piece : block.FPieces) {
        const bool field = piece.Kind == TBlock::TKind::Escaped || piece.Kind == TBlock::TKind::Amount
            || piece.Kind == TBlock::TKind::Text;
        FFields.push_back(field ? Find(data, piece.Name) : nullptr);
    }
}

TExportWriter::TExportWriter(QIODevice &device, const TOptions &options)
    : FDevice(device), FOptions(options), FTol(FormatXmlDate(options.From).toLatin1()),
      FIg(FormatXmlDate(options.To).toLatin1())
{
    FBuffer.reserve(BufferSize + BufferSize / 4);
}

TExportWriter::~TExportWriter() = default;

const TExportWriter::TBlock &TExportWriter::Cover()
{
    static const TBlock block(TDM::GetRES(QStringLiteral("RC_XMLCOVER")));
    return block;
}

const TExportWriter::TBlock &TExportWriter::NewPageBlock()
{
    static const TBlock block(TDM::GetRES(QStringLiteral("RC_XMLNEWPAGE")));
    return block;
}

const TExportWriter::TBlock &TExportWriter::Data()
{
    static const TBlock block(TDM::GetRES(QStringLiteral("RC_XMLDATA")));
    return block;
}

const TExportWriter::TBlock &TExportWriter::Footer()
{
    static const TBlock block(TDM::GetRES(QStringLiteral("RC_XMLFOOTER")));
    return block;
}

QByteArray TExportWriter::Fill(const TBound &bound, TDateTime pageDate, int sor, int lap) const
{
    QByteArray out;
    AppendFilled(out, bound, pageDate, sor, lap);
    return out;
}

void TExportWriter::AppendFilled(QByteArray &out, const TBound &bound, TDateTime pageDate, int sor, int lap) const
{
    const std::vector<TBlock::TPiece> &pieces = bound.FBlock->FPieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TBlock::TPiece &piece = pieces[i];
        AppendBytes(out, piece.Literal);
        TField *field = bound.FFields[i];
        switch (piece.Kind) {
        case TBlock::TKind::Lap:
            AppendZeroPad4(out, lap);
            break;
        case TBlock::TKind::Sor:
            AppendZeroPad4(out, sor);
            break;
        case TBlock::TKind::DatumTol:
            AppendBytes(out, FTol);
            break;
        case TBlock::TKind::DatumIg:
            AppendBytes(out, FIg);
            break;
        case TBlock::TKind::SzlaDatum:
            AppendText(out, FormatXmlDate(pageDate));
            break;
        case TBlock::TKind::Escaped:
            if (!field)
                Missing(bound.FData, piece.Name);
            AppendFieldText(out, *field, true, false);
            break;
        case TBlock::TKind::Amount:
            if (!field)
                Missing(bound.FData, piece.Name);
            AppendText(out, AmountText(bound, field, piece.Name == QLatin1String("AFAOSZ")));
            break;
        case TBlock::TKind::Text:
            if (!field)
                Missing(bound.FData, piece.Name);
            AppendFieldText(out, *field, false, true);
            break;
        }
    }
    AppendBytes(out, bound.FBlock->FTail);
}

QString TExportWriter::AmountText(const TBound &bound, TField *field, bool afa) const
{
    double f = field->AsFloat();
    const auto text = [&bound](TField *known, const char *name) {
        if (!known)
            Missing(bound.FData, QString::fromLatin1(name));
        return known->AsString();
    };
    // Halves go to the even neighbour (the default rounding mode).
    if (FOptions.Kerekit || afa || text(bound.FValkod, "VALKOD") == QLatin1String("HUF"))
        f = std::nearbyint(f);
    if (FOptions.Negativ && text(bound.FSzlatip, "SZLATIP") == QLatin1String("SZN"))
        f = -f;
    // Zero has no sign in the file (rounding or the sign option can make it -0).
    if (f == 0)
        f = 0;
    // A whole amount is its digits in the general format; only fractions need the formatter.
    if (f == std::trunc(f) && std::fabs(f) < 1e15)
        return QString::number(static_cast<qint64>(f));
    return FixDecimalComma(FloatToStr(f));
}

void TExportWriter::WriteBlock(const TBound &bound, TDateTime pageDate, int sor, int lap)
{
    AppendFilled(FBuffer, bound, pageDate, sor, lap);
    AppendBytes(FBuffer, CrLf);
    if (FBuffer.size() >= BufferSize)
        Flush();
}

void TExportWriter::Write(const QByteArray &bytes)
{
    FBuffer.append(bytes);
    if (FBuffer.size() >= BufferSize)
        Flush();
}

void TExportWriter::Flush()
{
    // All the bytes or an error: a file cut short must not pass for a finished export.
    // The system may take less than it was given (a disk filling up) without a
    // reason; the rest is offered again until it is taken or refused with one.
    qint64 written = 0;
    while (written < FBuffer.size()) {
        const qint64 taken = FDevice.write(FBuffer.constData() + written, FBuffer.size() - written);
        if (taken <= 0)
            break;
        written += taken;
    }
    const bool complete = written == FBuffer.size();
    // Emptied, not freed: the buffer keeps its room for the next bytes.
    FBuffer.resize(0);
    auto *file = qobject_cast<QFileDevice *>(&FDevice);
    if (!complete || (file && !file->flush()))
        throw Exception(QStringLiteral("Az XML nem írható: %1").arg(FDevice.errorString()));
}

bool TExportWriter::CopyTemplateHeader(QIODevice &sablon)
{
    bool valid = false;
    bool period = false;
    bool fieldsOpened = false;
    while (!fieldsOpened && !sablon.atEnd()) {
        QByteArray line = ReadLine(sablon);
        if (line.isEmpty())
            continue;
        fieldsOpened = line.contains("<mezok>");
        if (line.contains(FormId))
            valid = true;
        if (line.contains("<tol>"))
            line = RebuildPeriodLine(line, "<tol>", "</tol>", FTol);
        if (line.contains("<ig>"))
            line = RebuildPeriodLine(line, "<ig>", "</ig>", FIg);
        if (line.contains("<idoszak>"))
            period = true;
        if (line.contains("</nyomtatvanyinformacio>") && !period)
            Write(QByteArrayLiteral("      <idoszak>\r\n        <tol>") + FTol + QByteArrayLiteral("</tol>\r\n        <ig>")
                  + FIg + QByteArrayLiteral("</ig>\r\n      </idoszak>\r\n"));
        Write(line + CrLf);
    }
    return valid;
}

void TExportWriter::CopyFirstPageFields(QIODevice &sablon)
{
    while (!sablon.atEnd()) {
        const QByteArray line = ReadLine(sablon);
        if (!line.contains("\"0A0001C"))
            return;
        Write(line + CrLf);
    }
}

void TExportWriter::WriteCover()
{
    WriteBlock(TBound(Cover(), nullptr), TDateTime(), 0, 0);
}

void TExportWriter::WriteFooter()
{
    WriteBlock(TBound(Footer(), nullptr), TDateTime(), 0, FLap);
}

void TExportWriter::NewPage(const TBound &page, TDateTime date)
{
    // A fifth digit would be cut off by the field ids and collide with an earlier page.
    if (FLap >= MaxLap)
        throw Exception(QStringLiteral("Az időszak számláihoz %1-nél több lap kellene, ennyi nem fér el egy fájlban!\r\n"
                                       "Válasszon rövidebb időszakot!")
                            .arg(MaxLap));
    ++FLap;
    FDate = date;
    FSor = 0;
    WriteBlock(page, date, 0, FLap);
}

void TExportWriter::AddRow(const TBound &page, const TBound &row, TDateTime date)
{
    if (FSor >= MaxSor || date != FDate)
        NewPage(page, date);
    ++FSor;
    WriteBlock(row, FDate, FSor, FLap);
}

QString TExportWriter::PlaceholderName(QStringView text)
{
    const qsizetype a = text.indexOf(QLatin1Char('@'));
    const qsizetype b = text.indexOf(QLatin1Char('#'));
    if (a < 0 || b < 0 || b < a)
        return QString();
    return text.mid(a + 1, b - a - 1).toString();
}

QString TExportWriter::ZeroPad(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, QLatin1Char('0')).left(width);
}

QString TExportWriter::FormatXmlDate(TDateTime date)
{
    return FormatDateTime(QStringLiteral("yyyymmdd"), date);
}

QString TExportWriter::FixDecimalComma(const QString &text)
{
    QString result = text;
    const qsizetype comma = result.indexOf(QLatin1Char(','));
    if (comma >= 0)
        result[comma] = QLatin1Char('.');
    return result;
}

QString TExportWriter::XmlEscape(const QString &text)
{
    return Escaped(text, true);
}

QString TExportWriter::XmlText(const QString &text)
{
    return Escaped(text, false);
}

QString TExportWriter::CheckTemplate(const QByteArray &bytes)
{
    // The file keeps the template's declaration and its filled blocks are UTF-8:
    // a declaration of any other encoding would make every reader misread them.
    // Without one, XML reads UTF-8.
    QXmlStreamReader declaration(bytes);
    if (declaration.readNext() == QXmlStreamReader::StartDocument) {
        const QStringView encoding = declaration.documentEncoding();
        if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("A sablon XML-deklarációja szerint a kódolása %1, de csak UTF-8 kódolású sablon "
                                  "használható.")
                .arg(encoding);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return QStringLiteral("A sablon nem UTF-8 kódolású.");
    // The lines the header copy relies on, up to the field list's opening.
    enum { Form, Period, Tol, Ig, PeriodEnd, InfoEnd, Fields, Count };
    static const char *const marks[Count] = {"PTGSZLAH", "<idoszak>", "<tol>", "<ig>", "</idoszak>",
                                             "</nyomtatvanyinformacio>", "<mezok>"};
    bool seen[Count] = {};
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        QStringList onLine;
        for (int m = 0; m < Count; ++m) {
            if (line.contains(QLatin1String(marks[m]))) {
                seen[m] = true;
                onLine.append(QLatin1String(marks[m]));
            }
        }
        if (onLine.size() > 1)
            return QStringLiteral("Egy sorban áll: %1.").arg(onLine.join(QStringLiteral(", ")));
        if (seen[Fields])
            break;
    }
    if (!seen[Fields])
        return QStringLiteral("Hiányzik a <mezok> sor.");
    if (!seen[Form])
        return QStringLiteral("A dokumentáció alapján az ÁNYK-ban hozza létre a PTGSZLAH-ból a sablon.xml-t!");
    if (seen[Period] ? !seen[Tol] || !seen[Ig] : !seen[InfoEnd])
        return seen[Period] ? QStringLiteral("Hiányzik az időszak <tol> vagy <ig> sora.")
                            : QStringLiteral("Hiányzik a </nyomtatvanyinformacio> sor.");
    // Its lines go into the file as they stand: the file is sound only when they are.
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return QStringLiteral("A sablon nem szabályos XML, a(z) %1. sorban: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return QString();
}

} // namespace tp
