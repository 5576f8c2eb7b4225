#include "InstalledProgram.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/fAlap.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/data/DBCheckBox.h"
#include "tallyport/platform/ui/data/DBEdit.h"
#include "tallyport/platform/ui/data/DBLookupComboBox.h"
#include "tallyport/platform/ui/data/DBText.h"
#include "tallyport/platform/ui/graphics/Color.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/grids/DBGrid.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/DrawnText.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tp;

namespace {

const QString Title = tptest::InstalledProgram::Title;
const QString Duplicate = QStringLiteral("Ilyen paraméterekkel már van másik lap kitöltve");

// The exporter in a test folder beside a suite database with sample rows (or
// the demo's database), its main window shown on the settings page.
class Program : public tptest::InstalledProgram {
public:
    explicit Program(const QString &version = QStringLiteral("902"), bool fok = true, bool demo = false)
        : InstalledProgram(
              [&](const QString &path) {
                  if (demo)
                      tptest::BuildExporterDemo(path);
                  else
                      tptest::BuildSuite(path, suitedb::Options{version, fok, true});
              },
              true, false)
    {
        Show();
        Form->PG->SetActivePage(Form->tsAlapadat);
        QCoreApplication::processEvents();
        Alap = Form->fAlap;
    }

    QString Value(const QString &sql) { return DM()->IBQueryGetValue(sql, QStringLiteral("<none>")); }
    // The places in the database, one line each, in key order.
    QStringList Places()
    {
        const QString rows = Value(QStringLiteral(
            "select list(r, '#') from (select ALREND || '|' || coalesce(HTLNUM, '') || '|' || coalesce(TELNUM, '') || '|' "
            "|| coalesce(BTOKOD, '') || '|' || KONVER || '|' || PAHNEV || '|' || PAHIRA || '|' || PAHVAR || '|' || "
            "PAHUTC || '|' || PAHKTR || '|' || coalesce(PAHHSZ, '') as r from HOTPAH order by AUTINC)"));
        return rows == QLatin1String("<none>") ? QStringList() : rows.split(QLatin1Char('#'));
    }
    void AddPlace(const QString &values)
    {
        Sql(QStringLiteral("insert into HOTPAH (ALREND, HTLNUM, TELNUM, BTOKOD, KONVER, PAHNEV, PAHIRA, PAHVAR, PAHUTC, "
                           "PAHKTR, PAHHSZ) values (")
            + values + QLatin1Char(')'));
    }
    // The places' list read again, as after a new start.
    void Reload() { Alap->PahT->Refresh(); }

