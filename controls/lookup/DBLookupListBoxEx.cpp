/*
 * Shows a window of the list dataset's buffered records as rows, with a five-position scroll bar,
 * and lets the user choose one by mouse, keys, type-ahead or scrolling. Each way of moving goes
 * through the list link's dataset under ListChanging. SelectCurrentRow then commits the new
 * current record's key, while FLockPosition keeps KeyChanged from relocating the list. The row
 * count follows the height: SetBounds snaps the height to whole rows and sizes the link's buffer
 * to match. ListChanged copies the buffer's active row and record count into FRecordIndex and
 * FRecordCount, which paging, hit-testing and painting all read.
 */
#include "tallyport/controls/lookup/DBLookupListBoxEx.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace tp {

namespace {

// The largest row count SetRowCount accepts; fewer than one is raised to one.
inline constexpr int MaxRows = 100;
// The auto-scroll timer never runs faster than this, however far the mouse is.
inline constexpr int MinScrollInterval = 10;

} // namespace

TDBLookupListBoxEx::TDBLookupListBoxEx(QWidget *parent)
    : TDBLookupControlEx(parent), FScrollBar(new QScrollBar(Qt::Vertical, this)), FTimer(new QTimer(this))
{
    // The scroll bar never takes focus, so keys stay with the list; its range stays empty until
    // SyncScrollBar finds a full window of records.
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    FScrollBar->setRange(0, 0);
    FScrollBar->installEventFilter(this);
    // Scrolling moves the list dataset and chooses: its errors are shown here, never given back to the scroll bar.
    ConnectHandler(FScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // Only the six stepping actions scroll; thumb moves wait for the release, which scrolls by
        // the thumb's position.
        TScrollCode code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::scLineUp; break;
        case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::scLineDown; break;
        case QAbstractSlider::SliderPageStepSub: code = TScrollCode::scPageUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::scPageDown; break;
        case QAbstractSlider::SliderToMinimum: code = TScrollCode::scTop; break;
        case QAbstractSlider::SliderToMaximum: code = TScrollCode::scBottom; break;
        default: return;
        }
        Scroll(code);
    });
    ConnectHandler(FScrollBar, &QScrollBar::sliderReleased, this,
                   [this] { Scroll(TScrollCode::scPosition, FScrollBar->sliderPosition()); });
    // Each tick runs TrackScroll inside Application().HandleEvent, which sets the next interval
    // from the mouse's latest distance.
    connect(FTimer, &QTimer::timeout, this, [this] { Application().HandleEvent([this] { TrackScroll(); }); });
    // 121 pixels of the design font.
    resize(TDesignScale(font()).Width(121), height());
    // Seven rows: SetRowCount turns this into a height that SetBounds snaps to whole rows.
    SetRowCount(7);
}

TDBLookupListBoxEx::~TDBLookupListBoxEx() = default;

int TDBLookupListBoxEx::GetFrameHeight() const
{
    // Only a single border has a frame; without it the rows fill the whole height.
    return FBorderStyle == TControlBorderStyle::bsSingle ? TDBLookupControlEx::GetFrameHeight() : 0;
}

QRect TDBLookupListBoxEx::ClientRect() const
{
    // The rows stop where the scroll bar starts at the right edge, so hit-testing and painting
    // never reach under it.
    return TDBLookupControlEx::ClientRect().adjusted(0, 0, -FScrollBar->sizeHint().width(), 0);
}

void TDBLookupListBoxEx::SetRowCount(int value)
{
    // Clamped first, so the height passed on holds 1 to MaxRows rows.
    value = std::clamp(value, 1, MaxRows);
    SetBounds(x(), y(), width(), value * GetRowHeight() + GetFrameHeight());
}

void TDBLookupListBoxEx::SetBounds(int left, int top, int width, int height)
{
    // Whole rows that fit, at least one: with a frame of 4 and rows of 16, a height of 120 gives 7
    // rows and is snapped to 116.
    const int rows = std::max((height - GetFrameHeight()) / GetRowHeight(), 1);
    FRowCount = rows;
    // The link buffers exactly as many records as there are rows, and ListChanged rereads the
    // buffer when that number changes.
    if (rows != FListLink.BufferCount()) {
        FListLink.SetBufferCount(rows);
        ListChanged();
    }
    setGeometry(left, top, width, GetFrameHeight() + GetRowHeight() * rows);
    PlaceScrollBar();
}

