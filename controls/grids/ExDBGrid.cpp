/*
 * Extends the data-aware grid TDBGrid with its own cell painting: memo text, check boxes,
 * pictures, null marks and focus frames. It adds word-wrapped titles with a sort triangle, a plus
 * mark and arrow in the indicator column, and column auto-sizing. It also adds an in-place memo
 * editor, template-built cell hints, and key and mouse handling that lets owner callbacks act
 * first. FInRowHeights and FEnteringColumn stop the grid's own changes from re-entering their
 * handlers. PendingClipboardKey carries a Ctrl+C or Ctrl+V from KeyDown to KeyPress within one
 * keyPressEvent call, which runs OnKeyDown, then PressKey, then KeyDown, then KeyPress, in that
 * order.
 */
#include "tallyport/controls/grids/ExDBGrid.h"

#include "tallyport/core/StringTokenizer.h"
#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextLayout>
#include <cmath>
#include <optional>

namespace tp {

namespace {

// The Ctrl+C or Ctrl+V that a key-down saw and its key press has not yet
// handled; one for all grids, as there is one keyboard.
char16_t PendingClipboardKey = 0;

// The title height at design scale; TDesignScale converts it for the font, and multi-line titles
// never go below the converted value.
constexpr int DesignTitleHeight = 17;
// Below a line of the font, rows grow to it.
constexpr int DesignMinimumRowHeight = 17;
// The solid frame drawn round selected cells that do not get the dotted frame.
constexpr TColor FocusFrameColor = 0x00FFFF;
// Shown for null cells when DisplayNull is on and NullText is blank or only spaces.
const QString NullMark = QStringLiteral("[NULL]");

bool IsMemo(const TField *field)
{
    return field->DataType() == TFieldType::ftMemo;
}

// Memos count as binary too, so callers that mean a blob alone also test !IsMemo, as KeyDown does.
bool IsBinary(const TField *field)
{
    return field->DataType() == TFieldType::ftBlob || IsMemo(field);
}

bool IsBoolean(const TField *field)
{
    return field->DataType() == TFieldType::ftBoolean;
}

// Draws connected segments through the points with one pen; a list of fewer than two points draws
// nothing.
void Line(QPainter &painter, TColor color, const QList<QPoint> &points)
{
    painter.setPen(ColorToQColor(color));
    for (qsizetype i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1], points[i]);
}

// A half goes to the even neighbour.
int RoundEven(double value)
{
    // std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default:
    // 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// The lines of a text word-wrapped to a width, tabs expanded.
QStringList WrappedLines(const QString &text, const QFont &font, int width)
{
    // Splits on newlines first so that QTextLayout lays out each paragraph on its own. Each
    // created line gets the full width, and its text is cut from the paragraph by its start and
    // length.
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
    }
    return lines;
}

// A title word-wrapped in its area; when it does not fit, the last line that
// does ends in an ellipsis.
void DrawTitle(QPainter &painter, const QRect &area, Qt::Alignment align, const QString &text)
{
    const QFontMetrics metrics(painter.font());
    QStringList lines = WrappedLines(text, painter.font(), std::max(1, area.width()));
    // The number of whole lines that fit, at least one. Example: a 40-pixel area with 15-pixel
    // line spacing gives 2.
    const int fit = std::max(1, area.height() / std::max(1, metrics.lineSpacing()));
    if (lines.size() > fit) {
        QString rest = lines.mid(fit - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, fit - 1);
        lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, area.width());
    }
    // Each line gets its own single-line rect, one line spacing below the last; trimming keeps
    // spaces at wrap points from shifting the alignment.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(area.left(), area.top() + i * metrics.lineSpacing(), area.width(), metrics.lineSpacing()),
                         align | Qt::TextSingleLine | Qt::TextExpandTabs, lines.at(i).trimmed());
}

} // namespace

TExDBGrid::TExDBGrid(QWidget *parent) : TDBGrid(parent)
{
    // Default drawing is off; DrawColumnCell and DrawCell paint the cells.
    SetDefaultDrawing(false);
    setFrameShape(QFrame::NoFrame);
    // The current record's arrow; its white is see-through.
    const QImage arrow = QImage::fromData(ResourceData(QStringLiteral("DBGARROW"))).convertToFormat(QImage::Format_ARGB32);
    FIndicatorArrow = arrow;
    FIndicatorArrow.setAlphaChannel(arrow.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)
                                         .convertToFormat(QImage::Format_Grayscale8));
    // Each connection is stored in FOwnLinks so that the destructor can disconnect them all.
    FOwnLinks[0] = connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // Errors of the owner's handler are not the user's business here.
        try {
            if (OnColumnResize)
                OnColumnResize(this);
        } catch (const std::exception &) {
        }
    });
    // Column changes caused by the data moving (FollowingData) are not the user entering a column.
    // Only other changes run EnterColumn, which asks for a lookup list to drop down.
    FOwnLinks[1] = ConnectHandler(selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] {
        if (!FollowingData())
            EnterColumn(true);
    });
    // This handler and the one two lines down both watch modelReset. Qt calls them in connection
    // order, so ColEnter runs first, then the row and title heights are applied again.
    FOwnLinks[2] = connect(&Model(), &QAbstractItemModel::modelReset, this, [this] { Guard([this] { ColEnter(); }); });
    FOwnLinks[3] = connect(&Model(), &TDataSetModel::ColumnsChanged, this, [this] { LayoutChanged(); });
    FOwnLinks[4] = connect(&Model(), &QAbstractItemModel::modelReset, this, [this] { LayoutChanged(); });
    // Rows can be resized by dragging; RowHeightsChanged then makes the dragged height the default
    // for every row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FOwnLinks[5] = connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row) {
        // ApplyRowHeight sets FInRowHeights while it resizes the rows, so only a user's drag
        // reaches RowHeightsChanged.
        if (!FInRowHeights)
            RowHeightsChanged(row);
    });
}

