/*
 * Implements a one-record chooser over a dataset: a read-only TPaintEdit passes its keys and focus
 * changes to TMVDBComboSelect, two TComboSelectButton pictures either drop a list or choose all
 * records, and a TNewGrid is built on demand to list the records. The combo's data source is both
 * list and cursor, so any move of the dataset fires DataChanged, which puts the first listed field
 * into the edit and the DataField value into DataValue. While a grid is open DataChanged does
 * nothing; SelectAndClose then takes the grid's record, while CloseDropDown returns the dataset to
 * the bookmark saved on opening. DestroyGrid clears FGrid before the grid is scheduled for
 * deletion.
 */
#include "tallyport/controls/lookup/MVDBComboSelect.h"

#include "tallyport/controls/lookup/DBLookupControlEx.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace tp {

namespace {

// Design pixels: the smallest width beside the two buttons, the drop-down
// grid's rows and frame, and the room under the control before the grid.
constexpr int DesignMinEditWidth = 20;
constexpr int DesignGridRowHeight = 16;
constexpr int DesignGridFrame = 4;
constexpr int MinDropDownHeight = 50;
// Type-ahead takes the characters from the space up to this one.
constexpr char16_t LastSearchedCharacter = 729;

// Loads a named image from the program's resources; the button pictures are swapped on press and
// release.
QImage ButtonPicture(const char *name)
{
    return QImage::fromData(ResourceData(QString::fromLatin1(name)));
}

// Type-ahead accepts any character in range for these string types, but only digits for the
// integer types below.
bool TextField(const TField *field)
{
    return field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftFixedChar;
}

bool IntegerField(const TField *field)
{
    const TFieldType type = field->DataType();
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftLargeint;
}

// No Shift, Ctrl or Alt (the keypad's flag does not count).
bool NoShiftKeys(Qt::KeyboardModifiers shift)
{
    return !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// Focus that goes to another window or a menu has not left the control.
bool FocusMovedWithin(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

} // namespace

TPaintEdit::TPaintEdit(TMVDBComboSelect *comboSelect, QWidget *parent) : TEdit(parent), FComboSelect(comboSelect)
{
    // Read-only, so typed characters never change the text; they only drive the combo's type-ahead
    // search.
    setReadOnly(true);
}

void TPaintEdit::keyPressEvent(QKeyEvent *event)
{
    if (!FComboSelect) {
        TEdit::keyPressEvent(event);
        return;
    }
    // DoKeyDown may set key to 0 to swallow it; the event is then accepted and the edit never sees
    // it, so Up steps the list instead of moving the caret.
    int key = event->key();
    FComboSelect->DoKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    TEdit::keyPressEvent(event);
    // Delete clears the search as a key; it types no character.
    const QString typed = event->text();
    // Only keys that produce text reach type-ahead; arrows and function keys have empty event
    // text.
    if (typed.isEmpty() || key == Qt::Key_Delete || !FComboSelect)
        return;
    QChar character = typed.front();
    FComboSelect->DoKeyPress(character);
}

void TPaintEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (FComboSelect) {
        int key = event->key();
        FComboSelect->DoKeyUp(key, event->modifiers());
    }
    TEdit::keyReleaseEvent(event);
}

void TPaintEdit::focusInEvent(QFocusEvent *event)
{
    TEdit::focusInEvent(event);
    if (FComboSelect && FocusMovedWithin(event))
        FComboSelect->DoEnter();
}

void TPaintEdit::focusOutEvent(QFocusEvent *event)
{
    TEdit::focusOutEvent(event);
    if (FComboSelect && FocusMovedWithin(event))
        FComboSelect->DoExit();
}

TNewGrid::TNewGrid(QWidget *parent) : TDBGrid(parent) {}

void TNewGrid::DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state)
{
    // The base draws the cell first; the right-edge line is drawn over it, with the painter state
    // saved and restored so the pen does not carry into later cells.
    TDBGrid::DrawColumnCell(canvas, rect, row, column, state);
    QPainter &painter = canvas.Painter();
    painter.save();
    painter.setPen(ColorToQColor(clBtnFace));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void TNewGrid::mouseReleaseEvent(QMouseEvent *event)
{
    TDBGrid::mouseReleaseEvent(event);
    // Called after the base handler, on every left-button release anywhere in the grid.
    if (event->button() == Qt::LeftButton && FClick)
        FClick();
}

void TNewGrid::keyReleaseEvent(QKeyEvent *event)
{
    TDBGrid::keyReleaseEvent(event);
    // Auto-repeated releases are skipped, so a held key reports once.
    if (!event->isAutoRepeat() && OnKeyUp)
        OnKeyUp(event->key(), event->modifiers());
}

void TNewGrid::focusOutEvent(QFocusEvent *event)
{
    TDBGrid::focusOutEvent(event);
    if (FocusMovedWithin(event) && OnExit)
        OnExit();
}

TComboSelectButton::TComboSelectButton(QWidget *parent) : TGraphicControl(parent)
{
    setCursor(Qt::ArrowCursor);
}

void TComboSelectButton::SetPicture(const QImage &picture)
{
    FPicture = picture;
    update();
}

void TComboSelectButton::paintEvent(QPaintEvent *event)
{
    static_cast<void>(event);
    QPainter painter(this);
    // The picture is stretched to the whole button with smooth scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), FPicture);
}

void TComboSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    TGraphicControl::mouseReleaseEvent(event);
    // A release outside the button gives no click, even when the press was inside.
    if (event->button() == Qt::LeftButton && InClientArea(event->position().toPoint()))
        Click();
}

