#pragma once

#include <QString>
#include <functional>

namespace tp {

// Flags of MessageBox, as the Windows function takes them: one button set,
// one icon, modality.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_TASKMODAL = 0x2000;

// The button that closed a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum class TMessageIcon { None, Error, Question, Warning, Information };
enum class TMessageButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// One message box to show: every message box of the program is described so
// and shown by the one handler below. Message boxes are application-modal.
struct TMessageRequest {
    QString Caption;
    QString Text;
    TMessageIcon Icon = TMessageIcon::None;
    TMessageButtons Buttons = TMessageButtons::OK;
};

// Shows the request and returns the pressed button (IDOK, IDYES, ...).
using TMessageHandler = std::function<int(const TMessageRequest &)>;

// Replaces the handler (tests read and answer the boxes); returns the previous
// one. An empty handler restores the window that asks the user.
TMessageHandler SetMessageHandler(TMessageHandler handler);

int ShowMessageRequest(const TMessageRequest &request);
// The message box of the Windows function, flags as above.
int MessageBox(const QString &text, const QString &caption, unsigned flags);
// The simple message window: OK only, no icon, the application title as caption.
void ShowMessage(const QString &text);

} // namespace tp
