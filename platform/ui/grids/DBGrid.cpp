/*
 * Shows a dataset in a table view through FModel: the title row and the indicator column are
 * header views, and the data cells come from a delegate, all painted by PaintFixedCell and
 * PaintDataCell. The dataset's current record drives the view's current cell through
 * FollowCurrent, and a cell the user chooses moves the dataset through CellChosen; FFollowing and
 * FReloading keep the two from answering each other. Edits go through a QLineEdit made by the
 * delegate and then StoreEditor, PostEditor or CancelEditor, with each dataset call run through
 * Guard. Header mouse events pass through FilterEvent, which turns indicator presses into data-row
 * presses.
 */
#include "tallyport/platform/ui/grids/DBGrid.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/KeyText.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QCoreApplication>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tp {

// The title row and the indicator column: every section drawn by the grid.
class TDBGrid::THeader : public QHeaderView {
public:
    THeader(Qt::Orientation orientation, TDBGrid &grid) : QHeaderView(orientation, &grid), FGrid(grid) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QHeaderView::paintEvent(event);
        // Beyond the last section the style draws an empty header; the grid shows its own colour there.
        QRect empty = viewport()->rect();
        // length() minus offset() is where the last section ends in viewport coordinates: sections
        // 300 long, scrolled by 50, end at 250, and the rest of the viewport is filled.
        if (orientation() == Qt::Horizontal)
            empty.setLeft(length() - offset());
        else
            empty.setTop(length() - offset());
        // Only the part inside the repainted area is filled.
        FGrid.FillEmptyArea(viewport(), empty & event->rect());
    }
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The style's section drawing is replaced entirely: PaintFixedCell fills the section,
        // writes it and draws its lines.
        FGrid.PaintFixedCell(*painter, rect, orientation(), logicalIndex);
    }

private:
    TDBGrid &FGrid;
};

// The data cells, drawn by the grid.
class TDBGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDBGrid &grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view's selected flag is passed on; PaintDataCell hides it without focus unless
        // AlwaysShowSelection is set.
        FGrid.PaintDataCell(*painter, option.rect, index.row(), index.column(),
                            option.state.testFlag(QStyle::State_Selected));
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // The editor is remembered, so InplaceEdit and the event filter can tell it from other
        // widgets.
        QLineEdit *editor = FGrid.CreateEditor(parent, FGrid.FModel.VisibleColumn(index.column()));
        FGrid.FInplaceEdit = editor;
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The user's text stays while the record changes under it (a refused post included).
        auto *edit = static_cast<QLineEdit *>(editor);
        const TColumn *column = FGrid.FModel.VisibleColumn(index.column());
        // Without a column nothing is written; a modified editor keeps the user's text.
        if (column && !edit->isModified())
            edit->setText(FGrid.FModel.Text(index.row(), *column));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // Whether the text was taken is not reported back to the view here.
        FGrid.StoreEditor(static_cast<QLineEdit *>(editor), FGrid.FModel.VisibleColumn(index.column()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(watched);
        // Only the open in-place editor gets the key handling below; other watched objects keep
        // the base handling.
        if (!editor || editor != FGrid.InplaceEdit())
            return QStyledItemDelegate::eventFilter(watched, event);
        TColumn *column = FGrid.FModel.VisibleColumn(FGrid.currentIndex().column());
        if (event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = FGrid.EditorKey(press->key());
            // Enter stores and posts, and the key goes no further, so the view never sees it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FGrid.PostEditor(editor, column);
                return true;
            }
            if (key == Qt::Key_Escape) {
                FGrid.CancelEditor(editor);
                return true;
            }
            // Alt+Down opens the lookup list instead of moving down a row.
            if (key == Qt::Key_Down && press->modifiers().testFlag(Qt::AltModifier)) {
                FGrid.DropDownPickList();
                return true;
            }
            // Tab leaves the cell only when its text was taken.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                if (!FGrid.StoreEditor(editor, column))
                    return true;
                // When EditorKey turned another key into Tab or Backtab, the base filter is handed
                // a real Tab event, so it moves on as for a typed Tab.
                if (key != press->key()) {
                    QKeyEvent tab(QEvent::KeyPress, key, press->modifiers());
                    return QStyledItemDelegate::eventFilter(watched, &tab);
                }
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Another window taking the focus (an error box) leaves the editor open;
            // within the window a refused text keeps the editor too.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
                || !FGrid.StoreEditor(editor, column))
                return false;
            // The editor closes once its text is taken; returning false lets the editor handle the
            // focus-out itself as well.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return false;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TDBGrid &FGrid;
};

