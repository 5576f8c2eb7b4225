/*
 * Tests for the export-to-file options dialog THOTX26P and for the ExportOptions helpers it relies
 * on. They cover the file-extension helpers and how a folder is cut into stored pieces. They check
 * that options are stored per user and the folder per workstation in the login database. They
 * check how the file type drives the extension, the type code and the fitting ticks, how the
 * one-work-file name mode behaves, how named sets reload, how the file dialog sets folder and
 * name, and that the form can be created by class name. The fixture logs in as user 5 on
 * workstation 7 and fails any test that showed a message box.
 */
#include "tallyport/framework/params/HOTX26P.h"

#include "tallyport/controls/buttons/MVKerButton.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/params/ExportOptions.h"
#include "tallyport/framework/params/FormParams.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/LabeledEdit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;
using namespace tptest;

namespace {

// The program's own name with the extension.
QString ProgramFileName(const QString &extension)
{
    // completeBaseName drops only the last suffix, so a program file "a.b.exe" gives "a.b" plus
    // the extension.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + extension;
}

// Each test gets a fresh login database, a message box recorder and at most one dialog. TearDown
// releases the dialog before deleting the THot_M that SetUp builds.
class HOTX26PTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTranslator();
        Session().LoginRequired = false;
        Db.AddVersionTable();
        // User 5 and workstation 7 are the keys that UserValue and PathValue read back.
        Session().UserId = 5;
        Session().WorkstationId = 7;
        Hot_M() = new THot_M(&Db.Db());
    }
    void TearDown() override
    {
        // Every recorded box text is joined into one string, so an unexpected box fails the test
        // and shows what it said.
        EXPECT_EQ(Boxes.Texts().join(QLatin1Char('|')).toStdString(), "");
        Dialog.reset();
        delete Hot_M().data();
        Application().RestoreStartupState();
    }

    void Open()
    {
        Dialog.reset(TForm::Create<THOTX26P>());
        Dialog->show();
        // qWaitFor polls until first activation has run and the window takes input. A failed
        // ASSERT here only leaves this helper, so the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog->IsFirstActivate && Dialog->isEnabled(); }));
    }
    void ChooseType(int index)
    {
        // SetItemIndex alone does not raise activated. Emitting it imitates a user's pick, which
        // later tests show differs from a change made by the program.
        Dialog->FileTypesCB->SetItemIndex(index);
        emit Dialog->FileTypesCB->activated(index);
    }
    QString UserValue()
    {
        // Reads the option string stored for user 5 under the dialog's own key.
        return Db.Value(QStringLiteral("select ERTEKE from HOTAKI where ALKKOD = 5 and SYSKOD = 'HOTX26P'"));
    }
    QString PathValue(const QString &key)
    {
        // Reads one folder piece of workstation 7. The key is spliced inside quotes, so it must
        // not contain a quote itself.
        return Db.Value(QStringLiteral("select ERTEKE from HOTTEN where WSTKOD = 7 and TIPUSA = 'P' and SYSKOD = '") +
                        key + QLatin1Char('\''));
    }

    LoginDatabase Db;
    MessageBoxRecorder Boxes;
    std::unique_ptr<THOTX26P> Dialog;
};

} // namespace

// ChangeFileExt replaces the extension of the last path part only, so the dot in folder "a.b" is
// kept. WithFileExt keeps a matching extension regardless of case, appends otherwise, and leaves
// an empty name empty.
TEST(ExportOptions, FileNameExtensions)
{
    EXPECT_EQ(ChangeFileExt(QStringLiteral("lista.txt"), QStringLiteral(".xlsx")), QStringLiteral("lista.xlsx"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("lista"), QStringLiteral(".csv")), QStringLiteral("lista.csv"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("a.b/lista"), QStringLiteral(".csv")), QStringLiteral("a.b/lista.csv"));
    EXPECT_EQ(WithFileExt(QStringLiteral("lista.XLSX"), QStringLiteral(".xlsx")), QStringLiteral("lista.XLSX"));
    EXPECT_EQ(WithFileExt(QStringLiteral("lista.txt"), QStringLiteral(".xlsx")), QStringLiteral("lista.txt.xlsx"));
    EXPECT_EQ(WithFileExt(QStringLiteral("lista"), QStringLiteral(".xls")), QStringLiteral("lista.xls"));
    EXPECT_EQ(WithFileExt(QString(), QStringLiteral(".xls")), QString());
}

