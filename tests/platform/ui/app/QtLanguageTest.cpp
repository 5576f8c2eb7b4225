#include "platform/ui/app/QtLanguage.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// The texts of a file dialog of Qt's own (not the desktop's): its buttons and
// the labels of its fields.
QStringList DialogTexts()
{
    QFileDialog dialog;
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
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
}

TEST(QtLanguage, QtsOwnDatesAreHungarian)
{
    const auto restore = qScopeGuard(RemoveQtHungarian);
    InstallQtHungarian();
    EXPECT_EQ(QLocale().language(), QLocale::Hungarian);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 12), QLocale::ShortFormat), "2026. 12. 12.");
    EXPECT_EQ(QLocale().monthName(12), "december");
}

TEST(QtLanguage, ASecondCallAddsNothingAndRemovingGoesBack)
{
    const QLocale before;
    InstallQtHungarian();
    InstallQtHungarian();
    RemoveQtHungarian();
    EXPECT_EQ(QLocale(), before);
    const QStringList texts = DialogTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Cancel"))) << texts.join('|').toStdString();
}
