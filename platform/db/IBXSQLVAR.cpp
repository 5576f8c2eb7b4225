/*
 * Moves values between the engine's XSQLVAR buffers and Variant. Each variable owns a TEngineVar:
 * Described keeps what the engine reported, while Var, Data and Indicator form the buffer handed
 * to the engine, which BindForOutput and SetBuffer rebuild from Described. AsVariant decodes by
 * type, scale and charset, reading blobs through the statement's connection and transaction.
 * SetValue fills this variable and its duplicates, choosing the buffer type from the Variant.
 */
#include "tallyport/platform/db/IBXSQLVAR.h"

#include "tallyport/platform/db/IBApi.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Cp1250.h"

#include <cmath>
#include <cstring>

namespace tp {

namespace {

// Firebird's character set ids that this program meets.
constexpr int csNone = 0, csOctets = 1, csAscii = 2, csUnicodeFss = 3, csUtf8 = 4, csIso8859_1 = 21, csWin1250 = 51;
// The longest text a fixed-length parameter buffer can describe.
constexpr int MaxTextParam = 32765;
// Days from the engine's day zero (1858-11-17) to Qt's Julian day numbers.
constexpr qint64 JulianDayOfEngineDayZero = 2400001;

// Widest character of the set in bytes; TextBytes divides a CHAR's byte length by it to get its
// declared length in characters.
int BytesPerChar(int charset)
{
    return charset == csUtf8 ? 4 : charset == csUnicodeFss ? 3 : 1;
}

QDate DateOf(ISC_DATE date)
{
    // Engine day 0 maps to Julian day 2400001, and EngineDate subtracts the same offset, so the
    // two are inverses.
    return QDate::fromJulianDay(date + JulianDayOfEngineDayZero);
}

// Example: 450000000 / 10 = 45000000 ms, which is 12:30:00. The sub-millisecond digit is lost, and
// EngineTime writes it back as zero.
QTime TimeOf(ISC_TIME time)
{
    // The engine counts ten-thousandths of a second.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / 10));
}

ISC_DATE EngineDate(const QDate &date)
{
    return static_cast<ISC_DATE>(date.toJulianDay() - JulianDayOfEngineDayZero);
}

ISC_TIME EngineTime(const QTime &time)
{
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10;
}

template <typename T>
T Read(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// A zero scale keeps the integer's own Variant type. Scales -1 to -4 give Currency (12345 at -2 is
// 123.45), and a positive scale or one below -4 gives a Double.
Variant Scaled(std::int64_t value, int scale, Variant plain)
{
    if (scale == 0)
        return plain;
    if (scale < 0 && scale >= -4)
        return tp::Currency::FromScaled(value, scale);
    return static_cast<double>(value) * std::pow(10.0, scale);
}

// Reads the blob by id in pieces of up to 32768 bytes; each call opens and reads it anew.
QByteArray ReadBlob(TIBSQL *statement, ISC_QUAD id)
{
    TIBStatus status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, Raw(statement->Database()->Handle()), Raw(statement->Transaction()->Handle()), &blob, &id,
                   0, nullptr);
    status.Check("open blob", statement->SQL());
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        // isc_segment reports a segment longer than the buffer, delivered in parts, so its bytes
        // are kept; any other failure, end of blob included, leaves the loop.
        if (rc != 0 && status.Code() != isc_segment)
            break;
        bytes.append(segment, length);
    }
    // Only end of blob is a normal finish. Otherwise the blob is closed with a throwaway status so
    // the read error is the one raised.
    if (status.Code() != isc_segstr_eof) {
        TIBStatus ignored;
        isc_close_blob(ignored, &blob);
        status.Raise("read blob", statement->SQL());
    }
    isc_close_blob(status, &blob);
    status.Check("close blob", statement->SQL());
    return bytes;
}

// Writes in segments of at most 32768 bytes, e.g. 70000 bytes as 32768, 32768 and 4464; empty
// input creates an empty blob. A failed segment cancels the blob before raising.
ISC_QUAD WriteBlob(TIBSQL *statement, const QByteArray &bytes)
{
    TIBTransaction *transaction = statement->Transaction();
    if (!transaction)
        IBClientError(TIBClientError::TransactionNotAssigned);
    if (!transaction->InTransaction())
        IBClientError(TIBClientError::TransactionNotActive);
    TIBStatus status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, Raw(statement->Database()->Handle()), Raw(transaction->Handle()), &blob, &id, 0, nullptr);
    status.Check("create blob", statement->SQL());
    constexpr qsizetype chunk = 32768;
    for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
        const qsizetype length = std::min(chunk, bytes.size() - pos);
        isc_put_segment(status, &blob, static_cast<unsigned short>(length), bytes.constData() + pos);
        if (status.Failed()) {
            TIBStatus ignored;
            isc_cancel_blob(ignored, &blob);
            status.Raise("write blob", statement->SQL());
        }
    }
    isc_close_blob(status, &blob);
    status.Check("close blob", statement->SQL());
    return id;
}

} // namespace