    static void Type(TDBEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(edit, text);
    }
    // Key presses of each character (accented ones too).
    static void TypeText(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A new place of hotel 10 with a full address, not yet saved.
    void NewHotelPlace()
    {
        Alap->UjBTN->Click();
        Type(Alap->PahNevEdit, QStringLiteral("Recepció"));
        Type(Alap->PahIraEdit, QStringLiteral("8230"));
        Type(Alap->PahVarEdit, QStringLiteral("Balatonfüred"));
        Type(Alap->PahUtcEdit, QStringLiteral("Fő"));
        Type(Alap->PahKtrEdit, QStringLiteral("utca"));
        Type(Alap->PahHszEdit, QStringLiteral("12."));
        PickText(Alap->HtlCombo, QStringLiteral("Napfény Hotel Balatonfüred"));
    }
    static void PickText(TDBLookupComboBox *picker, const QString &text)
    {
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker->SelectRow(index);
    }
    static QStringList Items(const TDBLookupComboBox *picker)
    {
        QStringList items;
        for (int i = 0; i < picker->count(); ++i)
            items << picker->itemText(i);
        return items;
    }
    bool Editing() const
    {
        return Alap->PahT->State() == TDataSetState::dsInsert || Alap->PahT->State() == TDataSetState::dsEdit;
    }
    // Clicks a data cell of the list: `column` counts the list's columns, `row` its rows, from 0.
    void ClickCell(int column, int row, Qt::KeyboardModifiers modifiers = {})
    {
        TDBGrid *grid = Alap->PahGrid;
        const QRect cell = grid->CellRect(column + grid->IndicatorOffset(), row + grid->TitleOffset());
        ASSERT_FALSE(cell.isEmpty());
        const QPoint at = grid->viewport()->mapFrom(grid, cell.center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, at);
    }

    TfAlap *Alap = nullptr;
};

} // namespace

TEST(fAlap, CreateEditAndDeleteThroughTheButtons)
{
    for (const char *version : {"902", "712"}) {
        Program p(QString::fromLatin1(version));
        TfAlap *a = p.Alap;
        EXPECT_TRUE(a->UjBTN->Visible());
        EXPECT_FALSE(a->RogBTN->Visible());
        EXPECT_FALSE(a->PahNevEdit->isEnabled());
        EXPECT_EQ(a->PahNevEdit->Color(), 0xC3D6DF);
        EXPECT_TRUE(a->PahGrid->isEnabled());

        p.NewHotelPlace();
        EXPECT_FALSE(a->UjBTN->Visible());
        EXPECT_TRUE(a->RogBTN->Visible() && a->NezBTN->Visible() && a->RolBackBTN->Visible());
        EXPECT_TRUE(a->PahNevEdit->isEnabled());
        EXPECT_EQ(a->PahNevEdit->Color(), clWhite);
        EXPECT_FALSE(a->PahGrid->isEnabled());
        EXPECT_FALSE(a->KeresEdit->isEnabled());
        EXPECT_TRUE(a->FROBtn->Checked());
        EXPECT_TRUE(a->FroPanel->Visible());
        EXPECT_FALSE(a->SpaPanel->Visible());
        EXPECT_EQ(a->HtlUtcText->Caption(), "Fő utca 12.");
        a->RogBTN->Click();
        EXPECT_EQ(p.Boxes.Count(), 0) << p.Boxes.Texts().join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(p.Places(), QStringList{"FRO|10|||I|Recepció|8230|Balatonfüred|Fő|utca|12."});
        EXPECT_TRUE(a->UjBTN->Visible());
        EXPECT_FALSE(p.Editing());
        EXPECT_EQ(p.Value(QStringLiteral("select ATUTAL || BELSZA from HOTPAH")), "IN");

        a->ModositBTN->Click();
        EXPECT_TRUE(p.Editing());
        Program::Type(a->PahNevEdit, QStringLiteral("Főrecepció"));
        a->BelszaCheck->click();
        a->RogBTN->Click();
        EXPECT_EQ(p.Places(), QStringList{"FRO|10|||I|Főrecepció|8230|Balatonfüred|Fő|utca|12."});
        EXPECT_EQ(p.Value(QStringLiteral("select ATUTAL || BELSZA from HOTPAH")), "II");

        p.Boxes.Answer(IDNO);
        a->TorolBTN->Click();
        EXPECT_EQ(p.Places().size(), 1);
        p.Boxes.Answer(IDYES);
        a->TorolBTN->Click();
        ASSERT_EQ(p.Boxes.Count(), 2);
        EXPECT_EQ(p.Boxes.Shown()[1].Text, "A törlés után a lap visszaállítására nincs semmilyen mód!\nBiztos, hogy kitörli?");
        EXPECT_EQ(p.Boxes.Shown()[1].Buttons, TMessageButtons::YesNo);
        EXPECT_EQ(p.Places(), QStringList());
        EXPECT_TRUE(a->PahT->IsEmpty());
    }
}

TEST(fAlap, CancelAndViewDiscardTheEditsAndReturnToBrowsing)
{
    Program p;
    TfAlap *a = p.Alap;
    p.AddPlace(QStringLiteral("'FRO', 10, null, null, 'I', 'Recepció', '8230', 'Balatonfüred', 'Fő', 'utca', '12.'"));
    p.Reload();
    for (TSpeedButton *button : {a->RolBackBTN, a->NezBTN}) {
        a->ModositBTN->Click();
        Program::Type(a->PahNevEdit, QStringLiteral("Más"));
        button->Click();
        EXPECT_FALSE(p.Editing());
        EXPECT_TRUE(a->UjBTN->Visible());
        EXPECT_EQ(a->PahNevEdit->Text(), "Recepció");
        EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Recepció");
    }
    EXPECT_EQ(p.Places(), QStringList{"FRO|10|||I|Recepció|8230|Balatonfüred|Fő|utca|12."});
}

TEST(fAlap, RequiredFieldsInOrderWithTheirMessageAndFocus)
{
    struct Case {
        const char *name;
        const char *ira;
        const char *var;
        const char *utc;
        const char *ktr;
        const char *hsz;
        const char *message; // null: saved
        const char *focus;
    } cases[] = {
        {"", "8230", "Balatonfüred", "Fő", "utca", "12.", "Üzlet neve mező kitöltése kötelező!", "PahNevEdit"},
        {"   ", "", "", "", "", "", "Üzlet neve mező kitöltése kötelező!", "PahNevEdit"},
        {"Bolt", "", "Balatonfüred", "Fő", "utca", "12.", "Ir. sz. mező kitöltése kötelező!", "PahIraEdit"},
        {"Bolt", "8230", " ", "Fő", "utca", "12.", "Település mező kitöltése kötelező!", "PahVarEdit"},
        {"Bolt", "8230", "Balatonfüred", "", "utca", "12.", "Közterület neve mező kitöltése kötelező!", "PahUtcEdit"},
        {"Bolt", "8230", "Balatonfüred", "Fő", "HRSZ.", "12.", "HRSZ. esetén Közterület neve mező nem tölthető ki!",
         "PahUtcEdit"},
        {"Bolt", "8230", "Balatonfüred", "Fő", " hrsz. ", "12.", "HRSZ. esetén Közterület neve mező nem tölthető ki!",
         "PahUtcEdit"},
        {"Bolt", "8230", "Balatonfüred", "Fő", "", "12.", "Ktr. jellege mező kitöltése kötelező!", "PahKtrEdit"},
        {"Bolt", "8230", "Balatonfüred", "", "", "12.", "Közterület neve mező kitöltése kötelező!", "PahUtcEdit"},
        {"Bolt", "8230", "Balatonfüred", "Fő", "utca", "", "HSZ mező kitöltése kötelező!", "PahHszEdit"},
        {"Bolt", "8230", "Balatonfüred", "", " hrsz. ", "1234/5", nullptr, nullptr},
        {"Bolt", "8230", "Balatonfüred", "", "Hrsz.", "1234/6", nullptr, nullptr},
    };
    Program p;
    TfAlap *a = p.Alap;
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(QString::fromUtf8(c.utc), QString::fromUtf8(c.ktr), QString::fromUtf8(c.hsz)).toStdString());
        p.Boxes.Clear();
        a->UjBTN->Click();
        Program::Type(a->PahNevEdit, QString::fromUtf8(c.name));
        Program::Type(a->PahIraEdit, QString::fromUtf8(c.ira));
        Program::Type(a->PahVarEdit, QString::fromUtf8(c.var));
        Program::Type(a->PahUtcEdit, QString::fromUtf8(c.utc));
        Program::Type(a->PahKtrEdit, QString::fromUtf8(c.ktr));
        Program::Type(a->PahHszEdit, QString::fromUtf8(c.hsz));
        // Each saved place takes another hotel, so that none is a duplicate.
        a->HtlCombo->SelectRow(saved);
        a->RogBTN->Click();
        if (c.message) {
            EXPECT_EQ(p.Boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(p.Boxes.Shown().value(0).Buttons, TMessageButtons::OK);
            EXPECT_TRUE(p.Editing());
            ASSERT_NE(p.Form->focusWidget(), nullptr);
            EXPECT_EQ(p.Form->focusWidget()->objectName(), QString::fromLatin1(c.focus));
            a->NezBTN->Click();
        } else {
            EXPECT_EQ(p.Boxes.Count(), 0) << p.Boxes.Texts().join(QLatin1Char('/')).toStdString();
            EXPECT_FALSE(p.Editing());
            ++saved;
        }
        EXPECT_EQ(p.Places().size(), saved);
    }
}

