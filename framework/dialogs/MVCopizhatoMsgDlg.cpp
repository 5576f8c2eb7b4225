#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/framework/dialogs/MessageDialogLayout.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/graphics/SystemIcons.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <array>

namespace tp {

namespace {

struct TButtonKind {
    const char *Name;
    const char *CaptionKey;
    TModalResult Result;
};

// By TMsgDlgBtn.
constexpr TButtonKind ButtonKinds[] = {
    {"Yes", "X22_BTNC_1", mrYes},       {"No", "X22_BTNC_2", mrNo},
    {"OK", "X22_BTNC_3", mrOk},         {"Cancel", "X22_BTNC_4", mrCancel},
    {"Abort", "X22_BTNC_5", mrAbort},   {"Retry", "X22_BTNC_6", mrRetry},
    {"Ignore", "X22_BTNC_7", mrIgnore}, {"All", "X22_BTNC_8", mrAll},
    {"NoToAll", "X22_BTNC_9", mrNoToAll}, {"YesToAll", "X22_BTNC_10", mrYesToAll},
    {"Help", "X22_BTNC_11", mrHelp},    {"Close", "X22_BTNC_12", mrClose},
};

const TButtonKind &KindOf(TMsgDlgBtn button)
{
    return ButtonKinds[static_cast<int>(button)];
}

// Caption key and system icon by TMsgDlgType; the custom type has neither.
struct TDialogKind {
    const char *CaptionKey;
    int Icon;
};

constexpr TDialogKind DialogKinds[] = {
    {"X22_CAPT_1", IDI_EXCLAMATION},
    {"X22_CAPT_2", IDI_HAND},
    {"X22_CAPT_3", IDI_ASTERISK},
    {"X22_CAPT_4", IDI_QUESTION},
};

// The measured width of each kind's translated caption; once measured it
// stays for the rest of the run.
std::array<int, std::size(ButtonKinds)> &ButtonWidths()
{
    static std::array<int, std::size(ButtonKinds)> widths{};
    return widths;
}

constexpr int CaptionPadding = 16;
constexpr int TranslatedCaptionPadding = 8;
constexpr char16_t PasswordCharacter = u'*';
const QString CopyDivider(20, u'-');
const QString CopyBlanks = QStringLiteral("  ");

bool IsCtrlC(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return event->text() == QChar(3)
           || (event->key() == Qt::Key_C && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier));
}

} // namespace

TMVCopizhatoMsgDlg::TMVCopizhatoMsgDlg(QObject *owner) : TForm(nullptr)
{
    SetOwner(owner);
    SetKeyPreview(true);
}

QString TMVCopizhatoMsgDlg::CopyText() const
{
    QString message;
    QString memo;
    QString editor;
    QString buttons;
    for (QObject *child : children()) {
        if (const auto *label = qobject_cast<const TLabel *>(child)) {
            (label->FocusControl() ? editor : message) += label->Caption();
        } else if (const auto *memoControl = qobject_cast<const TMemo *>(child)) {
            memo += memoControl->Text();
        } else if (const auto *edit = qobject_cast<const TEdit *>(child)) {
            editor += CopyBlanks;
            editor += edit->PasswordChar().isNull() ? edit->Text() : QString(edit->Text().size(), edit->PasswordChar());
        } else if (const auto *button = qobject_cast<const TButton *>(child)) {
            buttons += CopyBlanks + button->Caption() + CopyBlanks;
        }
    }
    QStringList lines{CopyDivider, Caption(), CopyDivider, message};
    if (!memo.isEmpty())
        lines << CopyDivider << memo;
    if (!editor.isEmpty())
        lines << CopyDivider << editor;
    lines << CopyDivider << buttons << CopyDivider;
    return lines.join(QStringLiteral("\r\n"));
}

bool TMVCopizhatoMsgDlg::PreviewKeyPress(QKeyEvent *event)
{
    if (!IsCtrlC(event))
        return false;
    Clipboard().SetAsText(CopyText());
    return true;
}

int ShowMessageDialog(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    const std::unique_ptr<TMVCopizhatoMsgDlg> dialog = CreateMessageDialog(Msg, DlgType, Buttons, false, false);
    dialog->SetPosition(TPosition::MainFormCenter);
    return dialog->ShowModal();
}

std::unique_ptr<TMVCopizhatoMsgDlg> CreateMessageDialog(const QString &Msg, TMsgDlgType DlgType,
                                                        TMsgDlgButtons Buttons, bool DoNotAskAgain, bool KeepFont)
{
    QList<TMsgDlgBtn> ordered;
    for (TMsgDlgBtn button : AllMsgDlgBtns)
        if (Buttons.Contains(button))
            ordered << button;
    return CreateMessageDialog(Msg, DlgType, ordered, std::nullopt, DoNotAskAgain, KeepFont, TMsgDlgBtn::Help, 0,
                               nullptr, false, 0, 0, TScrollStyle::None, false, QString(), QString(), 0, {}, {},
                               false);
}

