#include "InstalledProgram.h"
#include "LockFiles.h"

#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/ExportLock.h"
#include "tallyport/exporter/ExportRun.h"
#include "tallyport/exporter/fKonv.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "InstalledProgram.h"
#include "SentDefinitions.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/MaskEdit.h"
#include "tallyport/platform/ui/panels/Gauge.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/ChildProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/PrivateServer.h"
#include "support/Screenshot.h"
#include "support/SuiteDatabases.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLockFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <cstdio>
#include <memory>
#include <sys/file.h>
#include <tuple>
#include <gtest/gtest.h>

using namespace tp;

namespace {

const QString Title = tptest::InstalledProgram::Title;
const QString Done = QStringLiteral("Konvertálás befejeződött!");

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct XmlField {
    QString id;
    QString value;
};

// The fields of an output file; fails the test when the file is not well-formed XML.
QList<XmlField> ParseFields(const QByteArray &xml)
{
    QList<XmlField> fields;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("mezo")) {
            const QString id = reader.attributes().value(QLatin1String("eazon")).toString();
            fields.append({id, reader.readElementText()});
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    return fields;
}

QString FieldValue(const QList<XmlField> &fields, const QString &id)
{
    for (const XmlField &f : fields) {
        if (f.id == id)
            return f.value;
    }
    return QStringLiteral("<missing %1>").arg(id);
}

// One line per page: number, date, place and row count; rows must be numbered 1..n.
std::string PageSummary(const QList<XmlField> &fields)
{
    static const QRegularExpression pageId(QStringLiteral("^0B(\\d{4})B001A$"));
    static const QRegularExpression rowId(QStringLiteral("^0B(\\d{4})C(\\d{4})AA$"));
    QStringList lines;
    QString page;
    int rows = 0;
    const auto flush = [&] {
        if (!page.isEmpty())
            lines.append(page + QStringLiteral(" rows=%1").arg(rows));
    };
    for (const XmlField &f : fields) {
        if (const auto m = pageId.match(f.id); m.hasMatch()) {
            flush();
            const QString lap = m.captured(1);
            page = lap + QLatin1Char(' ') + f.value + QLatin1Char(' ')
                + FieldValue(fields, QStringLiteral("0B%1B005A").arg(lap));
            EXPECT_EQ(FieldValue(fields, QStringLiteral("0B%1B002A").arg(lap)), lap);
            rows = 0;
        } else if (const auto r = rowId.match(f.id); r.hasMatch()) {
            ++rows;
            EXPECT_EQ(r.captured(2).toInt(), rows) << f.id.toStdString();
            EXPECT_TRUE(page.startsWith(r.captured(1))) << f.id.toStdString();
        }
    }
    flush();
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The exporter installed in a test folder beside a suite database and the
// fixture template, its main window shown: on the sample rows on 15 April 2024
// (period: March 2024); on the demo database and the demo's template, as
// scripts/demo makes them, today (period: last month).
class Program : public tptest::InstalledProgram {
public:
    enum Database { SampleRows, Demo };
    explicit Program(Database database = SampleRows, const QString &server = QString())
        : InstalledProgram(
              [database](const QString &path) {
                  if (database == Demo) {
                      tptest::BuildExporterDemo(path);
                      const QString sablon = QFileInfo(path).absoluteDir().filePath(QStringLiteral("Sablon.xml"));
                      suitedb::MakeExporterDemoTemplate(sablon, QStringLiteral(TP_SOURCE_DIR));
                  } else
                      tptest::BuildSuite(path, suitedb::Options{QStringLiteral("902"), true, database == SampleRows});
              },
              true, database != Demo, server)
    {
        if (database == SampleRows)
            SetClock([] { return QDateTime(QDate(2024, 4, 15), QTime(9, 0)); });
        Show();
        Konv = Form->fKonv;
    }

    int ProcedureCount(const char *name)
    {
        return DM()->IBQueryGetValue(QStringLiteral("select count(*) from rdb$procedures where rdb$procedure_name = '%1'")
                                         .arg(QLatin1String(name)),
                                     QStringLiteral("0"))
            .toInt();
    }
    void Press()
    {
        Boxes.Clear();
        Form->bKonvertalas->Click();
    }

    TfKonv *Konv = nullptr;
};

const char *const FroPlace = "'FRO', 10, null, null, 'I', 'I', 'I', 'Napfény Szálloda Recepció', '8230', 'Balatonfüred', "
                             "'Fő', 'utca', '12', '1'";

} // namespace

TEST(fKonvRun, WholeFileOfTheFixtureDatabase)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.AddPlace(QStringLiteral("'SPA', null, null, 'WA', null, null, 'I', 'Napfény Wellness', '8230', 'Balatonfüred', "
                              "'Fő', 'utca', '12', '2'"));
    // Marked "N": no page, but its module's procedure is installed all the same.
    p.AddPlace(QStringLiteral("'FOK', null, 1, 'VA', null, null, 'N', 'Napfény Étterem', '8230', 'Balatonfüred', "
                              "'Fő', 'utca', '12', '3'"));
    p.Form->cbEloleg->SetChecked(false);
    ASSERT_EQ(p.ProcedureCount("NAV_SZLAEXP_SZLA_FOK_902"), 0);
    const QByteArray expected = ReadAll(QDir(QStringLiteral(TP_FIXTURE_DIR)).filePath(QStringLiteral("PTGSZLAH_902.xml")));
    ASSERT_FALSE(expected.isEmpty());
    // The second run replaces the file of the first.
    for (int run = 0; run < 2; ++run) {
        p.Press();
        EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
        ASSERT_EQ(p.Boxes.Count(), 1);
        EXPECT_EQ(p.Boxes.Shown()[0].Caption, Title);
        EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Information);
        const QByteArray written = ReadAll(p.Output());
        EXPECT_EQ(written, expected);
        ParseFields(written);
    }
    EXPECT_EQ(p.ProcedureCount("NAV_SZLAEXP_SZLA_FOK_902"), 1);
    EXPECT_FALSE(p.Form->SB->Visible());
    EXPECT_EQ(p.Form->SB->MaxValue(), 27);
    EXPECT_EQ(p.Form->SB->Progress(), 27);
}

TEST(fKonvRun, AProcedureIsInstalledOnlyWhenTheDatabaseHoldsAnotherText)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    tptest::SentDefinitions definitions;
    p.Press();
    ASSERT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(definitions.Sent.size(), 1);
    const QByteArray expected = ReadAll(p.Output());
    // The next run finds it in place.
    definitions.Sent.clear();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(definitions.Sent, QStringList());
    EXPECT_EQ(ReadAll(p.Output()), expected);
    // Another program version left its own text: the run puts the script's in its place.
    QString older = TDM::GetRES(QStringLiteral("RC_SQL_FRO_902")).trimmed().chopped(2);
    older.replace(QStringLiteral("VEVCIM varchar(90)"), QStringLiteral("VEVCIM varchar(91)"));
    p.Sql(older);
    definitions.Sent.clear();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(definitions.Sent.size(), 1);
    EXPECT_EQ(ReadAll(p.Output()), expected);
}

TEST(fKonvRun, PagingAcrossPlacesAndDays)
{
    struct Case {
        const char *what;
        std::vector<QString> places;
        std::string pages;
    } cases[] = {
        {"31 invoices of one day",
         {"'FRO', 12, null, null, 'I', 'I', 'I', 'Hely A', '8230', 'Tihany', 'Fő', 'utca', '1', null"},
         "0001 20240320 Hely A rows=30\n0002 20240320 Hely A rows=1"},
        {"three days, then a second place, and a place without invoices",
         {"'FRO', 13, null, null, 'I', 'I', 'I', 'Hely B', '8230', 'Tihany', 'Fő', 'utca', '2', null",
          "'FRO', 99, null, null, 'I', 'I', 'I', 'Üres hely', '8230', 'Tihany', 'Fő', 'utca', '4', null",
          "'FRO', 12, null, null, 'I', 'I', 'I', 'Hely A', '8230', 'Tihany', 'Fő', 'utca', '1', null"},
         "0001 20240301 Hely B rows=1\n0002 20240302 Hely B rows=2\n0003 20240303 Hely B rows=1\n"
         "0004 20240320 Hely A rows=30\n0005 20240320 Hely A rows=1"},
        {"a place marked N gets no page",
         {"'FRO', 12, null, null, 'I', 'I', 'N', 'Hely A', '8230', 'Tihany', 'Fő', 'utca', '1', null",
          "'FRO', 13, null, null, 'I', 'I', 'I', 'Hely B', '8230', 'Tihany', 'Fő', 'utca', '2', null"},
         "0001 20240301 Hely B rows=1\n0002 20240302 Hely B rows=2\n0003 20240303 Hely B rows=1"},
    };
    for (const Case &c : cases) {
        Program p;
        p.AddInvoices(12, "2024-03-20", 31, 5000);
        p.AddInvoices(13, "2024-03-01", 1, 6000);
        p.AddInvoices(13, "2024-03-02", 2, 6010);
        p.AddInvoices(13, "2024-03-03", 1, 6020);
        for (const QString &place : c.places)
            p.AddPlace(place);
        p.Press();
        EXPECT_EQ(p.Boxes.Texts(), QStringList{Done}) << c.what;
        EXPECT_EQ(PageSummary(ParseFields(ReadAll(p.Output()))), c.pages) << c.what;
    }
}