TEST(fAlap, MarkupIsStrippedAndApostrophesAreSafe)
{
    Program p;
    TfAlap *a = p.Alap;
    p.NewHotelPlace();
    Program::Type(a->PahNevEdit, QStringLiteral("A & B <Kft>"));
    Program::Type(a->PahUtcEdit, QStringLiteral("O'Brien"));
    a->RogBTN->Click();
    EXPECT_EQ(p.Boxes.Count(), 0);
    EXPECT_EQ(p.Places(), QStringList{"FRO|10|||I|A  B Kft|8230|Balatonfüred|O'Brien|utca|12."});

    // A block code with an apostrophe neither breaks the duplicate query nor changes it.
    a->UjBTN->Click();
    a->PahT->FieldByName(QStringLiteral("ALREND"))->SetAsString(QStringLiteral("SPA"));
    a->PahT->FieldByName(QStringLiteral("BTOKOD"))->SetAsString(QStringLiteral("W'A"));
    EXPECT_FALSE(a->IsDuplicatePlace());
    a->PahT->FieldByName(QStringLiteral("BTOKOD"))->SetAsString(QStringLiteral("' o"));
    EXPECT_FALSE(a->IsDuplicatePlace());
    a->NezBTN->Click();
    p.AddPlace(QStringLiteral("'SPA', null, null, 'W''A', 'I', 'Fürdő', '8230', 'Balatonfüred', 'Fő', 'utca', '1'"));
    a->UjBTN->Click();
    a->PahT->FieldByName(QStringLiteral("ALREND"))->SetAsString(QStringLiteral("SPA"));
    a->PahT->FieldByName(QStringLiteral("BTOKOD"))->SetAsString(QStringLiteral("W'A"));
    EXPECT_TRUE(a->IsDuplicatePlace());
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Duplicate});
    a->NezBTN->Click();
}

TEST(fAlap, ASecondPlaceOfTheSameHotelIsRefused)
{
    Program p;
    TfAlap *a = p.Alap;
    p.NewHotelPlace();
    a->RogBTN->Click();
    p.NewHotelPlace();
    Program::Type(a->PahAjtEdit, QStringLiteral("2"));
    a->RogBTN->Click();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Duplicate});
    EXPECT_TRUE(p.Editing());
    EXPECT_EQ(p.Places().size(), 1);
    // Another hotel is another source.
    Program::PickText(a->HtlCombo, QStringLiteral("Napfény Hotel Tihany"));
    a->RogBTN->Click();
    EXPECT_FALSE(p.Editing());
    EXPECT_EQ(p.Places().size(), 2);
}

