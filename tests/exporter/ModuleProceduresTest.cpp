#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/Variant.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace tp;

namespace {

using Args = std::vector<Variant>;
const Variant Null = Variant::Null();

const QStringList ResultColumns = {"SZLASRC", "SZLANUM", "KELTDAT", "SZLASZAM", "SZLATIP", "ELOZMSZLASZAM",
                                   "VEVADOSZAM", "VEVNEV", "VEVCIM", "AFAOSZ", "VALKOD", "BRUOSZ"};

// Amounts with their four decimals, as the engine stores numeric(15,4).
QString AmountText(Currency value)
{
    const std::int64_t raw = value.Raw();
    const std::int64_t magnitude = raw < 0 ? -raw : raw;
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / Currency::Scale)
        .arg(magnitude % Currency::Scale, 4, 10, QLatin1Char('0'));
}

QString FieldText(const TIBXSQLVAR &field)
{
    if (field.IsNull())
        return QStringLiteral("null");
    if (field.SQLType() == IBSQLType::Date) {
        int y = 0, m = 0, d = 0;
        DecodeDate(field.AsDateTime(), y, m, d);
        return QString::asprintf("%04d-%02d-%02d", y, m, d);
    }
    if (field.SQLScale() < 0)
        return AmountText(field.AsCurrency());
    return field.AsString();
}

// A suite database of one version as the exporter leaves it before an export
// run: started up once, every module's procedure installed.
class InstalledSuite {
public:
    explicit InstalledSuite(const QString &version)
    {
        tptest::BuildSuite(FPath, suitedb::Options{version, true, true});
        FDM.NativeDB->SetDatabaseName(FPath);
        FDM.NativeDB->Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
        FDM.NativeDB->Open();
        FDM.Init();
        // The "902" catering rows that refer to other invoices need the column the helper script adds.
        if (version == QLatin1String("902"))
            suitedb::RunScriptFile(*FDM.NativeDB,
                                   QDir(QStringLiteral(TP_FIXTURE_DIR)).filePath(QStringLiteral("rows_902_fok_stonum.sql")));
        for (const char *module : {"FRO", "FOK", "SPA"})
            Install(module, version);
    }

    TDM &DM() { return FDM; }

    void Install(const QString &module, const QString &version)
    {
        FDM.ScriptExecute(FDM.IBScript, TDM::GetRES(QStringLiteral("RC_SQL_%1_%2").arg(module, version)));
    }

    // The rows of `select * from <procedure>(args...)`, each as its columns' texts joined by "|".
    QStringList Rows(const QString &procedure, const Args &args, QStringList *columns = nullptr)
    {
        QStringList marks;
        for (std::size_t i = 0; i < args.size(); ++i)
            marks << QStringLiteral(":P%1").arg(i);
        const QString call = marks.isEmpty() ? procedure : procedure + "(" + marks.join(", ") + ")";
        TIBTransaction tr;
        tr.SetDefaultDatabase(FDM.NativeDB);
        tr.StartTransaction();
        TIBSQL q;
        q.SetDatabase(FDM.NativeDB);
        q.SetTransaction(&tr);
        q.SetSQL(QStringLiteral("select * from ") + call);
        for (std::size_t i = 0; i < args.size(); ++i)
            q.ParamByName(QStringLiteral("P%1").arg(i)).SetValue(args[i]);
        QStringList rows;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i)
                cells << FieldText(q.Fields(i));
            rows << cells.join(QLatin1Char('|'));
        }
        if (columns) {
            columns->clear();
            for (int i = 0; i < q.FieldCount(); ++i)
                *columns << q.Fields(i).Name();
        }
        tr.Commit();
        return rows;
    }

    // An export procedure over March 2024 with the place's own arguments after the period.
    QStringList MarchRows(const QString &procedure, const Args &placeArgs, QStringList *columns = nullptr)
    {
        Args args{Variant(EncodeDate(2024, 3, 1)), Variant(EncodeDate(2024, 3, 31))};
        args.insert(args.end(), placeArgs.begin(), placeArgs.end());
        return Rows(procedure, args, columns);
    }