TExDBGrid::~TExDBGrid()
{
    for (const QMetaObject::Connection &link : FOwnLinks)
        disconnect(link);
    delete FHintWnd;
    if (FDBMemo) {
        // The memo's filter is removed before the memo is deleted, so its last events no longer
        // reach FilterEvent.
        FDBMemo->removeEventFilter(this);
        delete FDBMemo;
    }
}

// The shared setter for the display flags. It does nothing when the value is unchanged; otherwise
// it runs ColEnter again and repaints the cells.
void TExDBGrid::SetDisplaySwitch(bool &member, bool value)
{
    if (member == value)
        return;
    member = value;
    Guard([this] { ColEnter(); });
    viewport()->update();
}

void TExDBGrid::SetDisplayImages(bool value)
{
    SetDisplaySwitch(FDisplayImages, value);
}

void TExDBGrid::SetDisplayNull(bool value)
{
    SetDisplaySwitch(FDisplayNull, value);
}

void TExDBGrid::SetDisplayBoolNull(bool value)
{
    SetDisplaySwitch(FDisplayBoolNull, value);
}

void TExDBGrid::SetDisplayMemo(bool value)
{
    if (value == FDisplayMemo)
        return;
    FDisplayMemo = value;
    // The whole-memo sizing follows: applied again when shown, undone when
    // not (the FullSizeMemo flag stays set).
    if (FFullSizeMemo) {
        // SetFullSizeMemo(false) clears the flag, so it is set back afterwards. With value true it
        // also sets FDisplayMemo, which is already true here.
        SetFullSizeMemo(value);
        FFullSizeMemo = true;
    }
    Guard([this] { ColEnter(); });
    viewport()->update();
}

void TExDBGrid::SetDisplayBoolean(bool value)
{
    SetDisplaySwitch(FDisplayBoolean, value);
}

void TExDBGrid::EnterColumn(bool dropLookup)
{
    // Opening the editor puts the record in edit, which reloads the rows and
    // makes the cell current again: that is still this entering.
    if (FEnteringColumn)
        return;
    FEnteringColumn = true;
    const TScopeGuard entered([this] { FEnteringColumn = false; });
    // A current column at index 0 or less scrolls fully to the left.
    if (CurrentColumn() <= 0)
        horizontalScrollBar()->setValue(0);
    const TColumn *column = Model().VisibleColumn(CurrentColumn());
    const TField *field = column ? column->Field() : nullptr;
    // Editing is allowed only on writable data, and not for Boolean, blob or memo fields; those
    // use check boxes, pictures, text or the memo editor instead.
    SetEditing(Writable() && field && !IsBoolean(field) && !IsBinary(field));
    // The editor is opened with its list dropped only when dropLookup is asked for and the cell
    // edits a lookup field.
    if (dropLookup && Editing() && field->Lookup()) {
        SetEditorMode(true);
        if (QLineEdit *editor = InplaceEdit()) {
            // The editor's own key drops its list.
            QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
            QCoreApplication::sendEvent(editor, &altDown);
        }
    }
    if (OnColEnter)
        OnColEnter(this);
}

void TExDBGrid::SetDefaultRowHeight(int value)
{
    // 0 keeps the current default. The value is kept in FNewDefaultRowHeight so that LayoutChanged
    // applies it again instead of the font-based height.
    FNewDefaultRowHeight = value == 0 ? DefaultRowHeight() : value;
    ApplyRowHeight(FNewDefaultRowHeight);
    // While titles are visible, their height follows the font again each time the row height is
    // set.
    if (!horizontalHeader()->isHidden())
        SetTitleHeight(FontTitleHeight());
}

void TExDBGrid::ApplyRowHeight(int height)
{
    // Returns early when the height is unchanged, so no rows are resized.
    if (DefaultRowHeight() == height)
        return;
    // Every row takes the height: none of those changes is a user's resize.
    FInRowHeights = true;
    const TScopeGuard done([this] { FInRowHeights = false; });
    TDBGrid::SetDefaultRowHeight(height);
}

void TExDBGrid::RowHeightsChanged(int row)
{
    // The dragged row's new size becomes every row's height. Example: dragging row 3 to 25 pixels
    // sets the default, and the kept height, to 25.
    const int height = verticalHeader()->sectionSize(row);
    if (height != DefaultRowHeight())
        SetDefaultRowHeight(height);
}

void TExDBGrid::LayoutChanged()
{
    // Applies the kept height, or the font-based one when none was set, after the columns change
    // or the model resets.
    ApplyRowHeight(FNewDefaultRowHeight > 0 ? FNewDefaultRowHeight : FontRowHeight());
    if (FMultiLineTitles)
        UpdateTitleHeight();
}

void TExDBGrid::FontChanged()
{
    if (!horizontalHeader()->isHidden())
        SetTitleHeight(FontTitleHeight());
    LayoutChanged();
    // When a line of the font is taller than the scaled minimum row height, the rows grow to the
    // font height; this replaces any height set before.
    if (TDesignScale().Height(DesignMinimumRowHeight) < QFontMetrics(font()).height())
        SetDefaultRowHeight(FontRowHeight());
}

void TExDBGrid::changeEvent(QEvent *event)
{
    TDBGrid::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FontChanged();
}

bool TExDBGrid::event(QEvent *event)
{
    // A colour set later follows the look too (the colour is known once set whole).
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "Color")
        ApplyLookColor();
    return TDBGrid::event(event);
}

void TExDBGrid::SetGridAutoSize(bool value)
{
    // Auto size and auto width exclude each other. Turning either one off brings back the default
    // columns.
    FGridAutoSize = value;
    if (value) {
        FGridAutoWidth = false;
        ApplyAutoSize();
    } else {
        RestoreColumns();
    }
}