TEST(fAlap, DatabaseErrorsOfTheWriteBackAreShownAndTheRowStaysInEditing)
{
    Program p;
    TfAlap *a = p.Alap;
    p.Sql(QStringLiteral("create exception E_TILTOTT 'Ez a név tiltott'"));
    p.Sql(QStringLiteral("create trigger HOTPAH_TILTOTT for HOTPAH before insert as begin "
                         "if (new.PAHNEV = 'Tiltott') then exception E_TILTOTT; end"));
    p.NewHotelPlace();
    Program::Type(a->PahNevEdit, QStringLiteral("Tiltott"));
    a->RogBTN->Click();
    ASSERT_EQ(p.Boxes.Count(), 1);
    EXPECT_TRUE(p.Boxes.Shown()[0].Text.startsWith(QStringLiteral("A pénzátvételi hely mentése nem sikerült!\n")));
    EXPECT_TRUE(p.Boxes.Shown()[0].Text.contains(QStringLiteral("Ez a név tiltott")));
    EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(a->PahT->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(a->RogBTN->Visible());
    EXPECT_EQ(p.Places().size(), 0);
    // Put right, the same row saves.
    Program::Type(a->PahNevEdit, QStringLiteral("Engedett"));
    a->RogBTN->Click();
    EXPECT_FALSE(p.Editing());
    EXPECT_EQ(p.Places().size(), 1);
}

TEST(fAlap, AnUnsavedNewPlaceConsumesAGeneratorValue)
{
    Program p;
    TfAlap *a = p.Alap;
    const int before = p.Value(QStringLiteral("select gen_id(G_HOTPAH_AUTINC, 0) from rdb$database")).toInt();
    a->UjBTN->Click();
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("AUTINC"))->AsInteger(), before + 1);
    a->NezBTN->Click();
    p.NewHotelPlace();
    a->RogBTN->Click();
    EXPECT_EQ(p.Value(QStringLiteral("select AUTINC from HOTPAH")).toInt(), before + 2);
}

TEST(fAlap, SwitchingAPlaceFromFroToSpaClearsItsHotel)
{
    Program p;
    TfAlap *a = p.Alap;
    p.NewHotelPlace();
    a->RogBTN->Click();
    a->ModositBTN->Click();
    a->SPABtn->Click();
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("ALREND"))->AsString(), "SPA");
    EXPECT_TRUE(a->SpaPanel->Visible());
    EXPECT_FALSE(a->FroPanel->Visible());
    // Without a block nothing happens: no message, the block picker has the focus.
    a->RogBTN->Click();
    EXPECT_EQ(p.Boxes.Count(), 0);
    EXPECT_TRUE(p.Editing());
    EXPECT_EQ(p.Form->focusWidget(), a->SpaBTOCombo);
    EXPECT_EQ(Program::Items(a->SpaBTOCombo), (QStringList{"WA", "WC"}));
    Program::PickText(a->SpaBTOCombo, QStringLiteral("WA"));
    EXPECT_EQ(a->SpaBtoNevText->Caption(), "Wellness számlák");
    a->RogBTN->Click();
    EXPECT_FALSE(p.Editing());
    EXPECT_EQ(p.Places(), QStringList{"SPA|||WA|I|Recepció|8230|Balatonfüred|Fő|utca|12."});
}

TEST(fAlap, CateringPlacesTakeTheSiteAndBlockOfThePickedRow)
{
    for (const char *version : {"902", "712"}) {
        Program p(QString::fromLatin1(version));
        TfAlap *a = p.Alap;
        EXPECT_EQ(Program::Items(a->BtoTelCombo),
                  (QStringList{"Napfény Szálloda-VA", "Napfény Szálloda-VB", "Napfény Szálloda-VC", "Napfény Étterem-VA"}));
        const QStringList blocks = QString::fromLatin1(version) == QLatin1String("712") ? QStringList{"WA", "WB"}
                                                                                       : QStringList{"WA", "WC"};
        EXPECT_EQ(Program::Items(a->SpaBTOCombo), blocks);
        p.NewHotelPlace();
        a->FOKBtn->Click();
        EXPECT_TRUE(a->FokPanel->Visible());
        Program::PickText(a->BtoTelCombo, QStringLiteral("Napfény Étterem-VA"));
        EXPECT_EQ(a->TelNevText->Caption(), "Napfény Étterem");
        EXPECT_EQ(a->BtoNevText->Caption(), "Étterem számlák");
        a->RogBTN->Click();
        EXPECT_EQ(p.Boxes.Count(), 0);
        EXPECT_EQ(p.Places(), QStringList{"FOK||2|VA|I|Recepció|8230|Balatonfüred|Fő|utca|12."});
        // Browsing back onto the place shows its block in the picker.
        a->PahT->First();
        EXPECT_EQ(a->BtoTelCombo->KeyValue().AsString(), "VA_2");
        EXPECT_EQ(a->BtoTelCombo->Text(), "Napfény Étterem-VA");
    }
}

