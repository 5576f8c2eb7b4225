#include "tallyport/controls/grids/QLSelDBGrid.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/sys/Resources.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

namespace tp {

namespace {

void ForgetDragCopyCursor()
{
    Screen().RemoveCursor(crDragCopy);
}

// The drag-copy cursor is the program's for its whole run; a cursor needs
// the application, so the first select grid loads it and the application's
// end frees it.
void LoadDragCopyCursor()
{
    if (Screen().HasCursor(crDragCopy))
        return;
    QPixmap picture;
    picture.loadFromData(ResourceData(QStringLiteral("CAT_DRAG_COPY")));
    Screen().SetCursors(crDragCopy, QCursor(picture, 0, 0));
    qAddPostRoutine(ForgetDragCopyCursor);
}

} // namespace

TQLSelDBGrid::TQLSelDBGrid(QWidget *parent) : TDBGrid(parent)
{
    LoadDragCopyCursor();
    // A grid for choosing rows, not for editing them.
    SetReadOnly(true);
    SetIndicator(true);
    SetRowSelect(true);
    SetColor(clInfoBk);
}

TQLSelDBGrid::~TQLSelDBGrid() = default;

void TQLSelDBGrid::SetSelectColor(TColor value)
{
    FSelColor = value;
    viewport()->update();
}

void TQLSelDBGrid::SetSelectHighlightColor(TColor value)
{
    FHighLSelColor = value;
    viewport()->update();
}

void TQLSelDBGrid::SetAllSelected(bool value)
{
    if (!HasKeys())
        return;
    FSelectedList.Clear();
    FAllSelected = value;
    viewport()->update();
}

QString TQLSelDBGrid::BuildKey(const std::function<QString(const TField *)> &text) const
{
    if (!HasKeys())
        return {};
    const TDataSet *dataSet = Model().DataLink().DataSet();
    const QStringList names = FSelectedKey.split(QLatin1Char(';'));
    QString key;
    for (int i = 0; i < names.size(); ++i) {
        // A name the dataset lacks is skipped, separator and all.
        const TField *field = dataSet && !names[i].isEmpty() ? dataSet->FindField(names[i]) : nullptr;
        if (!field)
            continue;
        key += text(field);
        if (i < names.size() - 1)
            key += QLatin1Char(';');
    }
    return key;
}

QString TQLSelDBGrid::GetSelectKey() const
{
    return BuildKey([](const TField *field) { return field->AsString(); });
}

QString TQLSelDBGrid::RowKey(int row) const
{
    return BuildKey([this, row](const TField *field) { return field->TextOf(CellValue(row, field)); });
}

bool TQLSelDBGrid::CurrentRowSelected()
{
    if (!DataSource())
        return false;
    if (FAllSelected)
        return true;
    if (FSelectedList.Count() == 0)
        return false;
    const QString key = GetSelectKey();
    return !key.isEmpty() && FSelectedList.IndexOf(key) >= 0;
}

bool TQLSelDBGrid::RowMarked(int row) const
{
    if (FAllSelected)
        return true;
    if (FSelectedList.Count() == 0)
        return false;
    const QString key = RowKey(row);
    return !key.isEmpty() && const_cast<TStringList &>(FSelectedList).IndexOf(key) >= 0;
}

void TQLSelDBGrid::ResetSelection()
{
    if (!HasKeys())
        return;
    FSelectedList.Clear();
    FAllSelected = false;
    viewport()->update();
}

void TQLSelDBGrid::CurrentRowAddSel()
{
    if (FAllSelected || CurrentRowSelected())
        return;
    const QString key = GetSelectKey();
    if (key.isEmpty())
        return;
    FSelectedList.Add(key);
    viewport()->update();
}

void TQLSelDBGrid::CurrentRowDelSel()
{
    if (FAllSelected) {
        // Unmarking one row out of all leaves nothing marked.
        ResetSelection();
        return;
    }
    if (FSelectedList.Count() == 0 || !CurrentRowSelected())
        return;
    FSelectedList.Delete(FSelectedList.IndexOf(GetSelectKey()));
    viewport()->update();
}

void TQLSelDBGrid::ToggleCurrentRow()
{
    if (CurrentRowSelected())
        CurrentRowDelSel();
    else
        CurrentRowAddSel();
}

void TQLSelDBGrid::LinkActive(bool active)
{
    if (!active)
        ResetSelection();
    TDBGrid::LinkActive(active);
}

void TQLSelDBGrid::DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column,
                                  TGridDrawState state)
{
    if (RowMarked(row)) {
        canvas.SetBrushColor(state.testFlag(TGridDrawStateFlag::gdSelected) ? FHighLSelColor : FSelColor);
        canvas.FillRect(rect);
        if (column->Field()) {
            const QString text = Model().DisplayText(row, *column);
            const int width = canvas.TextWidth(text);
            const int right = rect.left() + rect.width();
            int x = rect.left() + 2;
            if (column->Alignment() == TAlignment::taRightJustify)
                x = right - width - 3;
            else if (column->Alignment() == TAlignment::taCenter)
                x = rect.left() + 1 + static_cast<int>(std::nearbyint((right - rect.left() - width) / 2.0));
            canvas.TextRect(rect, x, rect.top() + 2, text);
        }
    }
    TDBGrid::DrawColumnCell(canvas, rect, row, column, state);
}

void TQLSelDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDBGrid::keyPressEvent(event);
    // The keys are the grid's own while it edits nothing (read-only or not editing).
    if (Editing() && !ReadOnly())
        return;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->key() == Qt::Key_Insert) {
        event->accept();
        if (ctrl)
            SetAllSelected(true);
        else
            ToggleCurrentRow();
    } else if (event->key() == Qt::Key_Delete && ctrl) {
        ResetSelection();
    }
}

void TQLSelDBGrid::Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
                           bool second)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool right = FUseRightClick && button == Qt::RightButton;
    // The second press of a double click arrives as a press and then as the
    // double click: the press has toggled already.
    if (!second && (right || (button == Qt::LeftButton && ctrl)))
        ToggleCurrentRow();
    const bool ctrlShiftLeft = ctrl && modifiers.testFlag(Qt::ShiftModifier) && buttons.testFlag(Qt::LeftButton);
    if (second && (ctrlShiftLeft || right)) {
        if (FAllSelected)
            ResetSelection();
        else
            SetAllSelected(true);
    }
}

void TQLSelDBGrid::mousePressEvent(QMouseEvent *event)
{
    // Ctrl would make the view drop the row from its selection; the grid's
    // row follows the press either way, the marks are the grid's own.
    QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers() & ~Qt::ControlModifier);
    TDBGrid::mousePressEvent(&plain);
    Pressed(event->button(), event->modifiers(), event->buttons(), false);
}

void TQLSelDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TDBGrid::mouseDoubleClickEvent(event);
    Pressed(event->button(), event->modifiers(), event->buttons(), true);
}

void TQLSelDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The right button marks rows: its release opens no menu and raises no event.
    if (FUseRightClick && event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    TDBGrid::mouseReleaseEvent(event);
}

void TQLSelDBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (FUseRightClick) {
        event->accept();
        return;
    }
    TDBGrid::contextMenuEvent(event);
}

} // namespace tp
