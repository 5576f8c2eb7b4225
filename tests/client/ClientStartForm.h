#pragma once

#include "tallyport/framework/startscreen/StartForm.h"

#include <QString>

// The program's start screen: a menu with the documents window, and a login of
// its own, without a dialog, as the user named on the command line.
class TClientStartForm : public tp::TStartForm {
    Q_OBJECT
public:
    TClientStartForm(const QString &database, const QString &user, const QString &password);

    bool CanStart() override;

private:
    QString FDatabase;
    QString FUser;
    QString FPassword;
};