void TExDBGrid::SetGridAutoWidth(bool value)
{
    FGridAutoWidth = value;
    if (value) {
        FGridAutoSize = false;
        ApplyAutoWidth();
    } else {
        RestoreColumns();
    }
}

void TExDBGrid::SetFullSizeMemo(bool value)
{
    // The flag is stored even when the columns cannot be sized, so a later ApplyAutoSize still
    // uses it.
    FFullSizeMemo = value;
    if (!CanSizeColumns())
        return;
    if (value)
        FDisplayMemo = true;
    // Off, the sizing is applied once and undone: the default columns return.
    ApplyAutoSize();
    if (!FGridAutoSize)
        RestoreColumns();
}

void TExDBGrid::SetCells3D(bool value)
{
    if (value == FCells3D)
        return;
    FCells3D = value;
    // ApplyLookColor may swap the background colour to match the look.
    ApplyLookColor();
    viewport()->update();
}

void TExDBGrid::SetMultiLineTitles(bool value)
{
    if (value != FMultiLineTitles) {
        FMultiLineTitles = value;
        horizontalHeader()->viewport()->update();
    }
    // The title height is recomputed even when the flag is unchanged, so calling this again after
    // a caption or width change refreshes the height.
    UpdateTitleHeight();
}

void TExDBGrid::SetOrderColumn(int value)
{
    // Only the title row is repainted, and only when the sort state changed.
    if (FSort.SetOrderColumn(value))
        horizontalHeader()->viewport()->update();
}

void TExDBGrid::SetDescOrder(bool value)
{
    if (FSort.SetDescOrder(value))
        horizontalHeader()->viewport()->update();
}

void TExDBGrid::ApplyLookColor()
{
    // The raised look shows its cells on the fixed colour, the flat one on the window's.
    if (Raised() && (Color() == 0xFFFFFF || Color() == clWindow))
        SetColor(FixedColor());
    else if (!Raised() && (Color() == clBtnFace || Color() == 0xC0C0C0))
        SetColor(clWindow);
}

int TExDBGrid::OptWidth() const
{
    // Adds up the scroll bar, both frames, the indicator and each column plus a 1-pixel grid line,
    // capped at the parent's width (its contents area if it is a window). Example: two 50-pixel
    // columns, no indicator, a 16-pixel scroll bar and a frame of 1 give 16+2+51+51=120.
    int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
    if (Indicator())
        width += IndicatorWidth() + 1;
    for (int i = 0; i < Model().columnCount(); ++i)
        width += Model().VisibleColumn(i)->Width() + 1;
    if (QWidget *parent = parentWidget())
        width = std::min(width, parent->isWindow() ? parent->contentsRect().width() : parent->width());
    return width;
}

void TExDBGrid::UpdateTitleHeight()
{
    const int plain = TDesignScale(font()).Height(DesignTitleHeight);
    if (!FMultiLineTitles) {
        SetTitleHeight(plain);
        return;
    }
    // With titles hidden, the current title height stays as it is.
    if (horizontalHeader()->isHidden())
        return;
    int tallest = 0;
    for (int i = 0; i < Model().columnCount(); ++i) {
        const TColumn *column = Model().VisibleColumn(i);
        const QFontMetrics metrics(column->TitleFont(font()));
        // Each caption is measured word-wrapped to its column width less the grid line, in a rect
        // far taller than any caption.
        const QRect room(0, 0, std::max(1, column->Width() - 1), 0x7FFF);
        tallest = std::max(tallest,
                           metrics.boundingRect(room, Qt::TextWordWrap | Qt::TextExpandTabs, column->TitleCaption()).height());
    }
    // Room for the row line under the title, when there is one.
    if (tallest > 0)
        SetTitleHeight(std::max(tallest + (showGrid() ? 3 : 2) + 4, plain));
}

QString TExDBGrid::GetCellDisplayText(int row, const TColumn &column) const
{
    const TField *field = column.Field();
    // The null mark replaces the text only for fields without an OnGetText handler, so a handler
    // can show nulls its own way.
    if (field && !field->OnGetText && FDisplayNull && CellValue(row, field).IsClear())
        return FNullText.trimmed().isEmpty() ? NullMark : FNullText;
    return Model().DisplayText(row, column);
}

int TExDBGrid::CountBooleanColumns() const
{
    int count = 0;
    // Counts the visible columns bound to Boolean fields; columns without a field are skipped.
    for (int i = 0; i < Model().columnCount(); ++i) {
        const TField *field = Model().VisibleColumn(i)->Field();
        if (field && IsBoolean(field))
            ++count;
    }
    return count;
}

QRect TExDBGrid::FitPicture(const QRect &cell, const QSize &picture)
{
    // Scales by the smaller of the two ratios to keep the aspect, then centres. Example: a 100x50
    // picture in a 40x40 cell scales by 0.4 to 40x20, placed 10 pixels down. A picture with a zero
    // side gives scale 0 and an empty rect at the centre.
    const double byWidth = picture.width() == 0 ? 0.0 : static_cast<double>(cell.width()) / picture.width();
    const double byHeight = picture.height() == 0 ? 0.0 : static_cast<double>(cell.height()) / picture.height();
    const double scale = std::min(byWidth, byHeight);
    const QSize size(RoundEven(picture.width() * scale), RoundEven(picture.height() * scale));
    return QRect(cell.left() + (cell.width() - size.width()) / 2, cell.top() + (cell.height() - size.height()) / 2,
                 size.width(), size.height());
}

bool TExDBGrid::CanSizeColumns() const
{
    // Sizing rewrites only default columns; custom columns keep the widths that were set.
    return Model().DataLink().Active() && !Model().CustomColumns();
}

int TExDBGrid::VisibleRows() const
{
    // A partly shown row counts too, hence the +1. Example: a 100-pixel viewport with 17-pixel
    // rows gives 6.
    return viewport()->height() / std::max(1, DefaultRowHeight()) + 1;
}