TEST(fKonvRun, FileNameOfFebruary2024)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.Form->eTol->SetText(QStringLiteral("2024.02.01."));
    p.Form->eIg->SetText(QStringLiteral("2024.02.29."));
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QByteArray written = ReadAll(p.FDir.File("PTGSZLAH_240201_240229.xml"));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.contains("        <tol>20240201</tol>\r\n        <ig>20240229</ig>\r\n"));
    const QList<XmlField> fields = ParseFields(written);
    EXPECT_EQ(FieldValue(fields, "0A0001D001A"), "20240201");
    EXPECT_EQ(FieldValue(fields, "0A0001D002A"), "20240229");
    EXPECT_EQ(PageSummary(fields), "0001 20240229 Napfény Szálloda Recepció rows=1");
    EXPECT_FALSE(QFile::exists(p.Output()));
}

TEST(fKonvRun, MissingTemplateTouchesNoFile)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    ASSERT_TRUE(QFile::remove(p.FDir.File("Sablon.xml")));
    p.Press();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_EQ(p.Boxes.Shown()[0].Text, "Nem található a sablon!\r\nA dokumentáció alapján az ÁNYK-ban kell létrehozni.");
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(p.Boxes.Shown()[0].Caption, Title);
    EXPECT_FALSE(QFile::exists(p.Output()));
    EXPECT_FALSE(p.Form->SB->Visible());
}

TEST(fKonvRun, OutputThatCannotBeCreated)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    // A folder in the file's place: no one can create the file, whatever their rights.
    ASSERT_TRUE(QDir().mkdir(p.Output()));
    p.Press();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_EQ(p.Boxes.Shown()[0].Text,
              QStringLiteral("Az XML nem hozható létre: (") + p.Output() + QStringLiteral(")!\r\nIs a directory"));
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_FALSE(p.Form->SB->Visible());
}

TEST(fKonvRun, TemplatesTheRunCannotRelyOnWriteNothing)
{
    const struct {
        const char *from;
        const char *to;
        const char *message;
        // The XML reader's own reason follows the message.
        bool readersReason;
    } cases[] = {
        {"PTGSZLAH", "PTGSZLAX",
         "Nem megfelelő a sablon!\r\nA dokumentáció alapján az ÁNYK-ban hozza létre a PTGSZLAH-ból a sablon.xml-t!", false},
        {"<mezok>", "<mezok/>", "Nem megfelelő a sablon!\r\nHiányzik a <mezok> sor.", false},
        {"Napfény", "Napf\xE9ny", "Nem megfelelő a sablon!\r\nA sablon nem UTF-8 kódolású.", false},
        // A first-page field's value with XML's special characters as they are (line 21).
        {">Napfény Wellness Szálloda Kft.</mezo>", ">A & B <C> Kft.</mezo>",
         "Nem megfelelő a sablon!\r\nA sablon nem szabályos XML, a(z) 21. sorban: ", true},
        // A closing tag without its ">" (line 20): the reader finds it missing at the next line's "<".
        {">18</mezo>", ">18</mezo", "Nem megfelelő a sablon!\r\nA sablon nem szabályos XML, a(z) 21. sorban: ", true},
    };
    for (const auto &c : cases) {
        Program p;
        p.AddPlace(QString::fromUtf8(FroPlace));
        QByteArray sablon = ReadAll(p.FDir.File("Sablon.xml"));
        ASSERT_TRUE(sablon.contains(c.from));
        p.WriteFile(QStringLiteral("Sablon.xml"), sablon.replace(c.from, c.to));
        // An earlier export of the month stays as it was.
        p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
        p.Press();
        ASSERT_EQ(p.Boxes.Count(), 1) << c.to;
        const QString text = p.Boxes.Texts()[0];
        const QString message = QString::fromUtf8(c.message);
        if (c.readersReason)
            EXPECT_TRUE(text.startsWith(message) && text.size() > message.size()) << text.toStdString();
        else
            EXPECT_EQ(text, message) << c.to;
        EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
        EXPECT_EQ(ReadAll(p.Output()), "earlier") << c.to;
        EXPECT_EQ(p.RunFiles(), QStringList()) << c.to;
        EXPECT_FALSE(p.Form->SB->Visible());
        EXPECT_EQ(p.ProcedureCount("NAV_SZLAEXP_SZLA_FRO_902"), 0) << "nothing is installed for a refused template";
    }
}

TEST(fKonvRun, FailingProcedureShowsTheEngineText)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.Press();
    ASSERT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QByteArray expected = ReadAll(p.Output());
    ASSERT_FALSE(expected.isEmpty());
    p.Sql(QStringLiteral("create or alter procedure GET_SZAMLASZAM (ALREND varchar(3), KELTEV integer, "
                         "BTOKOD varchar(3), SORSZA integer, BTOAZO varchar(5)) returns (SZAMLASZAM varchar(20)) as "
                         "begin exception PARAM_ERROR 'Nincs számlaszám formátum'; suspend; end"));
    p.Press();
    ASSERT_EQ(p.Boxes.Count(), 1);
    const QString text = p.Boxes.Shown()[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hiba a konvertálás során!\r\n\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nincs számlaszám formátum"))) << text.toStdString();
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_FALSE(p.Form->SB->Visible());
    // No partial file: the earlier export stays byte for byte, the run's own files are gone.
    EXPECT_EQ(ReadAll(p.Output()), expected);
    EXPECT_EQ(p.RunFiles(), QStringList());
}

TEST(fKonvRun, DemoDatabaseWritesLastMonth)
{
    Program p(Program::Demo);
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QDate today = QDate::currentDate();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QString file = p.FDir.File(QStringLiteral("PTGSZLAH_%1_%2.xml")
                                         .arg(first.toString(QStringLiteral("yyMMdd")), last.toString(QStringLiteral("yyMMdd"))));
    const QByteArray written = ReadAll(file);
    const QList<XmlField> fields = ParseFields(written);
    // The file's taxpayer is the company the window shows.
    const QString company = p.Form->lCegnev->Caption();
    ASSERT_FALSE(company.isEmpty());
    EXPECT_EQ(suitedb::Taxpayer(written).toStdString(), company.toStdString());
    EXPECT_EQ(FieldValue(fields, QStringLiteral("0A0001C007A")).toStdString(), company.toStdString());
    const QString pages = QString::fromStdString(PageSummary(fields));
    // The reception has 33 invoices on the 9th (32 of the day and one of the spread): a page and 3 rows.
    const QString ninth = first.addDays(8).toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("\\d{4} %1 Balaton Gyöngye Hotel recepció rows=30\n"
                                                                 "\\d{4} %1 Balaton Gyöngye Hotel recepció rows=3(\n|$)")
                                                      .arg(ninth))))
        << pages.toStdString();
    EXPECT_TRUE(pages.contains(QStringLiteral("Gyöngye Étterem")));
    EXPECT_TRUE(pages.contains(QStringLiteral("Gyöngye Wellness és Spa")));
    EXPECT_FALSE(pages.contains(QStringLiteral("Drinkbár")));
}

TEST(fKonvFrame, FirstActivateColoursOnce)
{
    Program p;
    EXPECT_TRUE(p.Konv->FFirstActivated);
    EXPECT_EQ(p.Konv->Color(), 0xDAECF2);
    EXPECT_EQ(p.Konv->pFilter->Color(), 0xC3D6DF);
    EXPECT_EQ(p.Konv->lPenzHely2->FontColor(), p.Form->bKonvertalas->FontColor());
    EXPECT_EQ(p.Konv->lAlrend2->FontColor(), 0x4D3E9A);
    p.Konv->SetColor(clWhite);
    p.Konv->Init();
    EXPECT_EQ(p.Konv->Color(), clWhite);
    EXPECT_EQ(p.Konv->CGCheck->Color(), 0xD9EFFF);
    EXPECT_EQ(p.Konv->CGCheck->FixedColor(), 0xDAECF2);
    EXPECT_TRUE(p.Form->cbValogatas->Visible());
}

