/*
 * Translates a mask in the suite's notation into a Qt input mask and records, for each shown
 * position, whether it is a literal. Text uses that record to drop literals and blank characters
 * when the mask's middle field is "0". Without a mask, Text returns the shown text as it is.
 */
#include "tallyport/platform/ui/controls/MaskEdit.h"

#include "tallyport/platform/rtl/FormatSettings.h"

namespace tp {

namespace {

// Characters that Qt's input masks read as mask characters; a literal of
// that kind is written quoted.
bool IsQtMaskChar(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\").contains(c);
}

} // namespace

TMaskEdit::TMaskEdit(QWidget *parent) : TControl<QLineEdit>(parent) {}

void TMaskEdit::SetEditMask(const QString &mask)
{
    FEditMask = mask;
    QString body = mask;
    FSaveLiterals = true;
    FBlank = u'_';
    const QStringList fields = mask.split(u';');
    // With two fields, the last is the flag. With three or more, the last two are the flag and the
    // blank, and earlier ";" stay in the body, so "00;00;0;_" gives body "00;00", flag "0" and
    // blank "_".
    if (fields.size() >= 2) {
        const qsizetype extra = fields.size() >= 3 ? 2 : 1;
        body = fields.mid(0, fields.size() - extra).join(u';');
        // Any flag but "0", an empty one too, keeps the literals.
        FSaveLiterals = fields.at(fields.size() - extra).trimmed() != QStringLiteral("0");
        if (extra == 2 && !fields.back().isEmpty())
            FBlank = fields.back().front();
    }

    QString qtMask;
    FLiteral.clear();
    auto literal = [&](QChar c) {
        if (IsQtMaskChar(c))
            qtMask += u'\\';
        qtMask += c;
        FLiteral.push_back(true);
    };
    auto field = [&](QChar qtChar) {
        qtMask += qtChar;
        FLiteral.push_back(false);
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        switch (c.unicode()) {
        // The digit codes swap: the suite's 0 (required) is Qt's 9, and its 9 (optional) is Qt's
        // 0.
        case u'0': field(u'9'); break;
        case u'9': field(u'0'); break;
        case u'#': field(u'#'); break;
        case u'L': field(u'A'); break;
        case u'l': field(u'a'); break;
        case u'A': field(u'N'); break;
        case u'a': field(u'n'); break;
        case u'C': field(u'X'); break;
        case u'c': field(u'x'); break;
        case u'!': break;
        case u'>': qtMask += c; break;
        case u'<':
            // "<>" switches case conversion off.
            if (i + 1 < body.size() && body.at(i + 1) == u'>') {
                qtMask += u'!';
                ++i;
            } else {
                qtMask += c;
            }
            break;
        case u'/': literal(FormatSettings().DateSeparator); break;
        case u':': literal(FormatSettings().TimeSeparator); break;
        case u'\\':
            if (i + 1 < body.size())
                literal(body.at(++i));
            break;
        default: literal(c); break;
        }
    }
    // The blank goes after ";", where Qt reads its blank character.
    setInputMask(qtMask.isEmpty() ? QString() : qtMask + u';' + FBlank);
}

QString TMaskEdit::Text() const
{
    const QString shown = displayText();
    if (inputMask().isEmpty() || FSaveLiterals)
        return shown;
    QString typed;
    // For "00-00;0" showing "12-3_", FLiteral is false, false, true, false, false and the result
    // is "123".
    for (qsizetype i = 0; i < shown.size() && i < static_cast<qsizetype>(FLiteral.size()); ++i)
        if (!FLiteral[i] && shown.at(i) != FBlank)
            typed += shown.at(i);
    return typed;
}

} // namespace tp