TEST(fAlap, EveryPlaceOfTheDemoOpensWithItsSourceAndSavesAChange)
{
    Program p(QStringLiteral("902"), true, true);
    TfAlap *a = p.Alap;
    const auto source = [&p](int autinc) {
        return p.Value(QStringLiteral("select ALREND || '|' || coalesce(HTLNUM, '') || '|' || coalesce(TELNUM, '') || "
                                      "'|' || coalesce(BTOKOD, '') || '|' || coalesce(PAHAJT, '') from HOTPAH "
                                      "where AUTINC = %1")
                           .arg(autinc));
    };
    const int count = a->PahT->RecordCount();
    ASSERT_EQ(count, 4);
    for (int recNo = 1; recNo <= count; ++recNo) {
        a->PahT->SetRecNo(recNo);
        const QString name = a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString();
        const QString module = a->PahT->FieldByName(QStringLiteral("ALREND"))->AsString();
        const QString block = a->PahT->FieldByName(QStringLiteral("BTOKOD"))->AsString();
        const int autinc = a->PahT->FieldByName(QStringLiteral("AUTINC"))->AsInteger();
        SCOPED_TRACE(name.toStdString());
        // The module's panel shows the place's own source.
        if (module == QLatin1String("FRO")) {
            EXPECT_TRUE(a->FroPanel->Visible());
            EXPECT_EQ(a->HtlCombo->currentText(), "Balaton Gyöngye Wellness Hotel");
        } else if (module == QLatin1String("FOK")) {
            EXPECT_TRUE(a->FokPanel->Visible());
            EXPECT_EQ(a->BtoTelCombo->KeyValue().AsString(), block + QStringLiteral("_2"));
            EXPECT_EQ(a->BtoKodText->Caption(), block);
        } else {
            EXPECT_TRUE(a->SpaPanel->Visible());
            EXPECT_EQ(a->SpaBTOCombo->currentText(), block);
        }
        const QString before = source(autinc);
        a->ModositBTN->Click();
        Program::Type(a->PahAjtEdit, QStringLiteral("%1").arg(recNo));
        a->RogBTN->Click();
        EXPECT_EQ(p.Boxes.Count(), 0) << p.Boxes.Texts().join(QLatin1Char('/')).toStdString();
        ASSERT_FALSE(p.Editing());
        EXPECT_EQ(source(autinc), before.left(before.lastIndexOf(QLatin1Char('|')) + 1) + QString::number(recNo));
    }
}

TEST(fAlap, WhileBrowsingTheDisabledFieldsReadInGreyText)
{
    Program p(QStringLiteral("902"), true, true);
    TfAlap *a = p.Alap;
    ASSERT_FALSE(p.Editing());
    ASSERT_TRUE(a->FroPanel->Visible());
    tptest::SaveScreenshot(p.Form, QStringLiteral("settings-browse.png"));
    const struct {
        const char *Name;
        QWidget *Control;
        std::function<void()> RemoveText;
    } fields[] = {
        {"name edit", a->PahNevEdit, [a] { a->PahNevEdit->setText(QString()); }},
        {"module button", a->FROBtn, [a] { a->FROBtn->SetCaption(QString()); }},
        {"hotel picker", a->HtlCombo, [a] { a->HtlCombo->setCurrentIndex(-1); }},
    };
    for (const auto &field : fields) {
        ASSERT_FALSE(field.Control->isEnabled()) << field.Name;
        const tptest::DrawnText drawn = tptest::TextAsDrawn(*field.Control, field.RemoveText);
        ASSERT_TRUE(drawn.Text.isValid()) << field.Name;
        EXPECT_EQ(drawn.Text, ColorToQColor(clGrayText)) << field.Name << ": " << qPrintable(drawn.Text.name());
        EXPECT_GE(tptest::Contrast(drawn.Text, drawn.Background), 3.5)
            << field.Name << " on " << qPrintable(drawn.Background.name());
    }
}

TEST(fAlap, WithoutCateringThereIsNoFokButtonAndFroIsTheDefault)
{
    Program p(QStringLiteral("902"), false);
    TfAlap *a = p.Alap;
    EXPECT_FALSE(a->FOKBtn->Visible());
    EXPECT_TRUE(a->FROBtn->Visible());
    EXPECT_TRUE(a->SPABtn->Visible());
    const TDesignScale scale;
    EXPECT_EQ(a->FROBtn->Left(), scale.Width(5));
    EXPECT_EQ(a->SPABtn->Left(), scale.Width(5) + scale.Width(65));
    EXPECT_FALSE(a->FokBTOT->Active());
    EXPECT_TRUE(a->HtlT->Active());
    EXPECT_EQ(a->FDefaultAlrend, "FRO");
    a->UjBTN->Click();
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("ALREND"))->AsString(), "FRO");
    EXPECT_TRUE(a->FROBtn->Checked());
    a->NezBTN->Click();
}