namespace {

const QString Cancelled = QStringLiteral("Konvertálás megszakítva!");
const char *const PlaceA = "'FRO', 12, null, null, 'I', 'I', 'I', 'Hely A', '8230', 'Tihany', 'Fő', 'utca', '1', null";
const char *const PlaceB = "'FRO', 13, null, null, 'I', 'I', 'I', 'Hely B', '8230', 'Tihany', 'Fő', 'utca', '2', null";

// A pre-selection run on the exporter: the files it writes and the single-file
// run that tells what they must hold.
struct Review {
    explicit Review(Program &program) : p(program) {}

    QString Chosen() const { return p.FDir.File("PTGSZLAH_240301_240331_választott.xml"); }
    QString All() const { return p.FDir.File("PTGSZLAH_240301_240331_teljes.xml"); }
    void Start()
    {
        p.Form->cbValogatas->SetChecked(true);
        p.Press();
    }
    void Step()
    {
        p.Boxes.Clear();
        p.Konv->bKonvAdat2c->Click();
    }
    // The review of four invoices of one place, an earlier file of all invoices of the month beside it.
    void StartOnFourInvoices()
    {
        p.AddInvoices(12, "2024-03-20", 4, 5000);
        p.AddPlace(QString::fromUtf8(PlaceA));
        p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"), "earlier");
        Start();
    }
    // The review's request, as a second program in the folder would start it.
    TExportRequest Request() const
    {
        TExportRequest request;
        request.Tol = QStringLiteral("2024.03.01.");
        request.Ig = QStringLiteral("2024.03.31");
        request.Sablon = p.FDir.File("Sablon.xml");
        request.Version = QStringLiteral("902");
        request.PreSelection = true;
        return request;
    }
    bool Reviewing() const
    {
        return p.Form->PG->ActivePage() == p.Form->tsKonv && p.Form->tsKonv->TabVisible()
            && !p.Form->tsKonvertalas->TabVisible() && !p.Form->tsAlapadat->TabVisible();
    }
    bool RequestPagesBack() const
    {
        return p.Form->PG->ActivePage() == p.Form->tsKonvertalas && !p.Form->tsKonv->TabVisible()
            && p.Form->tsKonvertalas->TabVisible() && p.Form->tsAlapadat->TabVisible();
    }
    TMemDataSet *Rows() const { return DM()->CheckT; }
    // Unticks the grid's row by the keyboard, as the user does.
    QString Untick(int recNo)
    {
        Rows()->SetRecNo(recNo);
        p.Konv->CGCheck->setFocus();
        QTest::keyClick(p.Konv->CGCheck, Qt::Key_Space);
        return Rows()->FieldByName(QStringLiteral("SZLANUM"))->AsString();
    }
    // The single-file run's output on the database as it is now.
    QByteArray SingleFile()
    {
        p.Form->cbValogatas->SetChecked(false);
        p.Press();
        EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
        return ReadAll(p.Output());
    }

    Program &p;
};

} // namespace

TEST(fKonvPreSelection, AllTickedButThree)
{
    Program p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 35, 5000);
    p.AddInvoices(13, "2024-03-01", 1, 6000);
    p.AddInvoices(13, "2024-03-02", 2, 6010);
    p.AddPlace(QString::fromUtf8(PlaceA));
    p.AddPlace(QString::fromUtf8(PlaceB));
    r.Start();
    EXPECT_EQ(p.Boxes.Count(), 0);
    ASSERT_TRUE(r.Reviewing());
    EXPECT_EQ(p.Konv->lAlrend2->Caption(), "FRO");
    EXPECT_EQ(p.Konv->lPenzHely2->Caption(), "Hely A");
    EXPECT_EQ(p.Konv->lUzletCime2->Caption(), "8230 Tihany Fő utca 1 ");
    EXPECT_EQ(r.Rows()->RecordCount(), 35);
    EXPECT_EQ(p.Konv->CGCheck->RowCount(), 35);
    EXPECT_TRUE(p.Konv->CGCheck->AllSelected());
    EXPECT_TRUE(p.Form->SB->Visible());
    const QStringList unticked = {r.Untick(7), r.Untick(20), r.Untick(33)};
    EXPECT_FALSE(p.Konv->CGCheck->AllSelected());
    EXPECT_EQ(p.Konv->CGCheck->SelectionList().Count(), 32);

    r.Step();
    EXPECT_EQ(p.Boxes.Count(), 0);
    ASSERT_TRUE(r.Reviewing());
    EXPECT_EQ(p.Konv->lPenzHely2->Caption(), "Hely B");
    EXPECT_EQ(r.Rows()->RecordCount(), 3);
    // The selection of the place before is gone: every row is ticked again.
    EXPECT_TRUE(p.Konv->CGCheck->AllSelected());
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_TRUE(r.RequestPagesBack());
    EXPECT_FALSE(p.Form->SB->Visible());
    EXPECT_EQ(p.Form->SB->Progress(), 38);

    const QByteArray chosen = ReadAll(r.Chosen());
    const QByteArray all = ReadAll(r.All());
    EXPECT_EQ(PageSummary(ParseFields(chosen)),
              "0001 20240320 Hely A rows=30\n0002 20240320 Hely A rows=2\n"
              "0003 20240301 Hely B rows=1\n0004 20240302 Hely B rows=2");
    EXPECT_EQ(PageSummary(ParseFields(all)),
              "0001 20240320 Hely A rows=30\n0002 20240320 Hely A rows=5\n"
              "0003 20240301 Hely B rows=1\n0004 20240302 Hely B rows=2");
    for (const QString &number : unticked)
        EXPECT_FALSE(chosen.contains(">" + number.toUtf8() + "<")) << number.toStdString();
    // Byte for byte what the single-file run writes of all invoices, and of
    // the ticked ones alone.
    EXPECT_EQ(all, r.SingleFile());
    p.Sql(QStringLiteral("delete from FROSZA where SZANUM in (%1)").arg(unticked.join(QLatin1Char(','))));
    EXPECT_EQ(chosen, r.SingleFile());
}

TEST(fKonvPreSelection, TheGridShowsWholeDatesCodesAndTitles)
{
    Program p;
    Review r(p);
    p.AddPlace(QString::fromUtf8(FroPlace));
    tptest::SaveScreenshot(p.Form, QStringLiteral("export.png"));
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    TQLDBCheckGrid *grid = p.Konv->CGCheck;
    ASSERT_GT(grid->RowCount(), 0);
    tptest::SaveScreenshot(p.Form, QStringLiteral("preselection.png"));
    // A text fits when it leaves the cell's margin of 2 pixels on either side.
    const QFontMetrics metrics(grid->font());
    const QStringList whole = {"KELTDAT", "SZLASZAM", "SZLATIP", "VALKOD"};
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const TColumn *column = grid->Columns(c);
        const QString title = column->TitleCaption();
        if (title == QLatin1String("_CHK")) {
            // The tick box does not grow with the font.
            EXPECT_EQ(column->Width(), 20);
            continue;
        }
        EXPECT_LE(metrics.horizontalAdvance(title) + 4, column->Width()) << title.toStdString();
        if (!whole.contains(column->FieldName()))
            continue;
        for (int row = 0; row < grid->RowCount(); ++row) {
            const QString text = grid->Model().Text(row, *column);
            EXPECT_LE(metrics.horizontalAdvance(text) + 4, column->Width()) << text.toStdString();
        }
    }
    EXPECT_EQ(grid->Model().Text(0, *grid->Columns(1)).size(), 11);
    p.Konv->bKilep->Click();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Cancelled});
}