TDBGrid::TDBGrid(QWidget *parent)
    : TControl<QTableView>(parent), FTitles(new THeader(Qt::Horizontal, *this)),
      FIndicators(new THeader(Qt::Vertical, *this))
{
    // The grid's own headers are installed before the model is set.
    setHorizontalHeader(FTitles);
    setVerticalHeader(FIndicators);
    setModel(&FModel);
    setItemDelegate(new TDelegate(*this));
    // No editing until SetEditing allows it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    FTitles->setSectionsClickable(true);
    FTitles->setHighlightSections(false);
    FTitles->setSectionResizeMode(QHeaderView::Interactive);
    // Sections may shrink to one pixel.
    FTitles->setMinimumSectionSize(1);
    FIndicators->setSectionResizeMode(QHeaderView::Fixed);
    FIndicators->setMinimumSectionSize(1);
    // The indicator column has a fixed width, not one taken from its contents.
    FIndicators->setFixedWidth(FIndicatorWidth);
    // The grid watches the header viewports, so FilterEvent can raise its mouse events there and
    // reroute indicator presses.
    FTitles->viewport()->installEventFilter(this);
    FIndicators->viewport()->installEventFilter(this);
    // OnMouseMove follows the mouse with no button held, too.
    for (QWidget *area : {viewport(), FTitles->viewport(), FIndicators->viewport()})
        area->setMouseTracking(true);
    SetScrollBars(TScrollStyle::Both);
    // Title and row heights start from the font: a font 16 pixels high gives titles of 20 and rows
    // of 19.
    SetTitleHeight(FontTitleHeight());
    SetDefaultRowHeight(FontRowHeight());
    SetColor(clWindow);
    SetFixedColor(clBtnFace);

    // The model reports record moves and the source's activation through these callbacks.
    FModel.OnCurrentChanged = [this] { FollowCurrent(); };
    FModel.OnActiveChanged = [this](bool active) { LinkActive(active); };
    connect(&FModel, &TDataSetModel::ColumnsChanged, this, [this] { ApplyColumns(); });
    connect(&FModel, &QAbstractItemModel::modelReset, this, [this] { ApplyColumns(); });
    // A title click reaches TitleClick only for a section with a visible column.
    ConnectHandler(FTitles, &QHeaderView::sectionClicked, this, [this](int section) {
        if (TColumn *column = FModel.VisibleColumn(section))
            TitleClick(column);
    });
    connect(FTitles, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // The width is written only when it differs, so ApplyColumns setting the same width back
        // does not loop.
        if (TColumn *column = FModel.VisibleColumn(section); column && column->Width() != size)
            column->SetWidth(size);
    });
    // Emitted before the view's row and column signals, so that the column
    // is the grid's before any of them is handled.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { CellChosen(current); });
    // While the rows are reloaded the view may put its current cell anywhere
    // (an editor that goes with the focus hands it on to the next cell, the
    // first one): that is no choice of the user's. The view's own reset runs
    // before the end is marked; the record's cell is found again after it.
    connect(&FModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { FReloading = true; });
    connect(&FModel, &QAbstractItemModel::modelReset, this, [this] { FReloading = false; });
}

TDBGrid::~TDBGrid()
{
    // The callbacks are cleared before the source is detached, so the detach cannot call into the
    // grid being destroyed.
    FModel.OnCurrentChanged = nullptr;
    FModel.OnActiveChanged = nullptr;
    FModel.SetDataSource(nullptr);
}

void TDBGrid::SetIndicator(bool value)
{
    FIndicator = value;
    FIndicators->setVisible(value);
}

void TDBGrid::SetTitles(bool value)
{
    FTitlesShown = value;
    FTitles->setVisible(value);
}

void TDBGrid::SetAlwaysShowSelection(bool value)
{
    FAlwaysShowSelection = value;
    viewport()->update();
}

void TDBGrid::SetRowSelect(bool value)
{
    FRowSelect = value;
    setSelectionBehavior(value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // The current cell is selected again, as a whole row or as one cell.
    FollowCurrent();
}

void TDBGrid::SetReadOnly(bool value)
{
    FReadOnly = value;
    ApplyEditTriggers();
}

void TDBGrid::SetEditing(bool value)
{
    FEditing = value;
    ApplyEditTriggers();
}

void TDBGrid::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    ApplyScrollStyle(*this, value, Qt::ScrollBarAsNeeded);
}

void TDBGrid::ApplyEditTriggers()
{
    // Turning editing off stores and closes an open editor; a refused text leaves it open.
    if (!FEditing || FReadOnly) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        SetEditorMode(false);
    } else {
        // A double click, the edit key or any typed key starts editing.
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed);
    }
}

QLineEdit *TDBGrid::InplaceEdit() const
{
    // Reloading the rows takes the editor away without closing it.
    return state() == QAbstractItemView::EditingState ? FInplaceEdit.data() : nullptr;
}