TMVDBComboSelect::TMVDBComboSelect(QWidget *parent)
    : TControl<QWidget>(parent), FEdit(new TPaintEdit(this, this)), FPushBtn(new TComboSelectButton(this)),
      FAllSelectBtn(new TComboSelectButton(this)), FDropDownHeight(DefaultDropDownHeight)
{
    // Focusing the control focuses the edit, which is the part that takes keys.
    setFocusProxy(FEdit);
    FPushBtn->SetPicture(ButtonPicture("DropUp"));
    FPushBtn->OnClick = [this] { OpenDropDown(); };
    // Press and release only swap the pictures; the click does the work.
    FPushBtn->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { EgerLe(); };
    FPushBtn->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { EgerFel(); };
    FAllSelectBtn->hide();
    FAllSelectBtn->SetPicture(ButtonPicture("CS_DROPUP"));
    FAllSelectBtn->OnClick = [this] { SetAllSelected(true); };
    FAllSelectBtn->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { AllSelectEgerLe(); };
    FAllSelectBtn->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { AllSelectEgerFel(); };
    FDataLink.OnDataChange = [this] { DataChanged(); };
    // ApplySizes fixes the height and minimum width; the control then starts at the scaled design
    // width.
    ApplySizes();
    resize(ScaledWidth(DesignWidth), height());
}

TMVDBComboSelect::~TMVDBComboSelect()
{
    // FDestroying makes SetAllSelected and DataChanged skip dataset work during teardown; Detach
    // stops the edit from calling back into the combo while its children are destroyed.
    FDestroying = true;
    FEdit->Detach();
    FDataLink.OnDataChange = nullptr;
    // Unhooking the link keeps dataset events from reaching a half-destroyed control.
    FDataLink.SetDataSource(nullptr);
    // An open grid lives on the owner; it goes with the combo.
    if (TNewGrid *grid = FGrid) {
        FGrid = nullptr;
        delete grid;
    }
}

void TMVDBComboSelect::Loaded()
{
    // SetListField reads ListFieldWidth only when called, so it is applied again in case the
    // widths were set after the names.
    SetListField(FListField);
    if (FAllSelected)
        FEdit->setText(FAllSelectText);
}

int TMVDBComboSelect::ScaledWidth(int designPixels) const
{
    return TDesignScale(font()).Width(designPixels);
}