void TExDBGrid::RestoreColumns()
{
    if (CanSizeColumns())
        Model().RestoreDefaultColumns();
}

void TExDBGrid::ApplyAutoSize()
{
    // The rows are read without moving the dataset; a record being edited is
    // not disturbed by measuring.
    const TDataSet *dataSet = Model().DataLink().DataSet();
    if (!CanSizeColumns() || dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert)
        return;
    // Starts from the default columns each time, so widths never carry over from an earlier
    // sizing.
    Model().RestoreDefaultColumns();
    const QFontMetrics metrics(font());
    // Only the rows that can be on screen, plus one, are measured, never more than the grid holds.
    const int rows = std::min(RowCount(), VisibleRows() + 1);
    for (int i = 0; i < Model().columnCount(); ++i) {
        TColumn *column = Model().VisibleColumn(i);
        const TField *field = column->Field();
        if (!field)
            continue;
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            const Variant value = CellValue(row, field);
            if (value.IsClear())
                continue;
            // In full-size mode a memo is measured by its whole content; every other field by its
            // display text.
            const QString text = FFullSizeMemo && IsMemo(field) ? value.AsString() : field->DisplayTextOf(value);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // 1 pixel for the grid line and 5 for padding. Example: widest text 80 gives 86; a column
        // holding only nulls gets 6.
        column->SetWidth(1 + widest + 5);
    }
    viewport()->update();
}

void TExDBGrid::ApplyAutoWidth()
{
    if (!CanSizeColumns())
        return;
    Model().RestoreDefaultColumns();
    const int count = Model().columnCount();
    if (count == 0)
        return;
    // The columns share the data area; the last one takes what division leaves.
    const int room = viewport()->width();
    const int share = room / count;
    // Example: 300 pixels over 7 columns gives six columns of 42 and a last one of 48.
    for (int i = 0; i < count; ++i)
        Model().VisibleColumn(i)->SetWidth(i < count - 1 ? share : room - share * (count - 1));
    viewport()->update();
}

void TExDBGrid::resizeEvent(QResizeEvent *event)
{
    TDBGrid::resizeEvent(event);
    if (!Model().DataLink().Active())
        return;
    try {
        // Both sizings depend on the viewport size, so they are redone on each resize before
        // ColEnter runs.
        if (FGridAutoSize)
            ApplyAutoSize();
        if (FGridAutoWidth)
            ApplyAutoWidth();
        ColEnter();
    } catch (const std::exception &) {
        // A resize is no moment to bother the user; the next one tries again.
    }
}

void TExDBGrid::ApplyCellAttribute(TField *field, TCanvas &canvas, TGridDrawState state)
{
    if (OnApplyCellAttribute)
        OnApplyCellAttribute(this, field, canvas, state);
}

void TExDBGrid::DrawCheckBox(TCanvas &canvas, const QRect &rect, Qt::CheckState state)
{
    QStyleOptionButton option;
    option.initFrom(this);
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // Centres a check box of the style's indicator size in the cell; partly checked draws the
    // style's no-change state.
    option.rect = QRect(rect.left() + (rect.width() - width) / 2, rect.top() + (rect.height() - height) / 2, width, height);
    option.state |= state == Qt::Checked ? QStyle::State_On
                    : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                    : QStyle::State_Off;
    option.state |= QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &canvas.Painter(), this);
}

void TExDBGrid::DrawPicture(TCanvas &canvas, const QRect &rect, int row, TColumn &column, TGridDrawState state)
{
    const bool marked = state.testFlag(TGridDrawStateFlag::gdFocused) || state.testFlag(TGridDrawStateFlag::gdSelected);
    if (marked) {
        canvas.SetBrushColor(FImageHighlightColor);
        canvas.SetFontColor(DrawnTextColor());
    }
    canvas.FillRect(rect);
    const Variant value = CellValue(row, column.Field());
    if (value.IsClear())
        return;
    // toLatin1 turns each character below 256 into one byte; QImage tells the picture format from
    // those bytes.
    const QImage picture = QImage::fromData(value.AsString().toLatin1());
    // Content that is no picture leaves the cell empty.
    if (picture.isNull())
        return;
    canvas.Painter().drawImage(FitPicture(rect, picture.size()), picture);
}