void TDBGrid::SetEditorMode(bool value)
{
    QLineEdit *editor = InplaceEdit();
    // edit(index) reaches the override below with every trigger, so the column and record checks
    // still apply; closing waits for the text to be taken, and a refused text keeps the editor
    // open.
    if (value && !editor)
        edit(currentIndex());
    else if (!value && editor && StoreEditor(editor, FModel.VisibleColumn(currentIndex().column())))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QLineEdit *TDBGrid::CreateEditor(QWidget *parent, TColumn *column)
{
    auto *editor = new QLineEdit(parent);
    // No frame, so the editor fills the cell.
    editor->setFrame(false);
    const TField *field = column ? column->Field() : nullptr;
    // A lookup field's text is chosen from its list, not typed.
    editor->setReadOnly(field && field->Lookup());
    // No more text than the field holds: the database would refuse the row.
    if (const int limit = field ? field->TextLimit() : 0; limit > 0)
        editor->setMaxLength(limit);
    editor->setFont(font());
    return editor;
}

bool TDBGrid::CanEditColumn(const TColumn *column) const
{
    const TField *field = column ? column->Field() : nullptr;
    const TDataSet *dataSet = FModel.DataLink().DataSet();
    // Calculated fields are not edited, except lookup ones, whose keys the pick list sets.
    return FEditing && !FReadOnly && FModel.DataLink().Active() && dataSet && field
           && !field->ReadOnly() && (!field->Calculated() || field->Lookup());
}

QListWidget *TDBGrid::PickList() const
{
    return FPickList;
}

void TDBGrid::DropDownPickList()
{
    QLineEdit *editor = InplaceEdit();
    const TColumn *column = FModel.VisibleColumn(currentIndex().column());
    TField *field = column ? column->Field() : nullptr;
    TDataSet *source = field && field->Lookup() ? field->LookupDataSet() : nullptr;
    // An open list stays: a new one in its place would have the old one's
    // closing, which the window system reports later, close it too.
    if (!editor || !source || !source->Active() || (FPickList && FPickList->isVisible()))
        return;
    // A hidden leftover list is closed before the new one replaces it.
    ClosePickList();
    const TField *result = source->FieldByName(field->LookupResultField());
    // The edited record's key values, matched against the lookup keys, give the position of the
    // record now chosen, or a negative number when none matches.
    QList<Variant> keys;
    for (const TField *key : field->DataSet()->GetFieldList(field->KeyFields()))
        keys.append(key->AsVariant());
    const int current = source->LocateRecord(field->LookupKeyFields(), keys, {});

    FPickList = new QListWidget(this);
    FPickList->setWindowFlags(Qt::Popup);
    // Closing deletes the list, so ClosePickList only drops the pointer.
    FPickList->setAttribute(Qt::WA_DeleteOnClose);
    FPickList->setFont(font());
    // One item per lookup record, in record order, so an item's row is its record position, as
    // PickLookup expects.
    for (int position = 0; position < source->RecordCount(); ++position)
        FPickList->addItem(result->DisplayTextOf(source->RecordValue(position, result)));
    if (current >= 0)
        FPickList->setCurrentRow(current);
    // Escape and Enter in the list are handled by FilterEvent.
    FPickList->installEventFilter(this);
    connect(FPickList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { PickLookup(FPickList->row(item)); });

    constexpr int ShownRows = 7;
    const QRect cell = visualRect(currentIndex());
    const int frame = 2 * FPickList->frameWidth();
    // Between one and seven rows high; at least as wide as the cell, and wider if the longest text
    // needs it.
    const int rows = std::clamp(FPickList->count(), 1, ShownRows);
    FPickList->resize(std::max(cell.width(), FPickList->sizeHintForColumn(0) + frame),
                      rows * std::max(FPickList->sizeHintForRow(0), 1) + frame);
    // Opens right under the cell, in screen coordinates as a popup needs.
    FPickList->move(viewport()->mapToGlobal(cell.bottomLeft()));
    FPickList->show();
    FPickList->setFocus(Qt::PopupFocusReason);
}

void TDBGrid::PickLookup(int lookupRecord)
{
    const TColumn *column = FModel.VisibleColumn(currentIndex().column());
    TField *field = column ? column->Field() : nullptr;
    // The list is closed before the field changes.
    ClosePickList();
    if (!field)
        return;
    // A dataset in browse state is put into edit before the keys are set.
    Guard([&] {
        TDataSet *dataSet = field->DataSet();
        if (dataSet->State() == TDataSetState::dsBrowse)
            dataSet->Edit();
        field->SetLookupKeys(lookupRecord);
    });
    // The open editor shows the field's new text and takes the focus back from the list.
    if (QLineEdit *editor = InplaceEdit()) {
        editor->setText(field->AsString());
        editor->setFocus();
    }
}

void TDBGrid::ClosePickList()
{
    if (!FPickList)
        return;
    // The filter is removed before the close, so no event of the closing list comes back here.
    FPickList->removeEventFilter(this);
    FPickList->close();
    FPickList = nullptr;
}

bool TDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // With an editor already open, the base view handles the request.
    if (InplaceEdit())
        return QTableView::edit(index, trigger, event);
    // Only an editable column of the current record's row, for an allowed trigger or an explicit
    // edit(index).
    if (!index.isValid() || !CanEditColumn(FModel.VisibleColumn(index.column()))
        || (trigger != AllEditTriggers && !editTriggers().testFlag(trigger)) || index.row() != FModel.CurrentRow())
        return false;
    TDataSet *dataSet = FModel.DataLink().DataSet();
    const int row = index.row();
    const int column = index.column();
    // The dataset's edit starts first; when it fails, no editor opens.
    if (dataSet->State() == TDataSetState::dsBrowse) {
        bool started = false;
        Guard([&] {
            dataSet->Edit();
            started = true;
        });
        if (!started)
            return false;
    }
    // Starting the edit reloads the rows; the cell is found again.
    return QTableView::edit(FModel.index(row, column), trigger, event);
}

