#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QString>
#include <QStringList>

namespace tp {

class TMVIBDatabase;
class TIBTransaction;
class TIBSQL;
class TIBScript;
class TIBQuery;
class TField;
class TMemDataSet;
class TDataSource;

enum class TModule { lFRO, lFOK, lSPA };

// The source modules offered to the user.
class TModules {
public:
    bool Contains(TModule m) const { return (FBits & Bit(m)) != 0; }
    void Include(TModule m) { FBits |= Bit(m); }
    void Clear() { FBits = 0; }

private:
    static unsigned Bit(TModule m) { return 1u << static_cast<unsigned>(m); }
    unsigned FBits = 0;
};

// The exporter's data module: the one connection and everything around it
// (finding the database, logging in, the database version, the program's text
// resources, "!!" scripts, short-transaction helpers, the start-up work on the
// suite's database, and the period date parser).
class TDM : public TComponent {
    Q_OBJECT
public:
    explicit TDM(QObject *owner = nullptr);
    ~TDM() override;

    TMVIBDatabase *NativeDB;
    TIBTransaction *NativeTr;
    TIBQuery *QPah;
    TIBQuery *QTetel;
    TIBScript *IBScript;
    // The invoices of the place under review in a pre-selection run.
    TMemDataSet *CheckT;
    TDataSource *CheckDS;

    bool Connect();
    void Init();
    QString GetVersion();
    void SysParInit();
    QString GetFaNev();
    QString Fver() const { return FFver; }
    TModules FModules;

    static QString GetRES(const QString &name);
    void ScriptExecute(TIBScript *script, const QString &scriptText);
    // The statements of a script, each with its terminator, as ScriptExecute runs them one by one.
    static QStringList ScriptStatements(const QString &scriptText);
    static QString ScriptTerminator() { return QStringLiteral("!!"); }
    // Runs the script unless the database holds what it makes already.
    void InstallScript(const QString &scriptText);

    QString IBQueryGetValue(const QString &sql, const QString &defaultValue);
    int IBQueryExec(const QString &sql);
    TIBTransaction *GetNewTransaction(bool readOnly);
    void StartTransaction(TIBSQL *statement, bool readOnly);
    static void CommitTransaction(TIBSQL *statement);
    static void RollbackTransaction(TIBSQL *statement);
    static void ExecQwCurs(TIBSQL *statement);

    static bool IsValidDate(const QString &text);
    static TDateTime MVToDate(const QString &text);
    static TColor Light(TColor color, double factor);
    // Finds the pattern in the field's dataset: "?text" as a substring of a text
    // field, anything else as the start of the field's value.
    static bool SearchStr(const QString &pattern, TField *field, bool caseInsensitive);
    static QString BoolToString(bool value);

private:
    QString FFver;
};

// The database alias: "DEMO" for a program living in a demo folder, else the
// last "ALIAS=" argument of the command line, else "HOTDAT".
QString GetAliasName();
// The database path of morvane.ini beside the program; "-1" when the file is missing.
QString GetIniDbPath();
// The alias directory's "SERVER NAME" of the alias, or the alias name itself.
QString GetBdeAliasServer();

// The one data module of the program.
TDM *&DM();

} // namespace tp