TEST(fKonvPreSelection, TheReviewOpensOnItsFirstRowWithAmountsRightAlignedAsAmounts)
{
    Program p(Program::Demo);
    Review r(p);
    r.Start();
    ASSERT_TRUE(r.Reviewing()) << p.Boxes.Texts().join(QLatin1Char('/')).toStdString();
    TQLDBCheckGrid *grid = p.Konv->CGCheck;
    // More rows than the page shows: the list could open anywhere.
    ASSERT_GT(grid->RowCount(), grid->viewport()->height() / grid->rowHeight(0));
    tptest::SaveScreenshot(p.Form, QStringLiteral("preselection-demo.png"));
    EXPECT_EQ(r.Rows()->RecNo(), 1);
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->minimum());
    // The first row stands whole right under the titles.
    EXPECT_EQ(grid->rowAt(0), 0);
    EXPECT_EQ(grid->rowViewportPosition(0), 0);
    EXPECT_EQ(grid->CellRect(1, 1).top(), grid->CellRect(1, 0).bottom() + 1);

    const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(\u00A0\\d{3})*,\\d\\d$"));
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const TColumn *column = grid->Columns(c);
        const QString name = column->FieldName();
        const bool isAmount = name == QLatin1String("AFAOSZ") || name == QLatin1String("BRUOSZ");
        if (name.isEmpty())
            continue;
        EXPECT_EQ(column->Alignment(), isAmount ? TAlignment::taRightJustify : TAlignment::taLeftJustify)
            << name.toStdString();
        if (!isAmount)
            continue;
        for (int row = 0; row < grid->RowCount(); ++row) {
            const QString shown = grid->Model().DisplayText(row, *column);
            EXPECT_TRUE(amount.match(shown).hasMatch()) << name.toStdString() << ": " << shown.toStdString();
        }
    }
    // The step and the cancel tell what they do.
    EXPECT_FALSE(p.Konv->bKonvAdat2c->Hint().isEmpty());
    EXPECT_FALSE(p.Konv->bKilep->Hint().isEmpty());
    EXPECT_NE(p.Konv->bKonvAdat2c->Hint(), p.Konv->bKilep->Hint());
    p.Konv->bKilep->Click();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Cancelled});
}

TEST(fKonvPreSelection, NothingTickedStillWritesThePlacesFirstPage)
{
    Program p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 4, 5000);
    p.AddInvoices(13, "2024-03-02", 2, 6010);
    p.AddPlace(QString::fromUtf8(PlaceA));
    p.AddPlace(QString::fromUtf8(PlaceB));
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    // The check column's title unticks every row.
    const QHeaderView *titles = p.Konv->CGCheck->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(0) + 5, 5));
    EXPECT_FALSE(p.Konv->CGCheck->AllSelected());
    EXPECT_EQ(p.Konv->CGCheck->SelectionList().Count(), 0);
    r.Step();
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(PageSummary(ParseFields(ReadAll(r.Chosen()))),
              "0001 20240320 Hely A rows=0\n0002 20240302 Hely B rows=2");
    EXPECT_EQ(PageSummary(ParseFields(ReadAll(r.All()))),
              "0001 20240320 Hely A rows=4\n0002 20240302 Hely B rows=2");
}

TEST(fKonvPreSelection, NoPlaceMarkedFinishesAtOnce)
{
    Program p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 4, 5000);
    p.AddPlace(QStringLiteral("'FRO', 12, null, null, 'I', 'I', 'N', 'Hely A', '8230', 'Tihany', 'Fő', 'utca', '1', null"));
    r.Start();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_TRUE(r.RequestPagesBack());
    EXPECT_FALSE(p.Form->SB->Visible());
    const QByteArray chosen = ReadAll(r.Chosen());
    EXPECT_TRUE(chosen.endsWith("    </mezok>\r\n  </nyomtatvany>\r\n</nyomtatvanyok>\r\n"));
    EXPECT_EQ(PageSummary(ParseFields(chosen)), "");
    EXPECT_EQ(ReadAll(r.All()), chosen);
    EXPECT_EQ(chosen, r.SingleFile());
}

TEST(fKonvPreSelection, CancelAfterTheSecondPlaceRemovesBothFiles)
{
    Program p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 4, 5000);
    p.AddInvoices(13, "2024-03-02", 2, 6010);
    p.AddPlace(QString::fromUtf8(PlaceA));
    p.AddPlace(QString::fromUtf8(PlaceB));
    r.Start();
    r.Step();
    ASSERT_TRUE(r.Reviewing());
    // While the user reviews, the files exist only under their temporary names.
    EXPECT_FALSE(QFile::exists(r.Chosen()));
    EXPECT_EQ(p.RunFiles().filter(QStringLiteral(".tmp")).size(), 2);
    p.Boxes.Clear();
    p.Konv->bKilep->Click();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Cancelled});
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Information);
    EXPECT_FALSE(QFile::exists(r.Chosen()));
    EXPECT_FALSE(QFile::exists(r.All()));
    EXPECT_EQ(p.RunFiles(), QStringList());
    EXPECT_TRUE(r.RequestPagesBack());
    EXPECT_FALSE(p.Form->SB->Visible());
    EXPECT_FALSE(DM()->QPah->Active());
    // A new run starts afresh.
    r.Start();
    EXPECT_TRUE(r.Reviewing());
    EXPECT_EQ(p.Konv->lPenzHely2->Caption(), "Hely A");
}

TEST(fKonvPreSelection, SortingAndSearchingTheGridLeaveTheFilesAlone)
{
    Program p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 4, 5000);
    const char *names[] = {"Zéta Kft", "Alfa Bt.", "Cézár kft.", "Béta Rt."};
    for (int i = 0; i < 4; ++i)
        p.Sql(QStringLiteral("update FROSZA set PARNEV = '%1' where SZANUM = %2").arg(QString::fromUtf8(names[i])).arg(5000 + i));
    p.AddPlace(QString::fromUtf8(PlaceA));
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    TQLDBCheckGrid *grid = p.Konv->CGCheck;
    const auto names_ = [&] {
        QStringList list;
        for (int row = 0; row < grid->RowCount(); ++row)
            list << grid->Model().Text(row, *grid->Columns(4));
        return list;
    };
    EXPECT_EQ(grid->Columns(4)->TitleCaption(), "Vevő neve");
    const QHeaderView *titles = grid->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(4) + 5, 5));
    EXPECT_EQ(names_(), (QStringList{"Alfa Bt.", "Béta Rt.", "Cézár kft.", "Zéta Kft"}));
    EXPECT_TRUE(grid->AllSelected());
    EXPECT_EQ(p.Konv->SortField, "VEVNEV");
    EXPECT_TRUE(p.Konv->eKeres->text().isEmpty());

    r.Rows()->First();
    QTest::keyClicks(p.Konv->eKeres, QStringLiteral("kft"));
    // The search waits for a pause in the typing.
    EXPECT_EQ(r.Rows()->RecNo(), 1);
    QTest::qWait(900);
    EXPECT_EQ(r.Rows()->FieldByName(QStringLiteral("VEVNEV"))->AsString(), "Cézár kft.");
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_FALSE(r.Rows()->ControlsDisabled());
    // No match: the walk ends on the last row.
    p.Konv->eKeres->SetText(QStringLiteral("XYZ"));
    QTest::qWait(900);
    EXPECT_EQ(r.Rows()->RecNo(), 4);

    // The check column's title puts the rows back in the order they came in.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(names_(), (QStringList{"Zéta Kft", "Alfa Bt.", "Cézár kft.", "Béta Rt."}));
    EXPECT_TRUE(p.Konv->SortField.isEmpty());
    // That title also inverts the ticks: a second click ticks every row again.
    EXPECT_FALSE(grid->AllSelected());
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(0) + 5, 5));
    EXPECT_TRUE(grid->AllSelected());
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(4) + 5, 5));
    EXPECT_EQ(names_().first(), "Alfa Bt.");
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QByteArray all = ReadAll(r.All());
    EXPECT_EQ(PageSummary(ParseFields(all)), "0001 20240320 Hely A rows=4");
    EXPECT_EQ(ReadAll(r.Chosen()), all);
    EXPECT_EQ(all, r.SingleFile());
}