// Piece names run HOTX26P_PATH, then _1, _2 and so on. Each value starts with T when more pieces
// follow and F on the last. For 250 characters that gives pieces of 120, 120 and 10.
TEST(ExportOptions, FolderIsCutIntoPiecesOf120Characters)
{
    const TExportOptionsStore store(QStringLiteral("HOTX26P"));
    QString folder;
    for (int i = 0; i < 250; ++i)
        folder += QChar(u'a' + i % 26);
    const auto pieces = store.PathPieces(folder);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0], TExportOptionsStore::TPiece(QStringLiteral("HOTX26P_PATH"), QLatin1Char('T') + folder.left(120)));
    EXPECT_EQ(pieces[1], TExportOptionsStore::TPiece(QStringLiteral("HOTX26P_PATH_1"), QLatin1Char('T') + folder.mid(120, 120)));
    EXPECT_EQ(pieces[2], TExportOptionsStore::TPiece(QStringLiteral("HOTX26P_PATH_2"), QLatin1Char('F') + folder.mid(240)));

    const struct {
        int length;
        int count;
    } sizes[] = {{0, 1}, {1, 1}, {120, 1}, {121, 2}, {240, 2}, {241, 3}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.length);
        const auto cut = store.PathPieces(QString(s.length, u'x'));
        ASSERT_EQ(cut.size(), s.count);
        EXPECT_TRUE(cut.last().second.startsWith(QLatin1Char('F')));
        QString joined;
        // Dropping the leading flag of each piece and joining must give back the original folder.
        for (const auto &piece : cut)
            joined += piece.second.mid(1);
        EXPECT_EQ(joined, QString(s.length, u'x'));
    }
}

TEST_F(HOTX26PTest, DefaultsAreStoredForTheUserAndTheFolderForTheWorkstation)
{
    Open();
    SaveScreenshot(Dialog.get(), QStringLiteral("HOTX26P.png"));
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Lista export mentése fájlba"));
    EXPECT_EQ(Dialog->KeresBtn->Hint(), QStringLiteral("Export mappa keresés és fájlnév módosítás"));
    EXPECT_FALSE(Dialog->MSExcelCb->isVisible());
    EXPECT_FALSE(Dialog->OOCalcCb->isVisible());
    EXPECT_TRUE(Dialog->iCenter->isVisible());
    // Before any type is chosen the code is 0, although the first type's code is 9 in the table
    // below.
    EXPECT_EQ(Dialog->ExcelType(), 0);
    EXPECT_EQ(Dialog->FileTypesCB->count(), 8);

    Dialog->SetExcelFilePath(QStringLiteral("/srv/export"));
    // A trailing slash is added to the folder.
    EXPECT_EQ(Dialog->ExcelFilePath(), QStringLiteral("/srv/export/"));
    Dialog->StorePathCb->SetChecked(true);
    Dialog->XclBtn->click();
    EXPECT_EQ(Dialog->ModalResult(), mrOk);
    // One letter=value pair per option. T stores the combo index (here 0), not the type code.
    EXPECT_EQ(UserValue(), QStringLiteral("E=F|L=T|W=T|A=F|S=F|O=T|C=F|R=F|T=0"));
    // A folder under 120 characters is stored as a single piece flagged F.
    EXPECT_EQ(PathValue(QStringLiteral("HOTX26P_PATH")), QStringLiteral("F/srv/export/"));
}

// CompIndexList pairs each option letter with its control. Each control's Tag is its position,
// which ties the letters in the stored string to their controls.
TEST_F(HOTX26PTest, OptionLettersAreTheControlsTags)
{
    Open();
    const TStringList &letters = Dialog->CompIndexList();
    ASSERT_EQ(letters.Count(), 9);
    QString joined;
    for (int i = 0; i < letters.Count(); ++i) {
        joined += letters.Strings(i);
        // The list keeps the controls as plain object pointers, cast back here.
        const auto *control = reinterpret_cast<QObject *>(letters.Objects(i));
        EXPECT_EQ(ComponentModel::Tag(control), i);
    }
    EXPECT_EQ(joined, QStringLiteral("ELWASOCRT"));
    EXPECT_EQ(reinterpret_cast<QObject *>(letters.Objects(8)), Dialog->FileTypesCB);
}

