/*
 * Checks a data-aware combo list that writes its chosen item value into a one-character string
 * field. It offers the item values A, B and C, with Szoveg texts for the first two. SetUp fills an
 * in-memory Rooms table with two records and binds the combo to KIND in owner-draw fixed style on
 * a shown, active widget. Pick imitates a user's choice. DrawnLine paints a single item and
 * samples two pixels, so colours can be checked without depending on the platform's text
 * rendering.
 */
#include "tallyport/controls/lookup/MVDBComboList.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/app/Form.h"
#include "support/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// Rooms (ID, KIND) whose KIND holds a one-letter code; the combo list offers
// the codes A, B and C with texts for the first two.
class ComboListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rooms.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Rooms.FieldDefs().Add(QStringLiteral("KIND"), TFieldType::ftString, 1);
        Rooms.Open();
        // Two records: ID 1 with kind A and ID 2 with kind B; the first is current after First().
        for (const auto &[id, kind] : {std::pair{1, "A"}, std::pair{2, "B"}}) {
            Rooms.Append();
            Rooms.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
            Rooms.FieldByName(QStringLiteral("KIND"))->SetAsString(QString::fromLatin1(kind));
            Rooms.Post();
        }
        Rooms.First();
        Source.SetDataSet(&Rooms);
        Combo = new TMVDBComboList(&Form);
        // The translator test keys its entries on this object name.
        Combo->setObjectName(QStringLiteral("tipus"));
        Combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
        Combo->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        Combo->SetSzoveg({QStringLiteral("Apartman"), QStringLiteral("Bungaló")});
        Combo->SetDataSource(&Source);
        Combo->SetDataField(QStringLiteral("KIND"));
        Combo->setGeometry(10, 10, 140, Combo->sizeHint().height());
        Form.resize(200, 120);
        Form.show();
        QApplication::setActiveWindow(&Form);
    }

    QString Kind() const { return Rooms.FieldByName(QStringLiteral("KIND"))->AsString(); }
    void Pick(int index)
    {
        Combo->setCurrentIndex(index);
        // In Qt, setCurrentIndex does not emit activated, which is the user-choice signal, so Pick
        // emits it by hand.
        emit Combo->activated(index);
    }
    // The colour in the middle of the right end of a line drawn in `state`
    // (where no text reaches), and of its top-left corner.
    std::pair<QColor, QColor> DrawnLine(int index, TOwnerDrawState state)
    {
        QImage image(200, 20, QImage::Format_RGB32);
        // Magenta marks any pixel that DrawItem leaves unpainted.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        TCanvas canvas(painter);
        Combo->DrawItem(canvas, index, image.rect(), state);
        painter.end();
        // (190, 10) lies past any text at the line's right end, and (0, 0) is where a focus frame
        // would be drawn.
        return {image.pixelColor(190, 10), image.pixelColor(0, 0)};
    }

    TMemDataSet Rooms;
    TDataSource Source;
    QWidget Form;
    TMVDBComboList *Combo = nullptr;
    int Changes = 0;
};

} // namespace

TEST_F(ComboListTest, LinesShowTheirTextsThenTheItemValues)
{
    // The current record holds A, the first item, so the index is 0.
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_EQ(Combo->DisplayText(0), "Apartman");
    EXPECT_EQ(Combo->DisplayText(1), "Bungaló");
    // An item without a Szoveg text is shown by its value.
    EXPECT_EQ(Combo->DisplayText(2), "C");
    // No such item: the box's text.
    EXPECT_EQ(Combo->DisplayText(-1), "A");
    // While the field holds X, which is not among the items, the index is -1 and the box shows no
    // text; Cancel restores A.
    Rooms.Edit();
    Rooms.FieldByName(QStringLiteral("KIND"))->SetAsString(QStringLiteral("X"));
    EXPECT_EQ(Combo->ItemIndex(), -1);
    EXPECT_EQ(Combo->DisplayText(-1), "");
    Rooms.Cancel();
    // Its setter copies the list.
    QStringList texts{QStringLiteral("Egy")};
    // Changing the caller's list afterwards must not reach the combo.
    Combo->SetSzoveg(texts);
    texts[0] = QStringLiteral("Más");
    EXPECT_EQ(Combo->Szoveg(), (QStringList{"Egy"}));
}