TIBXSQLVAR::TIBXSQLVAR(TIBSQL *statement, int index, std::unique_ptr<TEngineVar> engine, const QString &name)
    : FStatement(statement), FIndex(index), FName(name), FEngine(std::move(engine))
{
}

TIBXSQLVAR::~TIBXSQLVAR() = default;

// Reads Described, so it reports the engine's type even after SetValue changed Var. The nullable
// low bit is masked off (449 gives 448).
int TIBXSQLVAR::SQLType() const
{
    return FEngine->Described.sqltype & ~1;
}

int TIBXSQLVAR::SQLSubtype() const
{
    return FEngine->Described.sqlsubtype;
}

int TIBXSQLVAR::SQLScale() const
{
    return FEngine->Described.sqlscale;
}

int TIBXSQLVAR::Size() const
{
    return FEngine->Described.sqllen;
}

bool TIBXSQLVAR::IsNullable() const
{
    return (FEngine->Described.sqltype & 1) != 0;
}

bool TIBXSQLVAR::IsTextBlob() const
{
    return SQLType() == SQL_BLOB && SQLSubtype() == isc_blob_text;
}

QString TIBXSQLVAR::SQLName() const
{
    return QString::fromUtf8(FEngine->Described.sqlname, FEngine->Described.sqlname_length);
}

QString TIBXSQLVAR::RelationName() const
{
    return QString::fromUtf8(FEngine->Described.relname, FEngine->Described.relname_length);
}

// Allocates sqllen bytes plus 2 for a VARYING's length prefix, and at least one so data() is
// usable when sqllen is 0. sqlind must be pointed at Indicator again because copying Described
// overwrote it.
void TIBXSQLVAR::BindForOutput()
{
    FEngine->Var = FEngine->Described;
    const std::size_t size = static_cast<std::size_t>(FEngine->Var.sqllen) + ((FEngine->Var.sqltype & ~1) == SQL_VARYING ? 2 : 0);
    FEngine->Data.assign(std::max<std::size_t>(size, 1), 0);
    FEngine->Var.sqldata = FEngine->Data.data();
    FEngine->Indicator = 0;
    FEngine->Var.sqlind = &FEngine->Indicator;
}

bool TIBXSQLVAR::IsNull() const
{
    // SetBuffer and the null branch of SetOwnValue set the nullable bit too, so this holds for
    // parameters as well as columns.
    return (FEngine->Var.sqltype & 1) != 0 && FEngine->Indicator == -1;
}

// Charsets without their own mapping, NONE among them, fall back to the connection's encoding;
// OCTETS reads as Latin1, one character per byte.
TTextEncoding TIBXSQLVAR::EncodingOf(int charset) const
{
    switch (charset) {
    case csOctets: case csAscii: case csIso8859_1: return TTextEncoding::Latin1;
    case csUtf8: case csUnicodeFss: return TTextEncoding::Utf8;
    case csWin1250: return TTextEncoding::Cp1250;
    default: return FStatement->Database()->TextEncoding();
    }
}

QByteArray TIBXSQLVAR::EncodeText(const QString &text, int charset) const
{
    switch (charset) {
    case csOctets: case csAscii: case csIso8859_1: return text.toLatin1();
    case csUtf8: case csUnicodeFss: return text.toUtf8();
    case csWin1250: return ToCp1250(text);
    default: return FStatement->Database()->EncodeString(text);
    }
}