void TDBLookupListBoxEx::SetBorderStyle(TControlBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    // Reapplies the row count, so the height grows or shrinks by the frame the new style adds or
    // removes.
    SetRowCount(FRowCount);
}

void TDBLookupListBoxEx::PlaceScrollBar()
{
    const QRect inside = TDBLookupControlEx::ClientRect();
    const int barWidth = FScrollBar->sizeHint().width();
    // The bar sits inside the frame at the right, as tall as the rows, placed from the base client
    // rect that still includes it.
    FScrollBar->setGeometry(inside.right() + 1 - barWidth, inside.top(), barWidth, inside.height());
}

void TDBLookupListBoxEx::resizeEvent(QResizeEvent *event)
{
    TDBLookupControlEx::resizeEvent(event);
    // Snaps a height set from outside to whole rows; the resize that SetBounds causes then matches
    // and does not repeat.
    if (height() != GetFrameHeight() + GetRowHeight() * FRowCount)
        SetBounds(x(), y(), width(), height());
    PlaceScrollBar();
}

void TDBLookupListBoxEx::changeEvent(QEvent *event)
{
    TDBLookupControlEx::changeEvent(event);
    // A new font changes the row height, so the same height is refitted to a new row count.
    if (event->type() == QEvent::FontChange)
        SetBounds(x(), y(), width(), height());
}

bool TDBLookupListBoxEx::FilterEvent(QObject *watched, QEvent *event)
{
    // The scroll bar's five steps tell where the list stands; the wheel would
    // move its thumb alone. It goes on to the list, as the wheel elsewhere over it.
    if (watched == FScrollBar && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    return TDBLookupControlEx::FilterEvent(watched, event);
}

int TDBLookupListBoxEx::ScrollInterval() const
{
    // The auto-scroll timer's current interval, as TrackScroll last set it.
    return FTimer->interval();
}

int TDBLookupListBoxEx::FindKeyRow()
{
    // Each buffered row is made active in turn to read its key; the guard puts the link back on
    // the current record on any return.
    const TScopeGuard restore([this] { FListLink.SetActiveRecord(FRecordIndex); });
    // Several key fields are matched first; when that finds nothing, a single key field falls back
    // to KeyValue. The result is the row within the window, or -1 when the chosen key is not
    // buffered.
    if (!AllKeysNull(FKeyValues)) {
        for (int row = 0; row < FRecordCount; ++row) {
            FListLink.SetActiveRecord(row);
            if (SameKeyArrays(ListKeyValues(), FKeyValues))
                return row;
        }
    }
    if (FKeyValue.IsClear() || GetKeyCount() != 1)
        return -1;
    for (int row = 0; row < FRecordCount; ++row) {
        FListLink.SetActiveRecord(row);
        if (SameKeyArrays(ListKeyValues(), TKeyValues{FKeyValue}))
            return row;
    }
    return -1;
}

void TDBLookupListBoxEx::SelectCurrentRow()
{
    // While the key is committed, FLockPosition keeps KeyChanged from moving the list to the key,
    // so the record the user moved to keeps its row in the window.
    FLockPosition = true;
    const TScopeGuard unlock([this] { FLockPosition = false; });
    CommitListRecord();
}

void TDBLookupListBoxEx::SelectRowAt(int x, int y)
{
    static_cast<void>(x);
    const auto changing = ListChanging();
    // Only the height matters: y is clamped into the rows, so a point above picks the top row and
    // one below the bottom row. With rows of 16, y = 40 is row 2, and from active row 0 the list
    // moves by 2.
    y = std::clamp(y, 0, ClientHeight() - 1);
    const int row = y / GetRowHeight();
    FListLink.DataSet()->MoveBy(row - FRecordIndex);
    SelectCurrentRow();
}

void TDBLookupListBoxEx::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    TDBLookupControlEx::KeyDown(key, shift);
    // When CanEditKey is false only the base handling runs; keys other than arrows, pages, Home
    // and End return before the search text is cleared.
    if (!CanEditKey())
        return;
    int delta = 0;
    switch (key) {
    case Qt::Key_Up: case Qt::Key_Left: delta = -1; break;
    case Qt::Key_Down: case Qt::Key_Right: delta = 1; break;
    // Paging moves one row less than the row count: with 7 rows PageUp is -6 and PageDown 6.
    case Qt::Key_PageUp: delta = 1 - FRowCount; break;
    case Qt::Key_PageDown: delta = FRowCount - 1; break;
    case Qt::Key_Home: case Qt::Key_End: break;
    default: return;
    }
    FSearchText.clear();
    TDataSet *list = FListLink.DataSet();
    if (key == Qt::Key_Home) {
        list->First();
    } else if (key == Qt::Key_End) {
        list->Last();
    } else {
        // Steps start from the chosen key's row, not from wherever the list stands. When the key
        // is not among the buffered rows, KeyChanged first brings the list to it (or to the first
        // record) and that record is chosen without a step.
        const int keyRow = FindKeyRow();
        if (keyRow >= 0) {
            list->MoveBy(keyRow - FRecordIndex);
        } else {
            KeyChanged();
            delta = 0;
        }
        list->MoveBy(delta);
    }
    SelectCurrentRow();
}