bool TDBGrid::StoreEditor(QLineEdit *editor, TColumn *column)
{
    TField *field = column ? column->Field() : nullptr;
    // A missing field or unchanged text counts as taken.
    if (!field || !editor->isModified())
        return true;
    bool stored = false;
    Guard([&] {
        TDataSet *dataSet = field->DataSet();
        if (dataSet->State() == TDataSetState::dsBrowse)
            dataSet->Edit();
        // The field is written only when its text differs.
        if (field->AsString() != editor->text())
            field->SetAsString(editor->text());
        // Reached only when the calls above ran to their end; otherwise stored stays false, and
        // callers keep the editor open.
        stored = true;
    });
    return stored;
}

void TDBGrid::PostEditor(QLineEdit *editor, TColumn *column)
{
    // A refused text leaves the editor open and posts nothing.
    if (!StoreEditor(editor, column))
        return;
    TDataSet *dataSet = FModel.DataLink().DataSet();
    bool posted = false;
    Guard([&] {
        // A dataset in browse state has nothing to post, and the editor still closes.
        if (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert)
            dataSet->Post();
        posted = true;
    });
    if (!posted)
        return;
    // Posting reloads the rows, which takes the editor away; else it is closed here.
    if (InplaceEdit() == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The focus returns to the grid after the editor.
    setFocus();
}

void TDBGrid::CancelEditor(QLineEdit *editor)
{
    // The editor goes first, without its text written back; then the record's changes are
    // cancelled.
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    TDataSet *dataSet = FModel.DataLink().DataSet();
    if (dataSet && (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert))
        Guard([&] { dataSet->Cancel(); });
    setFocus();
}

void TDBGrid::SetFixedColor(TColor color)
{
    FFixedColor = color;
    // The corner over the indicator column is a cell of the title row too,
    // with the shadow lines of every fixed cell at its right and bottom.
    setStyleSheet(QStringLiteral("QTableCornerButton::section { background: %1; border: none;"
                                 " border-right: 1px solid %2; border-bottom: 1px solid %2; }")
                      .arg(ColorToQColor(color).name(), ColorToQColor(clBtnShadow).name()));
    // All three viewports repaint in the new colour.
    viewport()->update();
    FTitles->viewport()->update();
    FIndicators->viewport()->update();
}

int TDBGrid::DefaultRowHeight() const
{
    // The row height is the indicator header's default section size, shared by every row.
    return FIndicators->defaultSectionSize();
}

void TDBGrid::SetDefaultRowHeight(int height)
{
    FIndicators->setDefaultSectionSize(height);
}

int TDBGrid::FontRowHeight() const
{
    // Three pixels more than the font's line height; titles get four.
    return QFontMetrics(font()).height() + 3;
}

int TDBGrid::FontTitleHeight() const
{
    return QFontMetrics(font()).height() + 4;
}

int TDBGrid::TitleHeight() const
{
    return FTitles->height();
}

void TDBGrid::SetTitleHeight(int height)
{
    FTitles->setFixedHeight(height);
}

QRect TDBGrid::CellRect(int col, int row) const
{
    // Grid coordinates put the indicator column before the data columns and the title row above
    // the data rows; the rect is in grid widget coordinates, taken from the headers' and
    // viewport's geometry.
    const int indicator = IndicatorOffset();
    int left = 0;
    int width = 0;
    if (col < 0) {
        return {};
    } else if (col < indicator) {
        left = FIndicators->geometry().x();
        width = FIndicators->width();
    } else {
        const int column = col - indicator;
        // A column past the model's count gives an empty rect.
        if (column >= FModel.columnCount())
            return {};
        // The column's viewport position is shifted by the viewport's place in the grid.
        left = viewport()->geometry().x() + columnViewportPosition(column);
        width = columnWidth(column);
    }
    int top = 0;
    int height = 0;
    if (row < 0) {
        return {};
    } else if (row < TitleOffset()) {
        top = FTitles->geometry().y();
        height = FTitles->height();
    } else {
        const int dataRow = row - TitleOffset();
        if (dataRow >= FModel.rowCount())
            return {};
        top = viewport()->geometry().y() + rowViewportPosition(dataRow);
        height = rowHeight(dataRow);
    }
    return QRect(left, top, width, height);
}

TGridCoord TDBGrid::MouseCoord(int x, int y) const
{
    TGridCoord cell;
    const QRect area = viewport()->geometry();
    // The indicator counts only when it is shown.
    if (FIndicator && x >= FIndicators->geometry().left() && x <= FIndicators->geometry().right()) {
        cell.X = 0;
    } else if (x >= area.left() && x <= area.right()) {
        // columnAt takes viewport coordinates, hence x minus the viewport's left; a point past the
        // last column gives -1.
        const int column = columnAt(x - area.x());
        cell.X = column < 0 ? -1 : column + IndicatorOffset();
    }
    if (FTitlesShown && y >= FTitles->geometry().top() && y <= FTitles->geometry().bottom()) {
        cell.Y = 0;
    } else if (y >= area.top() && y <= area.bottom()) {
        const int row = rowAt(y - area.y());
        cell.Y = row < 0 ? -1 : row + TitleOffset();
    }
    if (cell.X < 0 || cell.Y < 0)
        return {};
    return cell;
}

void TDBGrid::FillEmptyArea(QWidget *area, const QRect &rect) const
{
    QPainter painter(area);
    painter.fillRect(rect, ColorToQColor(Color()));
}

void TDBGrid::paintEvent(QPaintEvent *event)
{
    // The viewport is filled with Color first, so space beyond the last row and column shows the
    // grid's colour.
    FillEmptyArea(viewport(), event->rect());
    TControl<QTableView>::paintEvent(event);
}

void TDBGrid::focusInEvent(QFocusEvent *event)
{
    TControl<QTableView>::focusInEvent(event);
    // The selection's look follows the focus.
    if (!FAlwaysShowSelection)
        viewport()->update();
}

void TDBGrid::focusOutEvent(QFocusEvent *event)
{
    TControl<QTableView>::focusOutEvent(event);
    if (!FAlwaysShowSelection)
        viewport()->update();
}

void TDBGrid::PaintDataCell(QPainter &painter, const QRect &rect, int row, int column, bool selected)
{
    TColumn *col = FModel.VisibleColumn(column);
    if (!col)
        return;
    // The view's selection shows only with focus, unless AlwaysShowSelection is set.
    selected = selected && (FAlwaysShowSelection || hasFocus());
    TGridDrawState state;
    if (selected)
        state |= TGridDrawStateFlag::gdSelected;
    // The focused flag marks the current record's cell in the current column, or its whole row
    // with RowSelect, while the grid has focus.
    if (row == FModel.CurrentRow() && (column == currentIndex().column() || FRowSelect) && hasFocus())
        state |= TGridDrawStateFlag::gdFocused;
    TCanvas canvas(painter);
    canvas.SetFont(font());
    canvas.SetBrushColor(selected ? clHighlight : Color());
    canvas.SetFontColor(selected ? clHighlightText : DrawnTextColor());
    // The default text goes first, and the handlers draw over it.
    if (FDefaultDrawing)
        DefaultDrawColumnCell(canvas, rect, row, *col);
    // Both handlers run inside TQtApplication::Draw and WithRowRecord for the row; DrawCell gets
    // grid coordinates, with the indicator column and title row offsets added.
    TQtApplication::Draw([&] {
        WithRowRecord(row, [&] {
            DrawColumnCell(canvas, rect, row, col, state);
            DrawCell(canvas, column + IndicatorOffset(), row + TitleOffset(), rect, state);
        });
    });
}

TDataSet *TDBGrid::ReadRowRecord(int row) const
{
    TDataSet *dataSet = FModel.DataLink().Active() ? FModel.DataLink().DataSet() : nullptr;
    const int position = FModel.RecordPosition(row);
    // Only an active dataset in browse state, with a record for the row, is read; otherwise null
    // is returned.
    if (!dataSet || position < 0 || dataSet->State() != TDataSetState::dsBrowse)
        return nullptr;
    // The dataset reads at the row's position until ReadCurrentRecord sets -1.
    dataSet->SetReadPosition(position);
    return dataSet;
}

void TDBGrid::ReadCurrentRecord(TDataSet *dataSet) const
{
    if (dataSet)
        dataSet->SetReadPosition(-1);
}

void TDBGrid::DefaultDrawColumnCell(TCanvas &canvas, const QRect &rect, int row, const TColumn &column) const
{
    const QString text = FModel.Text(row, column);
    // Two-pixel margin. Right-justified text 30 wide in a rect whose right is 100 starts at 68;
    // centred text 20 wide in a cell 64 wide at 0 starts at 22.
    int x = rect.left() + 2;
    if (column.Alignment() == TAlignment::taRightJustify)
        x = rect.right() - 2 - canvas.TextWidth(text);
    else if (column.Alignment() == TAlignment::taCenter)
        x = rect.left() + (rect.width() - canvas.TextWidth(text)) / 2;
    canvas.TextRect(rect, x, rect.top() + 2, text);
}

void TDBGrid::TitleClick(TColumn *column)
{
    if (OnTitleClick)
        OnTitleClick(column);
}

void TDBGrid::DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, canvas, rect, row, column, state);
}

