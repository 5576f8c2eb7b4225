#pragma once

#include <initializer_list>

namespace tp {

// The kinds of message dialog and their buttons, numbered as the program
// stores them.
enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum class TMsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };

// Every button kind, in the order dialogs show them.
inline constexpr TMsgDlgBtn AllMsgDlgBtns[] = {TMsgDlgBtn::Yes,    TMsgDlgBtn::No,      TMsgDlgBtn::OK,
                                               TMsgDlgBtn::Cancel, TMsgDlgBtn::Abort,   TMsgDlgBtn::Retry,
                                               TMsgDlgBtn::Ignore, TMsgDlgBtn::All,     TMsgDlgBtn::NoToAll,
                                               TMsgDlgBtn::YesToAll, TMsgDlgBtn::Help, TMsgDlgBtn::Close};

// A set of buttons.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn button : buttons)
            FBits |= Bit(button);
    }
    constexpr bool Contains(TMsgDlgBtn button) const { return (FBits & Bit(button)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool operator==(const TMsgDlgButtons &) const = default;

private:
    static constexpr unsigned Bit(TMsgDlgBtn button) { return 1u << static_cast<unsigned>(button); }
    unsigned FBits = 0;
};

} // namespace tp
