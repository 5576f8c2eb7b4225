/*
 * Keeps the set of ticked rows of a data grid by key. BuildKey joins the texts of the fields
 * resolved from KeyField. FSelectList holds those keys sorted, case-insensitive and without
 * repeats; when the AllSelected flag is set it stands for every row and the list is emptied.
 * ResolveKeyFields runs again when the data source, KeyField or the link's state changes, because
 * keys come from the cached fields. Mouse releases (through CellClick), Space and Enter lead to
 * ToggleCurrentRow, and a click on the check column's title inverts AllSelected; both end in
 * Change. NewDraw paints data cells and marks, DrawCell the title row, and FilterEvent tracks the
 * check title's pressed look.
 */
#include "tallyport/controls/grids/QLDBCheckGrid.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/sys/Resources.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <cmath>

namespace tp {

// The check column is recognised by this title caption, here and in TMVDBCheckListBox.
const QString TQLDBCheckGrid::CheckCaption = QStringLiteral("_CHK");

namespace {

// NewDraw caps the drawn check box at this plus 3 on each side.
constexpr int CheckBoxSize = 13;
constexpr TColor CheckableColor = 0xFFFFFF;

// A clear value gives an empty text, so a key field holding no value adds nothing to the key.
QString KeyText(const Variant &value)
{
    return value.IsClear() ? QString() : value.AsString();
}

// A button face over the rectangle, raised or pressed.
void DrawButtonFace(QWidget *widget, QPainter &painter, const QRect &rect, bool pressed)
{
    // Sunken while the title is pressed, raised otherwise.
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = rect;
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    widget->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, widget);
}

} // namespace

TQLDBCheckGrid::TQLDBCheckGrid(QWidget *parent) : TDBGrid(parent)
{
    FSelectList.SetSorted(true);
    // One comparison for keeping the list sorted and for finding a key in it:
    // keys that differ only in letter case are one key, found in either case.
    FSelectList.SetCaseSensitive(false);
    // Adding a key already listed leaves the list unchanged, so no row is listed twice.
    FSelectList.SetDuplicates(TDuplicates::dupIgnore);
    // Data cells get no default drawing; every column cell goes through NewDraw instead.
    SetDefaultDrawing(false);
    TDBGrid::OnDrawColumnCell = [this](TDBGrid *, TCanvas &canvas, const QRect &rect, int row, TColumn *column,
                                       TGridDrawState state) { NewDraw(canvas, rect, row, column, state); };
    SetRowSelect(true);
    SetIndicator(false);
    TColumn &check = AddColumn(QString());
    check.SetTitleCaption(CheckCaption);
    // Width 20 leaves an inner 16 after NewDraw's 2-pixel margins, exactly CheckBoxSize plus 3.
    check.SetWidth(20);
}

TQLDBCheckGrid::~TQLDBCheckGrid() = default;

void TQLDBCheckGrid::SetDataSource(TDataSource *source)
{
    // Keys are resolved after the base class took the new source, so they come from its dataset.
    TDBGrid::SetDataSource(source);
    ResolveKeyFields();
}

void TQLDBCheckGrid::SetAllSelected(bool value)
{
    // Both directions clear the list. Turning the flag on needs no list, since the flag stands for
    // every row; turning it off leaves nothing ticked.
    if (value == FAllSelected)
        return;
    FAllSelected = value;
    FSelectList.Clear();
    Change();
    viewport()->update();
}

void TQLDBCheckGrid::SetSelectList(const QString &value)
{
    FSelectList.SetText(value);
    FAllSelected = false;
    Change();
    viewport()->update();
}

void TQLDBCheckGrid::SetKeyField(const QString &value)
{
    if (value == FKeyField)
        return;
    FKeyField = value;
    ResolveKeyFields();
}

void TQLDBCheckGrid::SetShowDisplayText(bool value)
{
    FShowDisplayText = value;
    viewport()->update();
}

void TQLDBCheckGrid::SetMVGagyi(bool value)
{
    FMVGagyi = value;
    if (FMVGagyi && !FKeyFields.isEmpty())
        CreateBitmaps();
    viewport()->update();
}