void TDBGrid::DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, canvas, col, row, rect, state);
}

void TDBGrid::PaintFixedCell(QPainter &painter, const QRect &rect, Qt::Orientation orientation, int section)
{
    TCanvas canvas(painter);
    canvas.SetFont(font());
    canvas.SetBrushColor(FFixedColor);
    canvas.SetFontColor(DrawnTextColor());
    canvas.FillRect(rect);
    int col = 0;
    int row = 0;
    // Title sections become grid columns after the indicator, in row 0; indicator sections become
    // grid rows after the title, in column 0.
    if (orientation == Qt::Horizontal) {
        col = section + IndicatorOffset();
        const TColumn *column = FModel.VisibleColumn(section);
        const QString caption = column ? column->TitleCaption() : QString();
        if (column)
            canvas.SetFont(column->TitleFont(font()));
        int x = rect.left() + 2;
        if (column && column->TitleAlignment() == TAlignment::taCenter)
            x = rect.left() + (rect.width() - canvas.TextWidth(caption)) / 2;
        else if (column && column->TitleAlignment() == TAlignment::taRightJustify)
            x = rect.right() - 2 - canvas.TextWidth(caption);
        // The text rect stops a pixel short of the shadow lines drawn below.
        canvas.TextRect(rect.adjusted(0, 0, -1, -1), x, rect.top() + 2, caption);
    } else {
        row = section + TitleOffset();
        // The current record's indicator gets a black triangle pointing right, eight pixels high
        // and four wide.
        if (section == FModel.CurrentRow()) {
            // The current record's arrow.
            const int middle = rect.center().y();
            const QPointF arrow[3] = {QPointF(rect.left() + 3, middle - 4), QPointF(rect.left() + 3, middle + 4),
                                      QPointF(rect.left() + 7, middle)};
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawPolygon(arrow, 3);
        }
    }
    // Shadow lines go at the bottom and right of every fixed cell.
    painter.setPen(ColorToQColor(clBtnShadow));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    // DrawCell gets the fixed cell with gdFixed as its only state.
    TQtApplication::Draw([&] { DrawCell(canvas, col, row, rect, TGridDrawStateFlag::gdFixed); });
}