void TExDBGrid::DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state)
{
    TField *field = column->Field();
    // The flag, or a column without a field, falls back to the base drawing alone.
    if (FDontUseMVDrawColumnCell || !field) {
        TDBGrid::DrawColumnCell(canvas, rect, row, column, state);
        return;
    }
    canvas.FillRect(rect);
    const bool marked = state.testFlag(TGridDrawStateFlag::gdFocused) || state.testFlag(TGridDrawStateFlag::gdSelected);
    // Focused or selected cells are filled in the highlight colours before the owner's attribute
    // hook. The hook is skipped for selected cells, so it cannot repaint over their highlight.
    if (marked) {
        canvas.SetBrushColor(FHighlightColor);
        canvas.SetFontColor(FHighlightFontColor);
        canvas.FillRect(rect);
    }
    if (!state.testFlag(TGridDrawStateFlag::gdSelected))
        ApplyCellAttribute(field, canvas, state);
    const int right = rect.left() + rect.width();
    const int middle = (rect.left() + right) / 2;
    // The branch order matters: memo comes before binary, because IsBinary is also true for memos.
    if ((IsMemo(field) && FDisplayMemo)) {
        canvas.FillRect(rect);
        const QString text = CellValue(row, field).AsString();
        QPainter &painter = canvas.Painter();
        painter.save();
        painter.setClipRect(rect);
        painter.setFont(font());
        painter.setPen(ColorToQColor(canvas.FontColor()));
        const QRect area = rect.adjusted(2, 2, 0, 0);
        // Ellipsis mode shows one line, with newlines turned into spaces; otherwise the memo wraps
        // inside the clipped cell.
        if (FShowMemoEllipsis)
            painter.drawText(area, Qt::TextSingleLine,
                             painter.fontMetrics().elidedText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                                              Qt::ElideRight, area.width()));
        else
            painter.drawText(area, Qt::TextWordWrap, text);
        painter.restore();
    } else if (IsMemo(field)) {
        const QString text = GetCellDisplayText(row, *column);
        canvas.TextRect(rect, middle - canvas.TextWidth(text) / 2, rect.top() + 2, text);
    } else if (IsBoolean(field) && FDisplayBoolean) {
        canvas.FillRect(rect);
        const Variant value = CellValue(row, field);
        // A null shows partly checked only with DisplayBoolNull; otherwise it shows unchecked,
        // like false.
        DrawCheckBox(canvas, rect,
                     value.IsClear() ? (FDisplayBoolNull ? Qt::PartiallyChecked : Qt::Unchecked)
                                     : (value.AsBoolean() ? Qt::Checked : Qt::Unchecked));
    } else if (IsBinary(field) && FDisplayImages) {
        DrawPicture(canvas, rect, row, *column, state);
    } else if (IsBinary(field)) {
        const QString text = GetCellDisplayText(row, *column);
        canvas.TextRect(rect, middle - canvas.TextWidth(text) / 2, rect.top() + 2, text);
    } else {
        const QString text = GetCellDisplayText(row, *column);
        int x = rect.left() + 2;
        if (column->Alignment() == TAlignment::taRightJustify)
            x = right - 2 - canvas.TextWidth(text);
        else if (column->Alignment() == TAlignment::taCenter)
            x = middle - canvas.TextWidth(text) / 2;
        canvas.TextRect(rect, x, rect.top() + 2, text);
    }
    // Frames are drawn only in flat cells and only when whole rows are not selected.
    if (FDrawFocusRect && !FCells3D && !RowSelect()) {
        QPainter &painter = canvas.Painter();
        painter.save();
        // A grid that always shows its selection frames every selected cell dotted.
        const bool dotted = AlwaysShowSelection() ? state.testFlag(TGridDrawStateFlag::gdSelected)
                                                  : state.testFlag(TGridDrawStateFlag::gdFocused);
        if (dotted) {
            painter.setPen(QPen(ColorToQColor(clWindowText), 1, Qt::DotLine));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        } else if (state.testFlag(TGridDrawStateFlag::gdSelected)) {
            painter.setPen(ColorToQColor(FocusFrameColor));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }
    // The base handler runs last, after this drawing.
    TDBGrid::DrawColumnCell(canvas, rect, row, column, state);
}

void TExDBGrid::DrawCell(TCanvas &canvas, int col, int row, const QRect &rect, TGridDrawState state)
{
    QPainter &painter = canvas.Painter();
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    // The fixed row 0 is the title row; below it, the fixed column 0 is the indicator when one is
    // shown.
    const bool title = row == 0 && state.testFlag(TGridDrawStateFlag::gdFixed);
    const bool indicator = col == 0 && Indicator() && !title && state.testFlag(TGridDrawStateFlag::gdFixed);
    // Title cells map to model columns by subtracting IndicatorOffset.
    TColumn *column = title && col >= IndicatorOffset() ? Model().VisibleColumn(col - IndicatorOffset()) : nullptr;
    if (column && FMultiLineTitles && !column->TitleCaption().isEmpty()) {
        canvas.SetBrushColor(FixedColor());
        canvas.FillRect(rect);
        painter.save();
        painter.setClipRect(rect);
        painter.setFont(column->TitleFont(font()));
        painter.setPen(ColorToQColor(FontColor()));
        const Qt::Alignment align = column->TitleAlignment() == TAlignment::taRightJustify ? Qt::AlignRight
                                    : column->TitleAlignment() == TAlignment::taCenter   ? Qt::AlignHCenter
                                                                                          : Qt::AlignLeft;
        DrawTitle(painter, rect.adjusted(2, 2, -2, -2), align, column->TitleCaption());
        painter.restore();
    }
    // The triangle goes on the sort column's title cell with or without multi-line titles; a
    // negative OrderColumn means no sort.
    if (column && OrderColumn() >= 0 && col == OrderColumn() + IndicatorOffset())
        TEmbeddedSort::DrawTriangle(painter, rect, DescOrder());
    if (indicator && !Raised() && !FCheckField.isEmpty() && Model().DataLink().Active()) {
        const TField *check = Model().DataLink().DataSet()->FindField(FCheckField);
        canvas.SetBrushColor(FixedColor());
        canvas.FillRect(rect.adjusted(1, 1, -1, -1));
        // With FCheckField set, a non-null check-field value on the row draws a plus sign in the
        // indicator; otherwise the current row shows the arrow. row - TitleOffset() turns the grid
        // row into a data row.
        if (check && !CellValue(row - TitleOffset(), check).IsClear()) {
            Line(painter, 0xFFFFFF, {{left + 6, top + 6}, {left + 6, bottom - 5}});
            Line(painter, 0xFFFFFF, {{left + 3, top + 9}, {right - 2, top + 9}});
            Line(painter, 0x000000, {{left + 5, top + 5}, {left + 5, bottom - 6}});
            Line(painter, 0x000000, {{left + 2, top + 8}, {right - 3, top + 8}});
        } else if (row - TitleOffset() == CurrentRow()) {
            // The arrow sits 3 pixels in and is centred vertically.
            painter.drawImage(left + 3, top + (rect.height() - FIndicatorArrow.height()) / 2, FIndicatorArrow);
        }
    }
    // Raised cells get a light edge along the left and top. Flat title and indicator cells get an
    // inner line in the fixed colour and a shadow line outside it. Data cells get a single line at
    // the bottom and right in the fixed colour.
    if (Raised()) {
        Line(painter, clHighlightText, {{left, bottom}, {left, top}, {right, top}});
    } else if (title || indicator) {
        Line(painter, FixedColor(), {{left + 1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}});
        Line(painter, clBtnShadow, {{left - 1, bottom}, {right, bottom}, {right, top - 1}});
    } else {
        Line(painter, FixedColor(), {{left, bottom}, {right, bottom}, {right, top - 1}});
    }
    TDBGrid::DrawCell(canvas, col, row, rect, state);
}