int TMVDBComboSelect::ScaledHeight(int designPixels) const
{
    return TDesignScale(font()).Height(designPixels);
}

void TMVDBComboSelect::ApplySizes()
{
    // Design sizes scale with the font; at a scale of one the minimum width is 2 * 17 + 20 = 54.
    const int height = ScaledHeight(DesignHeight);
    const int buttonWidth = ScaledWidth(DesignButtonWidth);
    setFixedHeight(height);
    setMinimumWidth(2 * buttonWidth + ScaledWidth(DesignMinEditWidth));
    FPushBtn->resize(buttonWidth, height);
    FAllSelectBtn->resize(buttonWidth, height);
    FPushBtn->move(width() - buttonWidth, 0);
    FAllSelectBtn->move(0, 0);
    PlaceEdit();
}

void TMVDBComboSelect::PlaceEdit()
{
    // The edit reaches under the buttons' edges, which stay on top of it.
    if (FAllSelect)
        FEdit->setGeometry(FAllSelectBtn->width() - 2, 0, width() - FAllSelectBtn->width() - FPushBtn->width() + 3,
                           height());
    else
        FEdit->setGeometry(0, 0, width() - FPushBtn->width() + 1, height());
}

void TMVDBComboSelect::resizeEvent(QResizeEvent *event)
{
    TControl<QWidget>::resizeEvent(event);
    // Resizing only moves the parts; their sizes depend on the font and come from ApplySizes.
    FPushBtn->move(width() - FPushBtn->width(), 0);
    FAllSelectBtn->move(0, 0);
    PlaceEdit();
}

void TMVDBComboSelect::changeEvent(QEvent *event)
{
    TControl<QWidget>::changeEvent(event);
    // A font change rescales height, buttons and edit; a palette change reaches the edit only when
    // WindowText was set on this control itself.
    if (event->type() == QEvent::FontChange) {
        ApplySizes();
    } else if (event->type() == QEvent::PaletteChange && palette().isBrushSet(QPalette::Active, QPalette::WindowText)) {
        // The control's text colour is the edit's.
        SetWidgetFontColor(FEdit, QColorToColor(palette().color(QPalette::Active, QPalette::WindowText)));
    }
}

TColor TMVDBComboSelect::Color() const
{
    return WidgetColor(FEdit);
}

void TMVDBComboSelect::SetColor(TColor value)
{
    SetWidgetColor(FEdit, value);
}

void TMVDBComboSelect::SetFocus()
{
    FEdit->setFocus();
}

bool TMVDBComboSelect::Focused() const
{
    return FEdit->hasFocus();
}

void TMVDBComboSelect::SetListField(const QString &value)
{
    FListField = value;
    // Example: ListField "Name;;Code" with widths "80;;x" gives Name=80 and Code=x; an empty name
    // is skipped but keeps its width slot, and a missing width leaves the value empty.
    FShowFields.Clear();
    const QStringList names = value.split(QLatin1Char(';'));
    const QStringList widths = FListFW.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty())
            FShowFields.Add(names.at(i) + QLatin1Char('=') + widths.value(i));
}

void TMVDBComboSelect::SetDropDownHeight(int value)
{
    // Examples: 100 stays 100, 96 / 16 = 6 rows plus 4; 40 is raised to 50, giving 3 rows, 48 + 4
    // = 52.
    value = std::max(value, MinDropDownHeight);
    FDropDownHeight = value / DesignGridRowHeight * DesignGridRowHeight + DesignGridFrame;
}

void TMVDBComboSelect::SetAllSelect(bool value)
{
    if (value == FAllSelect)
        return;
    // AllSelected is cleared while FAllSelect is still true, since SetAllSelected ignores every
    // call when AllSelect is off.
    if (!value)
        SetAllSelected(false);
    FAllSelect = value;
    FAllSelectBtn->setVisible(value);
    PlaceEdit();
}

