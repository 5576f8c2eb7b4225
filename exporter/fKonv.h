#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/ui/Frame.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QFile;
class QIODevice;
class QTimer;

namespace tp {

class TBitBtn;
class TColumn;
class TDataSet;
class TEdit;
class TGauge;
class TLabel;
class TPanel;
class TQLDBCheckGrid;

// The export frame: carries out a checked export request of the main window
// and writes the ÁNYK import file of form PTGSZLAH: the template's header, the
// first-page field lines, a cover block with the period, pages of at most 30
// invoices of one place and one issue date, and a footer.
//
// With pre-selection the run writes two files side by side (the ticked
// invoices and all of them) one place at a time: the frame shows the place's
// invoices in its check grid, and its step button writes them and goes on to
// the next place; its cancel button abandons the run and deletes both files.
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
    TLabel *lKeres;
    TEdit *eKeres;
    QTimer *TKeres;
    TQLDBCheckGrid *CGCheck;
    TPanel *pBottom;
    TBitBtn *bKonvAdat2c;
    TBitBtn *bKilep;

    // One-time set-up, the first time only.
    void Init();
    // The entry of a run: stores the request and writes the month's file, or
    // starts a pre-selection run when the main window asks for one.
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
    // Copies the template's header into each file, the period made the
    // request's; True when the template names the form PTGSZLAH.
    bool CopyTemplateHeader(QIODevice &sablon, QIODevice &file);
    bool CopyTemplateHeader(QIODevice &sablon, const QList<QIODevice *> &files);
    // Copies the first-page field lines that follow the header.
    void CopyFirstPageFields(QIODevice &sablon, QIODevice &file);
    void CopyFirstPageFields(QIODevice &sablon, const QList<QIODevice *> &files);

    // Pre-selection: the beginning of both files, then the first place; False
    // when the run ended there (bad template).
    bool KonvAdat2a();
    // Loads the current place's invoices into the check grid and shows them.
    void KonvAdat2b();
    // Writes the place shown into both files and goes on to the next one.
    void bKonvAdat2cClick();
    // Abandons the run and deletes both files.
    void bKilepClick();
    // Orders the grid by the clicked column, which the search then looks in.
    void CGCheckTitleClick(TColumn *column);
    void eKeresChange();
    // Makes the first row whose sort field contains the search text current.
    void TKeresTimer();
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
    QString FFNev2;
    QString FTol;
    QString FIg;
    bool FKerekit = false;
    bool FNegativ = false;
    bool FEloNlk = false;
    bool FNullasNlk = false;
    QString Fver;
    TGauge *FSB = nullptr;
    std::unique_ptr<QFile> XMLFile;
    std::unique_ptr<QFile> XMLFile2;
    QString SortField;
    int Lap = 0;
    int Lap1 = 0;
    int Lap2 = 0;

protected:
    void FirstActivate();

private:
    // The paging state of one output file: its page counter, the date and
    // the row count of its open page.
    struct TPaging {
        QIODevice *File;
        int *Lap;
        TDateTime Date;
        int Sor = 0;
    };

    void ShowGauge();
    // The template's header and first-page fields, then the cover, into each
    // file; False (after telling the user) when the template is not the form's.
    bool WriteBeginning(const QList<QIODevice *> &files);
    void StartPreSelection(const QString &stem);
    // Closes what the run has open, the files kept or deleted, and hides the gauge.
    void EndPreSelection(bool deleteFiles);
    // Writes the footer and closes the run.
    void FinishPreSelection();
    // The review page alone, or the request pages back.
    void ShowReviewPage(bool review);
    bool PreSelection() const;
    QString FieldValue(const QString &name, TDataSet *data, TDateTime pageDate, const QString &lapText,
                       const QString &sorText) const;
    QString AmountText(const QString &name, TDataSet *data) const;
    void InstallProcedures();
    void NewPage(TPaging &paging, TDateTime pageDate);
    // The current invoice of QTetel on the file's page, a new page when needed.
    void AddRow(TPaging &paging);

    const QString FCover;
    const QString FNewPage;
    const QString FData;
    const QString FFooter;
};

} // namespace tp