private:
    tptest::TempDir FDir;
    QString FPath = FDir.File(QStringLiteral("suite.fdb"));
    TDM FDM;
};

struct ProcCase {
    const char *procedure;
    Args args; // after the period
    QStringList rows;
};

QString Describe(const ProcCase &c)
{
    QStringList args;
    for (const Variant &a : c.args)
        args << (a.IsNull() ? QStringLiteral("null") : a.AsString());
    return QStringLiteral("%1(period, %2)").arg(QString::fromLatin1(c.procedure), args.join(", "));
}

// One row a line, so that a difference shows as readable text.
std::string Lines(const QStringList &rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

QString VersionOf(const QString &procedure) { return procedure.right(3); }

} // namespace

class ModuleProcedures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char *version : {"712", "902"})
            Suites()[version] = std::make_unique<InstalledSuite>(QString::fromLatin1(version));
    }
    static void TearDownTestSuite() { Suites().clear(); }

    static InstalledSuite &Suite(const QString &version) { return *Suites().at(version); }

    static void ExpectRows(const std::vector<ProcCase> &cases)
    {
        for (const ProcCase &c : cases) {
            const QString procedure = QString::fromLatin1(c.procedure);
            try {
                EXPECT_EQ(Lines(Suite(VersionOf(procedure)).MarchRows(procedure, c.args)), Lines(c.rows))
                    << Describe(c).toStdString();
            } catch (const Exception &e) {
                ADD_FAILURE() << Describe(c).toStdString() << ": " << e.Message().toStdString();
            }
        }
    }

private:
    static std::map<QString, std::unique_ptr<InstalledSuite>> &Suites()
    {
        static std::map<QString, std::unique_ptr<InstalledSuite>> suites;
        return suites;
    }
};