TEST(fKonvPreSelection, OutputThatCannotBeCreatedNamesTheFile)
{
    Program p;
    Review r(p);
    p.AddPlace(QString::fromUtf8(PlaceA));
    // A folder in the way of the second file.
    ASSERT_TRUE(QDir(p.FDir.File(".")).mkdir(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml")));
    r.Start();
    EXPECT_EQ(p.Boxes.Texts(),
              QStringList{QStringLiteral("Az XML nem hozható létre: (") + r.All() + QStringLiteral(")!\r\nIs a directory")});
    EXPECT_FALSE(p.Form->tsKonv->TabVisible());
}

TEST(fKonvPreSelection, AFailingStepEndsTheRunAndLeavesNoFile)
{
    Program p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 4, 5000);
    p.AddPlace(QString::fromUtf8(PlaceA));
    p.AddPlace(QStringLiteral("'SPA', null, null, 'WA', null, null, 'I', 'Hely S', '8230', 'Tihany', 'Fő', 'utca', '3', null"));
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    // The second place's procedure is gone: the step writes the first place and fails on the second.
    p.Sql(QStringLiteral("drop procedure NAV_SZLAEXP_SZLA_SPA_902"));
    r.Step();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_TRUE(p.Boxes.Texts()[0].contains("NAV_SZLAEXP_SZLA_SPA_902")) << p.Boxes.Texts()[0].toStdString();
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    // With the review page gone nothing could go on or cancel: the run is over.
    EXPECT_TRUE(r.RequestPagesBack());
    EXPECT_FALSE(p.Form->SB->Visible());
    EXPECT_FALSE(DM()->QPah->Active());
    EXPECT_FALSE(p.Konv->Run());
    // No file of the failed run is left.
    EXPECT_FALSE(QFile::exists(r.All()));
    EXPECT_FALSE(QFile::exists(r.Chosen()));
    EXPECT_EQ(p.RunFiles(), QStringList());
    // The next run starts afresh.
    r.Start();
    EXPECT_TRUE(r.Reviewing());
}

TEST(fKonvPreSelection, ClosingTheWindowDuringTheReviewLeavesNoFile)
{
    auto p = std::make_unique<Program>();
    Review r(*p);
    p->AddInvoices(12, "2024-03-20", 4, 5000);
    p->AddPlace(QString::fromUtf8(PlaceA));
    p->WriteFile(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"), "earlier");
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    ASSERT_EQ(p->RunFiles().size(), 4);
    const QString folder = p->FDir.Path();
    delete p->Form;
    p->Form = nullptr;
    EXPECT_EQ(tptest::InstalledProgram::RunFiles(folder), QStringList());
    EXPECT_EQ(ReadAll(QDir(folder).filePath(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"))), "earlier");
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("PTGSZLAH_240301_240331_választott.xml"))));
}

TEST(fKonvPreSelection, TemplateOfAnotherFormStartsNoReview)
{
    Program p;
    Review r(p);
    p.AddPlace(QString::fromUtf8(PlaceA));
    QByteArray sablon = ReadAll(p.FDir.File("Sablon.xml"));
    p.WriteFile(QStringLiteral("Sablon.xml"), sablon.replace("PTGSZLAH", "PTGSZLAX"));
    r.Start();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{QStringLiteral("Nem megfelelő a sablon!\r\nA dokumentáció alapján az ÁNYK-ban "
                                                          "hozza létre a PTGSZLAH-ból a sablon.xml-t!")});
    EXPECT_FALSE(p.Form->tsKonv->TabVisible());
    EXPECT_FALSE(p.Form->SB->Visible());
    EXPECT_FALSE(p.Konv->Run());
    EXPECT_FALSE(QFile::exists(r.Chosen()));
    EXPECT_FALSE(QFile::exists(r.All()));
    EXPECT_EQ(p.RunFiles(), QStringList());
}

TEST(fKonvRun, ATemplateMustDeclareTheEncodingOfItsBytes)
{
    Program p;
    Review r(p);
    p.AddPlace(QString::fromUtf8(FroPlace));
    const QByteArray fixture = ReadAll(p.FDir.File("Sablon.xml"));
    const QByteArray fixtureDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    ASSERT_TRUE(fixture.startsWith(fixtureDeclaration));
    // The declaration; the encoding it is refused for, if it is; whether the bytes are the Windows code page's.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", nullptr, false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", nullptr, false},
        {"<?xml version=\"1.0\"?>", nullptr, false},
        {"", nullptr, false},
        // UTF-8 bytes with accented names under another name: every reader would garble them.
        {"<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>", "iso-8859-2", false},
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>", "windows-1250", true},
    };
    for (const auto &[declaration, refusedFor, windowsBytes] : cases) {
        const QString message = refusedFor ? QStringLiteral("Nem megfelelő a sablon!\r\nA sablon XML-deklarációja szerint a "
                                                            "kódolása %1, de csak UTF-8 kódolású sablon használható.")
                                                 .arg(QLatin1String(refusedFor))
                                           : Done;
        QByteArray sablon = QByteArray(declaration) + fixture.mid(fixtureDeclaration.size());
        if (windowsBytes)
            sablon = ToCp1250(QString::fromUtf8(sablon));
        p.WriteFile(QStringLiteral("Sablon.xml"), sablon);
        for (const bool preSelection : {false, true}) {
            const std::string what = std::string(declaration) + (preSelection ? " (pre-selection)" : "");
            const QString output = preSelection ? r.All() : p.Output();
            p.WriteFile(QFileInfo(output).fileName(), "earlier");
            p.Form->cbValogatas->SetChecked(preSelection);
            p.Press();
            if (preSelection && r.Reviewing())
                r.Step();
            EXPECT_EQ(p.Boxes.Texts(), QStringList{message}) << what;
            EXPECT_EQ(p.RunFiles(), QStringList()) << what;
            const QByteArray written = ReadAll(output);
            if (refusedFor) {
                EXPECT_EQ(written, "earlier") << what;
                EXPECT_FALSE(QFile::exists(r.Chosen())) << what;
                continue;
            }
            // The file keeps the template's declaration, and its names read as they were written.
            EXPECT_TRUE(written.startsWith(declaration)) << what;
            const QList<XmlField> fields = ParseFields(written);
            EXPECT_EQ(FieldValue(fields, "0A0001C007A"), "Napfény Wellness Szálloda Kft.") << what;
            EXPECT_EQ(FieldValue(fields, "0B0001B005A"), "Napfény Szálloda Recepció") << what;
            QFile::remove(r.Chosen());
        }
    }
}

namespace {

QString MessageTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm"));
}

// The message of a file that another run writes: the workstation, the time since when and the lock file.
QString Locked(const QString &file, const QString &workstation, const QDateTime &since)
{
    return QStringLiteral("Az XML-t (%1) most egy másik exportálás írja a(z) %2 munkaállomáson %3 óta!\r\n"
                          "Próbálja újra, amikor az befejeződött!\r\nZárolófájl: %1.lock")
        .arg(file, workstation, MessageTime(since));
}

// What the warning says of a lock of the workstation taken over on its time:
// dated ahead of this computer's clock, or not refreshed for longer than a
// lock counts by it; a run may go on there.
QString TakenOver(const QString &file, const QString &workstation, const QDateTime &refreshed, bool ahead)
{
    const QString why = ahead
        ? QStringLiteral("Az XML (%1) zárolásának ideje (%2) több mint 10 perccel jár e számítógép órája előtt: a "
                         "zárolást író gép (%3) órája nem megbízható, ezért ez az exportálás átvette a zárolást.")
        : QStringLiteral("Az XML (%1) zárolását e számítógép órája szerint több mint 10 perce (%2) nem frissítették: "
                         "az exportálás, amely a(z) %3 munkaállomáson zárolta, leállt, vagy annak a gépnek késik az "
                         "órája. Ez az exportálás átvette a zárolást.");
    return why.arg(file, MessageTime(refreshed), workstation)
        + QStringLiteral("\r\nA(z) %1 munkaállomáson lehet, hogy most is fut egy exportálás: az a végén hibát jelez, "
                         "és nem írja felül az XML-t.\r\nZárolófájl: %2.lock\r\n\r\n")
              .arg(workstation, file);
}

} // namespace

TEST(fKonvSafety, ASecondRunOnTheSameFileIsRefused)
{
    Program p;
    Review r(p);
    r.StartOnFourInvoices();
    ASSERT_TRUE(r.Reviewing());
    // Another run of the same request.
    {
        TExportRun second(r.Request());
        const TExportRun::TCreateResult created = second.CreateFiles();
        EXPECT_EQ(created.Failed, r.Chosen());
        EXPECT_TRUE(created.Locked);
        EXPECT_EQ(created.Lock.Holder.Name(), GetWorkstationName());
    }
    // The refused run touched nothing of the first one.
    EXPECT_EQ(p.RunFiles().size(), 4);
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_NE(ReadAll(r.All()), "earlier");
    EXPECT_EQ(PageSummary(ParseFields(ReadAll(r.All()))), "0001 20240320 Hely A rows=4");
    EXPECT_EQ(p.RunFiles(), QStringList());

    // The lock of an earlier version of the program, which took Qt's lock files, on the window's single
    // file: the message names its computer and the lock's time, the file stays.
    p.Form->cbValogatas->SetChecked(false);
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    {
        QLockFile other(p.Output() + QStringLiteral(".lock"));
        ASSERT_TRUE(other.tryLock(0));
        p.Press();
        EXPECT_EQ(p.Boxes.Texts(), QStringList{Locked(p.Output(), QSysInfo::machineHostName(),
                                                      QFileInfo(p.Output() + QStringLiteral(".lock")).lastModified())});
        EXPECT_EQ(ReadAll(p.Output()), "earlier");
    }
    QFile held(p.Output());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(flock(held.handle(), LOCK_EX | LOCK_NB), 0);
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{QStringLiteral("Az XML nem hozható létre: (") + p.Output()
                                           + QStringLiteral(")!\r\nA fájlt egy másik program zárolja.")});
    EXPECT_EQ(ReadAll(p.Output()), "earlier");
    held.close();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_NE(ReadAll(p.Output()), "earlier");
}