std::unique_ptr<TMVCopizhatoMsgDlg>
CreateMessageDialog(const QString &Msg, TMsgDlgType DlgType, const QList<TMsgDlgBtn> &Buttons,
                    const std::optional<TMsgDlgCaptions> &Captions, bool DoNotAskAgain, bool KeepFont,
                    TMsgDlgBtn DefaultButton, int ButtonsPerRow, QObject *Owner, bool UseMemo, int MemoWidth,
                    int MemoHeight, TScrollStyle MemoScrollBars, bool ShowEditor, const QString &EditorLabel,
                    const QString &EditorText, int EditorWidth, const TNotifyEvent &OnButtonClick,
                    TMsgDlgButtons DisabledButtons, bool PasswordEditor)
{
    auto dialog = std::make_unique<TMVCopizhatoMsgDlg>(Owner);
    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    dialog->SetBorderStyle(TBorderStyle::Dialog);
    dialog->SetStayOnTop(true);
    if (!KeepFont) {
        QFont font = dialog->font();
        font.setFamily(QStringLiteral("Tahoma"));
        font.setPointSize(MulDiv(10, MainFormZoom(), Screen().PixelsPerInch()));
        dialog->setFont(font);
    }

    const QFontMetrics metrics(dialog->font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TMessageDialogLayout::TInput input;
    input.CharWidth = metrics.horizontalAdvance(alphabet) / int(alphabet.size());
    input.CharHeight = metrics.height();
    input.Icon = DlgType != TMsgDlgType::Custom;
    input.Editor = ShowEditor;
    input.CheckBox = DoNotAskAgain;
    input.RightToLeft = rightToLeft;
    input.ButtonsPerRow = ButtonsPerRow;

    auto captionOf = [&Captions](TMsgDlgBtn button) {
        if (Captions) {
            const auto found = Captions->find(button);
            return found == Captions->end() ? QString() : found->second;
        }
        return TranslateByKey(QString::fromLatin1(KindOf(button).CaptionKey));
    };
    for (TMsgDlgBtn button : Buttons) {
        if (Captions) {
            input.ButtonWidths << metrics.horizontalAdvance(captionOf(button)) + CaptionPadding;
            continue;
        }
        int &width = ButtonWidths()[static_cast<int>(button)];
        if (width == 0)
            width = metrics.horizontalAdvance(captionOf(button)) + TranslatedCaptionPadding;
        input.ButtonWidths << width;
    }
    if (UseMemo && MemoWidth > 0 && MemoHeight > 0)
        input.Text = QSize(MemoWidth, MemoHeight);
    else
        input.Text = metrics
                         .boundingRect(QRect(0, 0, Screen().Width() / 2, 0),
                                       Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, Msg)
                         .size();

    const TMessageDialogLayout layout(input);
    dialog->SetClientSize(layout.ClientWidth(), layout.ClientHeight());
    dialog->SetPosition(TPosition::ScreenCenter);

    if (DlgType == TMsgDlgType::Custom) {
        dialog->SetCaption(Application().Title());
    } else {
        const TDialogKind &kind = DialogKinds[static_cast<int>(DlgType)];
        dialog->SetCaption(TranslateByKey(QString::fromLatin1(kind.CaptionKey)));
        auto *image = MakeControl<TImage>(dialog.get(), dialog.get(), "Image");
        image->setGeometry(layout.Icon());
        image->SetPicture(LoadSystemIcon(kind.Icon));
    }

    if (UseMemo) {
        auto *memo = MakeControl<TMemo>(dialog.get(), dialog.get(), "Message");
        memo->SetReadOnly(true);
        memo->SetScrollBars(MemoScrollBars);
        memo->SetWordWrap(MemoScrollBars != TScrollStyle::Horizontal && MemoScrollBars != TScrollStyle::Both);
        memo->SetText(Msg);
        memo->setGeometry(layout.Message());
    } else {
        auto *label = MakeLabel(dialog.get(), dialog.get(), "Message", Msg);
        label->SetWordWrap(true);
        label->setGeometry(layout.Message());
    }

    TEdit *editor = nullptr;
    if (ShowEditor) {
        auto *editorLabel = MakeLabel(dialog.get(), dialog.get(), "EditorLbl", EditorLabel);
        editorLabel->SetAutoSize(true);
        editorLabel->move(layout.EditorLabelPos());
        editor = MakeControl<TEdit>(dialog.get(), dialog.get(), "Editor");
        if (PasswordEditor)
            editor->SetPasswordChar(PasswordCharacter);
        editor->SetText(EditorText);
        editor->setGeometry(layout.Editor(editorLabel->width(), EditorWidth, editor->sizeHint().height()));
        editorLabel->SetFocusControl(editor);
    }

    const std::optional<TMsgDlgBtn> defaultButton = DefaultMessageButton(Buttons, DefaultButton);
    const std::optional<TMsgDlgBtn> cancelButton = CancelMessageButton(Buttons);
    for (int n = 0; n < Buttons.size(); ++n) {
        const TMsgDlgBtn kind = Buttons[n];
        auto *button = MakeControl<TButton>(dialog.get(), dialog.get(), KindOf(kind).Name);
        button->SetCaption(captionOf(kind));
        button->SetModalResult(KindOf(kind).Result);
        button->SetTag(static_cast<int>(kind));
        if (kind == defaultButton) {
            button->SetDefault(true);
            button->setFocus();
        }
        button->SetCancel(kind == cancelButton);
        button->setEnabled(!DisabledButtons.Contains(kind));
        button->setGeometry(layout.Button(n));
        if (OnButtonClick)
            ConnectHandler(button, &QPushButton::clicked, button, [OnButtonClick, button] { OnButtonClick(button); });
    }

    if (DoNotAskAgain) {
        auto *checkBox = MakeControl<TCheckBox>(dialog.get(), dialog.get(), "CheckBox");
        checkBox->SetCaption(TranslateByKey(QStringLiteral("DO_NOT_ASK_AGAIN")));
        checkBox->move(layout.CheckBoxPos());
        checkBox->resize(layout.CheckBoxWidth(), checkBox->sizeHint().height());
    }

    if (editor)
        editor->setFocus();
    return dialog;
}

void ResetMessageButtonWidths()
{
    ButtonWidths().fill(0);
}

} // namespace tp