bool TExDBGrid::Writable() const
{
    const TDataSet *dataSet = Model().DataLink().DataSet();
    // Changing data needs a grid that is not read-only and an active link with a dataset.
    return !ReadOnly() && Model().DataLink().Active() && dataSet;
}

void TExDBGrid::ToggleBoolean(TColumn *column)
{
    TField *field = column ? column->Field() : nullptr;
    // Only a writable Boolean field that is not read-only can be toggled.
    if (!field || !IsBoolean(field) || field->ReadOnly() || !Writable())
        return;
    TDataSet *dataSet = field->DataSet();
    const Variant old = field->AsVariant();
    if (dataSet->State() != TDataSetState::dsEdit && dataSet->State() != TDataSetState::dsInsert)
        dataSet->Edit();
    // A value that the field refuses leaves the old one: the error says why.
    field->SetAsBoolean(old.IsClear() || !old.AsBoolean());
}

void TExDBGrid::CellClick(TColumn *column)
{
    // A click toggles only when Booleans are shown as check boxes; Booleans shown as text are
    // edited as text.
    if (FDisplayBoolean)
        ToggleBoolean(column);
}

void TExDBGrid::TitleClick(TColumn *column)
{
    // With embedded sorting and a handler, the click records the request and repaints the titles
    // before the owner reorders; the base title click is then skipped.
    if (FUseEmbeddedTitleClick && OnEmbeddedSort) {
        FSort.Request(column->Index());
        horizontalHeader()->viewport()->update();
        OnEmbeddedSort(this, column);
        return;
    }
    TDBGrid::TitleClick(column);
}

QLineEdit *TExDBGrid::CreateEditor(QWidget *parent, TColumn *column)
{
    QLineEdit *editor = TDBGrid::CreateEditor(parent, column);
    // The grid's style sheet outranks a palette.
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; }")
                              .arg(ColorToQColor(FEditColor).name()));
    return editor;
}

void TExDBGrid::RaiseDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TExDBGrid::KeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    // A read-only grid gets none of this handling, the clipboard keys included.
    if (!Writable())
        return;
    const bool ctrlOnly = modifiers == Qt::ControlModifier;
    if (ctrlOnly && (key == Qt::Key_C || key == Qt::Key_V)) {
        // The key is recorded and cleared so that nothing else handles it; KeyPress, called next
        // by keyPressEvent, does the copy or paste.
        PendingClipboardKey = key == Qt::Key_C ? u'C' : u'V';
        key = 0;
        return;
    }
    TColumn *column = Model().VisibleColumn(currentIndex().column());
    TField *field = column ? column->Field() : nullptr;
    // Space, Enter, Return and F2 act on the current cell.
    const bool space = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2;
    if (space && field) {
        if (IsBoolean(field)) {
            if (FDisplayBoolean && !field->ReadOnly()) {
                ToggleBoolean(column);
            } else if (!FDisplayBoolean) {
                // A Boolean shown as text is edited as text.
                SetEditing(true);
                SetEditorMode(true);
            }
        } else if (!IsMemo(field) && IsBinary(field)) {
            RaiseDblClick();
        } else if (IsMemo(field) && !FDisplayMemo) {
            RaiseDblClick();
        } else if (IsMemo(field) && !FFullSizeMemo) {
            OpenMemo(key == Qt::Key_F2);
        }
        return;
    }
    TDataSet *dataSet = Model().DataLink().DataSet();
    if (key == Qt::Key_Down && !FAllowAutoAppend) {
        // Down never leaves a new record behind.
        dataSet->Next();
        if (dataSet->Eof())
            key = 0;
        else
            dataSet->Prior();
    }
}

void TExDBGrid::PlaceMemo()
{
    // The memo editor is made once, on first use, as a hidden viewport child filtered by this
    // grid. Each call unbinds it and lays it over the current cell with the grid's font and edit
    // colour.
    if (!FDBMemo) {
        FDBMemo = new TDBMemo(viewport());
        FDBMemo->hide();
        FDBMemo->setFrameShape(QFrame::NoFrame);
        FDBMemo->setAutoFillBackground(true);
        FDBMemo->installEventFilter(this);
    }
    UnbindMemo();
    FDBMemo->setGeometry(visualRect(currentIndex()));
    FDBMemo->setFont(font());
    // The grid's style sheet outranks a palette.
    FDBMemo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: none; }")
                               .arg(ColorToQColor(FEditColor).name()));
    const bool wrap = FMemoViewType == TMemoViewType::WordWrapOn;
    FDBMemo->SetWordWrap(wrap);
    // Without wrapping, both scroll bars are there to reach long lines.
    FDBMemo->SetScrollBars(wrap ? TScrollStyle::None : TScrollStyle::Both);
}

void TExDBGrid::OpenMemo(bool caretAtEnd)
{
    const TColumn *column = Model().VisibleColumn(currentIndex().column());
    if (!column || !column->Field())
        return;
    QCoreApplication::processEvents();
    PlaceMemo();
    // It is bound after PlaceMemo has unbound it, so it shows the current column's field.
    FDBMemo->SetDataSource(DataSource());
    FDBMemo->SetDataField(column->Field()->FieldName());
    FDBMemo->show();
    FDBMemo->setFocus();
    QCoreApplication::processEvents();
    // F2 puts the caret at the end; the other keys select all.
    if (caretAtEnd)
        FDBMemo->moveCursor(QTextCursor::End);
    else
        FDBMemo->selectAll();
    FDBMemo->ensureCursorVisible();
}