TEST_F(HOTX26PTest, ChangedChoicesAndALongFolderAreStored)
{
    Open();
    ChooseType(2);
    Dialog->AddWorkSheetRB->click();
    Dialog->OpenAfterExportCb->SetChecked(false);
    const QString folder = QStringLiteral("/") + QString(249, u'm');
    Dialog->SetExcelFilePath(folder);
    Dialog->StorePathCb->SetChecked(true);
    Dialog->XclBtnClick();
    // Against the defaults W, S, O and C change, and T=2 is the combo index of HTML, whose type
    // code is 3.
    EXPECT_EQ(UserValue().toStdString(), "E=F|L=T|W=F|A=F|S=T|O=F|C=T|R=F|T=2");
    // The slash makes the stored folder 251 characters: pieces of 120, 120 and 11.
    const QString stored = folder + QLatin1Char('/');
    EXPECT_EQ(PathValue(QStringLiteral("HOTX26P_PATH")), QLatin1Char('T') + stored.left(120));
    EXPECT_EQ(PathValue(QStringLiteral("HOTX26P_PATH_1")), QLatin1Char('T') + stored.mid(120, 120));
    EXPECT_EQ(PathValue(QStringLiteral("HOTX26P_PATH_2")), QLatin1Char('F') + stored.mid(240));

    // Without "Mappa mentése" the folder is forgotten and nothing else stored.
    Dialog->StorePathCb->SetChecked(false);
    Dialog->SetExcelFilePath(QStringLiteral("/tmp/masik"));
    Dialog->XclBtnClick();
    // The first piece reads back empty. The test also pins that the middle piece of the earlier
    // save stays in the table.
    EXPECT_EQ(PathValue(QStringLiteral("HOTX26P_PATH")), QString());
    EXPECT_EQ(PathValue(QStringLiteral("HOTX26P_PATH_1")), QLatin1Char('T') + stored.mid(120, 120));
}

TEST_F(HOTX26PTest, OneWorkFileUsesTheProgramNameAndForcesOverwriting)
{
    Open();
    Dialog->SetExcelFileName(QStringLiteral("vendegek"));
    // Calling the handler with the combo as sender applies the default type, so the bare name
    // gains ".xlsx".
    Dialog->FileTypesCBChange(Dialog->FileTypesCB);
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("vendegek.xlsx"));
    Dialog->AddTimeStampToFilenameRB->click();

    Dialog->OneFileNameRB->click();
    // The one-work-file name is the program's base name, forces overwriting and locks the three
    // radios.
    EXPECT_EQ(Dialog->ExcelFileName(), ProgramFileName(QStringLiteral(".xlsx")));
    EXPECT_TRUE(Dialog->OverwriteRB->Checked());
    for (TRadioButton *radio : {Dialog->OverwriteRB, Dialog->AddTimeStampToFilenameRB, Dialog->AddWorkSheetRB})
        EXPECT_FALSE(radio->isEnabled());

    Dialog->ListFileNameRB->click();
    // Going back restores the name typed before, and the radios take input again.
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("vendegek.xlsx"));
    for (TRadioButton *radio : {Dialog->OverwriteRB, Dialog->AddTimeStampToFilenameRB, Dialog->AddWorkSheetRB})
        EXPECT_TRUE(radio->isEnabled());
}

