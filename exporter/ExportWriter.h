#pragma once

#include "tallyport/platform/rtl/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class QIODevice;

namespace tp {

class TDataSet;
class TField;

// Writes the ÁNYK import file of form PTGSZLAH into one device: the
// template's header and first-page field lines, then filled blocks (cover,
// pages of at most 30 invoices of one place and one issue date, footer).
//
// A block is read once into its literal pieces and its placeholders
// ("@" + name + "#"); bound to a dataset, each placeholder knows its field,
// so a row costs neither a scan of the block nor a field lookup by name. Only
// the block's own placeholders are filled: a value that holds "@...#" comes
// out as it is. The filled text passes through the Windows code page of the
// suite (characters it lacks become "?") and is written as UTF-8.
class TExportWriter {
public:
    class TBlock {
    public:
        explicit TBlock(const QString &text);

    private:
        friend class TExportWriter;
        enum class TKind { Lap, Sor, DatumTol, DatumIg, SzlaDatum, Escaped, Amount, Text };
        struct TPiece {
            // The text before the placeholder, already in its written form.
            QByteArray Literal;
            TKind Kind;
            QString Name;
        };
        std::vector<TPiece> FPieces;
        QByteArray FTail;
    };

    // A block with its placeholders tied to the fields of a dataset (none for
    // the cover and the footer). Valid while the dataset stays open; a field
    // the dataset lacks raises when a value of it is needed.
    class TBound {
    public:
        TBound(const TBlock &block, TDataSet *data);

    private:
        friend class TExportWriter;
        const TBlock *FBlock;
        TDataSet *FData;
        std::vector<TField *> FFields;
        TField *FValkod;
        TField *FSzlatip;
    };

    struct TOptions {
        TDateTime From;
        TDateTime To;
        // The hidden options: round every amount, reverse the sign of storno invoices.
        bool Kerekit = false;
        bool Negativ = false;
    };

    TExportWriter(QIODevice &device, const TOptions &options);
    ~TExportWriter();
    TExportWriter(const TExportWriter &) = delete;
    TExportWriter &operator=(const TExportWriter &) = delete;

    // The program's four blocks, read once.
    static const TBlock &Cover();
    static const TBlock &NewPageBlock();
    static const TBlock &Data();
    static const TBlock &Footer();

    // The block filled for page `lap`, row `sor` and the page date, as UTF-8 bytes.
    QByteArray Fill(const TBound &bound, TDateTime pageDate, int sor, int lap) const;

    // Copies the template's header, the period made the request's; True when
    // the template names the form PTGSZLAH.
    bool CopyTemplateHeader(QIODevice &sablon);
    // Copies the first-page field lines that follow the header.
    void CopyFirstPageFields(QIODevice &sablon);
    void WriteCover();
    void WriteFooter();
    // Opens the next page of the place with the date.
    void NewPage(const TBound &page, TDateTime date);
    // The current invoice on the open page, or on a new page of the place when
    // the page is full or the invoice's date differs.
    void AddRow(const TBound &page, const TBound &row, TDateTime date);

    int Lap() const { return FLap; }
    void SetLap(int lap) { FLap = lap; }
    // Bytes written as they stand.
    void Write(const QByteArray &bytes);
    // Hands what is buffered to the device; raises when the device takes less.
    void Flush();

    static QString PlaceholderName(QStringView text);
    static QString ZeroPad(qint64 number, int width);
    static QString FormatXmlDate(TDateTime date);
    static QString FixDecimalComma(const QString &text);
    // A customer's name or address: control characters dropped, XML's
    // special characters escaped, "@", "#" and "/" made "_".
    static QString XmlEscape(const QString &text);
    // Any other value: control characters dropped, XML's special characters escaped.
    static QString XmlText(const QString &text);
    // Why the template cannot serve the run (a short text), empty when it can:
    // valid UTF-8 that declares no other encoding, with the form id, the period's place (the period block with
    // its two dates, or the end of the form information) and the field list's
    // opening, each on a line of its own, and well-formed XML (else the line
    // and the reader's reason).
    static QString CheckTemplate(const QByteArray &bytes);

    // The highest page number the field ids can hold.
    static constexpr int MaxLap = 9999;
    static constexpr int MaxSor = 30;

private:
    void AppendFilled(QByteArray &out, const TBound &bound, TDateTime pageDate, int sor, int lap) const;
    void WriteBlock(const TBound &bound, TDateTime pageDate, int sor, int lap);
    QString AmountText(const TBound &bound, TField *field, bool afa) const;

    QIODevice &FDevice;
    TOptions FOptions;
    QByteArray FTol;
    QByteArray FIg;
    QByteArray FBuffer;
    int FLap = 0;
    int FSor = 0;
    TDateTime FDate;
};

} // namespace tp