Variant TIBXSQLVAR::AsVariant() const
{
    if (IsNull())
        return Variant::Null();
    const char *data = FEngine->Var.sqldata;
    const int scale = FEngine->Var.sqlscale;
    switch (FEngine->Var.sqltype & ~1) {
    case SQL_TEXT: case SQL_VARYING: {
        QByteArrayView bytes;
        TTextEncoding encoding = TTextEncoding::Latin1;
        TextBytes(bytes, encoding);
        return DecodeText(bytes, encoding);
    }
    case SQL_SHORT: {
        const auto v = Read<std::int16_t>(data);
        return Scaled(v, scale, Variant(v));
    }
    case SQL_LONG: {
        const auto v = Read<std::int32_t>(data);
        return Scaled(v, scale, Variant(v));
    }
    case SQL_INT64: {
        const auto v = Read<std::int64_t>(data);
        return Scaled(v, scale, Variant(v));
    }
    case SQL_FLOAT: return static_cast<double>(Read<float>(data));
    case SQL_DOUBLE: case SQL_D_FLOAT: return Read<double>(data);
    case SQL_TIMESTAMP: {
        const auto ts = Read<ISC_TIMESTAMP>(data);
        return TDateTime::FromDateTime(QDateTime(DateOf(ts.timestamp_date), TimeOf(ts.timestamp_time)));
    }
    case SQL_TYPE_DATE: return TDateTime::FromDate(DateOf(Read<ISC_DATE>(data)));
    case SQL_TYPE_TIME: return TDateTime::FromTime(TimeOf(Read<ISC_TIME>(data)));
    case SQL_BOOLEAN: return *data != 0;
    case SQL_BLOB: {
        // The buffer holds only the blob id, so every AsVariant call, and each As... accessor
        // through it, reads the blob again. A text blob's charset is the low byte of sqlscale.
        const QByteArray bytes = ReadBlob(FStatement, Read<ISC_QUAD>(data));
        if (FEngine->Var.sqlsubtype == isc_blob_text)
            return DecodeText(bytes, EncodingOf(FEngine->Var.sqlscale & 0xFF));
        return QString::fromLatin1(bytes);
    }
    default:
        IBClientError(TIBClientError::UnsupportedFeature);
    }
}

bool TIBXSQLVAR::TextBytes(QByteArrayView &bytes, TTextEncoding &encoding) const
{
    const int type = FEngine->Var.sqltype & ~1;
    if (IsNull() || (type != SQL_TEXT && type != SQL_VARYING))
        return false;
    const char *data = FEngine->Var.sqldata;
    // For text columns the charset id is the low byte of sqlsubtype.
    const int charset = FEngine->Var.sqlsubtype & 0xFF;
    encoding = EncodingOf(charset);
    if (type == SQL_VARYING) {
        bytes = QByteArrayView(data + 2, Read<unsigned short>(data));
        return true;
    }
    bytes = QByteArrayView(data, FEngine->Var.sqllen);
    // Example: a UTF8 CHAR(3) holding "ab" arrives as 12 bytes, "ab" and ten blanks. chars is 3
    // and units is 12, so blanks are chopped until three units remain, giving "ab ".
    if (BytesPerChar(charset) > 1) {
        // A multi-byte character set pads the buffer to its byte length: the
        // value keeps its declared length in characters (as a QString counts them).
        const qsizetype chars = FEngine->Var.sqllen / BytesPerChar(charset);
        qsizetype units = 0;
        // Each non-continuation byte starts a character. A lead byte of 0xF0 or more needs a
        // surrogate pair in a QString, so it counts two.
        if (bytes.isValidUtf8()) {
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                if ((byte & 0xC0) != 0x80)
                    units += byte >= 0xF0 ? 2 : 1;
            }
        } else {
            units = QString::fromUtf8(bytes).size();
        }
        while (units > chars && bytes.endsWith(' ')) {
            bytes.chop(1);
            --units;
        }
    }
    return true;
}

// Each duplicate converts the value itself, so a blob is written once per place the name occurs.
void TIBXSQLVAR::SetValue(const Variant &value)
{
    SetOwnValue(value);
    for (TIBXSQLVAR *other : FDuplicates)
        other->SetOwnValue(value);
}