void TQLDBCheckGrid::SetOrderColumn(int value)
{
    // The header is repainted only when FSort's setter returns true.
    if (FSort.SetOrderColumn(value))
        horizontalHeader()->viewport()->update();
}

void TQLDBCheckGrid::SetDescOrder(bool value)
{
    if (FSort.SetDescOrder(value))
        horizontalHeader()->viewport()->update();
}

void TQLDBCheckGrid::SetCheckable(bool value)
{
    FCheckable = value;
    // CheckableColor only while the grid is enabled and checkable, the button face otherwise;
    // repaint shows the colour at once.
    SetColor(isEnabled() && FCheckable ? CheckableColor : clBtnFace);
    viewport()->repaint();
}

void TQLDBCheckGrid::ResolveKeyFields()
{
    // Without a data source the earlier fields are kept.
    if (!DataSource())
        return;
    FKeyFields.clear();
    // An inactive link gives no dataset, so the first name finds nothing and the list ends empty.
    const TDataSet *dataSet = Model().DataLink().Active() ? Model().DataLink().DataSet() : nullptr;
    // Names are split at ';': "ID;Code" resolves two fields in that order, while "ID;;Code" stops
    // at the empty name and keeps only ID.
    for (const QString &name : FKeyField.split(QLatin1Char(';'))) {
        TField *field = dataSet && !name.isEmpty() ? dataSet->FindField(name) : nullptr;
        // A name the dataset lacks ends the list quietly: the fields before it stay.
        if (!field)
            return;
        FKeyFields.append(field);
    }
    // Reached only when every name was found; the early return above skips the image loading.
    if (FMVGagyi)
        CreateBitmaps();
}

void TQLDBCheckGrid::CreateBitmaps()
{
    // Each image is loaded once and kept for later calls.
    if (YesBmp.isNull())
        YesBmp = QImage::fromData(ResourceData(QStringLiteral("ChkYes")));
    if (NoBmp.isNull())
        NoBmp = QImage::fromData(ResourceData(QStringLiteral("ChkNo")));
}

QString TQLDBCheckGrid::BuildKey(const std::function<Variant(const TField *)> &value) const
{
    QString key;
    // Example: values 12 and A give "12A", or "12|A|" with StrictKeyField; without it, 1,23 and
    // 12,3 both give "123".
    for (const QPointer<TField> &field : FKeyFields) {
        key += KeyText(value(field));
        if (FStrictKeyField)
            key += QLatin1Char('|');
    }
    return key;
}

QString TQLDBCheckGrid::GetRowKey() const
{
    // Reads the fields' own values, those of the current record.
    return BuildKey([](const TField *field) { return field->AsVariant(); });
}

QString TQLDBCheckGrid::RowKey(int row) const
{
    // Reads the values the grid holds for that row.
    return BuildKey([this, row](const TField *field) { return CellValue(row, field); });
}

bool TQLDBCheckGrid::RowTicked(int row) const
{
    // Without key fields no row is ticked, not even with AllSelected.
    if (FKeyFields.isEmpty())
        return false;
    return FAllSelected || const_cast<TQLDBCheckGrid *>(this)->FindSelectKey(RowKey(row)) >= 0;
}

int TQLDBCheckGrid::FindSelectKey(const QString &key)
{
    int index = 0;
    // Find searches the sorted list and sets `index` when the key is present.
    return FSelectList.Find(key, index) ? index : -1;
}

bool TQLDBCheckGrid::IsCheckColumn(const TColumn *column) const
{
    return column && column->TitleCaption() == CheckCaption;
}