TEST(fKonvSafety, TheNextRunRemovesWhatAKilledRunLeft)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    // A killed run's temporary file and lock: its process, of this computer, is gone.
    TExportLock::TOwner killed = TExportLock::TOwner::ThisProcess();
    killed.Pid = 999999;
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml.~999999-0123456789abcdef.tmp"), "<?xml cut short");
    // And one of an earlier version, named by its process id alone.
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml.~999998.tmp"), "<?xml cut short");
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml.lock"), tptest::LockText(killed));
    // A file of the user's that only looks alike stays.
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml.~1a.tmp"), "mine");
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(p.RunFiles(), QStringList{QStringLiteral("PTGSZLAH_240301_240331.xml.~1a.tmp")});
    EXPECT_TRUE(ReadAll(p.Output()).endsWith("</nyomtatvanyok>\r\n"));
}

TEST(fKonvSafety, AnotherWorkstationsLockIsNamedAndAKilledRunsIsTakenOver)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    const QString lock = p.Output() + QStringLiteral(".lock");
    TExportLock::TOwner other = tptest::OtherWorkstation(QStringLiteral("RECEPCIO2"));
    other.Since = QDateTime(QDate(2024, 4, 15), QTime(8, 30)).toUTC();
    const QByteArray text = tptest::LockText(other);
    p.WriteFile(QFileInfo(lock).fileName(), text);
    const auto stale = std::chrono::duration_cast<std::chrono::seconds>(TExportLock::Timing().Stale);
    // Refreshed a little before the stale time: its run goes on.
    for (const std::chrono::seconds age : {std::chrono::seconds(0), stale - std::chrono::seconds(30)}) {
        ASSERT_TRUE(tptest::Age(lock, age));
        p.Press();
        EXPECT_EQ(p.Boxes.Texts(), QStringList{Locked(p.Output(), QStringLiteral("RECEPCIO2"), other.Since)});
        EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
        EXPECT_EQ(ReadAll(p.Output()), "earlier");
        EXPECT_EQ(ReadAll(lock), text);
        EXPECT_EQ(p.RunFiles(), QStringList{QFileInfo(lock).fileName()});
    }
    // Not refreshed for longer: its run was killed (or its clock is behind), and this one takes the file over,
    // which the user is told.
    ASSERT_TRUE(tptest::Age(lock, stale + std::chrono::seconds(30)));
    const QDateTime refreshed = QFileInfo(lock).lastModified();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(),
              (QStringList{TakenOver(p.Output(), QStringLiteral("RECEPCIO2"), refreshed, false)
                               + QStringLiteral("Ha a munkaállomások órái eltérnek, egyeztesse őket!"),
                           Done}));
    EXPECT_TRUE(ReadAll(p.Output()).endsWith("</nyomtatvanyok>\r\n"));
    EXPECT_EQ(p.RunFiles(), QStringList());
}

namespace {

// The first whole minute from `time` on: once it has come, so has `time`.
QDateTime WholeMinuteFrom(const QDateTime &time)
{
    const QDateTime minute = time.addMSecs(-(time.toMSecsSinceEpoch() % 60000));
    return minute == time ? time : minute.addSecs(60);
}

} // namespace

// The lock of an earlier version of the program on this computer whose
// process is gone: its run may be out of sight (it does not name its process
// id space), so it counts until ten minutes after its last refresh. The
// message says it is not a run in progress, and when the next run takes it over.
TEST(fKonvSafety, AnEarlierVersionsLockWhoseProcessIsGoneSaysWhenItIsTakenOver)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    const QString lock = p.Output() + QStringLiteral(".lock");
    const QByteArray text = QByteArray::number(tptest::EndedProcess()) + "\ntallyport\n"
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
        + '\n';
    p.WriteFile(QFileInfo(lock).fileName(), text);
    ASSERT_TRUE(tptest::Age(lock, std::chrono::minutes(2)));
    const QDateTime refreshed = QFileInfo(lock).lastModified();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(),
              QStringList{QStringLiteral("Az XML-t (%1) a program egy korábbi változata zárolta a(z) %2 munkaállomáson "
                                         "(%3), de annak folyamata már nem fut!\r\nA zárolást a következő exportálás %4 "
                                         "után veszi át, 10 perccel az utolsó frissítése után.\r\nZárolófájl: %1.lock")
                              .arg(p.Output(), QSysInfo::machineHostName(), MessageTime(refreshed),
                                   MessageTime(WholeMinuteFrom(refreshed.addSecs(600))))});
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(ReadAll(p.Output()), "earlier");
    EXPECT_EQ(ReadAll(lock), text);
    // Then, and not before, it is taken over.
    ASSERT_TRUE(tptest::Age(lock, std::chrono::seconds(600 + 30)));
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(p.RunFiles(), QStringList());
}

// A lock of another computer dated ahead of this computer's clock by more
// than a lock counts without a refresh (the clock that dated it cannot be
// trusted), or behind it by as much (a killed run's, or a live one's on a
// computer whose clock is behind): it is taken over, and the user is told
// why, which lock it was and that a run may go on on that workstation; one
// dated ahead by less still counts.
TEST(fKonvSafety, ALockDatedFarAheadOrBehindIsTakenOverAndTheUserToldWhy)
{
    const struct {
        const char *what;
        bool preSelection;
        std::chrono::seconds ahead;
    } cases[] = {
        {"the month's file, its lock dated an hour ahead", false, std::chrono::hours(1)},
        {"both files of a review, their locks dated a day ahead", true, std::chrono::hours(24)},
        {"the month's file, its lock dated 11 minutes behind", false, -std::chrono::minutes(11)},
        {"both files of a review, their locks dated 11 minutes behind", true, -std::chrono::minutes(11)},
    };
    for (const auto &c : cases) {
        Program p;
        Review r(p);
        p.AddInvoices(12, "2024-03-20", 4, 5000);
        p.AddPlace(QString::fromUtf8(PlaceA));
        const QStringList files = c.preSelection ? QStringList{r.Chosen(), r.All()} : QStringList{p.Output()};
        const TExportLock::TOwner other = tptest::OtherWorkstation(QStringLiteral("RECEPCIO2"));
        const bool ahead = c.ahead.count() > 0;
        QString expected;
        for (const QString &file : files) {
            const QString lock = file + QStringLiteral(".lock");
            p.WriteFile(QFileInfo(lock).fileName(), tptest::LockText(other));
            ASSERT_TRUE(tptest::Age(lock, -c.ahead)) << c.what;
            expected += TakenOver(file, QStringLiteral("RECEPCIO2"), QFileInfo(lock).lastModified(), ahead);
        }
        expected += ahead ? QStringLiteral("Egyeztesse a munkaállomások óráit!")
                          : QStringLiteral("Ha a munkaállomások órái eltérnek, egyeztesse őket!");
        if (c.preSelection)
            r.Start();
        else
            p.Press();
        ASSERT_GE(p.Boxes.Count(), 1) << c.what;
        EXPECT_EQ(p.Boxes.Texts()[0], expected) << c.what;
        EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Warning) << c.what;
        if (c.preSelection) {
            EXPECT_TRUE(r.Reviewing()) << c.what;
            r.Step();
        } else {
            EXPECT_EQ(p.Boxes.Texts().mid(1), QStringList{Done}) << c.what;
        }
        for (const QString &file : files)
            EXPECT_EQ(PageSummary(ParseFields(ReadAll(file))), "0001 20240320 Hely A rows=4") << c.what;
        EXPECT_EQ(p.RunFiles(), QStringList()) << c.what;
    }
    // A little ahead, within what the clocks may differ by: its run goes on.
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    const QString lock = p.Output() + QStringLiteral(".lock");
    const TExportLock::TOwner other = tptest::OtherWorkstation(QStringLiteral("RECEPCIO2"));
    p.WriteFile(QFileInfo(lock).fileName(), tptest::LockText(other));
    ASSERT_TRUE(tptest::Age(lock, -std::chrono::minutes(9)));
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Locked(p.Output(), QStringLiteral("RECEPCIO2"), other.Since)});
    EXPECT_EQ(p.RunFiles(), QStringList{QFileInfo(lock).fileName()});
    // A live run that began, by its computer's clock, at a time that has not come yet by this one's: the message
    // says that the time is ahead, not since when the file is written.
    TExportLock::TOwner early = other;
    early.Since = QDateTime::currentDateTimeUtc().addSecs(5 * 60);
    p.WriteFile(QFileInfo(lock).fileName(), tptest::LockText(early));
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(),
              QStringList{QStringLiteral("Az XML-t (%1) most egy másik exportálás írja a(z) RECEPCIO2 munkaállomáson; "
                                         "kezdetének ideje (%2) e számítógép órája előtt jár: egyeztesse a "
                                         "munkaállomások óráit!\r\nPróbálja újra, amikor az befejeződött!\r\n"
                                         "Zárolófájl: %1.lock")
                              .arg(p.Output(), MessageTime(early.Since))});
    EXPECT_EQ(p.RunFiles(), QStringList{QFileInfo(lock).fileName()});
}