// Expected rows: the verified results of the sample rows (tests/fixtures/expected.md).
const std::vector<ProcCase> Cases = {
    {"NAV_SZLAEXP_SZLA_FRO_712", {Variant(10), Variant("I"), Variant("I"), Variant("N"), Variant("N")},
     {
         "1|1003|2024-03-04|A1/FA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1004|2024-03-05|A1/EA-2024/1|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|5.4000|HUF|25.4000",
         "1|1001|2024-03-05|A1/FA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|29.7000|HUF|139.7000",
         "1|1002|2024-03-05|A1/FA-2024/2|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|10.6300|HUF|50.0000",
         "1|1007|2024-03-07|A1/FA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0000|HUF|100.0000",
         "1|1008|2024-03-07|A1/FA-2024/8|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0000|HUF|200.0000",
         "1|1009|2024-03-10|A1/FA-2024/9|SZN|A1/FA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "1|1010|2024-03-10|A1/FA-2024/10|MN|A1/FA-2024/3|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "1|1011|2024-03-10|A1/FA-2024/11|MN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "1|1012|2024-03-10|A1/FA-2024/12|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-7.0000",
         "1|1014|2024-03-11|A1/FA-2024/14|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|-191338.5800|HUF|-899999.9900",
         "1|1015|2024-03-12|A1/FA-2024/15|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0010|HUF|0.0050",
         "1|1016|2024-03-12|A1/FA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "1|1022|2024-03-13|A1/FA-2024/22|NOR|null|null|Nagy Éva| Budapest, Andrássy út 1.|5.3200|EUR|25.0000",
         "1|1023|2024-03-13|A1/FA-2024/23|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4. emelet 12|2.1300|HUF|10.0000",
         "1|1024|2024-03-13|A1/FA-2024/24|NOR|null|null|  Szabó Béla  |7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
         "1|1026|2024-03-13|A1/FA-2024/26|NOR|null|null|Kiss Anna|7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FRO_712", {Variant(10), Variant("N"), Variant("N"), Variant("I"), Variant("I")},
     {
         "1|1003|2024-03-04|A1/FA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1004|2024-03-05|A1/EA-2024/1|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|5.4000|HUF|25.4000",
         "1|1001|2024-03-05|A1/FA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "1|1009|2024-03-10|A1/FA-2024/9|SZN|A1/FA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "1|1010|2024-03-10|A1/FA-2024/10|MN|A1/FA-2024/3|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "1|1011|2024-03-10|A1/FA-2024/11|MN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "1|1012|2024-03-10|A1/FA-2024/12|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-7.0000",
         "1|1014|2024-03-11|A1/FA-2024/14|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|-191338.5800|HUF|-899999.9900",
         "1|1016|2024-03-12|A1/FA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "1|1022|2024-03-13|A1/FA-2024/22|NOR|null|null|Nagy Éva| Budapest, Andrássy út 1.|5.3200|EUR|25.0000",
         "1|1023|2024-03-13|A1/FA-2024/23|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4. emelet 12|2.1300|HUF|10.0000",
         "1|1024|2024-03-13|A1/FA-2024/24|NOR|null|null|  Szabó Béla  |7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
         "1|1026|2024-03-13|A1/FA-2024/26|NOR|null|null|Kiss Anna|7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FRO_712", {Variant(10), Null, Variant("N"), Variant("I"), Variant("I")},
     {
         "1|1003|2024-03-04|A1/FA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1004|2024-03-05|A1/EA-2024/1|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|5.4000|HUF|25.4000",
         "1|1001|2024-03-05|A1/FA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "1|1007|2024-03-07|A1/FA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0000|HUF|100.0000",
         "1|1009|2024-03-10|A1/FA-2024/9|SZN|A1/FA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "1|1010|2024-03-10|A1/FA-2024/10|MN|A1/FA-2024/3|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "1|1011|2024-03-10|A1/FA-2024/11|MN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "1|1012|2024-03-10|A1/FA-2024/12|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-7.0000",
         "1|1014|2024-03-11|A1/FA-2024/14|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|-191338.5800|HUF|-899999.9900",
         "1|1016|2024-03-12|A1/FA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "1|1022|2024-03-13|A1/FA-2024/22|NOR|null|null|Nagy Éva| Budapest, Andrássy út 1.|5.3200|EUR|25.0000",
         "1|1023|2024-03-13|A1/FA-2024/23|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4. emelet 12|2.1300|HUF|10.0000",
         "1|1024|2024-03-13|A1/FA-2024/24|NOR|null|null|  Szabó Béla  |7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
         "1|1026|2024-03-13|A1/FA-2024/26|NOR|null|null|Kiss Anna|7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FRO_712", {Variant(11), Variant("I"), Variant("I"), Variant("N"), Variant("N")},
     {
         "1|1019|2024-03-05|B2/FA-2024/19|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|4.2500|HUF|20.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FRO_902", {Variant(10), Variant("I"), Variant("I"), Variant("N"), Variant("N")},
     {
         "1|1003|2024-03-04|A1/FA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1004|2024-03-05|A1/EA-2024/1|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|5.4000|HUF|25.4000",
         "1|1001|2024-03-05|A1/FA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "1|1002|2024-03-05|A1/FA-2024/2|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|10.6300|HUF|50.0000",
         "1|1005|2024-03-06|A1/FA-2024/5|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|17.0100|HUF|80.0000",
         "1|1006|2024-03-06|A1/FA-2024/6|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|15.9500|EUR|80.0000",
         "1|1007|2024-03-07|A1/FA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0000|HUF|100.0000",
         "1|1008|2024-03-07|A1/FA-2024/8|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0000|HUF|200.0000",
         "1|1009|2024-03-10|A1/FA-2024/9|SZN|A1/FA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "1|1010|2024-03-10|A1/FA-2024/10|MN|A1/FA-2024/3|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "1|1011|2024-03-10|A1/FA-2024/11|MN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "1|1012|2024-03-10|A1/FA-2024/12|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|7.0000",
         "1|1013|2024-03-11|A1/FA-2024/13|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|201968.5000|HUF|950000.0000",
         "1|1015|2024-03-12|A1/FA-2024/15|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0010|HUF|0.0050",
         "1|1016|2024-03-12|A1/FA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "1|1022|2024-03-13|A1/FA-2024/22|NOR|null|null|Nagy Éva| Budapest, Andrássy út 1.|5.3200|HUF|25.0000",
         "1|1023|2024-03-13|A1/FA-2024/23|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4. emelet 12|2.1300|HUF|10.0000",
         "1|1024|2024-03-13|A1/FA-2024/24|NOR|null|null|  Szabó Béla  |7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
         "1|1025|2024-03-13|X9/FA-2024/25|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1026|2024-03-13|A1/FA-2024/26|NOR|null|null|Kiss Anna|7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FRO_902", {Variant(10), Variant("N"), Variant("N"), Variant("I"), Variant("I")},
     {
         "1|1003|2024-03-04|A1/FA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1004|2024-03-05|A1/EA-2024/1|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|5.4000|HUF|25.4000",
         "1|1001|2024-03-05|A1/FA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "1|1002|2024-03-05|A1/FA-2024/2|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|10.6300|HUF|50.0000",
         "1|1005|2024-03-06|A1/FA-2024/5|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|21.2600|HUF|100.0000",
         "1|1006|2024-03-06|A1/FA-2024/6|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|17.0100|EUR|100.0000",
         "1|1009|2024-03-10|A1/FA-2024/9|SZN|A1/FA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "1|1010|2024-03-10|A1/FA-2024/10|MN|A1/FA-2024/3|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "1|1011|2024-03-10|A1/FA-2024/11|MN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "1|1012|2024-03-10|A1/FA-2024/12|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|7.0000",
         "1|1013|2024-03-11|A1/FA-2024/13|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|201968.5000|HUF|950000.0000",
         "1|1016|2024-03-12|A1/FA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "1|1022|2024-03-13|A1/FA-2024/22|NOR|null|null|Nagy Éva| Budapest, Andrássy út 1.|5.3200|HUF|25.0000",
         "1|1023|2024-03-13|A1/FA-2024/23|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4. emelet 12|2.1300|HUF|10.0000",
         "1|1024|2024-03-13|A1/FA-2024/24|NOR|null|null|  Szabó Béla  |7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
         "1|1025|2024-03-13|X9/FA-2024/25|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "1|1026|2024-03-13|A1/FA-2024/26|NOR|null|null|Kiss Anna|7621 Pécs, Király utca 3.|2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FRO_902", {Variant(11), Variant("I"), Variant("I"), Variant("N"), Variant("N")},
     {
         "1|1019|2024-03-05|B2/FA-2024/19|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|4.2500|HUF|20.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_712", {Variant(1), Variant("VA"), Variant("N"), Variant("N")},
     {
         "3|3003|2024-03-04|VA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "3|3010|2024-03-05|VA-2024/-19999999|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "3|3001|2024-03-05|VA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "3|3002|2024-03-05|VA-2024/2|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|17.0100|HUF|80.0000",
         "3|3006|2024-03-05|VA-2024/6|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|10.6300|HUF|50.0000",
         "3|3011|2024-03-08|VA-2024/11|SZN|VA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "3|3012|2024-03-08|VA-2024/12|MN|VA-2023/77|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "3|3013|2024-03-08|VA-2024/13|???|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "3|3014|2024-03-09|VA-2024/14|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-4.2500|HUF|-20.0000",
         "3|3015|2024-03-09|VA-2024/15|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0010|HUF|0.0050",
         "3|3016|2024-03-09|VA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "3|3017|2024-03-09|VA-2024/17|NOR|null|null|Szabó Péter|null|2.1300|HUF|10.0000",
         "3|3018|2024-03-09|VA-2024/18|NOR|null|45678901-2-07|Hosszúcímű Kereskedelmi Kft.|H-2000-SZE Szentendre Pismány Dunapartja., Dunakanyar körút 12. B épület 3. em. |2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_712", {Variant(1), Variant("VA"), Variant("I"), Variant("I")},
     {
         "3|3003|2024-03-04|VA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "3|3010|2024-03-05|VA-2024/-19999999|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "3|3001|2024-03-05|VA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "3|3002|2024-03-05|VA-2024/2|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|21.2600|HUF|100.0000",
         "3|3011|2024-03-08|VA-2024/11|SZN|VA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "3|3012|2024-03-08|VA-2024/12|MN|VA-2023/77|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "3|3013|2024-03-08|VA-2024/13|???|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "3|3016|2024-03-09|VA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "3|3017|2024-03-09|VA-2024/17|NOR|null|null|Szabó Péter|null|2.1300|HUF|10.0000",
         "3|3018|2024-03-09|VA-2024/18|NOR|null|45678901-2-07|Hosszúcímű Kereskedelmi Kft.|H-2000-SZE Szentendre Pismány Dunapartja., Dunakanyar körút 12. B épület 3. em. |2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_712", {Variant(2), Variant("VA"), Variant("I"), Variant("I")},
     {
         "3|3007|2024-03-05|VA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|4.2500|HUF|20.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_712", {Variant(1), Variant("VB"), Variant("I"), Variant("I")},
     {
         "3|3008|2024-03-05|VB-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|4.2500|HUF|20.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_902", {Variant(1), Variant("VA"), Variant("N"), Variant("N")},
     {
         "null|3003|2024-03-04|VA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "null|3010|2024-03-05|VA-2024/-19999999|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "null|3001|2024-03-05|VA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "null|3002|2024-03-05|VA-2024/2|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|17.0100|HUF|80.0000",
         "null|3006|2024-03-05|VA-2024/6|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|10.6300|HUF|50.0000",
         "null|3011|2024-03-08|VA-2024/11|SZN|VA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "null|3012|2024-03-08|VA-2024/12|MN|VA-2023/77|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "null|3013|2024-03-08|VA-2024/13|???|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "null|3014|2024-03-09|VA-2024/14|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-4.2500|HUF|-20.0000",
         "null|3015|2024-03-09|VA-2024/15|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0010|HUF|0.0050",
         "null|3016|2024-03-09|VA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "null|3017|2024-03-09|VA-2024/17|NOR|null|null|Szabó Péter|null|2.1300|HUF|10.0000",
         "null|3018|2024-03-09|VA-2024/18|NOR|null|45678901-2-07|Hosszúcímű Kereskedelmi Kft.|H-2000-SZE Szentendre Pismány Dunapartja., Dunakanyar körút 12. B épület 3. em. |2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_902", {Variant(1), Variant("VA"), Variant("I"), Variant("I")},
     {
         "null|3003|2024-03-04|VA-2024/3|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "null|3010|2024-03-05|VA-2024/-19999999|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|2.1300|HUF|10.0000",
         "null|3001|2024-03-05|VA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "null|3002|2024-03-05|VA-2024/2|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|21.2600|HUF|100.0000",
         "null|3011|2024-03-08|VA-2024/11|SZN|VA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "null|3012|2024-03-08|VA-2024/12|MN|VA-2023/77|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "null|3013|2024-03-08|VA-2024/13|???|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|6.0000",
         "null|3016|2024-03-09|VA-2024/16|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0040|HUF|0.0200",
         "null|3017|2024-03-09|VA-2024/17|NOR|null|null|Szabó Péter|null|2.1300|HUF|10.0000",
         "null|3018|2024-03-09|VA-2024/18|NOR|null|45678901-2-07|Hosszúcímű Kereskedelmi Kft.|H-2000-SZE Szentendre Pismány Dunapartja., Dunakanyar körút 12. B épület 3. em. |2.1300|HUF|10.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_902", {Variant(2), Variant("VA"), Variant("I"), Variant("I")},
     {
         "null|3007|2024-03-05|VA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|4.2500|HUF|20.0000",
     }},
    {"NAV_SZLAEXP_SZLA_FOK_902", {Variant(1), Variant("VB"), Variant("I"), Variant("I")},
     {
         "null|3008|2024-03-05|VB-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|4.2500|HUF|20.0000",
     }},
    {"NAV_SZLAEXP_SZLA_SPA_712", {Variant("WA"), Variant("N")},
     {
         "2|2002|2024-03-04|WA-2024/2|NOR|null|null|null|null|2.1300|HUF|10.0000",
         "2|2001|2024-03-05|WA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|29.7000|HUF|139.7000",
         "1|1020|2024-03-05|WA-2024/20|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|4.2500|HUF|20.0000",
         "2|2005|2024-03-08|WA-2024/5|SZN|WA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "2|2006|2024-03-08|WA-2024/6|MN|WA-2024/2|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "2|2007|2024-03-08|WA-2024/7|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-5.0000",
         "2|2008|2024-03-09|WA-2024/8|NOR|null|null|Szabó Péter|null|0.0010|HUF|0.0050",
         "2|2009|2024-03-09|WA-2024/9|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4.|0.0040|HUF|0.0200",
     }},
    {"NAV_SZLAEXP_SZLA_SPA_712", {Variant("WA"), Variant("I")},
     {
         "2|2002|2024-03-04|WA-2024/2|NOR|null|null|null|null|2.1300|HUF|10.0000",
         "2|2001|2024-03-05|WA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|29.7000|HUF|139.7000",
         "1|1020|2024-03-05|WA-2024/20|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|1051 Budapest, Váci utca 20.|4.2500|HUF|20.0000",
         "2|2005|2024-03-08|WA-2024/5|SZN|WA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "2|2006|2024-03-08|WA-2024/6|MN|WA-2024/2|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "2|2007|2024-03-08|WA-2024/7|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-5.0000",
         "2|2009|2024-03-09|WA-2024/9|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4.|0.0040|HUF|0.0200",
     }},
    {"NAV_SZLAEXP_SZLA_SPA_712", {Variant("WB"), Variant("I")},
     {
         "2|2004|2024-03-05|WB-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
     }},
    {"NAV_SZLAEXP_SZLA_SPA_902", {Variant("WA"), Variant("N")},
     {
         "7|5002|2024-03-04|WA-2024/2|NOR|null|null|Szabó Péter|null|2.1300|HUF|10.0000",
         "7|5001|2024-03-05|WA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "7|5005|2024-03-08|WA-2024/5|SZN|WA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "7|5006|2024-03-08|WA-2024/6|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-5.0000",
         "7|5007|2024-03-08|WA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "7|5008|2024-03-09|WA-2024/8|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|0.0010|HUF|0.0050",
         "7|5009|2024-03-09|WA-2024/9|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4.|0.0040|HUF|0.0200",
     }},
    {"NAV_SZLAEXP_SZLA_SPA_902", {Variant("WA"), Variant("I")},
     {
         "7|5002|2024-03-04|WA-2024/2|NOR|null|null|Szabó Péter|null|2.1300|HUF|10.0000",
         "7|5001|2024-03-05|WA-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|27.0000|HUF|127.0000",
         "7|5005|2024-03-08|WA-2024/5|SZN|WA-2024/1|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-27.0000|HUF|-127.0000",
         "7|5006|2024-03-08|WA-2024/6|SZN|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|-1.0000|HUF|-5.0000",
         "7|5007|2024-03-08|WA-2024/7|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
         "7|5009|2024-03-09|WA-2024/9|NOR|null|23456789-2-42|Duna Utazási Iroda Kft.|H-1051-BUD Budapest V. kerület Belváros.., Váci utca 20. Duna-ház C lépcsőház 4.|0.0040|HUF|0.0200",
     }},
    {"NAV_SZLAEXP_SZLA_SPA_902", {Variant("WB"), Variant("I")},
     {
         "7|5004|2024-03-05|WB-2024/1|NOR|null|12345678-2-19|Kovács és Társa Bt.|8200 Veszprém, Óváros tér 5.|1.0000|HUF|5.0000",
     }},
};

namespace {

std::vector<ProcCase> CasesOf(const char *module)
{
    std::vector<ProcCase> cases;
    for (const ProcCase &c : Cases)
        if (QString::fromLatin1(c.procedure).contains(QStringLiteral("_%1_").arg(QLatin1String(module))))
            cases.push_back(c);
    return cases;
}

} // namespace

TEST_F(ModuleProcedures, FrontOfficeRows)
{
    ExpectRows(CasesOf("FRO"));
}

TEST_F(ModuleProcedures, CateringRows)
{
    ExpectRows(CasesOf("FOK"));
}

TEST_F(ModuleProcedures, WellnessRows)
{
    ExpectRows(CasesOf("SPA"));
}

TEST_F(ModuleProcedures, ResultColumnsInOrder)
{
    struct Case { const char *procedure; Args args; } cases[] = {
        {"NAV_SZLAEXP_SZLA_FRO_712", {Variant(10), Variant("I"), Variant("I"), Variant("N"), Variant("N")}},
        {"NAV_SZLAEXP_SZLA_FRO_902", {Variant(10), Variant("I"), Variant("I"), Variant("N"), Variant("N")}},
        {"NAV_SZLAEXP_SZLA_FOK_712", {Variant(1), Variant("VA"), Variant("N"), Variant("N")}},
        {"NAV_SZLAEXP_SZLA_FOK_902", {Variant(1), Variant("VA"), Variant("N"), Variant("N")}},
        {"NAV_SZLAEXP_SZLA_SPA_712", {Variant("WA"), Variant("N")}},
        {"NAV_SZLAEXP_SZLA_SPA_902", {Variant("WA"), Variant("N")}},
    };
    for (const Case &c : cases) {
        const QString procedure = QString::fromLatin1(c.procedure);
        QStringList columns;
        Suite(VersionOf(procedure)).MarchRows(procedure, c.args, &columns);
        EXPECT_EQ(columns, ResultColumns) << c.procedure;
    }
}

TEST_F(ModuleProcedures, CateringRefusesAFlagOtherThanIOrN)
{
    struct Case { Variant elonlk, nulnlk; const char *message; } cases[] = {
        {"X", "I", "pELONLK csak \"I\"gen vagy \"N\"em lehet"},
        {Null, "I", "pELONLK csak \"I\"gen vagy \"N\"em lehet"},
        {"I", Null, "pNULNLK csak \"I\"gen vagy \"N\"em lehet"},
        {"I", "x", "pNULNLK csak \"I\"gen vagy \"N\"em lehet"},
    };
    for (const char *version : {"712", "902"}) {
        for (const Case &c : cases) {
            const QString procedure = QStringLiteral("NAV_SZLAEXP_SZLA_FOK_") + version;
            try {
                Suite(version).MarchRows(procedure, {Variant(1), Variant("VA"), c.elonlk, c.nulnlk});
                ADD_FAILURE() << version << " accepted " << c.message;
            } catch (const EIBError &e) {
                EXPECT_TRUE(e.Message().contains("PARAM_ERROR")) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.Message().toStdString();
            }
        }
    }
}

TEST_F(ModuleProcedures, CateringBlocksInUse)
{
    for (const char *version : {"712", "902"})
        EXPECT_EQ(Suite(version).Rows(QStringLiteral("NAV_SZLAEXP_FOKBTOK"), {}),
                  (QStringList{"1|VA ", "1|VB ", "1|VC ", "2|VA "}))
            << version;
}

TEST_F(ModuleProcedures, InstallingAgainReplacesTheProcedure)
{
    const ProcCase first = CasesOf("SPA").front();
    const QString procedure = QString::fromLatin1(first.procedure);
    const QString version = VersionOf(procedure);
    EXPECT_NO_THROW(Suite(version).Install(QStringLiteral("SPA"), version));
    EXPECT_EQ(Suite(version).MarchRows(procedure, first.args), first.rows);
}

TEST_F(ModuleProcedures, WellnessSourceIsTheGeneratorsCurrentValue)
{
    TDM &dm = Suite("902").DM();
    dm.IBQueryGetValue(QStringLiteral("select gen_id(C_SOURCE_ID, 5) from rdb$database"), QString());
    const QStringList rows = Suite("902").MarchRows(QStringLiteral("NAV_SZLAEXP_SZLA_SPA_902"), {Variant("WA"), Variant("N")});
    dm.IBQueryGetValue(QStringLiteral("select gen_id(C_SOURCE_ID, -5) from rdb$database"), QString());
    ASSERT_EQ(rows.size(), 7);
    for (const QString &row : rows)
        EXPECT_TRUE(row.startsWith(QLatin1String("12|"))) << row.toStdString();
}