void TDBLookupListBoxEx::KeyPress(QChar &key)
{
    TDBLookupControlEx::KeyPress(key);
    // Characters after the base handling feed the type-ahead search.
    TypeAheadKey(key);
}

void TDBLookupListBoxEx::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        FSearchText.clear();
        // Outside a popup the press needs focus; if focus cannot be taken, the press is dropped,
        // base handling included.
        if (!FPopup && !TakeFocus())
            return;
        // Starts a drag that keeps choosing the row under the mouse until release.
        if (CanEditKey()) {
            FTracking = true;
            const QPoint point = ClientPoint(event->position());
            SelectRowAt(point.x(), point.y());
        }
    }
    TDBLookupControlEx::mousePressEvent(event);
}

void TDBLookupListBoxEx::BeginTracking(const QPoint &point)
{
    FSearchText.clear();
    if (!CanEditKey())
        return;
    FTracking = true;
    // Grabbing the mouse sends its moves and release here even beyond the control, which tracking
    // and auto-scroll need.
    grabMouse();
    SelectRowAt(point.x(), point.y());
}

void TDBLookupListBoxEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is the double click alone: it
    // chooses no row and starts no drag, so no click follows the double click.
    if (event->button() != Qt::LeftButton) {
        TDBLookupControlEx::mouseDoubleClickEvent(event);
        return;
    }
    FSearchText.clear();
    if (!FPopup && !TakeFocus())
        return;
    const QPoint point = ClientPoint(event->position());
    // Only a double click on the current record's row counts.
    if (CanEditKey() && point.y() / GetRowHeight() == FRecordIndex && OnDblClick)
        OnDblClick(this);
}

void TDBLookupListBoxEx::mouseMoveEvent(QMouseEvent *event)
{
    if (FTracking) {
        const QPoint point = ClientPoint(event->position());
        // The row follows the clamped point, while the raw y is kept so TrackScroll can tell how
        // far outside the rows the mouse is.
        SelectRowAt(point.x(), point.y());
        FMousePos = point.y();
        TrackScroll();
    }
    TDBLookupControlEx::mouseMoveEvent(event);
}

void TDBLookupListBoxEx::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = ClientPoint(event->position());
    if (FTracking) {
        // Tracking ends before the last choice, so the timer can no longer move the list after it.
        EndTracking();
        SelectRowAt(point.x(), point.y());
    }
    TDBLookupControlEx::mouseReleaseEvent(event);
    // OnMouseUp gets the point in client coordinates.
    if (event->button() == Qt::LeftButton && OnMouseUp)
        OnMouseUp(this, point);
}

void TDBLookupListBoxEx::TrackScroll()
{
    int direction = 0;
    int distance = 0;
    // Distance counts pixels outside the rows: one pixel above or one pixel below gives a distance
    // of 1.
    if (FMousePos < 0) {
        direction = -1;
        distance = -FMousePos;
    } else if (FMousePos >= ClientHeight()) {
        direction = 1;
        distance = FMousePos - ClientHeight() + 1;
    } else {
        StopScrollTimer();
        return;
    }
    {
        const auto changing = ListChanging();
        // One record per call; at either end MoveBy returns 0 and nothing is chosen, but the timer
        // keeps running while the mouse stays outside.
        if (FListLink.DataSet()->MoveBy(direction) != 0)
            SelectCurrentRow();
    }
    // Farther means faster: 5 pixels away gives 125 ms, and from 13 pixels on, the 5 ms the
    // formula gives is raised to MinScrollInterval. Restarting replaces the previous interval.
    FTimer->start(std::max(MinScrollInterval, 200 - 15 * distance));
    FTimerActive = true;
}