TEST(fKonvSafety, ARunWhoseLockWasTakenOverWritesNothing)
{
    Program p;
    Review r(p);
    r.StartOnFourInvoices();
    ASSERT_TRUE(r.Reviewing());
    // The workstation slept past the stale time with the review open; another one took the file over.
    const QString lock = r.All() + QStringLiteral(".lock");
    ASSERT_TRUE(QFile::remove(lock));
    TExportLock other(lock, tptest::OtherWorkstation(QStringLiteral("RECEPCIO2")));
    ASSERT_EQ(other.TryLock(), TExportLock::TResult::Taken);
    const QByteArray others = ReadAll(lock);
    r.Step();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_EQ(p.Boxes.Texts()[0], QStringLiteral("Az XML nem írható: ") + r.All()
                                      + QStringLiteral(": közben egy másik exportálás vette át, ez az exportálás nem "
                                                       "írja felül."));
    EXPECT_TRUE(r.RequestPagesBack());
    // Neither file took its name; the other run's lock stays.
    EXPECT_EQ(ReadAll(r.All()), "earlier");
    EXPECT_FALSE(QFile::exists(r.Chosen()));
    EXPECT_EQ(ReadAll(lock), others);
    EXPECT_EQ(p.RunFiles(), QStringList{QFileInfo(lock).fileName()});
}

// A review whose files another run took over (its computer slept past the
// stale time), a run with the same process id, as one in another container
// may have: the review's end leaves the other run's temporary files alone,
// and they take their names when that run finishes.
TEST(fKonvSafety, ARunWhoseLockWasTakenOverLeavesTheOtherRunsFilesAlone)
{
    Program p;
    Review r(p);
    r.StartOnFourInvoices();
    ASSERT_TRUE(r.Reviewing());
    for (const QString &file : {r.Chosen(), r.All()})
        ASSERT_TRUE(QFile::remove(file + QStringLiteral(".lock")));
    TExportRun other(r.Request());
    ASSERT_EQ(other.CreateFiles().Failed, QString());
    other.WriteBeginning();
    const QStringList others = p.RunFiles();
    ASSERT_EQ(others.size(), 4);
    r.Step();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_TRUE(p.Boxes.Texts()[0].endsWith(QStringLiteral(": közben egy másik exportálás vette át, ez az exportálás nem "
                                                           "írja felül.")));
    EXPECT_EQ(p.RunFiles(), others);
    other.Finish();
    for (const QString &file : {r.Chosen(), r.All()})
        EXPECT_TRUE(ReadAll(file).endsWith("</nyomtatvanyok>\r\n")) << file.toStdString();
    EXPECT_EQ(p.RunFiles(), QStringList());
}

TEST(fKonvPreSelection, AReviewKeepsItsLocksWhileItsUserTakesHisTime)
{
    const tptest::ShortLockTimes times(std::chrono::milliseconds(1500));
    Program p;
    Review r(p);
    r.StartOnFourInvoices();
    ASSERT_TRUE(r.Reviewing());
    // Another workstation tries the files again and again while the user looks at the invoices.
    QElapsedTimer clock;
    clock.start();
    QDateTime taken = QFileInfo(r.Chosen() + QStringLiteral(".lock")).lastModified();
    QDateTime seen = taken;
    while (clock.elapsed() < 3 * 1500 + 500) {
        QTest::qWait(200);
        for (const QString &file : {r.Chosen(), r.All()}) {
            TExportLock other(file + QStringLiteral(".lock"), tptest::OtherWorkstation(QStringLiteral("RECEPCIO2")));
            ASSERT_EQ(other.TryLock(), TExportLock::TResult::Held) << "after " << clock.elapsed() << " ms";
            EXPECT_EQ(other.Holder().Name(), GetWorkstationName());
        }
        seen = QFileInfo(r.Chosen() + QStringLiteral(".lock")).lastModified();
    }
    EXPECT_GT(seen, taken.addMSecs(3000));
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(PageSummary(ParseFields(ReadAll(r.All()))), "0001 20240320 Hely A rows=4");
    EXPECT_EQ(p.RunFiles(), QStringList());
}

TEST(fKonvSafety, AClickDuringARunStartsNothing)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.AddPlace(QStringLiteral("'SPA', null, null, 'WA', null, null, 'I', 'Napfény Wellness', '8230', 'Balatonfüred', "
                              "'Fő', 'utca', '12', '2'"));
    p.Press();
    ASSERT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QByteArray expected = ReadAll(p.Output());
    // The second click of a double-click waits in the queue; the run lets it through when it shows its gauge.
    QMetaObject::invokeMethod(p.Form->bKonvertalas, &QAbstractButton::click, Qt::QueuedConnection);
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(ReadAll(p.Output()), expected);
    // The same holds for the step and cancel buttons of a review.
    Review r(p);
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    QMetaObject::invokeMethod(p.Konv->bKilep, &QAbstractButton::click, Qt::QueuedConnection);
    r.Step();
    EXPECT_TRUE(r.Reviewing());
    EXPECT_EQ(p.Konv->lPenzHely2->Caption(), "Napfény Wellness");
    EXPECT_EQ(p.Boxes.Count(), 0);
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(ReadAll(r.All()), expected);
}

namespace {

// Installs the module's procedure as another program does: False when it is held.
bool InstallsTheProcedure(TIBDatabase &db)
{
    try {
        suitedb::RunScript(db, TDM::GetRES(QStringLiteral("RC_SQL_FRO_902")));
        return true;
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("in use"))) << e.Message().toStdString();
        return false;
    }
}

} // namespace

TEST(fKonvSafety, ProceduresAreReleasedAndAnotherInstallHoldingThemIsNamed)
{
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.Press();
    ASSERT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QByteArray expected = ReadAll(p.Output());
    // The ended run holds the procedure no more: another workstation installs it.
    TIBDatabase other;
    suitedb::Connect(other, p.FDir.File("suite.fdb"));
    EXPECT_TRUE(InstallsTheProcedure(other));
    // The other workstation exporting (its statement on the procedure open) does not stop this run.
    TIBTransaction tr;
    tr.SetDefaultDatabase(&other);
    tr.StartTransaction();
    TIBSQL running;
    running.SetDatabase(&other);
    running.SetTransaction(&tr);
    running.SetSQL(QStringLiteral("select * from NAV_SZLAEXP_SZLA_FRO_902(date '2024-03-01', date '2024-03-31', 10, "
                                  "'I', 'I', 'N', 'N')"));
    running.ExecQuery();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    running.Close();
    tr.Commit();
    // The other workstation installing the procedure this run finds in place already does not stop it.
    const QString script = TDM::GetRES(QStringLiteral("RC_SQL_FRO_902"));
    TIBTransaction installing;
    installing.SetDefaultDatabase(&other);
    TIBSQL ddl;
    ddl.SetParamCheck(false);
    ddl.SetDatabase(&other);
    ddl.SetTransaction(&installing);
    ddl.SetSQL(script.trimmed().chopped(2));
    installing.StartTransaction();
    ddl.ExecQuery();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(ReadAll(p.Output()), expected);
    installing.Rollback();
    // While it installs the procedure that this run has to replace (another text is in place), this run
    // says so and writes nothing.
    QString older = script;
    older.replace(QStringLiteral("VEVCIM varchar(90)"), QStringLiteral("VEVCIM varchar(91)"));
    ASSERT_NE(older, script);
    suitedb::RunScript(other, older);
    installing.StartTransaction();
    ddl.ExecQuery();
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    p.Press();
    ASSERT_EQ(p.Boxes.Count(), 1);
    const QString text = p.Boxes.Texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hiba a konvertálás során!\r\n\r\nMost egy másik exportálás fut, ezért az "
                                               "exportáló eljárás nem telepíthető.\r\nPróbálja újra, amikor az "
                                               "befejeződött!")))
        << text.toStdString();
    EXPECT_EQ(ReadAll(p.Output()), "earlier");
    EXPECT_EQ(p.RunFiles(), QStringList());
    installing.Rollback();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ(ReadAll(p.Output()), expected);
    // A review in progress keeps its invoices, not the procedure, from the others.
    Review r(p);
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    EXPECT_TRUE(InstallsTheProcedure(other));
    r.Step();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
}