void TIBXSQLVAR::SetOwnValue(const Variant &value)
{
    const short type = static_cast<short>(FEngine->Described.sqltype & ~1);
    // NULL keeps the described type, flagged nullable with indicator -1, so the engine gets a NULL
    // of the column's own type.
    if (value.IsClear()) {
        BindForOutput();
        FEngine->Var.sqltype |= 1;
        FEngine->Indicator = -1;
        return;
    }
    // A blob takes any value as text, encoded in the text blob's charset or one byte per
    // character. It is written at once, so the transaction must already be active when the value
    // is set.
    if (type == SQL_BLOB) {
        const QString text = value.AsString();
        const QByteArray bytes = FEngine->Described.sqlsubtype == isc_blob_text ? EncodeText(text, FEngine->Described.sqlscale & 0xFF)
                                                                         : text.toLatin1();
        const ISC_QUAD id = WriteBlob(FStatement, bytes);
        SetBuffer(SQL_BLOB, 0, FEngine->Described.sqlsubtype, &id, sizeof id);
        return;
    }
    // Other types pick the buffer type from the Variant, not the description: any integer goes as
    // INT64 at scale 0.
    switch (value.VarType()) {
    case Variant::Type::SmallInt: case Variant::Type::Integer: case Variant::Type::Int64: {
        const std::int64_t v = value.AsInt64();
        SetBuffer(SQL_INT64, 0, 0, &v, sizeof v);
        break;
    }
    case Variant::Type::Currency: {
        const std::int64_t raw = value.AsCurrency().Raw();
        // Raw count at scale -4: 12.5 goes as 125000.
        SetBuffer(SQL_INT64, -4, 0, &raw, sizeof raw);
        break;
    }
    case Variant::Type::Double: {
        const double v = value.AsDouble();
        SetBuffer(SQL_DOUBLE, 0, 0, &v, sizeof v);
        break;
    }
    case Variant::Type::DateTime: {
        const TDateTime dt = value.AsDateTime();
        // Here the described type decides: DATE gets the date part, TIME the time of day, and
        // anything else a TIMESTAMP.
        if (type == SQL_TYPE_DATE) {
            const ISC_DATE d = EngineDate(dt.Date());
            SetBuffer(SQL_TYPE_DATE, 0, 0, &d, sizeof d);
        } else if (type == SQL_TYPE_TIME) {
            const ISC_TIME t = EngineTime(dt.Time());
            SetBuffer(SQL_TYPE_TIME, 0, 0, &t, sizeof t);
        } else {
            const ISC_TIMESTAMP ts{EngineDate(dt.Date()), EngineTime(dt.Time())};
            SetBuffer(SQL_TIMESTAMP, 0, 0, &ts, sizeof ts);
        }
        break;
    }
    case Variant::Type::String: {
        // Text columns get their own charset, kept in the buffer's subtype; other columns get the
        // connection's encoding, marked NONE.
        const bool text = type == SQL_TEXT || type == SQL_VARYING;
        const short charset = text ? FEngine->Described.sqlsubtype : static_cast<short>(csNone);
        const QByteArray bytes = text ? EncodeText(value.AsString(), charset & 0xFF)
                                      : FStatement->Database()->EncodeString(value.AsString());
        // sqllen is a short and the buffer fixed-length, so longer text is refused before the
        // cast.
        if (bytes.size() > MaxTextParam)
            IBClientError(TIBClientError::InvalidDataConversion);
        SetBuffer(SQL_TEXT, 0, charset, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        break;
    }
    case Variant::Type::Boolean: {
        const char v = value.AsBoolean() ? 1 : 0;
        SetBuffer(SQL_BOOLEAN, 0, 0, &v, 1);
        break;
    }
    case Variant::Type::Empty: case Variant::Type::Null:
        break;
    }
}

void TIBXSQLVAR::SetBuffer(short sqlType, short scale, short subtype, const void *data, std::size_t size)
{
    // Starts from Described and always sets the nullable bit so the engine reads the indicator.
    // sqllen becomes the value's byte size, e.g. 8 for a blob id.
    FEngine->Var = FEngine->Described;
    FEngine->Var.sqltype = static_cast<short>(sqlType | 1);
    FEngine->Var.sqlscale = scale;
    FEngine->Var.sqlsubtype = subtype;
    FEngine->Var.sqllen = static_cast<short>(size);
    FEngine->Data.assign(std::max<std::size_t>(size, 1), 0);
    std::memcpy(FEngine->Data.data(), data, size);
    FEngine->Var.sqldata = FEngine->Data.data();
    FEngine->Indicator = 0;
    FEngine->Var.sqlind = &FEngine->Indicator;
}

} // namespace tp