void TDBLookupListBoxEx::StopScrollTimer()
{
    // Skips the stop when the timer was never started.
    if (!FTimerActive)
        return;
    FTimer->stop();
    FTimerActive = false;
}

void TDBLookupListBoxEx::EndTracking()
{
    // A second call does nothing, so the mouse is released once.
    if (!FTracking)
        return;
    StopScrollTimer();
    FTracking = false;
    releaseMouse();
}

void TDBLookupListBoxEx::SyncScrollBar()
{
    int maximum = 0;
    int position = 0;
    // The bar only scrolls when the window is full of records; then it has five positions, 0 at
    // the start, 4 at the end and 2 anywhere between, not a proportional thumb.
    if (FListActive && FRecordCount == FRowCount) {
        maximum = 4;
        const TDataSet *list = FListLink.DataSet();
        position = list->Bof() ? 0 : list->Eof() ? 4 : 2;
    }
    // Range and position are set only when they differ.
    if (FScrollBar->maximum() != maximum)
        FScrollBar->setRange(0, maximum);
    if (FScrollBar->sliderPosition() != position)
        FScrollBar->setSliderPosition(position);
}

void TDBLookupListBoxEx::Scroll(TScrollCode code, int position)
{
    // Without a list dataset scrolling does nothing.
    if (!FListLink.DataSet())
        return;
    FSearchText.clear();
    {
        const auto changing = ListChanging();
        TDataSet *list = FListLink.DataSet();
        // Page steps run past the window by one row less than its size: with 7 buffered rows and
        // the active record at row 3, pageUp is -9, six rows above the top row, and pageDown is 9,
        // six below the bottom row.
        const int pageUp = 1 - FRecordIndex - FRecordCount;
        const int pageDown = 2 * FRecordCount - FRecordIndex - 2;
        switch (code) {
        case TScrollCode::scLineUp: list->MoveBy(-1); break;
        case TScrollCode::scLineDown: list->MoveBy(1); break;
        case TScrollCode::scPageUp: list->MoveBy(pageUp); break;
        case TScrollCode::scPageDown: list->MoveBy(pageDown); break;
        case TScrollCode::scPosition:
            switch (position) {
            case 0: list->First(); break;
            case 1: list->MoveBy(pageUp); break;
            // A thumb dropped in the middle moves nothing; the bar is reset to where the list
            // stands and nothing is chosen.
            case 2: SyncScrollBar(); return;
            case 3: list->MoveBy(pageDown); break;
            case 4: list->Last(); break;
            default: break;
            }
            break;
        case TScrollCode::scTop: list->First(); break;
        case TScrollCode::scBottom: list->Last(); break;
        case TScrollCode::scEndScroll: break;
        }
        // The record reached is chosen inside ListChanging; the bar is synced after the guard
        // goes.
        SelectCurrentRow();
    }
    SyncScrollBar();
}

void TDBLookupListBoxEx::KeyChanged()
{
    // Moves the list to the chosen key unless the user's own move is being committed; a key it
    // cannot find leaves the list on its first record, whose text becomes the selected item.
    if (FListActive && !FLockPosition && !LocateCurrentKey())
        FListLink.DataSet()->First();
    FSelectedItem = FListField ? FListField->DisplayText() : QString();
}

void TDBLookupListBoxEx::ListChanged()
{
    if (FListActive) {
        FRecordIndex = FListLink.ActiveRecord();
        FRecordCount = FListLink.BufferRecordCount();
        // A key counts as selected when one is set or the list stands past its first record; Paint
        // marks the top row for focus when it is not.
        FKeySelected = !FKeyValue.IsClear() || !FListLink.DataSet()->Bof();
    } else {
        FRecordIndex = 0;
        FRecordCount = 0;
        FKeySelected = false;
    }
    // The scroll bar and painting follow every change of the buffer.
    SyncScrollBar();
    update();
}

