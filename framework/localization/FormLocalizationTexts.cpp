#include "tallyport/framework/localization/FormLocalizationTexts.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/Translatro0.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"

namespace tp {

namespace {

TDataSource *MakeSource(QObject *owner, const QString &name, TDataSet *dataSet)
{
    auto *source = new TDataSource(owner);
    source->setObjectName(name);
    source->SetDataSet(dataSet);
    return source;
}

} // namespace

TFormLocalizationTexts::TFormLocalizationTexts(TIBDatabase *database, QObject *owner) : TComponent(owner)
{
    Tr = new TIBTransaction(this);
    Tr->setObjectName(QStringLiteral("Tr"));
    Tr->SetDefaultDatabase(database);
    Tr->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});

    TrlT = new TIBMemTable(this);
    TrlT->setObjectName(QStringLiteral("TrlT"));
    TrlT->SetDatabase(database);
    TrlT->SetTransaction(Tr);
    TrlT->SetAutoCommit(TAutoCommit::acCommit);
    TrlT->SetSelectSQL(QStringLiteral(
        "select\n"
        "  TRL.FRMNAM, TRL.NYEKOD, TRL.COMNAM, TRL.TRANSL, coalesce(TRL2.NYEKOD, :CHK_NYEKOD) as CHK_NYEKOD, "
        "TRL2.TRANSL as EXT_TRANSL\n"
        "from\n"
        "  HOTTRL TRL\n"
        "left join\n"
        "  HOTTRL TRL2 on (TRL2.FRMNAM = TRL.FRMNAM and TRL2.COMNAM = TRL.COMNAM and TRL2.NYEKOD = :CHK_NYEKOD)\n"
        "where\n"
        "  TRL.NYEKOD = :HUNKOD and\n"
        "  ((:TRANSLATED = 'I') or (TRL2.TRANSL is null)) and\n"
        "  (TRL.FRMNAM = :FRMNAM)"));
    TrlT->SetModifySQL(
        QStringLiteral("execute procedure TRL_INS_OR_RELPLACE_WIN(:FRMNAM, :CHK_NYEKOD, :COMNAM, :EXT_TRANSL)"));
    TrlT->SetInsertSQL(
        QStringLiteral("execute procedure TRL_INS_OR_RELPLACE_WIN(:FRMNAM, :CHK_NYEKOD, :COMNAM, :TRANSL)"));
    TrlT->SetDeleteSQL(QStringLiteral("update HOTTRL\n"
                                      "set\n"
                                      "  TRANSL = null\n"
                                      "where\n"
                                      "  FRMNAM = :FRMNAM and\n"
                                      "  NYEKOD = :CHK_NYEKOD and\n"
                                      "  COMNAM = :COMNAM"));
    // A procedure call reports no affected rows.
    TrlT->SetCheckAffectedRows(false);
    TFieldDefs &trl = TrlT->FieldDefs();
    trl.Add(QStringLiteral("FRMNAM"), TFieldType::ftString, 30, true);
    trl.Add(QStringLiteral("NYEKOD"), TFieldType::ftInteger);
    trl.Add(QStringLiteral("COMNAM"), TFieldType::ftString, 50, true);
    trl.Add(QStringLiteral("TRANSL"), TFieldType::ftString, 150);
    trl.Add(QStringLiteral("EXT_TRANSL"), TFieldType::ftString, 150);
    trl.Add(QStringLiteral("CHK_NYEKOD"), TFieldType::ftInteger);
    TrlT->AfterPost = [this](TDataSet *) { FModified = true; };
    // Only the translation is typed in; the key and the base text are the window's.
    TrlT->AfterOpen = [](TDataSet *dataSet) {
        dataSet->FieldByName(QStringLiteral("COMNAM"))->SetReadOnly(true);
        dataSet->FieldByName(QStringLiteral("TRANSL"))->SetReadOnly(true);
    };

    NszT = new TMemDataSet(this);
    NszT->setObjectName(QStringLiteral("NszT"));
    TFieldDefs &nsz = NszT->FieldDefs();
    nsz.Add(QStringLiteral("NYEKOD"), TFieldType::ftInteger);
    nsz.Add(QStringLiteral("NYENEV"), TFieldType::ftString, 20);
    nsz.Add(QStringLiteral("KULDVE"), TFieldType::ftString, 1);
    nsz.Add(QStringLiteral("DEFNYE"), TFieldType::ftString, 1);

    AblT = new TMemDataSet(this);
    AblT->setObjectName(QStringLiteral("AblT"));
    AblT->FieldDefs().Add(QStringLiteral("FRMNAM"), TFieldType::ftString, 30);

    TrlDS = MakeSource(this, QStringLiteral("TrlDS"), TrlT);
    NszDS = MakeSource(this, QStringLiteral("NszDS"), NszT);
    AblDS = MakeSource(this, QStringLiteral("AblDS"), AblT);
}

QString TFormLocalizationTexts::WindowKey(const QObject &window)
{
    return UnqualifiedClassName(window.metaObject()).mid(1).toUpper().left(30);
}

void TFormLocalizationTexts::LoadLanguages()
{
    THot_M *hot = Hot_M();
    if (!hot)
        throw Exception(QStringLiteral("The languages cannot be loaded: the lookup data module is not set"));
    TIBMemTable &languages = *hot->NszT;
    if (!languages.Active())
        languages.Refresh();
    NszT->Close();
    NszT->SetFiltered(false);
    NszT->Open();
    for (languages.First(); !languages.Eof(); languages.Next()) {
        NszT->Append();
        // The columns the suite's language list carries.
        for (int i = 0; i < NszT->FieldCount(); ++i)
            if (const TField *source = languages.FindField(NszT->Fields(i)->FieldName()))
                NszT->Fields(i)->SetValue(source->Value());
        NszT->Post();
    }
    NszT->SetFilter(QStringLiteral("NYEKOD <> ") + QString::number(Session().BaseLanguageCode));
    NszT->SetFiltered(true);
    NszT->First();
}

void TFormLocalizationTexts::AddWindow(const QString &key)
{
    if (!AblT->Active())
        AblT->Open();
    if (AblT->Locate(QStringLiteral("FRMNAM"), Variant(key)))
        return;
    AblT->Append();
    AblT->FieldByName(QStringLiteral("FRMNAM"))->SetAsString(key);
    AblT->Post();
}

void TFormLocalizationTexts::LoadTexts(const QString &window, const Variant &language, bool onlyUntranslated)
{
    TrlT->Close();
    TrlT->ParamByName(QStringLiteral("FRMNAM")).SetValue(window);
    TrlT->ParamByName(QStringLiteral("HUNKOD")).SetValue(Session().BaseLanguageCode);
    TrlT->ParamByName(QStringLiteral("CHK_NYEKOD")).SetValue(language);
    TrlT->ParamByName(QStringLiteral("TRANSLATED")).SetValue(onlyUntranslated ? QStringLiteral("N") : QStringLiteral("I"));
    TrlT->Refresh();
}

void TFormLocalizationTexts::SortTexts(const QString &fieldName, bool descending)
{
    TrlT->SortOn(fieldName, descending);
}

} // namespace tp