TEST(fKonvSafety, SpecialCharactersOfAnyFieldGiveWellFormedXml)
{
    Program p;
    p.AddPlace(QStringLiteral("'FRO', 12, null, null, 'I', 'I', 'I', 'Kovács & Fia \"Hotel\" <Fő>', '8230', 'Tihany', "
                              "'Fő', 'utca', '1/A', null"));
    p.AddInvoices(12, "2024-03-20", 1, 5000);
    p.Sql(QStringLiteral("update FROSZA set BTOKOD = 'A&<', PARNEV = 'Nagy & Kis <Bt>' where SZANUM = 5000"));
    p.Press();
    ASSERT_EQ(p.Boxes.Texts(), QStringList{Done});
    const QList<XmlField> fields = ParseFields(ReadAll(p.Output()));
    EXPECT_EQ(FieldValue(fields, "0B0001B005A"), "Kovács & Fia \"Hotel\" <Fő>");
    EXPECT_EQ(FieldValue(fields, "0B0001B011A"), "1/A");
    EXPECT_EQ(FieldValue(fields, "0B0001C0001DA"), "Nagy & Kis <Bt>");
    EXPECT_TRUE(FieldValue(fields, "0B0001C0001AA").contains("A&<")) << FieldValue(fields, "0B0001C0001AA").toStdString();
}

namespace {

const QString LostConnection = QStringLiteral("Megszakadt a kapcsolat az adatbázissal.\n");

// The exporter on a database that a server of the test's own serves.
struct ServedProgram {
    ServedProgram() : p(Program::SampleRows, server.Address()) {}

    tptest::PrivateServer server;
    Program p;
};

} // namespace

TEST(fKonvLostConnection, AServerGoneMidRunEndsItWithTheReasonAndTheWindowGoesOn)
{
    if (!tptest::PrivateServer::Available())
        GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird servers";
    ServedProgram s;
    Program &p = s.p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331.xml"), "earlier");
    // The run looks at the window messages once, after its file is made: the server goes then.
    QTimer::singleShot(0, [&s] { s.server.Stop(); });
    p.Press();
    ASSERT_EQ(p.Boxes.Count(), 1);
    const QString text = p.Boxes.Texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hiba a konvertálás során!\r\n\r\n") + LostConnection)) << text.toStdString();
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(ReadAll(p.Output()), "earlier");
    EXPECT_EQ(p.RunFiles(), QStringList());
    EXPECT_FALSE(p.Form->SB->Visible());
    EXPECT_FALSE(p.Konv->Busy());
    // Still away: the next try says so.
    p.Press();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_TRUE(p.Boxes.Texts()[0].startsWith(LostConnection)) << p.Boxes.Texts()[0].toStdString();
    // Back: the export runs on a new connection.
    s.server.Start();
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_TRUE(ReadAll(p.Output()).endsWith("</nyomtatvanyok>\r\n"));
    EXPECT_EQ(p.RunFiles(), QStringList());
}

TEST(fKonvLostConnection, AServerGoneDuringAReviewEndsTheStepTheCancelAndTheWindowCleanly)
{
    if (!tptest::PrivateServer::Available())
        GTEST_SKIP() << "TP_FB_SERVER is not set: this machine runs no test Firebird servers";
    ServedProgram s;
    Program &p = s.p;
    Review r(p);
    p.AddInvoices(12, "2024-03-20", 4, 5000);
    p.AddInvoices(13, "2024-03-21", 2, 6000);
    p.AddPlace(QString::fromUtf8(PlaceA));
    p.AddPlace(QString::fromUtf8(PlaceB));
    p.WriteFile(QStringLiteral("PTGSZLAH_240301_240331_teljes.xml"), "earlier");

    // The step writes the place shown and needs the server for the next one.
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    s.server.Stop();
    r.Step();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_TRUE(p.Boxes.Texts()[0].startsWith(LostConnection)) << p.Boxes.Texts()[0].toStdString();
    EXPECT_TRUE(r.RequestPagesBack());
    EXPECT_FALSE(p.Konv->Run());
    EXPECT_EQ(p.RunFiles(), QStringList());
    EXPECT_EQ(ReadAll(r.All()), "earlier");
    EXPECT_FALSE(QFile::exists(r.Chosen()));

    // The cancel button.
    s.server.Start();
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    s.server.Stop();
    p.Boxes.Clear();
    p.Konv->bKilep->Click();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Cancelled});
    EXPECT_TRUE(r.RequestPagesBack());
    EXPECT_EQ(p.RunFiles(), QStringList());
    EXPECT_EQ(ReadAll(r.All()), "earlier");

    // The window closing as the program ends.
    s.server.Start();
    r.Start();
    ASSERT_TRUE(r.Reviewing());
    ASSERT_EQ(p.RunFiles().size(), 4);
    s.server.Stop();
    p.Quit();
    EXPECT_EQ(p.RunFiles(), QStringList());
    EXPECT_EQ(ReadAll(r.All()), "earlier");
    EXPECT_FALSE(QFile::exists(r.Chosen()));
}

TEST(fKonvRun, APlaceOfAnUnknownModuleIsNamed)
{
    Program p;
    p.AddPlace(QStringLiteral("'XYZ', 10, null, null, 'I', 'I', 'I', 'Ismeretlen pult', '8230', 'Balatonfüred', "
                              "'Fő', 'utca', '12', '9'"));
    p.Press();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{QStringLiteral("Hiba a konvertálás során!\r\n\r\nA(z) \"Ismeretlen pult\" "
                                                          "pénzátvételi hely alrendszere (XYZ) ismeretlen, a számlái nem "
                                                          "exportálhatók.")});
    EXPECT_FALSE(QFile::exists(p.Output()));
    EXPECT_EQ(p.RunFiles(), QStringList());
}

namespace {

// Writes a line per message box shown since the last report ("box: " and its
// text, line breaks as "|"), then the files a run left on the disk ("left: ").
void Report(Program &p, const QString &disk)
{
    for (QString text : p.Boxes.Texts())
        std::printf("box: %s\n", qUtf8Printable(text.replace(QStringLiteral("\r\n"), QStringLiteral("|"))));
    std::printf("left: %s\n", qUtf8Printable(tptest::InstalledProgram::RunFiles(disk).join(QLatin1Char(' '))));
    std::fflush(stdout);
}

} // namespace

// A single-file export whose template and output lie on `disk` (the argument),
// a small disk of its own: first with less room than the file needs, then
// with none left at all. Reports what each export showed and left.
TP_CHILD_ENTRY(ExportOnSmallDisk)
{
    const QString disk = arguments.value(0);
    Program p;
    p.AddPlace(QString::fromUtf8(FroPlace));
    // Some 140 KB of invoices.
    p.AddInvoices(10, "2024-03-20", 300, 5000);
    const QString sablon = disk + QStringLiteral("/Sablon.xml");
    if (!QFile::copy(p.FDir.File("Sablon.xml"), sablon))
        return 2;
    p.Form->lSablon->SetCaption(sablon);
    p.Press();
    Report(p, disk);
    QFile filler(disk + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    while (filler.write(QByteArray(4096, 'x')) > 0) {
    }
    p.Press();
    Report(p, disk);
    std::printf("done\n");
    return 0;
}

TEST(fKonvDiskFull, AFullDiskIsNamedAndTheRunLeavesNothing)
{
    if (!tptest::SmallDiskPossible())
        GTEST_SKIP() << "no private mount of a small disk here";
    tptest::TempDir disk;
    tptest::RunningProgram child(
        tptest::OnSmallDisk(disk.Path(), tptest::ChildCommand(QStringLiteral("ExportOnSmallDisk"), {disk.Path()})));
    ASSERT_TRUE(child.Says("done")) << child.Output().toStdString();
    EXPECT_EQ(child.Ended(), 0);
    const QString output = disk.File(QStringLiteral("PTGSZLAH_240301_240331.xml"));
    EXPECT_EQ(QString::fromUtf8(child.Output()),
              QStringLiteral("box: Hiba a konvertálás során!||Az XML nem írható: No space left on device\n"
                             "left: \n"
                             "box: Az XML nem hozható létre: (%1)!|No space left on device\n"
                             "left: \n"
                             "done\n")
                  .arg(output));
}