TEST_F(ComboListTest, TheUsersChoiceGoesIntoTheFieldAtOnce)
{
    Combo->OnChange = [this](QObject *) { ++Changes; };
    // Moves to the B record before choosing, so the choice is a real change.
    Rooms.Next();
    // Choosing puts the dataset into edit state, writes C and fires OnChange once; Post keeps the
    // value.
    Pick(2);
    EXPECT_EQ(Rooms.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Kind(), "C");
    EXPECT_EQ(Changes, 1);
    Rooms.Post();
    EXPECT_EQ(Kind(), "C");

    // A new record takes the choice as well.
    Rooms.Append();
    Rooms.FieldByName(QStringLiteral("ID"))->SetAsInteger(3);
    Pick(0);
    EXPECT_EQ(Kind(), "A");
    Rooms.Post();
    EXPECT_EQ(Rooms.RecordCount(), 3);

    // Typed, every character reaches the field.
    Combo->SetStyle(TComboBoxStyle::csDropDown);
    Combo->lineEdit()->selectAll();
    QTest::keyClicks(Combo->lineEdit(), "B");
    EXPECT_EQ(Rooms.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Kind(), "B");
    EXPECT_EQ(Combo->Text(), "B");
}

TEST_F(ComboListTest, LinesAreDrawnInTheColoursOfTheirState)
{
    const QColor window = ColorToQColor(clWindow);
    const QColor highlight = ColorToQColor(clHighlight);
    // A plain line is painted in the window colour both at its end and in its corner.
    EXPECT_EQ(DrawnLine(0, {}), std::make_pair(window, window));
    // Selected and checked lines are both painted in the highlight colour.
    EXPECT_EQ(DrawnLine(0, TOwnerDrawStateFlag::odSelected), std::make_pair(highlight, highlight));
    EXPECT_EQ(DrawnLine(0, TOwnerDrawStateFlag::odChecked), std::make_pair(highlight, highlight));
    // The focused line has a black frame.
    EXPECT_EQ(DrawnLine(0, TOwnerDrawStateFlag::odSelected | TOwnerDrawStateFlag::odFocused),
              std::make_pair(highlight, QColor(Qt::black)));
    // A disabled line lies on the box's colour.
    Combo->SetColor(0x00FFFF);
    EXPECT_EQ(DrawnLine(0, TOwnerDrawStateFlag::odDisabled).first, QColor(Qt::yellow));

    // The owner's hook colours the lines it wants to.
    Combo->OnStyleChange = [](QObject *, int index, TCanvas &canvas) {
        if (index == 1)
            canvas.SetBrushColor(0x0000FF);
    };
    EXPECT_EQ(DrawnLine(1, {}).first, QColor(Qt::red));
    EXPECT_EQ(DrawnLine(0, {}).first, window);
    // The highlight still wins over the hook's brush on a selected line.
    EXPECT_EQ(DrawnLine(1, TOwnerDrawStateFlag::odSelected).first, highlight);
}

TEST_F(ComboListTest, ShownClosedAndOpen)
{
    Combo->setFocus();
    QCoreApplication::processEvents();
    tptest::SaveScreenshot(&Form, QStringLiteral("MVDBComboList.png"));
    Combo->showPopup();
    QCoreApplication::processEvents();
    // The popup is the top-level window that holds the view, so it is shot on its own.
    QWidget *popup = Combo->view()->window();
    EXPECT_TRUE(popup->isVisible());
    tptest::SaveScreenshot(popup, QStringLiteral("MVDBComboList_open.png"));
    Combo->hidePopup();
}

TEST_F(ComboListTest, TheTranslatorTranslatesTheTexts)
{
    // A separate TForm owns the combo here; the translator walks the form it is given.
    TForm form;
    auto *combo = new TMVDBComboList(&form);
    combo->SetOwner(&form);
    combo->setObjectName(QStringLiteral("tipus"));
    combo->SetSzoveg({QStringLiteral("Apartman"), QStringLiteral("Bungaló")});
    TQLTranslate transl;
    TStringList texts;
    // The entry named by the upper-cased object name and 1 replaces the text at index 1 only; the
    // first text has no entry and stays.
    texts.SetText(QStringLiteral("TIPUS_1=Bungalow"));
    transl.SetList(texts);
    transl.GetLabel(&form);
    EXPECT_EQ(combo->Szoveg(), (QStringList{"Apartman", "Bungalow"}));
}
