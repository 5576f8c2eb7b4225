#include "tallyport/platform/ui/controls/MaskEdit.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

TEST(MaskEditTest, DateMaskKeepsLiteralsAndBlanks)
{
    TMaskEdit edit;
    edit.SetEditMask("!9999.99.99.;1;_");
    edit.show();
    edit.setFocus();
    EXPECT_EQ(edit.Text(), "____.__.__.");

    QTest::keyClicks(&edit, "20240229");
    EXPECT_EQ(edit.Text(), "2024.02.29.");

    edit.clear();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "202402");
    EXPECT_EQ(edit.Text(), "2024.02.__.");

    // Letters have no place in a digit mask.
    edit.clear();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "2024ab0301");
    EXPECT_EQ(edit.Text(), "2024.03.01.");

    edit.SetText("2023.12.31.");
    EXPECT_EQ(edit.Text(), "2023.12.31.");
    EXPECT_EQ(edit.EditMask(), "!9999.99.99.;1;_");
}

TEST(MaskEditTest, MaskWithoutSavedLiteralsGivesTheTypedCharactersOnly)
{
    TMaskEdit edit;
    edit.SetEditMask("0000/00/00;0;*");
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, "202402");
    EXPECT_EQ(edit.displayText(), "2024.02.**");
    EXPECT_EQ(edit.Text(), "202402");
}

TEST(MaskEditTest, WithoutMaskTheTextIsPlain)
{
    TMaskEdit edit;
    edit.SetText("9A.");
    EXPECT_EQ(edit.Text(), "9A.");
}
