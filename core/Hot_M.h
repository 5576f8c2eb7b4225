#pragma once

#include "tallyport/core/IBMemTable.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Component.h"

#include <QPointer>
#include <QString>

namespace tp {

// The framework's lookup data module: the system settings (HOTSYS) and this
// workstation's settings (HOTTEN) cached in memory tables, the per-user
// settings (HOTAKI) written straight through, and the cache of loaded
// translations. Everything runs on the connection given at creation, which
// is the framework's connection (NativeDatabase).
class THot_M : public TComponent {
    Q_OBJECT
public:
    THot_M(TIBDatabase *database, QObject *owner = nullptr);

    // The value of a system setting, empty when there is none; the key is
    // compared without regard to letter case. Loads SysT on first use.
    QString GetSystemValue(const QString &alrend, const QString &syskod);
    // Writes the user's setting to HOTAKI at once: updates the user's row of
    // that key when there is one, else inserts it. Always True.
    bool SetUserValue(int alkKod, const QString &sysKod, const QString &value);
    // This workstation's setting (WorkstationId) of that type and key, keys
    // compared exactly. Loads HottenT on first use.
    void GetWorkstationValue(const QString &tipusa, const QString &syskod, QString &value, bool &found);
    // Stores the setting in HOTTEN (committed) and in HottenT, marking the
    // row there: "I" for a row this module added, "E" for a loaded row it
    // changed. The same value again changes nothing.
    void SetWorkstationValue(const QString &tipusa, const QString &syskod, const QString &value);

    TIBTransaction *LoadTr;
    TIBTransaction *WriteTr;
    TIBMemTable *SysT;
    TIBQuery *HottenSQL;
    TMemDataSet *HottenT;
    // The languages (HOTNSZ), loaded by whoever needs them first (Refresh).
    TIBMemTable *NszT;
    // Translations loaded per window and language, kept until a reload.
    TMemDataSet *TrlM;
    TIBSQL *TrlSQL;
    TIBTransaction *TrlTrans;

private:
    void LoadHotten();
};

// The framework's lookup data module; null until the host sets it.
QPointer<THot_M> &Hot_M();

} // namespace tp
