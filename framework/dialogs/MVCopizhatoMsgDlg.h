#pragma once

#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/MsgDlg.h"
#include "tallyport/platform/ui/controls/Memo.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tp {

// Captions that replace the translated ones, by button.
using TMsgDlgCaptions = std::map<TMsgDlgBtn, QString>;
// A handler with the control that raised it.
using TNotifyEvent = std::function<void(QObject *Sender)>;

// The framework's message dialog, built in code by CreateMessageDialog.
// Ctrl+C anywhere in it copies its caption, texts and button captions to the
// clipboard as plain text.
class TMVCopizhatoMsgDlg : public TForm {
    Q_OBJECT
public:
    // `owner` frees the dialog with itself unless the caller freed it first.
    explicit TMVCopizhatoMsgDlg(QObject *owner = nullptr);

    // What Ctrl+C copies: the caption, the labels' texts, the memo, the
    // editor (a password as that many password characters) and the button
    // captions, between lines of 20 "-"; the icon and the check box are left out.
    QString CopyText() const;

protected:
    bool PreviewKeyPress(QKeyEvent *event) override;
};

// Shows Msg with the icon and caption of DlgType and the Buttons (in their
// fixed order), modally, centred on the main window, and returns the modal
// result of the button pressed (mrCancel when closed by its title bar).
int ShowMessageDialog(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// The dialog for Msg, not shown, with the Buttons in their fixed order and
// automatic default and cancel buttons; DoNotAskAgain adds the check box
// named "CheckBox"; KeepFont keeps the platform's font instead of the zoomed one.
std::unique_ptr<TMVCopizhatoMsgDlg> CreateMessageDialog(const QString &Msg, TMsgDlgType DlgType,
                                                        TMsgDlgButtons Buttons, bool DoNotAskAgain, bool KeepFont);

// The full builder. Buttons come in the order given; Captions (when given)
// replace the translated captions; DefaultButton Help stands for the
// automatic choice; ButtonsPerRow 0 puts all buttons in one row. UseMemo
// shows the text in a read-only memo of MemoWidth x MemoHeight; ShowEditor
// adds the edit "Editor" with the label "EditorLbl"; OnButtonClick runs for
// every button; the DisabledButtons are disabled. The dialog is not shown.
std::unique_ptr<TMVCopizhatoMsgDlg>
CreateMessageDialog(const QString &Msg, TMsgDlgType DlgType, const QList<TMsgDlgBtn> &Buttons,
                    const std::optional<TMsgDlgCaptions> &Captions, bool DoNotAskAgain, bool KeepFont,
                    TMsgDlgBtn DefaultButton, int ButtonsPerRow, QObject *Owner, bool UseMemo, int MemoWidth,
                    int MemoHeight, TScrollStyle MemoScrollBars, bool ShowEditor, const QString &EditorLabel,
                    const QString &EditorText, int EditorWidth, const TNotifyEvent &OnButtonClick,
                    TMsgDlgButtons DisabledButtons, bool PasswordEditor);

// Forgets the measured widths of the translated button captions, which are
// otherwise kept for the rest of the run (tests).
void ResetMessageButtonWidths();

} // namespace tp
