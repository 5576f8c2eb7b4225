/*
 * Checks that installing the Hungarian Qt language makes Qt's own widgets and the default locale
 * Hungarian. It covers the buttons and field labels of the non-native file dialog, dates and month
 * names, and the size, type and date columns of the dialog's detail list. Each test removes the
 * language again through a scope guard on RemoveQtHungarian, so a failed ASSERT that returns early
 * still leaves English for the next test. The last test checks that two installs followed by one
 * removal bring back the old locale and English texts.
 */
#include "tallyport/platform/ui/app/QtLanguage.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The texts of a file dialog of Qt's own (not the desktop's): its buttons and
// the labels of its fields.
QStringList DialogTexts()
{
    QFileDialog dialog;
    // The texts are read from the dialog's child widgets by type and by object name, which only
    // Qt's own dialog has.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList texts;
    for (const QPushButton *button : dialog.findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
        texts << button->text();
    for (const char *label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
        texts << dialog.findChild<QLabel *>(QLatin1String(label))->text();
    return texts;
}

} // namespace

TEST(QtLanguage, QtsOwnFileDialogSpeaksHungarian)
{
    const auto restore = qScopeGuard(RemoveQtHungarian);
    ASSERT_TRUE(InstallQtHungarian());
    const QStringList texts = DialogTexts();
    for (const char *hungarian : {"&Megnyitás", "Mégse", "Keresés itt:", "Fájl &neve:", "Fájlok típusa:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(hungarian))) << hungarian << " in " << texts.join('|').toStdString();
    // The English button text must be gone, not merely joined by a Hungarian one.
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
}

TEST(QtLanguage, QtsOwnDatesAreHungarian)
{
    const auto restore = qScopeGuard(RemoveQtHungarian);
    InstallQtHungarian();
    EXPECT_EQ(QLocale().language(), QLocale::Hungarian);
    // The short format puts the year first and ends each part with a dot, so 12 December 2026
    // reads "2026. 12. 12.".
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 12), QLocale::ShortFormat), "2026. 12. 12.");
    EXPECT_EQ(QLocale().monthName(12), "december");
}

// The details of a file and a folder in the file dialog's list: size, type,
// date, as shown.
TEST(QtLanguage, QtsFileDialogShowsSizesDatesAndFoldersInHungarian)
{
    const auto restore = qScopeGuard(RemoveQtHungarian);
    InstallQtHungarian();
    tptest::TempDir dir;
    QFile file(dir.File(QStringLiteral("számla.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 16500 bytes shown in KiB: 16500 / 1024 = 16.11..., written with the Hungarian decimal comma
    // as "16,11 KiB".
    file.write(QByteArray(16500, 'x'));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(10, 5)), QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("mappa")));

    QFileDialog dialog(nullptr, QString(), dir.Path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    // The rows may not be listed right after show(), hence the wait below.
    const QAbstractItemModel &list = *dialog.findChild<QTreeView *>(QStringLiteral("treeView"))->model();
    const auto row = [&](const QString &name) {
        // Looks the name up in column 0 under the view's current root; an invalid index means the
        // row is not listed yet.
        const QModelIndex root = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))->rootIndex();
        for (int i = 0; i < list.rowCount(root); ++i)
            if (list.index(i, 0, root).data().toString() == name)
                return list.index(i, 0, root);
        return QModelIndex();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(QStringLiteral("számla.txt")).isValid() && row(QStringLiteral("mappa")).isValid(); }));
    const QModelIndex bill = row(QStringLiteral("számla.txt"));
    // Column 1 is the size, column 2 the type and column 3 the modification time set above.
    EXPECT_EQ(bill.siblingAtColumn(1).data().toString(), "16,11 KiB");
    EXPECT_EQ(bill.siblingAtColumn(3).data().toString(), "2026. 12. 12. 10:05");
    EXPECT_EQ(row(QStringLiteral("mappa")).siblingAtColumn(2).data().toString(), "Mappa");
}

TEST(QtLanguage, ASecondCallAddsNothingAndRemovingGoesBack)
{
    const QLocale before;
    InstallQtHungarian();
    InstallQtHungarian();
    RemoveQtHungarian();
    // The second install must not stack a second layer, or one removal would leave Hungarian in
    // place.
    EXPECT_EQ(QLocale(), before);
    const QStringList texts = DialogTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Cancel"))) << texts.join('|').toStdString();
}