void TDBLookupListBoxEx::BindListFields()
{
    // The rows follow the binding, also when it failed.
    const TScopeGuard follow([this] {
        // An active list is moved to the chosen key; an inactive one has its rows reset to none.
        if (FListActive)
            KeyChanged();
        else
            ListChanged();
    });
    TDBLookupControlEx::BindListFields();
}

void TDBLookupListBoxEx::Paint(QPainter &painter)
{
    PaintFrame(painter);
    const QRect client = ClientRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    TCanvas canvas(painter);
    canvas.SetFont(font());
    const QFontMetrics metrics(font());
    const int h = GetRowHeight();
    // Field display widths are counted in widths of the digit zero.
    const int w = metrics.horizontalAdvance(u'0');
    const int width = client.width();
    // Separator lines take a palette color that differs from the background: Dark on a
    // Button-colored background, Button otherwise.
    const QColor separator = palette().color(backgroundRole()) == palette().color(QPalette::Button)
                                 ? palette().color(QPalette::Dark)
                                 : palette().color(QPalette::Button);
    const TColor brush = Color();
    const TColor text = DrawnTextColor();
    // Each row is made active to paint it; the guard puts the link back on the current record
    // afterwards.
    const TScopeGuard restore([this] { FListLink.SetActiveRecord(FRecordIndex); });
    for (int i = 0; i < FRowCount; ++i) {
        canvas.SetBrushColor(brush);
        canvas.SetFontColor(text);
        canvas.SetFont(font());
        // With no key selected, the top row gets the focus rectangle.
        bool selected = i == 0 && !FKeySelected;
        const QRect rowRect(0, i * h, width, h);
        if (i < FRecordCount) {
            FListLink.SetActiveRecord(i);
            // A row is chosen when its key equals the chosen key; a Null key marks no row.
            const bool chosen = GetKeyCount() == 1
                                    ? !FKeyValue.IsClear() && SameKeyValue(FKeyValue, FKeyField->AsVariant())
                                    : !AllKeysNull(FKeyValues) && SameKeyArrays(FKeyValues, ListKeyValues());
            if (chosen) {
                canvas.SetFontColor(clHighlightText);
                canvas.SetBrushColor(clHighlight);
                selected = true;
            }
            int left = 0;
            for (qsizetype j = 0; j < FListFields.size(); ++j) {
                const TField *field = FListFields[j];
                const bool last = j == FListFields.size() - 1;
                // Each cell is its DisplayWidth in zeros plus 4, and the last field takes what is
                // left. With a width of 10 and a 7-pixel zero, a cell is 74 wide, its separator at
                // x 74 and the next cell at 75.
                const int cellWidth = last ? width - left : field->DisplayWidth() * w + 4;
                const QString cellText = field->DisplayText();
                TAlignment alignment = field->Alignment();
                // Right-to-left swaps left and right alignment; centered text stays centered.
                if (layoutDirection() == Qt::RightToLeft && alignment != TAlignment::taCenter)
                    alignment = alignment == TAlignment::taLeftJustify ? TAlignment::taRightJustify
                                                                       : TAlignment::taLeftJustify;
                const int textWidth = canvas.TextWidth(cellText);
                // Text sits 2 pixels in from the left or 3 from the right: a 40-pixel text in a
                // 60-pixel cell starts at 2, 17 or 10.
                const int x = alignment == TAlignment::taLeftJustify    ? 2
                              : alignment == TAlignment::taRightJustify ? cellWidth - textWidth - 3
                                                                        : (cellWidth - textWidth) / 2;
                // The custom format hook runs before each cell's text, with the canvas already set
                // for the row.
                if (FCustomFormat)
                    FCustomFormat(this, canvas, {});
                const QRect cell(left, rowRect.top(), cellWidth, h);
                canvas.TextRect(cell, left + x, rowRect.top(), cellText);
                if (last)
                    break;
                painter.setPen(separator);
                painter.drawLine(cell.right() + 1, rowRect.top(), cell.right() + 1, rowRect.bottom());
                left = cell.right() + 2;
                // Fields past the right edge are not drawn.
                if (left >= width)
                    break;
            }
        } else {
            // Rows below the last record are filled with the background brush.
            canvas.FillRect(rowRect);
        }
        // The focus rectangle only shows while focused or in a popup.
        if (selected && (hasFocus() || FPopup))
            canvas.DrawFocusRect(rowRect);
    }
}

} // namespace tp
