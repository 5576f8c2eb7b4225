#pragma once

#include "tallyport/platform/ui/graphics/Color.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace tptest {

// A control's text as it is drawn on the screen.
struct DrawnText {
    // The darkest pixel of the text: its colour where a stroke covers a whole
    // pixel. Invalid when the control draws no text.
    QColor Text;
    // What the same pixel shows without the text.
    QColor Background;
};

// The control is grabbed as it is, and again after `removeText`; the pixels
// that differ are its text.
DrawnText TextAsDrawn(QWidget &control, const std::function<void()> &removeText);

// The contrast ratio of two colours by their relative luminance, from 1 (the
// same) to 21 (black on white).
double Contrast(const QColor &a, const QColor &b);

// The disabled fields' colour of the exporter's settings page.
inline constexpr tp::TColor FieldColor = 0xC3D6DF;
// A text with strokes wide enough to cover whole pixels in the font of
// ControlWithText.
inline const QString StrokeText = QStringLiteral("HIM Ir. sz.");

// One kind of control in a table of cases: how to make one that shows
// StrokeText (owned by `owner`), and how to take the text away again.
struct TextKind {
    const char *Name;
    std::function<QWidget *(std::unique_ptr<QWidget> &)> Make;
    std::function<void(QWidget *)> RemoveText;
};

// A control of class C owned by `owner`, in the field colour, with a black
// bold font of 20 pixels.
template <class C>
C *ControlWithText(std::unique_ptr<QWidget> &owner)
{
    auto *control = new C;
    owner.reset(control);
    QFont font = control->font();
    font.setPixelSize(20);
    font.setBold(true);
    control->setFont(font);
    control->SetColor(FieldColor);
    control->SetFontColor(tp::clBlack);
    control->resize(260, 40);
    return control;
}

// The kind of a control whose text is its Caption.
template <class C>
TextKind Captioned(const char *name)
{
    return {name,
            [](std::unique_ptr<QWidget> &owner) {
                C *control = ControlWithText<C>(owner);
                control->SetCaption(StrokeText);
                return control;
            },
            [](QWidget *control) { static_cast<C *>(control)->SetCaption(QString()); }};
}

// The kind of a string grid of class G whose text is a cell's: not the
// current cell, which shows the selection's colours.
template <class G>
TextKind GridCell(const char *name)
{
    return {name,
            [](std::unique_ptr<QWidget> &owner) {
                G *grid = ControlWithText<G>(owner);
                grid->SetColCount(3);
                grid->SetRowCount(3);
                grid->SetDefaultColWidth(160);
                grid->SetDefaultRowHeight(30);
                grid->resize(400, 120);
                grid->SetCells(2, 2, StrokeText);
                return grid;
            },
            [](QWidget *grid) { static_cast<G *>(grid)->SetCells(2, 2, QString()); }};
}

// Each kind's control, disabled, draws its text in clGrayText, which stands
// out from what lies behind it by at least 3 : 1.
void ExpectDisabledTextInGrayText(const std::vector<TextKind> &kinds);

} // namespace tptest
