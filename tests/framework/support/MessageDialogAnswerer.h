#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace tptest {

// Answers the framework's modal message dialogs while it lives, as a user
// pressing a button would: a dialog with an OK button only gets OK, any
// other takes the next queued modal result; an unexpected question fails
// the test and is cancelled. Every dialog's text and buttons are recorded.
class MessageDialogAnswerer {
public:
    MessageDialogAnswerer();
    MessageDialogAnswerer(const MessageDialogAnswerer &) = delete;
    MessageDialogAnswerer &operator=(const MessageDialogAnswerer &) = delete;

    void Answer(int modalResult) { FAnswers.enqueue(modalResult); }
    // The next dialog is saved as a screenshot of this name (Screenshot.h)
    // before it is answered.
    void SaveNextAs(const QString &screenshotName) { FScreenshot = screenshotName; }
    // The texts shown, in order.
    const QStringList &Texts() const { return FTexts; }
    const QStringList &Captions() const { return FCaptions; }
    // The button names of each dialog ("OK", "Yes,No", ...).
    const QStringList &Buttons() const { return FButtons; }
    void Clear();

private:
    void Look();

    QTimer FTimer;
    QQueue<int> FAnswers;
    QStringList FTexts;
    QStringList FCaptions;
    QStringList FButtons;
    QString FScreenshot;
    // A screenshot lets events through: the dialog is not looked at again meanwhile.
    bool FLooking = false;
};

} // namespace tptest