TEST_F(HOTX26PTest, TheFileTypeDecidesExtensionCodeAndFitting)
{
    Open();
    Dialog->SetExcelFileName(QStringLiteral("lista.XLSX"));
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("lista.XLSX"));
    Dialog->SetExcelFileName(QStringLiteral("lista.txt"));
    // A set name keeps a matching extension but gets ".xlsx" appended to any other.
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("lista.txt.xlsx"));
    // Choosing the type replaces the extension the name has.
    Dialog->FilenameE->SetText(QStringLiteral("lista.txt"));
    ChooseType(0);
    // A user's type choice replaces "txt" rather than appending, because it goes through the same
    // change as ChangeFileExt.
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("lista.xlsx"));

    const struct {
        int index;
        int code;
        const char *extension;
        bool colTicked, colEnabled, rowEnabled;
    } types[] = {
        {0, 9, ".xlsx", false, true, true}, {1, 2, ".xls", false, true, true},  {2, 3, ".html", true, true, false},
        {3, 4, ".rtf", true, true, false},  {4, 5, ".csv", false, false, false}, {5, 7, ".csv", false, false, false},
        {6, 6, ".txt", false, false, false}, {7, 8, ".txt", false, false, false},
    };
    for (const auto &t : types) {
        SCOPED_TRACE(t.index);
        ChooseType(t.index);
        EXPECT_EQ(Dialog->ExcelType(), t.code);
        EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("lista") + QLatin1String(t.extension));
        EXPECT_EQ(Dialog->AutoFitColCB->Checked(), t.colTicked);
        EXPECT_EQ(Dialog->AutoFitColCB->isEnabled(), t.colEnabled);
        EXPECT_EQ(Dialog->AutoFitRowCb->isEnabled(), t.rowEnabled);
    }
    // Called by the program, the type changes the name but not the fitting.
    Dialog->AutoFitColCB->SetChecked(true);
    Dialog->FileTypesCB->SetItemIndex(1);
    // A nullptr sender stands for a call from the program. Index 1 gives code 2 and ".xls", and
    // the column tick keeps its state but is disabled, unlike a user's pick of the same type.
    Dialog->FileTypesCBChange(nullptr);
    EXPECT_EQ(Dialog->ExcelType(), 2);
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("lista.xls"));
    EXPECT_TRUE(Dialog->AutoFitColCB->Checked());
    EXPECT_FALSE(Dialog->AutoFitColCB->isEnabled());
}

// A set saved under one spelling is found under another case. Reloading it brings back the
// one-file mode, the row tick and the program-named file.
TEST_F(HOTX26PTest, StoredOptionsComeBackThroughANamedSet)
{
    Open();
    Dialog->OneFileNameRB->click();
    Dialog->AutoFitRowCb->SetChecked(true);
    Dialog->SaveParams(QStringLiteral("Egy fájl"));

    Dialog.reset(TForm::Create<THOTX26P>());
    // Set before show so the set is loaded once the window has first activated, which the wait
    // below covers.
    Dialog->AutoLoadParam = QStringLiteral("egy fájl");
    Dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialog->IsFirstActivate && Dialog->isEnabled(); }));
    EXPECT_TRUE(Dialog->OneFileNameRB->Checked());
    EXPECT_FALSE(Dialog->ListFileNameRB->Checked());
    EXPECT_TRUE(Dialog->AutoFitRowCb->Checked());
    EXPECT_EQ(Dialog->ExcelFileName(), ProgramFileName(QStringLiteral(".xlsx")));
}

// The search button opens a file dialog filtered by the chosen type (index 4, CSV). The zero-delay
// timer runs inside the dialog's own event loop, because Click blocks until the dialog closes.
TEST_F(HOTX26PTest, TheFileDialogSetsFolderAndName)
{
    Open();
    TempDir dir;
    ChooseType(4);
    QTimer::singleShot(0, [&dir] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is shown";
            return;
        }
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Adja meg az Excel export fájlnevét"));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Strukturált szöveg (CSV) (*.csv)")});
        // A name with no extension is given; the dialog result gains ".csv".
        dialog->selectFile(dir.Path() + QStringLiteral("/forgalom"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Dialog->KeresBtn->Click();
    // The temp path is compared in absolute form with the trailing slash the dialog adds.
    EXPECT_EQ(Dialog->ExcelFilePath(), QDir(dir.Path()).absolutePath() + QLatin1Char('/'));
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("forgalom.csv"));

    // Back from one work file, the chosen name returns.
    Dialog->OneFileNameRB->click();
    Dialog->ListFileNameRB->click();
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("forgalom.csv"));

    // Cancelled, nothing changes.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            QMetaObject::invokeMethod(dialog, "reject");
    });
    // A double click on the name edit opens the same dialog. The timer rejects it, so the name is
    // unchanged.
    Dialog->FilenameEDblClick();
    EXPECT_EQ(Dialog->ExcelFileName(), QStringLiteral("forgalom.csv"));
}

TEST_F(HOTX26PTest, IsCreatedByItsClassName)
{
    // The class is looked up by a lowercase name, so lookup ignores case.
    const TFormClass *found = FindFormClass(QStringLiteral("thotx26p"));
    ASSERT_NE(found, nullptr);
    std::unique_ptr<TForm> form(found->Create());
    EXPECT_NE(qobject_cast<THOTX26P *>(form.get()), nullptr);
}