void TMVDBComboSelect::SetAllSelected(bool value)
{
    if (!FAllSelect || value == FAllSelected)
        return;
    FAllSelected = value;
    if (value) {
        // Choosing all discards an open grid without returning the dataset to the saved bookmark.
        DestroyGrid();
        FEdit->setText(FAllSelectText);
        Change();
        return;
    }
    // During teardown the edit is only cleared; the dataset is not read.
    if (FDestroying) {
        FEdit->clear();
        return;
    }
    // Leaving the all state shows the current record; SetDataValue locates the record holding the
    // field's value, or keeps the value if none does.
    FEdit->setText(FirstListText());
    if (const TField *field = FDataLink.Field())
        SetDataValue(field->AsString());
}

void TMVDBComboSelect::SetAllSelectText(const QString &value)
{
    FAllSelectText = value;
    if (FAllSelected)
        FEdit->setText(value);
}

void TMVDBComboSelect::SetDataValue(const QString &value)
{
    TDataSet *dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // An empty value changes nothing, neither the record nor DataValue.
    if (value.isEmpty() || !dataSet)
        return;
    bool found = false;
    // A closed dataset is not searched; the value is only kept.
    if (dataSet->Active()) {
        try {
            found = dataSet->Locate(DataField(), value);
        } catch (const Exception &) {
            // A value the field cannot compare with (letters for a number) is in no record.
            found = false;
        }
    }
    // Found, the data change has shown the record and taken its value.
    if (!found)
        FDataValue = value;
}

int TMVDBComboSelect::Value()
{
    int result = 0;
    // Each read refreshes NoValue: DataValue "12" gives 12, while "" or "abc" gives 0 with NoValue
    // true.
    FNoValue = !TryStrToInt(FDataValue, result);
    return FNoValue ? 0 : result;
}

TDataSet *TMVDBComboSelect::ListDataSet() const
{
    return FDataLink.Active() ? FDataLink.DataSet() : nullptr;
}

TField *TMVDBComboSelect::FirstListField() const
{
    const TDataSet *dataSet = ListDataSet();
    // Null when the list is closed, no field is listed, or FindField finds none.
    return dataSet && FShowFields.Count() > 0 ? dataSet->FindField(FShowFields.Names(0)) : nullptr;
}

QString TMVDBComboSelect::FirstListText() const
{
    const TField *field = FirstListField();
    return field ? field->AsString() : QString();
}

void TMVDBComboSelect::TakeCurrentRecord()
{
    FEdit->setText(FirstListText());
    // Callers check FDataLink.Field() before calling this.
    FDataValue = FDataLink.Field()->AsString();
}

void TMVDBComboSelect::DataChanged()
{
    // Skipped during teardown, while all records are chosen, without a field, and while the grid
    // is open, so browsing the grid leaves the edit and DataValue alone until SelectAndClose.
    if (FDestroying || FAllSelected || !FDataLink.Field() || FGrid)
        return;
    TakeCurrentRecord();
    Change();
}

void TMVDBComboSelect::Change()
{
    if (OnChange)
        OnChange(this);
}