void TQLDBCheckGrid::ToggleCurrentRow()
{
    TDataSet *dataSet = Model().DataLink().Active() ? Model().DataLink().DataSet() : nullptr;
    // Not checkable, no key fields or no records: nothing to toggle.
    if (!FCheckable || FKeyFields.isEmpty() || !dataSet || dataSet->IsEmpty())
        return;
    const QString current = GetRowKey();
    // A right click with UseRightOneSelect ticks this row alone.
    const bool single = FUseRightOneSelect && FRightClick;
    // Example: rows A, B and C with AllSelected; toggling B walks all three and lists A and C.
    if (FAllSelected && !single) {
        // Every row but this one, collected aside so that a failing walk
        // leaves the selection as it was.
        TStringList others = FSelectList;
        const TBookmark position = dataSet->GetBookmark();
        dataSet->DisableControls();
        {
            TScopeGuard restore([dataSet, position] {
                dataSet->GotoBookmark(position);
                dataSet->EnableControls();
            });
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
                const QString key = GetRowKey();
                if (key != current)
                    others.Add(key);
            }
        }
        // Stored only after the walk, once the guard has put the cursor back.
        FSelectList = others;
        FAllSelected = false;
    } else if (single) {
        FAllSelected = false;
        FSelectList.Clear();
        FSelectList.Add(current);
        // The right click is used up here.
        FRightClick = false;
    } else if (const int found = FindSelectKey(current); found >= 0) {
        // Already listed, so untick it; an unlisted key is added below.
        FSelectList.Delete(found);
    } else {
        FSelectList.Add(current);
    }
    viewport()->update();
    Change();
}

void TQLDBCheckGrid::CellClick(TColumn *column, const QPoint &point)
{
    if (RowSelect()) {
        // The offset inside the first column, counted from its left edge.
        const int x = point.x() - (viewport()->geometry().x() + columnViewportPosition(0));
        // Example: viewport at x 1, first column at 0, width 20. A click at grid x 15 gives 14 and
        // toggles; one at 30 gives 29 and does not.
        if (!FOnlyFirstColClick || (x >= 0 && x <= Columns(0)->Width()))
            ToggleCurrentRow();
    } else if (IsCheckColumn(column)) {
        ToggleCurrentRow();
    }
    // Runs after every click whether or not a row toggled, so a toggle reports twice through
    // OnChange.
    Change();
    if (OnCellClick)
        OnCellClick(column);
}

void TQLDBCheckGrid::TitleClick(TColumn *column)
{
    // With embedded sorting, a data column's title requests the sort and hands it to the handler;
    // the grid's own title click is skipped.
    if (FUseEmbeddedTitleClick && OnEmbeddedSort && !IsCheckColumn(column)) {
        FSort.Request(column->Index());
        horizontalHeader()->viewport()->update();
        OnEmbeddedSort(this, column);
        return;
    }
    TDBGrid::TitleClick(column);
    // The check title inverts AllSelected only while the grid is checkable.
    if (FCheckable && IsCheckColumn(column)) {
        SetAllSelected(!FAllSelected);
        if (OnAllClick)
            OnAllClick(column);
    }
}

void TQLDBCheckGrid::LinkActive(bool active)
{
    // Cached fields are kept only while the link is active; closing drops them.
    if (active)
        ResolveKeyFields();
    else
        FKeyFields.clear();
    // SetAllSelected clears the list only when the flag was on; the next line clears it in the
    // other case too.
    SetAllSelected(false);
    FSelectList.Clear();
}

void TQLDBCheckGrid::keyPressEvent(QKeyEvent *event)
{
    // The base handling runs first; Space and Enter then toggle whatever record is current.
    TDBGrid::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        ToggleCurrentRow();
    }
}

void TQLDBCheckGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Every release starts with no right click; only a right-button release below sets it.
    FRightClick = false;
    // The cell comes from the click itself, not from where the pointer is now.
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    TDBGrid::mouseReleaseEvent(event);
    // Releases on the indicator or the title rows, or with an inactive link, do nothing here.
    if (cell.X < IndicatorOffset() || cell.Y < TitleOffset() || !Model().DataLink().Active())
        return;
    TColumn *column = Model().VisibleColumn(cell.X - IndicatorOffset());
    if (!column)
        return;
    if (event->button() == Qt::LeftButton) {
        CellClick(column, point);
    } else if (event->button() == Qt::RightButton) {
        // Set before CellClick, so ToggleCurrentRow sees the single-select case.
        FRightClick = true;
        if (FUseRightOneSelect)
            CellClick(column, point);
    }
}

