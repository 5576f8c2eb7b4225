/*
 * Tests tp::MessageBox, ShowMessage and the application's default exception display. While a
 * tptest::MessageBoxRecorder is alive, boxes are recorded instead of shown: each call's caption,
 * text, icon and buttons are kept, and answers queued with Answer are returned in order. The last
 * two tests run without a recorder, so a real QMessageBox appears, and a zero-delay timer, which
 * fires inside its modal loop, reads and clicks it. The fixture sets the application title that
 * ShowMessage and error boxes use as their caption, and restores the startup state afterwards.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "support/MessageBoxRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tp;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { Application().SetTitle(QString::fromUtf8("Morvane számla exportáló (v1.0.0.1)")); }
    void TearDown() override { Application().RestoreStartupState(); }
};

} // namespace

TEST_F(MessageBoxTest, RecorderReadsCaptionTextIconAndButtons)
{
    tptest::MessageBoxRecorder boxes;
    // An OK-only box needs no queued answer; the recorder returns IDOK for it.
    EXPECT_EQ(MessageBox(QString::fromUtf8("Hibás időszak megadás!"), "Cím", MB_OK | MB_ICONERROR | MB_TASKMODAL), IDOK);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Cím");
    EXPECT_EQ(boxes.Shown()[0].Text, QString::fromUtf8("Hibás időszak megadás!"));
    EXPECT_EQ(boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(boxes.Shown()[0].Buttons, TMessageButtons::OK);

    // With no button flag given, this box is still recorded, as entry 1.
    MessageBox("i", "c", MB_ICONINFORMATION);
    // Queued before the next box, which takes it.
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(MessageBox("w", "c", MB_ICONWARNING | MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(boxes.Shown()[1].Icon, TMessageIcon::Information);
    EXPECT_EQ(boxes.Shown()[2].Icon, TMessageIcon::Warning);
    EXPECT_EQ(boxes.Shown()[2].Buttons, TMessageButtons::OKCancel);
}

TEST_F(MessageBoxTest, QuestionsTakeTheQueuedAnswers)
{
    tptest::MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    EXPECT_EQ(MessageBox("Biztos?", "c", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBox("Biztos?", "c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(boxes.Shown()[0].Icon, TMessageIcon::Question);
    EXPECT_EQ(boxes.Shown()[0].Buttons, TMessageButtons::YesNo);
    // A question with no queued answer is reported as a non-fatal test failure naming its text,
    // and the call still returns IDNO.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(MessageBox("Unasked", "c", MB_YESNO), IDNO), "unexpected question: Unasked");
}

TEST_F(MessageBoxTest, ShowMessageUsesTheApplicationTitle)
{
    tptest::MessageBoxRecorder boxes;
    ShowMessage(QString::fromUtf8("Hiányzó ini file!"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Shown()[0].Caption, QString::fromUtf8("Morvane számla exportáló (v1.0.0.1)"));
    EXPECT_EQ(boxes.Shown()[0].Icon, TMessageIcon::None);
    EXPECT_EQ(boxes.Texts(), QStringList({QString::fromUtf8("Hiányzó ini file!")}));
}

TEST_F(MessageBoxTest, DefaultErrorDisplay)
{
    tptest::MessageBoxRecorder boxes;
    Application().ShowException(EConvertError("'x' is not a valid integer value"));
    Application().ShowException(Exception(QString::fromUtf8("Hiba!")));
    Application().ShowException(EAbort("silent"));
    Application().ShowException(std::runtime_error("plain"));
    // A full stop is added to texts without closing punctuation ("Hiba!" keeps its own). EAbort
    // shows nothing, and a plain std::runtime_error shows its message too.
    EXPECT_EQ(boxes.Texts(), QStringList({"'x' is not a valid integer value.", "Hiba!", "plain."}));
    EXPECT_EQ(boxes.Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(boxes.Shown()[0].Caption, Application().Title());
}

TEST_F(MessageBoxTest, WithoutRecorderTheUserAnswersAModalBox)
{
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    Qt::WindowModality seenModality = Qt::NonModal;
    // Runs inside MessageBox's modal loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenModality = box->windowModality();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox("Biztos?", "Kérdés", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL), IDNO);
    EXPECT_EQ(seenTitle, QString::fromUtf8("Kérdés"));
    EXPECT_EQ(seenText, "Biztos?");
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    // MB_TASKMODAL maps to application-wide modality.
    EXPECT_EQ(seenModality, Qt::ApplicationModal);
}

TEST_F(MessageBoxTest, ButtonsSpeakTheProgramsLanguage)
{
    const struct {
        unsigned flags;
        QStringList captions;
    } cases[] = {
        {MB_OK, {"OK"}},
        {MB_OKCANCEL, {"OK", QString::fromUtf8("Mégsem")}},
        {MB_YESNO, {"Igen", "Nem"}},
        {MB_YESNOCANCEL, {"Igen", "Nem", QString::fromUtf8("Mégsem")}},
        {MB_RETRYCANCEL, {QString::fromUtf8("Újra"), QString::fromUtf8("Mégsem")}},
        {MB_ABORTRETRYIGNORE, {QString::fromUtf8("Megszakítás"), QString::fromUtf8("Újra"), QString::fromUtf8("Kihagyás")}},
    };
    for (const auto &c : cases) {
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons())
                seen << button->text();
            // Clicking any button ends the box; the test only needs to read the captions.
            box->buttons().constFirst()->click();
        });
        MessageBox("?", "c", c.flags | MB_ICONQUESTION);
        // Both lists are sorted because the platform style decides the order of the buttons.
        seen.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(seen, expected) << c.flags;
    }
}
