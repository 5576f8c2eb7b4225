#pragma once

#include "tallyport/core/Hot_M.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/forms/MvFrame.h"
#include "framework/support/LoginDatabase.h"

#include <QString>

namespace tp {
class TLabel;
}

namespace tptest {

class TLocSampleFrame : public tp::TMvFrame {
    Q_OBJECT
public:
    using tp::TMvFrame::TMvFrame;
};

// The window being translated: two labels, and a frame when asked.
class TLocSampleForm : public tp::TMVForm {
    Q_OBJECT
public:
    explicit TLocSampleForm(bool withFrame);
    tp::TLabel *Label1;
    tp::TLabel *Label2;
};

// What the translation editor stands on while the object lives: the login
// database with the sample window's texts in the base language 1, some of
// them translated into English (2), the settings data module on it, and
// framework windows made without their set-up.
class LocalizationSession {
public:
    LocalizationSession();
    ~LocalizationSession();
    LocalizationSession(const LocalizationSession &) = delete;
    LocalizationSession &operator=(const LocalizationSession &) = delete;

    // The sample window's text of a key in a language, as stored.
    QString Stored(int language, const QString &key);

    LoginDatabase Db;
    tp::THot_M Hot{&Db.Db()};
};

} // namespace tptest