void TDBGrid::ApplyColumns()
{
    for (int i = 0; i < FModel.columnCount(); ++i) {
        // Only differing widths are set, so the sectionResized handler does not run for nothing.
        if (columnWidth(i) != FModel.VisibleColumn(i)->Width())
            setColumnWidth(i, FModel.VisibleColumn(i)->Width());
    }
    FTitles->viewport()->update();
}

void TDBGrid::FollowCurrent()
{
    // While set, the currentChanged this causes only records the column in CellChosen and moves no
    // record.
    FFollowing = true;
    const int row = FModel.CurrentRow();
    if (row >= 0 && row < FModel.rowCount() && FModel.columnCount() > 0) {
        // The grid's column is kept, clamped when columns went away.
        const QModelIndex index = FModel.index(row, std::min(FCurrentColumn, FModel.columnCount() - 1));
        // With RowSelect the whole row is selected along with the current cell; otherwise the cell
        // alone is selected next.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                     | (FRowSelect ? QItemSelectionModel::Rows
                                                                   : QItemSelectionModel::NoUpdate));
        if (!FRowSelect)
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    } else {
        // Without a current row, no cell is current or selected.
        selectionModel()->clear();
    }
    // The indicator arrow and the selection are repainted.
    FIndicators->viewport()->update();
    viewport()->update();
    FFollowing = false;
}