void TMVDBComboSelect::OpenDropDown()
{
    // OnBeforeListDown also runs when the press closes an open grid.
    if (OnBeforeListDown)
        OnBeforeListDown(this);
    // A press with the grid open chooses the grid's record.
    if (FGrid) {
        SelectAndClose();
        return;
    }
    // Opening the list ends the all-selected state.
    SetAllSelected(false);
    TDataSet *dataSet = ListDataSet();
    // The grid is a child of the owner widget, or else the window, so it is not clipped to this
    // small control.
    auto *host = qobject_cast<QWidget *>(Owner());
    if (!host)
        host = window();

    auto *grid = new TNewGrid(host);
    // A grid that cannot be built (a listed field the dataset lacks) goes at once.
    TScopeGuard discard([grid] { delete grid; });
    grid->hide();
    grid->setFont(font());
    grid->SetIndicator(false);
    grid->SetTitles(false);
    grid->setShowGrid(false);
    grid->SetRowSelect(true);
    grid->SetReadOnly(true);
    grid->setFocusPolicy(Qt::ClickFocus);
    // Room for the vertical scroll bar and both frame edges, left out of the column widths.
    const int chrome = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) + 2 * grid->frameWidth();
    int widths = 0;
    for (int i = 0; i < FShowFields.Count(); ++i) {
        const QString name = FShowFields.Names(i);
        // Only the name lookup matters here; if anything before Dismiss throws, the guard deletes
        // the half-built grid.
        if (dataSet)
            dataSet->FieldByName(name);
        TColumn &column = grid->AddColumn(name);
        int width = 0;
        // A column without a numeric width fills the control's width less the chrome and is left
        // out of the sum.
        if (TryStrToInt(FShowFields.ValueFromIndex(i), width)) {
            column.SetWidth(ScaledWidth(width));
            widths += column.Width();
        } else {
            column.SetWidth(this->width() - chrome);
        }
    }
    grid->SetDataSource(DataSource());
    // Example: columns of 80 and 60 with 20 of chrome give max(160, control width); a
    // DropDownWidth set scales that width instead.
    const int gridWidth = FDropDW > 0 ? ScaledWidth(FDropDW) : std::max(widths + chrome, width());
    // The default 128 gives (128 - 4) / 16 = 7 rows, each at the grid's own row height; at least
    // one row is shown.
    const int rows = std::max((FDropDownHeight - DesignGridFrame) / DesignGridRowHeight, 1);
    const int gridHeight = rows * grid->DefaultRowHeight() + 2 * grid->frameWidth();
    QPoint origin = mapToGlobal(QPoint(0, 0));
    // Upward lists sit just above the control, clamped to the screen's top; downward ones start
    // one pixel below it.
    if (FListaIrany == TListaIrany::liFel)
        origin.setY(std::max(origin.y() - gridHeight, 0));
    else
        origin.setY(origin.y() + height() + 1);
    grid->setGeometry(QRect(host->mapFromGlobal(origin), QSize(gridWidth, gridHeight)));
    discard.Dismiss();

    // -1 when the list is closed; CloseDropDown returns to this record.
    FChosenRecord = dataSet ? dataSet->GetBookmark() : -1;
    FGrid = grid;
    // Click, Return, Enter or Space take the grid's record; losing focus closes the grid without
    // taking it.
    grid->FClick = [this] { SelectAndClose(); };
    grid->OnExit = [this] { CloseDropDown(); };
    grid->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && NoShiftKeys(shift))
            SelectAndClose();
    };
    grid->raise();
    grid->show();
    grid->setFocus();
}

void TMVDBComboSelect::SelectAndClose()
{
    if (!FGrid)
        return;
    // The focus going back to the edit closes nothing now.
    FGrid->OnExit = nullptr;
    // Without a data field nothing is taken, but the grid still closes.
    if (FDataLink.Field()) {
        TakeCurrentRecord();
        if (FEdit->isEnabled() && FEdit->isVisible())
            FEdit->setFocus();
        Change();
    }
    DestroyGrid();
    FEdit->setFocus();
}

void TMVDBComboSelect::CloseDropDown()
{
    if (!FGrid)
        return;
    FGrid->OnExit = nullptr;
    // The records browsed in the grid were not chosen: the list goes back to the chosen one.
    TDataSet *dataSet = ListDataSet();
    // BookmarkValid decides whether the saved record, or -1, can still be reached.
    if (dataSet && dataSet->BookmarkValid(FChosenRecord))
        dataSet->GotoBookmark(FChosenRecord);
    DestroyGrid();
}

void TMVDBComboSelect::DestroyGrid()
{
    TNewGrid *grid = FGrid;
    if (!grid)
        return;
    // FGrid is cleared first so reentrant calls and DataChanged already see no grid.
    FGrid = nullptr;
    grid->FClick = nullptr;
    grid->OnExit = nullptr;
    grid->OnKeyUp = nullptr;
    grid->hide();
    // Detached from the data source, the grid stops following the dataset while it waits for
    // deletion.
    grid->SetDataSource(nullptr);
    // The grid may be in the middle of its own event.
    grid->deleteLater();
}