bool TQLDBCheckGrid::FilterEvent(QObject *watched, QEvent *event)
{
    QWidget *titles = horizontalHeader()->viewport();
    if (watched == titles && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = titles->mapTo(this, mouse->position().toPoint());
        const TGridCoord cell = MouseCoord(point.x(), point.y());
        const bool onCheckTitle = cell.Y == 0 && cell.X >= IndicatorOffset()
            && IsCheckColumn(Model().VisibleColumn(cell.X - IndicatorOffset()));
        // Only a left press on the check title looks pressed; any release or other press clears
        // it, and the header repaints only on a change.
        const bool pressed = event->type() == QEvent::MouseButtonPress && onCheckTitle
            && mouse->button() == Qt::LeftButton;
        if (pressed != FTitlePressed) {
            FTitlePressed = pressed;
            titles->update();
        }
    }
    // Every event still goes on to the base filter.
    return TDBGrid::FilterEvent(watched, event);
}

void TQLDBCheckGrid::NewDraw(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state)
{
    if (state.testFlag(TGridDrawStateFlag::gdSelected)) {
        canvas.SetFontColor(clHighlightText);
        canvas.SetBrushColor(clHighlight);
    }
    if (state.testFlag(TGridDrawStateFlag::gdFocused) && OnDrawActiveCell)
        OnDrawActiveCell(column, state);
    if (!IsCheckColumn(column)) {
        canvas.FillRect(rect);
        // A handler that sets `drawed` takes over the text; the cell is already filled.
        bool drawed = false;
        if (OnDrawCell)
            OnDrawCell(column, drawed);
        if (drawed || !column->Field())
            return;
        const QString text = FShowDisplayText ? Model().DisplayText(row, *column) : Model().Text(row, *column);
        const int right = rect.left() + rect.width();
        int x = rect.left() + 2;
        // Left text starts 2 pixels in, and right text ends 2 pixels from the edge. For centred
        // text with left 100 and width 60, the anchor is round(30 + 100 + 1) = 131, so a 20-wide
        // text starts at 121.
        if (column->Alignment() == TAlignment::taRightJustify) {
            x = right - 2 - canvas.TextWidth(text);
        } else if (column->Alignment() == TAlignment::taCenter) {
            const int anchor = static_cast<int>(std::nearbyint((right - rect.left()) / 2.0 + rect.left() + 1));
            x = anchor - canvas.TextWidth(text) / 2;
        }
        canvas.TextRect(rect, x, rect.top() + 1, text);
        return;
    }
    // Inset by 2 on each side: a 20 x 18 cell gives 16 x 14.
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    if (Model().EmptyRow()) {
        // No record behind the row: the mark tells whether all rows are ticked.
        if (FMVGagyi)
            canvas.Draw(inner.left(), inner.top(), FAllSelected ? YesBmp : NoBmp);
        return;
    }
    canvas.FillRect(rect);
    // The cell stays blank without key fields.
    if (FKeyFields.isEmpty())
        return;
    const bool ticked = RowTicked(row);
    if (FMVGagyi) {
        canvas.Draw(inner.left(), inner.top(), ticked ? YesBmp : NoBmp);
        return;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    // Example: an inner 16 x 14 gives a 16 x 14 box; a larger cell is capped at 16 x 16.
    option.rect = QRect(inner.left(), inner.top(), std::min(inner.width(), CheckBoxSize + 3),
                        std::min(inner.height(), CheckBoxSize + 3));
    option.state |= ticked ? QStyle::State_On : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &canvas.Painter(), this);
}

void TQLDBCheckGrid::DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state)
{
    // Only cells of the fixed title row are drawn here.
    if (!state.testFlag(TGridDrawStateFlag::gdFixed) || row != 0)
        return;
    QPainter &painter = canvas.Painter();
    if (col >= IndicatorOffset() && IsCheckColumn(Model().VisibleColumn(col - IndicatorOffset()))) {
        // The check column's title is a button that inverts the selection; its caption is never shown.
        canvas.SetBrushColor(FixedColor());
        canvas.FillRect(rect);
        DrawButtonFace(this, painter, rect, FTitlePressed);
        return;
    }
    // OrderColumn counts data columns, so the indicator offset is added to match `col`.
    if (FUseEmbeddedTitleClick && OrderColumn() >= 0 && col == OrderColumn() + IndicatorOffset())
        TEmbeddedSort::DrawTriangle(painter, rect, DescOrder());
}

void TQLDBCheckGrid::Change()
{
    if (OnChange)
        OnChange(this);
}

} // namespace tp