void TExDBGrid::UnbindMemo()
{
    FDBMemo->SetDataSource(nullptr);
    FDBMemo->SetDataField(QString());
}

void TExDBGrid::CloseMemo()
{
    FDBMemo->hide();
    UnbindMemo();
    // Focus goes back to the grid after the memo is hidden and unbound.
    setFocus();
}

void TExDBGrid::KeyPress()
{
    const char16_t pending = PendingClipboardKey;
    // The pending key is cleared first, so it is used at most once even when nothing is done with
    // it.
    PendingClipboardKey = 0;
    if (!pending || !Writable())
        return;
    TColumn *column = Model().VisibleColumn(currentIndex().column());
    TField *field = column ? column->Field() : nullptr;
    if (!field)
        return;
    if (pending == u'C') {
        Clipboard().SetAsText(field->AsString());
        return;
    }
    TDataSet *dataSet = field->DataSet();
    // Paste writes only while the dataset is in edit or insert; otherwise the grid beeps.
    if (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert)
        field->SetAsString(Clipboard().AsText());
    else
        QApplication::beep();
}

int TExDBGrid::EditorKey(int key) const
{
    // With EnterAsTab, Return and Enter become Tab.
    return FEnterAsTab && (key == Qt::Key_Return || key == Qt::Key_Enter) ? Qt::Key_Tab : key;
}

void TExDBGrid::keyPressEvent(QKeyEvent *event)
{
    // While reloading, keys go straight to the base handler.
    if (Reloading()) {
        TDBGrid::keyPressEvent(event);
        return;
    }
    int key = EditorKey(event->key());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    event->accept();
    // The owner hears of every key first (Tab for Enter), also of one that
    // the platform does not get; a key it takes does nothing more.
    if (OnKeyDown)
        OnKeyDown(this, key, modifiers);
    if (key != 0) {
        const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
        const bool clipboardKey = ctrl && (key == Qt::Key_C || key == Qt::Key_V);
        // Ctrl+Delete without AllowDelete, and Shift or Alt+Insert without AllowInsert, are kept
        // from the platform but still reach KeyDown.
        const bool refused = (key == Qt::Key_Delete && ctrl && !FAllowDelete)
                             || (key == Qt::Key_Insert && (modifiers & (Qt::ShiftModifier | Qt::AltModifier)) && !FAllowInsert);
        // The platform's part: what the grid moves; the clipboard keys are this grid's.
        if (!clipboardKey && !refused) {
            QKeyEvent platform(event->type(), key, modifiers, event->text());
            PressKey(&platform);
        }
        KeyDown(key, modifiers);
    }
    // KeyPress always runs last, even for a key the owner took, and clears any pending clipboard
    // key.
    KeyPress();
}

bool TExDBGrid::RightPress(QMouseEvent *event)
{
    // Returns true only when the grid's own menu popped up. Without a menu nothing happens; with
    // an owner handler, the handler runs instead of the menu and the press goes on to normal
    // handling.
    if (event->button() != Qt::RightButton || !FPopupMenu)
        return false;
    if (OnRightClick) {
        OnRightClick(this);
        return false;
    }
    FPopupMenu->popup(event->globalPosition().toPoint());
    return true;
}

void TExDBGrid::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken first, even for a right press that only shows the menu.
    setFocus(Qt::MouseFocusReason);
    if (RightPress(event)) {
        event->accept();
        return;
    }
    // The owner hears of the press while the record it lies on is not yet current.
    RaiseMouse(OnMouseDown, viewport(), event);
    PressCell(event);
}

void TExDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The cell is found in grid coordinates before the base handler runs.
    const QPoint point = viewport()->mapTo(this, event->position().toPoint());
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    TDBGrid::mouseReleaseEvent(event);
    // Only left-button releases below the titles count as clicks.
    if (event->button() != Qt::LeftButton || cell.Y < TitleOffset())
        return;
    if (cell.X < IndicatorOffset()) {
        // A press there made the row current; a release that ends a row's
        // sizing, or a press in the cells, is no click on the plus sign.
        if (IndicatorEvent() && !RowSizing())
            PlusClicked();
    } else if (TColumn *column = Model().VisibleColumn(cell.X - IndicatorOffset())) {
        CellClick(column);
    }
}

void TExDBGrid::PlusClicked()
{
    const TDataSet *dataSet = Model().DataLink().Active() ? Model().DataLink().DataSet() : nullptr;
    const TField *check = dataSet && !FCheckField.isEmpty() ? dataSet->FindField(FCheckField) : nullptr;
    // Fires only when the check field exists on an active dataset and is non-null on the current
    // record, which is where DrawCell draws the plus sign.
    if (OnPlusClick && check && !check->IsNull())
        OnPlusClick(this);
}

bool TExDBGrid::FilterEvent(QObject *watched, QEvent *event)
{
    if (FDBMemo && watched == FDBMemo) {
        const bool escape = event->type() == QEvent::KeyPress
                            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        // Escape, or losing focus while shown, closes the memo; Escape is consumed, while the
        // focus-out goes on to the base.
        if (escape || (event->type() == QEvent::FocusOut && FDBMemo->isVisible())) {
            CloseMemo();
            return escape;
        }
        return TDBGrid::FilterEvent(watched, event);
    }
    // The indicator column's presses come to mousePressEvent.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        setFocus(Qt::MouseFocusReason);
        if (RightPress(static_cast<QMouseEvent *>(event)))
            return true;
    }
    return TDBGrid::FilterEvent(watched, event);
}

void TExDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TDBGrid::mouseDoubleClickEvent(event);
    // A double click is the left button's; the others' second press is a press.
    if (event->button() == Qt::LeftButton)
        RaiseDblClick();
}

