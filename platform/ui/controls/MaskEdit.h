#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QLineEdit>
#include <vector>

namespace tp {

// An edit that takes its input by an edit mask of three fields separated by
// ";": the mask characters (0 digit required, 9 digit optional, # digit or
// sign, L/l letter required/optional, A/a letter or digit required/optional,
// C/c any character required/optional, "/" and ":" the date and time
// separators, \ quotes the next character, ! > < are accepted; anything else
// stands as a literal), whether Text keeps the literals ("1") or not ("0"),
// and the character shown for an empty position. "!9999.99.99.;1;_" takes a
// date written yyyy.mm.dd.
class TMaskEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget *parent = nullptr);

    QString EditMask() const { return FEditMask; }
    void SetEditMask(const QString &mask);
    // With literals kept: the text as shown, literals and blank characters
    // included ("2024.02.__."); otherwise the typed characters only.
    QString Text() const;
    void SetText(const QString &text) { setText(text); }

private:
    QString FEditMask;
    bool FSaveLiterals = true;
    QChar FBlank = u'_';
    // Per position of the shown text: a literal of the mask.
    std::vector<bool> FLiteral;
};

} // namespace tp