TEST(fAlap, SplitAddressWords)
{
    struct Case { QString text; QStringList words; } cases[] = {
        {QStringLiteral("Fő utca 12."), {"Fő", "utca", "12.", "", "", ""}},
        {QStringLiteral("Kossuth Lajos utca 3."), {"Kossuth", "Lajos", "utca", "3.", "", ""}},
        {QStringLiteral("Széchenyi"), {"Széchenyi", "", "", "", "", ""}},
        {QStringLiteral("  Fő  utca "), {"Fő", "utca", "", "", "", ""}},
        {QString(), {"", "", "", "", "", ""}},
        {QStringLiteral("8230 Balatonfüred Fő utca 12. fsz 1"), {"8230", "Balatonfüred", "Fő", "utca", "12.", "fsz", "1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TfAlap::SplitAddressWords(c.text), c.words) << c.text.toStdString();
}

TEST(fAlap, TheThreeCopyButtons)
{
    Program p;
    TfAlap *a = p.Alap;
    const auto place = [&] {
        QStringList values;
        for (const char *name : {"PAHNEV", "PAHIRA", "PAHVAR", "PAHUTC", "PAHKTR", "PAHHSZ"})
            values << a->PahT->FieldByName(QString::fromLatin1(name))->AsString();
        return values.join(QLatin1Char('|'));
    };
    a->UjBTN->Click();
    Program::PickText(a->HtlCombo, QStringLiteral("Napfény Hotel Balatonfüred"));
    a->HtlToPahBTN->Click();
    EXPECT_EQ(place(), "Napfény Hotel Balatonfüred|8230|Balatonfüred|Fő|utca|12.");
    EXPECT_EQ(a->PahUtcEdit->Text(), "Fő");
    Program::PickText(a->HtlCombo, QStringLiteral("Napfény Hotel Tihany"));
    a->HtlToPahBTN->Click();
    EXPECT_EQ(place(), "Napfény Hotel Tihany|8237|Tihany|Kossuth|Lajos|utca");
    Program::PickText(a->HtlCombo, QStringLiteral("Napfény Apartman"));
    a->HtlToPahBTN->Click();
    EXPECT_EQ(place(), "Napfény Apartman|8230|Balatonfüred|Széchenyi||");

    a->FOKBtn->Click();
    Program::PickText(a->BtoTelCombo, QStringLiteral("Napfény Szálloda-VB"));
    a->TelToPahBTN->Click();
    EXPECT_EQ(place(), "Napfény Szálloda|8230|Balatonfüred|Fő|utca|12.");

    a->SPABtn->Click();
    a->SysToPathBTN->Click();
    EXPECT_EQ(place(), "Napfény Wellness Szálloda Kft.|8230|Balatonfüred|Fő|utca|12.");
    a->NezBTN->Click();
    EXPECT_EQ(p.Boxes.Count(), 0);
}

TEST(fAlap, ExportFlagClicksAndTheDrawnList)
{
    Program p;
    TfAlap *a = p.Alap;
    p.AddPlace(QStringLiteral("'FRO', 10, null, null, 'I', 'Aranyhal', '8230', 'Balatonfüred', 'Fő', 'utca', '1'"));
    p.AddPlace(QStringLiteral("'SPA', null, null, 'WA', 'N', 'Barlang fürdő', '8230', 'Balatonfüred', 'Fő', 'utca', '2'"));
    p.AddPlace(QStringLiteral("'FRO', 11, null, null, 'I', 'Csillag', '8237', 'Tihany', 'Kossuth', 'utca', '3'"));
    p.Reload();
    const auto flags = [&] {
        return p.Value(QStringLiteral("select list(KONVER, '') from (select KONVER from HOTPAH order by AUTINC)"));
    };
    // Each row is two lines high; the tick column lies where the flag clicks count.
    const QRect tick = a->PahGrid->CellRect(4, 1);
    EXPECT_TRUE(a->HitKonverColumn(tick.center().x(), tick.center().y()));
    EXPECT_FALSE(a->HitKonverColumn(a->PahGrid->CellRect(2, 1).center().x(), tick.center().y()));
    EXPECT_FALSE(a->HitKonverColumn(tick.center().x(), a->PahGrid->CellRect(4, 3).bottom() + 2));

    // The list is ordered by module: Aranyhal, Csillag, Barlang. A plain click
    // toggles only its place, and makes it current.
    p.ClickCell(3, 2);
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Barlang fürdő");
    EXPECT_EQ(flags(), "III");
    p.ClickCell(3, 1);
    EXPECT_EQ(flags(), "IIN");
    // Ctrl+click on a place marked "I" sets every place to "N", the current place kept.
    p.ClickCell(3, 0, Qt::ControlModifier);
    EXPECT_EQ(flags(), "NNN");
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Aranyhal");
    p.ClickCell(3, 2, Qt::ControlModifier);
    EXPECT_EQ(flags(), "III");
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Barlang fürdő");
    // A click elsewhere in a row only makes its place current.
    p.ClickCell(1, 0);
    EXPECT_EQ(flags(), "III");
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Aranyhal");
    p.ClickCell(3, 2);
    EXPECT_EQ(flags(), "INI");
    // A click on the flag column's title, low in the row where the flag zone
    // once began, orders the list and writes nothing.
    const QRect title = a->PahGrid->CellRect(4, 0);
    QTest::mouseClick(a->PahGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      a->PahGrid->horizontalHeader()->viewport()->mapFrom(
                          a->PahGrid, QPoint(title.center().x(), title.bottom() - 2)));
    EXPECT_FALSE(a->HitKonverColumn(title.center().x(), title.bottom() - 2));
    EXPECT_EQ(a->FOrderColumn, 3);
    EXPECT_EQ(flags(), "INI");
    a->SetOrderColumn(0);
    // No key deletes a place from the list.
    QTest::keyClick(a->PahGrid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(p.Places().size(), 3);

    // The list as drawn: a tick for "I", an empty box for "N", the name over the address.
    QCoreApplication::processEvents();
    const QImage shot = a->PahGrid->grab().toImage();
    const auto darkPixels = [&](const QRect &cell) {
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 60 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkPixels(a->PahGrid->CellRect(4, 1).adjusted(2, 2, -2, -2)), 5);
    EXPECT_GT(darkPixels(a->PahGrid->CellRect(4, 2).adjusted(2, 2, -2, -2)), 5);
    EXPECT_EQ(darkPixels(a->PahGrid->CellRect(4, 3).adjusted(2, 2, -2, -2)), 0);
    const QRect name = a->PahGrid->CellRect(2, 3);
    EXPECT_GT(darkPixels(QRect(name.left(), name.top(), name.width(), name.height() / 2)), 0);
    EXPECT_GT(darkPixels(QRect(name.left(), name.center().y(), name.width(), name.height() / 2)), 0);
    tptest::SaveScreenshot(p.Form, QStringLiteral("settings.png"));
}

TEST(fAlap, ClicksOnAnEmptyListWriteNothing)
{
    Program p;
    TfAlap *a = p.Alap;
    ASSERT_TRUE(a->PahT->IsEmpty());
    const auto generator = [&] { return p.Value(QStringLiteral("select gen_id(G_HOTPAH_AUTINC, 0) from rdb$database")); };
    const QString before = generator();
    TDBGrid *grid = a->PahGrid;
    const QRect title = grid->CellRect(4, 0);
    QWidget *titles = grid->horizontalHeader()->viewport();
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // The flag column's title, low in the row, and the empty list below it.
        QTest::mouseClick(titles, Qt::LeftButton, modifiers,
                          titles->mapFrom(grid, QPoint(title.center().x(), title.bottom() - 2)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->viewport()->mapFrom(grid, QPoint(title.center().x(), title.bottom() + 10)));
    }
    a->SetKonver(QStringLiteral("N"));
    a->SetKonverAll(QStringLiteral("N"));
    EXPECT_EQ(p.Boxes.Count(), 0) << p.Boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p.Places(), QStringList());
    EXPECT_EQ(generator(), before);
    EXPECT_EQ(a->PahT->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(a->PahT->IsEmpty());
}

TEST(fAlap, TheEditPanelKeepsOneLayoutWhateverTheModule)
{
    Program p;
    TfAlap *a = p.Alap;
    const auto layout = [&] {
        QStringList places;
        for (QWidget *w : std::initializer_list<QWidget *>{a->SourcePanel, a->FroPanel, a->FokPanel, a->SpaPanel,
                                                           a->PahNevEdit, a->PahIraEdit, a->PahVarEdit, a->PahUtcEdit,
                                                           a->PahKtrEdit, a->PahHszEdit, a->PahEpuEdit, a->PahLepEdit,
                                                           a->PahEmeEdit, a->PahAjtEdit, a->FilterPanel}) {
            const QRect r(w->parentWidget()->mapTo(p.Form, w->pos()), w->size());
            places << QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(
                r.height());
        }
        return places;
    };
    // A new installation shows no place at all first.
    const QStringList empty = layout();
    tptest::SaveScreenshot(p.Form, QStringLiteral("settings-empty.png"));
    p.AddPlace(QStringLiteral("'FRO', 10, null, null, 'I', 'Aranyhal', '8230', 'Balatonfüred', 'Fő', 'utca', '1'"));
    p.AddPlace(QStringLiteral("'FOK', null, 2, 'VA', 'I', 'Büfé', '8230', 'Balatonfüred', 'Fő', 'utca', '2'"));
    p.AddPlace(QStringLiteral("'SPA', null, null, 'WA', 'N', 'Csobbanó', '8230', 'Balatonfüred', 'Fő', 'utca', '3'"));
    p.Reload();
    QCoreApplication::processEvents();
    for (const char *module : {"FOK", "FRO", "SPA"}) {
        ASSERT_TRUE(a->PahT->Locate(QStringLiteral("ALREND"), QString::fromLatin1(module)));
        QCoreApplication::processEvents();
        EXPECT_EQ(layout(), empty) << module;
        EXPECT_EQ(a->FroPanel->Visible(), QLatin1String(module) == QLatin1String("FRO"));
        EXPECT_EQ(a->FokPanel->Visible(), QLatin1String(module) == QLatin1String("FOK"));
        EXPECT_EQ(a->SpaPanel->Visible(), QLatin1String(module) == QLatin1String("SPA"));
    }
    // The source panel holds its heading and the module choice, not the module panels' room.
    EXPECT_LT(a->SourcePanel->height(), a->FroPanel->height());
    // The module panels lie below the source panel with its left edge and width,
    // down to 5 pixels above the edit panel's bottom; the search takes the "FRO" panel's left edge and width.
    const auto at = [&](QWidget *w) { return QRect(w->parentWidget()->mapTo(p.Form, w->pos()), w->size()); };
    for (QWidget *panel : std::initializer_list<QWidget *>{a->FroPanel, a->FokPanel, a->SpaPanel}) {
        EXPECT_EQ(at(panel).left(), at(a->SourcePanel).left());
        EXPECT_EQ(at(panel).width(), at(a->SourcePanel).width());
        EXPECT_EQ(at(panel).top(), at(a->SourcePanel).bottom() + 1);
        EXPECT_EQ(a->EditPanel->contentsRect().bottom() - panel->geometry().bottom(), 5);
    }
    EXPECT_EQ(at(a->FilterPanel).left(), at(a->FroPanel).left());
    EXPECT_EQ(at(a->FilterPanel).width(), at(a->FroPanel).width());
}

TEST(fAlap, TheListsColourFillsTheGridBelowItsRows)
{
    Program p;
    TfAlap *a = p.Alap;
    p.AddPlace(QStringLiteral("'FRO', 10, null, null, 'I', 'Aranyhal', '8230', 'Balatonfüred', 'Fő', 'utca', '1'"));
    p.Reload();
    QCoreApplication::processEvents();
    TDBGrid *grid = a->PahGrid;
    const QImage shot = grid->grab().toImage();
    const QRgb list = ColorToQColor(0xD9EFFF).rgb();
    const QRect row = grid->CellRect(2, 1);
    const QRect indicator = grid->CellRect(0, 1);
    const int below = row.bottom() + 20;
    ASSERT_LT(below, grid->viewport()->geometry().bottom());
    EXPECT_EQ(shot.pixel(row.center().x(), below), list);
    EXPECT_EQ(shot.pixel(indicator.center().x(), below), list);
    const QRect last = grid->CellRect(4, 0);
    ASSERT_LT(last.right() + 5, grid->viewport()->geometry().right());
    EXPECT_EQ(shot.pixel(last.right() + 5, last.center().y()), list);
    // The fixed cells keep the frame's colour.
    EXPECT_EQ(shot.pixel(indicator.center().x(), grid->CellRect(0, 0).center().y()), ColorToQColor(0xDAECF2).rgb());
}

// The hotel picker's field, as drawn, takes the colours of the edits beside it.
TEST(fAlap, TheLookupPickersShowTheEditColours)
{
    Program p;
    TfAlap *a = p.Alap;
    const auto field = [&a] {
        QCoreApplication::processEvents();
        const QImage shot = a->HtlCombo->grab().toImage();
        // Beside the text, inside the frame.
        return QColor(shot.pixel(4, 4));
    };
    EXPECT_FALSE(a->HtlCombo->isEnabled());
    EXPECT_EQ(field(), ColorToQColor(0xC3D6DF));
    p.NewHotelPlace();
    EXPECT_TRUE(a->HtlCombo->isEnabled());
    EXPECT_EQ(field(), ColorToQColor(clWhite));
}

TEST(fAlap, TheListsTitlesFit)
{
    Program p;
    TDBGrid *grid = p.Alap->PahGrid;
    const QFontMetrics metrics(grid->font());
    for (int column : {0, 2, 3}) {
        const QString title = grid->Columns(column)->TitleCaption();
        EXPECT_LE(metrics.horizontalAdvance(title) + 4, grid->Columns(column)->Width()) << title.toStdString();
    }
}

TEST(fAlap, OrderingAndSearch)
{
    Program p;
    TfAlap *a = p.Alap;
    p.AddPlace(QStringLiteral("'SPA', null, null, 'WA', 'I', 'Csillag', '8230', 'Balatonfüred', 'Fő', 'utca', '1'"));
    p.AddPlace(QStringLiteral("'FRO', 10, null, null, 'I', 'Aranyhal', '8230', 'Balatonfüred', 'Fő', 'utca', '2'"));
    p.AddPlace(QStringLiteral("'FRO', 11, null, null, 'I', 'Barlang', '8237', 'Tihany', 'Kossuth', 'utca', '3'"));
    p.Reload();
    const auto names = [&] {
        QStringList list;
        const TField *field = a->PahT->FieldByName(QStringLiteral("PAHNEV"));
        for (int row = 0; row < a->PahGrid->RowCount(); ++row)
            list << a->PahGrid->CellValue(row, field).AsString();
        return list.join(QLatin1Char(','));
    };
    EXPECT_EQ(a->FOrderColumn, 0);
    EXPECT_EQ(names(), "Aranyhal,Barlang,Csillag");
    QTest::mouseClick(a->PahGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(a->PahGrid->horizontalHeader()->sectionViewportPosition(1) + 10, 5));
    EXPECT_EQ(a->FOrderColumn, 1);
    EXPECT_EQ(names(), "Aranyhal,Barlang,Csillag");
    Program::TypeText(a->KeresEdit, QStringLiteral("Cs"));
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Csillag");
    EXPECT_EQ(a->PahGrid->CurrentRow(), 2);
    a->KeresEdit->SetText(QStringLiteral("?lang"));
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("PAHNEV"))->AsString(), "Barlang");
    a->SetOrderColumn(0);
    EXPECT_EQ(a->PahGrid->CurrentRow(), 1);
    EXPECT_EQ(a->PahT->FieldByName(QStringLiteral("ALREND"))->AsString(), "FRO");
}
