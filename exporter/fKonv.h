#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/ui/Frame.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;
class QIODevice;

namespace tp {

class TDataSet;
class TGauge;
class TLabel;
class TPanel;

// The export frame: carries out a checked export request of the main window
// and writes the ÁNYK import file of form PTGSZLAH: the template's header, the
// first-page field lines, a cover block with the period, pages of at most 30
// invoices of one place and one issue date, and a footer.
class TfKonv : public TFrame {
    Q_OBJECT
public:
    explicit TfKonv(QWidget *parent = nullptr);
    ~TfKonv() override;

    TPanel *pFilter;
    TLabel *lAlrend;
    TLabel *lAlrend2;
    TLabel *lPenzHely;
    TLabel *lPenzHely2;
    TLabel *lUzletCime;
    TLabel *lUzletCime2;

    // One-time set-up, the first time only.
    void Init();
    // The entry of a run: stores the request and writes the month's file.
    void Start(const QString &tol, const QString &ig, const QString &sablon, const QString &version, bool kerekit,
               bool negativ, bool eloleg, bool nullas, TGauge *gauge);

    // The single-file run with its output file and messages; True when it ended well.
    bool KonvXML();
    // The run proper, into the open output file.
    bool KonvAdat();
    // Fetches the current place's invoices (the place query's current row) into
    // QTetel and adds their number to the gauge's range.
    void OpenTetel();
    // Writes the pages of the current place's invoices; page numbers go on from Lap.
    void KonvHely(QIODevice &file);
    // Copies the template's header into `file`, the period made the request's;
    // True when the template names the form PTGSZLAH.
    bool CopyTemplateHeader(QIODevice &sablon, QIODevice &file);
    // Copies the first-page field lines that follow the header.
    void CopyFirstPageFields(QIODevice &sablon, QIODevice &file);
    // The block with its placeholders filled, as UTF-8 bytes.
    QByteArray KonvXMLSor(const QString &block, TDataSet *data, TDateTime pageDate, int sor, int lap);

    static QString PlaceholderName(QStringView text);
    static QString ZeroPad(qint64 number, int width);
    static QString FormatXmlDate(TDateTime date);
    static QString FixDecimalComma(const QString &text);
    static QString XmlEscape(const QString &text);

    // The highest page number the field ids can hold.
    static constexpr int MaxLap = 9999;
    static constexpr int MaxSor = 30;

    bool FFirstActivated = false;
    QString FSablon;
    QString FFNev;
    QString FTol;
    QString FIg;
    bool FKerekit = false;
    bool FNegativ = false;
    bool FEloNlk = false;
    bool FNullasNlk = false;
    QString Fver;
    TGauge *FSB = nullptr;
    std::unique_ptr<QFile> XMLFile;
    int Lap = 0;

protected:
    void FirstActivate();

private:
    QString FieldValue(const QString &name, TDataSet *data, TDateTime pageDate, const QString &lapText,
                       const QString &sorText) const;
    QString AmountText(const QString &name, TDataSet *data) const;
    void InstallProcedures();
    void NewPage(QIODevice &file, TDateTime pageDate);

    const QString FCover;
    const QString FNewPage;
    const QString FData;
    const QString FFooter;
};

} // namespace tp