void TExDBGrid::wheelEvent(QWheelEvent *event)
{
    event->accept();
    TDataSet *dataSet = Model().DataLink().Active() ? Model().DataLink().DataSet() : nullptr;
    if (!dataSet)
        return;
    // Repainted also when the move fails.
    const TScopeGuard repaint([this] { viewport()->update(); });
    // Each wheel event moves three records rather than scrolling; the move is skipped at Eof going
    // down or at Bof going up.
    if (event->angleDelta().y() < 0 && !dataSet->Eof())
        dataSet->MoveBy(3);
    else if (event->angleDelta().y() > 0 && !dataSet->Bof())
        dataSet->MoveBy(-3);
}

QString TExDBGrid::CellHintText(int row, TColumn &column, QString &title) const
{
    const TField *field = column.Field();
    if (!field)
        return {};
    const Variant own = CellValue(row, field);
    // The field's own text: a null value's mark is no text to show.
    QString text = IsMemo(field) ? own.AsString() : Model().DisplayText(row, column);
    const QString pattern = column.ImeName();
    // With no template in ImeName, or one containing a dot, the hint is the cell's own text.
    if (pattern.isEmpty() || pattern.contains(QLatin1Char('.')))
        return text;
    const TDataSet *dataSet = Model().DataLink().DataSet();
    auto valueOf = [&](const QString &name) -> std::optional<QString> {
        // A name the dataset lacks adds nothing.
        const TField *named = dataSet ? dataSet->FindField(name) : nullptr;
        if (!named)
            return std::nullopt;
        return named->TextOf(CellValue(row, named));
    };
    text.clear();
    // The template is a semicolon-separated list. _T_ makes this field's text the title; a name
    // ending in /n adds that field's text plus "\n\r"; /t adds it plus a space; a plain name adds
    // the text alone. Example: "_T_;Name/n;City" gives a title from this field and the text Name,
    // a break, then City.
    TStringTokenizer tokens(pattern, QStringLiteral(";"));
    while (tokens.HasMoreTokens()) {
        const QString token = tokens.NextToken();
        if (token == QLatin1String("_T_")) {
            title = field->TextOf(own);
        } else if (token.endsWith(QLatin1String("/n"))) {
            if (const auto value = valueOf(token.chopped(2)))
                text += *value + QStringLiteral("\n\r");
        } else if (token.endsWith(QLatin1String("/t"))) {
            if (const auto value = valueOf(token.chopped(2)))
                text += *value + QLatin1Char(' ');
        } else if (const auto value = valueOf(token)) {
            text += *value;
        }
    }
    return text;
}

QPoint TExDBGrid::PlaceHint(const QPoint &cellTopLeft, const QSize &hint, const QSize &screen)
{
    // Starts one pixel up and left of the cell, then shifts left or up just enough to stay on
    // screen. Example: a cell at x 900 with a 200-wide hint on a 1024-wide screen gives 899, then
    // 824.
    QPoint place = cellTopLeft - QPoint(1, 1);
    if (place.x() + hint.width() > screen.width())
        place.rx() -= place.x() + hint.width() - screen.width();
    if (place.y() + hint.height() > screen.height())
        place.ry() -= place.y() + hint.height() - screen.height();
    return place;
}

void TExDBGrid::HideHint()
{
    if (FHintWnd)
        FHintWnd->hide();
}

void TExDBGrid::ShowCellHint(const QPoint &point)
{
    const TGridCoord cell = MouseCoord(point.x(), point.y());
    TColumn *column = cell.X >= IndicatorOffset() ? Model().VisibleColumn(cell.X - IndicatorOffset()) : nullptr;
    if (!column || cell.Y < TitleOffset() || !Model().DataLink().Active()) {
        HideHint();
        return;
    }
    const int row = cell.Y - TitleOffset();
    QString title;
    QString text = CellHintText(row, *column, title);
    if (OnCellHint)
        WithRowRecord(row, [&] { OnCellHint(this, column, Model().DataLink().DataSet(), text); });
    const QString pattern = column->ImeName();
    const bool templated = !pattern.isEmpty() && !pattern.contains(QLatin1Char('.'));
    const bool cut = QFontMetrics(font()).horizontalAdvance(text) > column->Width() - 2;
    // A hint shows only when the text overflows the column or a template is used, and never while
    // editing.
    if (text.isEmpty() || state() == QAbstractItemView::EditingState || !(cut || templated)) {
        HideHint();
        return;
    }
    if (!FHintWnd) {
        FHintWnd = new TExHintWindow(this);
        FHintWnd->SetColor(clInfoBk);
    }
    const QRect size = FHintWnd->CalcHintRect(Screen().Width(), text, title);
    // Placement allows 4 extra pixels each way, while the window keeps the calculated size.
    const QPoint place = PlaceHint(mapToGlobal(CellRect(cell.X, cell.Y).topLeft()), size.size() + QSize(4, 4),
                                   QSize(Screen().Width(), Screen().Height()));
    // The hint is activated again only when it is hidden or its place or text changed, so moves
    // within one cell do not reactivate it.
    if (!FHintWnd->isVisible() || FHintWnd->pos() != place || FHintWnd->Caption() != text)
        FHintWnd->ActivateHint(QRect(place, size.size()), text, title);
}

void TExDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    TDBGrid::mouseMoveEvent(event);
    if (FCellHints)
        ShowCellHint(viewport()->mapTo(this, event->position().toPoint()));
}

void TExDBGrid::enterEvent(QEnterEvent *event)
{
    TDBGrid::enterEvent(event);
    if (FCellHints)
        ShowCellHint(event->position().toPoint());
}

void TExDBGrid::leaveEvent(QEvent *event)
{
    TDBGrid::leaveEvent(event);
    delete FHintWnd;
}

} // namespace tp