void TMVDBComboSelect::EgerLe()
{
    FPushBtn->SetPicture(ButtonPicture("DropDown"));
}

void TMVDBComboSelect::EgerFel()
{
    FPushBtn->SetPicture(ButtonPicture("DropUp"));
}

void TMVDBComboSelect::AllSelectEgerLe()
{
    FAllSelectBtn->SetPicture(ButtonPicture("CS_DROPDOWN"));
}

void TMVDBComboSelect::AllSelectEgerFel()
{
    FAllSelectBtn->SetPicture(ButtonPicture("CS_DROPUP"));
}

void TMVDBComboSelect::DoKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    TDataSet *dataSet = ListDataSet();
    // Home, End, Up and Down without modifiers step the list only while no grid is open and the
    // list is active; they end the all state and are swallowed.
    if (NoShiftKeys(shift) && !FGrid && dataSet) {
        if (key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_Down) {
            SetAllSelected(false);
            StepList(*dataSet, key);
            key = 0;
        } else if (key == Qt::Key_Delete) {
            FSearchText.clear();
        }
    }
    // Alt+Down counts only when Alt is the sole modifier among Shift, Ctrl and Alt; it opens the
    // list even from the grid-less state.
    if (key == Qt::Key_Down && (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier) {
        OpenDropDown();
        key = 0;
    }
    // Handlers see key as 0 when it was consumed, and may set it to 0 themselves to stop the edit.
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TMVDBComboSelect::StepList(TDataSet &dataSet, int key)
{
    // Up and Home stop at the start, Down and End at the end.
    const bool backwards = key == Qt::Key_Home || key == Qt::Key_Up;
    // When the dataset reports being at its beginning, backward keys do nothing; at its end,
    // forward keys do nothing.
    if (backwards ? dataSet.Bof() : dataSet.Eof())
        return;
    if (key == Qt::Key_End)
        dataSet.Last();
    else if (key == Qt::Key_Home)
        dataSet.First();
    else
        dataSet.MoveBy(backwards ? -1 : 1);
}

void TMVDBComboSelect::DoKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TMVDBComboSelect::DoKeyPress(QChar &key)
{
    TField *field = FirstListField();
    // Type-ahead works only on a data field, not a calculated or lookup one.
    if (field && field->FieldKind() == TFieldKind::fkData) {
        const char16_t code = key.unicode();
        // Control codes 8 and 27 restart the search.
        if (code == 8 || code == 27) {
            FSearchText.clear();
        } else if (code >= 32 && code <= LastSearchedCharacter
                   && (TextField(field) || (IntegerField(field) && code >= u'0' && code <= u'9'))) {
            const quint32 now = LookupTickCount();
            // A pause longer than SearchWindowMs starts a new search; unsigned subtraction keeps
            // the gap right across a tick-count wrap.
            if (now - SearchTickCount > SearchWindowMs)
                FSearchText.clear();
            SearchTickCount = now;
            // Characters past MaxSearchLength are ignored, but still reach OnKeyPress.
            if (FSearchText.size() < MaxSearchLength) {
                FSearchText += key;
                TDataSet *dataSet = field->DataSet();
                // Scans every record from the first; typing "b" then "e" in time finds the first
                // record whose text starts with "be", ignoring case.
                for (int position = 0; position < dataSet->RecordCount(); ++position) {
                    if (field->TextOf(dataSet->RecordValue(position, field)).startsWith(FSearchText, Qt::CaseInsensitive)) {
                        // Record numbers count from 1, positions from 0.
                        dataSet->SetRecNo(position + 1);
                        break;
                    }
                }
            }
        }
    }
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TMVDBComboSelect::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TMVDBComboSelect::DoExit()
{
    if (OnExit)
        OnExit(this);
}

} // namespace tp