void TDBGrid::CellChosen(const QModelIndex &cell)
{
    // Cells the view picks while reloading are no choice of the user's.
    if (!cell.isValid() || FReloading)
        return;
    // The column first: the dataset's move below makes the grid follow its
    // record, and it follows to this column.
    FCurrentColumn = cell.column();
    if (FFollowing)
        return;
    TDataSet *dataSet = FModel.DataLink().DataSet();
    const int position = FModel.RecordPosition(cell.row());
    // RecNo counts from 1: a row at position 4 means RecNo 5, and nothing moves when the dataset
    // is there already.
    if (!dataSet || !FModel.DataLink().Active() || position < 0 || dataSet->RecNo() == position + 1)
        return;
    Guard([&] { dataSet->SetRecNo(position + 1); });
    // A move that the dataset refused puts the selection back on its record.
    if (dataSet->RecNo() != position + 1)
        FollowCurrent();
}

QPoint TDBGrid::GridPoint(QWidget *from, const QPointF &position) const
{
    // Points from a header or the viewport are given in grid widget coordinates.
    return from->mapTo(this, position.toPoint());
}

void TDBGrid::RaiseMouse(const TGridMouseEvent &handler, QWidget *from, QMouseEvent *event)
{
    if (!handler)
        return;
    const QPoint point = GridPoint(from, event->position());
    handler(this, event->button(), event->modifiers(), point.x(), point.y());
}

void TDBGrid::mousePressEvent(QMouseEvent *event)
{
    PressCell(event);
    RaiseMouse(OnMouseDown, viewport(), event);
}

void TDBGrid::PressCell(QMouseEvent *event)
{
    // Indicator presses arrive with viewport coordinates from IndicatorMouse and are not passed to
    // the view; rows without a record position are ignored, and the new current index reaches
    // CellChosen, which moves the dataset.
    if (!FIndicatorEvent) {
        TControl<QTableView>::mousePressEvent(event);
    } else if (const int row = rowAt(event->position().toPoint().y());
               row >= 0 && FModel.RecordPosition(row) >= 0 && FModel.columnCount() > 0) {
        // A press in a data row's indicator makes its row current, in the grid's column.
        setCurrentIndex(FModel.index(row, std::min(FCurrentColumn, FModel.columnCount() - 1)));
    }
}

void TDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The base view never saw an indicator press, so it gets no release.
    if (!FIndicatorEvent)
        TControl<QTableView>::mouseReleaseEvent(event);
    RaiseMouse(OnMouseUp, viewport(), event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // In the indicator the second press has made its row current already.
    if (FIndicatorEvent) {
        // The press already did the work, so the event is consumed.
        event->accept();
        return;
    }
    TControl<QTableView>::mouseDoubleClickEvent(event);
}

bool TDBGrid::IndicatorSizingAt(int y) const
{
    // The header sizes a row from a press this near to the row's lower edge
    // (or to the upper edge, which is the row above's lower one).
    const int section = FIndicators->logicalIndexAt(y);
    if (section < 0)
        return false;
    const int grip = FIndicators->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, FIndicators);
    const int top = FIndicators->sectionViewportPosition(section);
    int sized = -1;
    // Example: grip 4, section top 40, height 19: y 42 sizes the row above, y 56 (past 55) sizes
    // this row, and y 48 sizes nothing.
    if (y < top + grip)
        sized = section - 1;
    else if (y > top + FIndicators->sectionSize(section) - grip)
        sized = section;
    // Only an interactive section can be sized.
    return sized >= 0 && FIndicators->sectionResizeMode(sized) == QHeaderView::Interactive;
}

bool TDBGrid::IndicatorMouse(QMouseEvent *event)
{
    QWidget *area = FIndicators->viewport();
    // Decided at the press and kept until the release.
    if (event->type() == QEvent::MouseButtonPress)
        FRowSizing = event->button() == Qt::LeftButton && IndicatorSizingAt(event->position().toPoint().y());
    // The flag lets the header take the sent event without FilterEvent rerouting it again, so the
    // header still sizes rows and tracks the press.
    FInHeaderEvent = true;
    QCoreApplication::sendEvent(area, event);
    FInHeaderEvent = false;
    // The copy maps the point from the header viewport through the grid into the table viewport,
    // so rowAt finds the data row beside the indicator.
    QMouseEvent own(event->type(), viewport()->mapFrom(this, area->mapTo(this, event->position())),
                    event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                    event->modifiers(), event->pointingDevice());
    FIndicatorEvent = true;
    const TScopeGuard done([this] { FIndicatorEvent = false; });
    if (event->type() == QEvent::MouseButtonPress) {
        // A sizing press only raises OnMouseDown, and the current row stays.
        if (FRowSizing)
            RaiseMouse(OnMouseDown, area, event);
        else
            mousePressEvent(&own);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (!FRowSizing)
            mouseDoubleClickEvent(&own);
    } else {
        // The release raises OnMouseUp through mouseReleaseEvent and ends any sizing.
        mouseReleaseEvent(&own);
        FRowSizing = false;
    }
    // The header already had the original event, so it is consumed here.
    return true;
}

void TDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    // OnMouseMove runs before the view's own handling.
    RaiseMouse(OnMouseMove, viewport(), event);
    TControl<QTableView>::mouseMoveEvent(event);
}

bool TDBGrid::FilterEvent(QObject *watched, QEvent *event)
{
    // Escape closes the list and returns to the editor; Enter picks the list's current row.
    if (FPickList && watched == FPickList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            ClosePickList();
            if (QLineEdit *editor = InplaceEdit())
                editor->setFocus();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FPickList->currentRow() >= 0) {
            PickLookup(FPickList->currentRow());
            return true;
        }
    }
    auto *from = qobject_cast<QWidget *>(watched);
    const bool button = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
                        || event->type() == QEvent::MouseButtonRelease;
    // Indicator buttons are rerouted; FInHeaderEvent marks events the grid sends to a header
    // itself, which pass to the header unchanged.
    if (!FInHeaderEvent && from && from == FIndicators->viewport() && button)
        return IndicatorMouse(static_cast<QMouseEvent *>(event));
    if (!FInHeaderEvent && from && (from == FTitles->viewport() || from == FIndicators->viewport())) {
        // Title and indicator mouse events raise the grid's handlers in grid coordinates.
        if (event->type() == QEvent::MouseButtonPress)
            RaiseMouse(OnMouseDown, from, static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::MouseMove)
            RaiseMouse(OnMouseMove, from, static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::MouseButtonRelease) {
            // The header handles the release first (a title click), as the grid does for its cells.
            FInHeaderEvent = true;
            // Sent again with the flag set, so this branch lets it through; the header's result
            // decides whether the original counts as handled.
            const bool handled = QCoreApplication::sendEvent(from, event);
            FInHeaderEvent = false;
            RaiseMouse(OnMouseUp, from, static_cast<QMouseEvent *>(event));
            return handled;
        }
    }
    return TControl<QTableView>::FilterEvent(watched, event);
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    // The view's own Tab that hands on the focus of an editor going with the
    // reload moves nothing.
    if (FReloading) {
        event->accept();
        return;
    }
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(this, key, event->modifiers());
    // A key that is 0 after OnKeyDown is consumed with no further handling.
    if (key == 0) {
        event->accept();
        return;
    }
    PressKey(event);
}

void TDBGrid::PressKey(QKeyEvent *event)
{
    const int key = event->key();
    // Ctrl+Delete is consumed even when nothing can be deleted.
    if (key == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier)) {
        event->accept();
        TDataSet *dataSet = FModel.DataLink().DataSet();
        if (FReadOnly || !FModel.DataLink().Active() || dataSet->IsEmpty())
            return;
        // The record is deleted only after the user confirms with OK.
        if (MessageBox(KeyText(QStringLiteral("SDeleteRecordQuestion")), Application().Title(),
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            dataSet->Delete();
        return;
    }
    if (AddRecordByKey(key, event->modifiers())) {
        event->accept();
        return;
    }
    TControl<QTableView>::keyPressEvent(event);
}

bool TDBGrid::AddRecordByKey(int key, Qt::KeyboardModifiers modifiers)
{
    TDataSet *dataSet = FModel.DataLink().DataSet();
    // Editing must be allowed and the link active; Ctrl combinations never add records.
    if (!FEditing || FReadOnly || !FModel.DataLink().Active() || modifiers.testFlag(Qt::ControlModifier))
        return false;
    if (key == Qt::Key_Insert) {
        dataSet->Insert();
        return true;
    }
    // Down on the last row starts a new record, unless that row is a new record
    // nobody has filled in; on an empty dataset the empty row counts as the last.
    const bool lastRow = FModel.EmptyRow() || FModel.CurrentRow() == FModel.rowCount() - 1;
    const bool blankNew = dataSet->State() == TDataSetState::dsInsert && !dataSet->Modified();
    // Only a plain Down on the last row appends, and a blank new record is not followed by
    // another.
    if (key != Qt::Key_Down || modifiers != Qt::NoModifier || !lastRow || blankNew)
        return false;
    dataSet->Append();
    return true;
}

void TDBGrid::Guard(const std::function<void()> &action)
{
    // Runs the action through the application's HandleEvent; callers learn whether it ran to its
    // end from a flag the action sets last.
    Application().HandleEvent(action);
}

} // namespace tp
