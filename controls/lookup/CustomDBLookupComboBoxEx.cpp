/*
 * Implements the drop-down lookup: a one-line field painted with the list field's text, plus a
 * drop button and a popup data list. DropDown fills and places the popup; CloseUp empties it.
 * While the popup is open, an application filter closes it on a press elsewhere and keys go to the
 * popup. Enter, Esc or a release inside it close it, and only an accepting close commits the list
 * record's key. KeyChanged turns the current key into FText and FAlignment, which Paint draws with
 * the frame and button.
 */
#include "tallyport/controls/lookup/CustomDBLookupComboBoxEx.h"

#include "tallyport/controls/lookup/PopupDataListEx.h"
#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

namespace tp {

TCustomDBLookupComboBoxEx::TCustomDBLookupComboBoxEx(QWidget *parent)
    : TDBLookupControlEx(parent), FDataList(new TPopupDataListEx(this)),
      FButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this))
{
    // Created hidden; only DropDown shows it.
    FDataList->hide();
    // A mouse-up in the popup closes the list; PopupMouseUp decides from the point whether that
    // accepts.
    FDataList->OnMouseUp = [this](QObject *, const QPoint &point) { PopupMouseUp(point); };
    // 145 pixels of the design font: as wide in text as it was there.
    SetBounds(x(), y(), TDesignScale(font()).Width(145), height());
}

TCustomDBLookupComboBoxEx::~TCustomDBLookupComboBoxEx()
{
    // Removes the filter in case the combo goes away with its list open.
    TApplicationFilters::Remove(this);
    delete FDataList;
}

TCustomFormat TCustomDBLookupComboBoxEx::CustomFormat() const
{
    return FDataList->CustomFormat();
}

void TCustomDBLookupComboBoxEx::SetCustomFormat(TCustomFormat value)
{
    FDataList->SetCustomFormat(std::move(value));
}

void TCustomDBLookupComboBoxEx::SetBounds(int left, int top, int width, int height)
{
    // The requested height is ignored: the height is one row of the font plus the frame height
    // plus 4, e.g. a 16 pixel row and a frame of 4 give 24.
    static_cast<void>(height);
    const int fixed = GetRowHeight() + GetFrameHeight() + 4;
    setFixedHeight(fixed);
    setGeometry(left, top, width, fixed);
}

void TCustomDBLookupComboBoxEx::changeEvent(QEvent *event)
{
    TDBLookupControlEx::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetBounds(x(), y(), width(), height());
    else if (event->type() == QEvent::LayoutDirectionChange)
        FDataList->setLayoutDirection(layoutDirection());
}

void TCustomDBLookupComboBoxEx::DropDown()
{
    // Already open, or no bound list fields: nothing to do.
    if (FListVisible || !FListActive)
        return;
    const auto changing = ListChanging();
    // Runs before the popup takes its settings, so settings changed by the handler are used.
    if (OnDropDown)
        OnDropDown(this);
    FDataList->SetColor(Color());
    FDataList->setFont(font());
    FDataList->resize(FDropDownWidth > 0 ? FDropDownWidth : width(), FDataList->height());
    FDataList->SetReadOnly(!CanEditKey());
    const int records = FListLink.DataSet()->RecordCount();
    // DropDownRows when the list is empty or at least that long, otherwise the record count; e.g.
    // with 7 rows, 3 records give 3 and 0 records give 7.
    FDataList->SetRowCount(records == 0 || records >= FDropDownRows ? FDropDownRows : records);
    FDataList->SetKeyField(FKeyFieldName);
    QString listFields;
    for (const TField *field : FListFields)
        listFields += field->FieldName() + u';';
    FDataList->SetListField(listFields);
    // -1 when no list field is set.
    FDataList->SetListFieldIndex(static_cast<int>(FListFields.indexOf(FListField)));
    FDataList->SetListSource(FListLink.DataSource());
    // A single key field takes the lone key value; a compound key takes the array.
    if (FDataList->GetKeyCount() == 1)
        FDataList->SetKeyValue(FKeyValue);
    else
        FDataList->SetKeyValues(FKeyValues);

    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Falls back to the primary screen when the widget has none.
    const QRect workArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int popupHeight = FDataList->height();
    const int popupWidth = FDataList->width();
    int y = origin.y() + height();
    // Opens below the field unless it would pass the bottom of the work area; then it opens above
    // it.
    if (y + popupHeight > workArea.y() + workArea.height())
        y = origin.y() - popupHeight;
    TDropDownAlign align = FDropDownAlign;
    // Right to left, left and right alignment swap, unless the list field is centred or not set.
    if (FListField && FListField->Alignment() != TAlignment::taCenter && layoutDirection() == Qt::RightToLeft) {
        if (align == TDropDownAlign::daLeft)
            align = TDropDownAlign::daRight;
        else if (align == TDropDownAlign::daRight)
            align = TDropDownAlign::daLeft;
    }
    int x = origin.x();
    if (align == TDropDownAlign::daRight)
        x = origin.x() + width() - popupWidth;
    else if (align == TDropDownAlign::daCenter)
        x = origin.x() - (popupWidth - width()) / 2;
    FDataList->move(x, y);
    FDataList->show();
    FListVisible = true;
    // Lets FilterEvent see presses anywhere in the application while the list is open.
    TApplicationFilters::Install(this);
    update();
}

void TCustomDBLookupComboBoxEx::CloseUp(bool accept)
{
    if (!FListVisible)
        return;
    FDataList->CancelMode();
    EndButtonTracking();
    // Focus comes back to the combo unless the close is caused by losing it.
    if (!FLosingFocus)
        TakeFocus();
    // An empty list (or one closed meanwhile) has no record to take.
    const TDataSet *list = FListLink.DataSet();
    // Taken before the popup is unhooked from the list below.
    const bool chosen = list && !list->IsEmpty();
    // Read while the popup is still bound to the list source, which is cleared a few steps later.
    const TKeyValues values = FDataList->ListKeyValues();
    TApplicationFilters::Remove(this);
    FDataList->hide();
    FListVisible = false;
    FDataList->SetListSource(nullptr);
    update();
    // Each close starts a new type-ahead search.
    FSearchText.clear();
    // The key is written only on an accepting close with a non-empty list and an editable key;
    // OnCloseUp fires in every case.
    if (accept && chosen && CanEditKey())
        CommitKeys(values);
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomDBLookupComboBoxEx::PopupMouseUp(const QPoint &point)
{
    // A release inside the popup's client area accepts; one outside cancels.
    CloseUp(QRect(QPoint(0, 0), FDataList->ClientRect().size()).contains(point));
}

bool TCustomDBLookupComboBoxEx::FilterEvent(QObject *watched, QEvent *event)
{
    // A press anywhere but on the combo and its popup cancels the drop-down.
    if (FListVisible && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Presses on the combo or inside the popup are left to them.
        if (widget != this && widget != FDataList && !FDataList->isAncestorOf(widget))
            CloseUp(false);
    }
    return TDBLookupControlEx::FilterEvent(watched, event);
}

void TCustomDBLookupComboBoxEx::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Kept in a local so it lives until the method returns.
    const auto changing = ListChanging();
    TDBLookupControlEx::KeyDown(key, shift);
    if (FListActive && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Alt with Up or Down toggles the list, accepting when it closes.
        if (shift.testFlag(Qt::AltModifier)) {
            if (FListVisible)
                CloseUp(true);
            else
                DropDown();
            // Consumed, so the popup below does not get it.
            key = 0;
        } else if (!FListVisible) {
            // A combo that may not change its key would show another record than its field holds.
            if (CanEditKey()) {
                TDataSet *list = FListLink.DataSet();
                // If the current key is not found, the list starts at its first record; otherwise
                // it steps one record up or down. Either way the record is then committed.
                if (!LocateCurrentKey())
                    list->First();
                else if (key == Qt::Key_Up)
                    list->MoveBy(-1);
                else
                    list->MoveBy(1);
                CommitListRecord();
            }
            // The arrow is swallowed even when the key may not change.
            key = 0;
        }
    }
    if (key != 0 && FListVisible)
        FDataList->KeyDown(key, shift);
}

void TCustomDBLookupComboBoxEx::KeyPress(QChar &key)
{
    TDBLookupControlEx::KeyPress(key);
    if (!FListVisible) {
        // When the list is closed, typed characters search the list field.
        TypeAheadKey(key);
        return;
    }
    // 13 (Enter) closes and accepts; 27 (Esc) closes and cancels; other characters go to the
    // popup.
    if (key.unicode() == 13 || key.unicode() == 27)
        CloseUp(key.unicode() == 13);
    else
        FDataList->KeyPress(key);
}

bool TCustomDBLookupComboBoxEx::WantsDialogKey(qintptr key) const
{
    return FListVisible && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomDBLookupComboBoxEx::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Without the focus the press is dropped, and the base handler is not called.
        if (!TakeFocus())
            return;
        if (FListVisible) {
            // A press while the list is open closes it without accepting.
            CloseUp(false);
        } else if (FListActive) {
            // Tracking lets a drag from the button carry on into the popup.
            FTracking = true;
            const QPoint point = ClientPoint(event->position());
            TrackDropButton(point.x(), point.y());
            DropDown();
        }
    }
    TDBLookupControlEx::mousePressEvent(event);
    // Handled here: the press must not reach the form, where it would cancel the drop-down.
    event->accept();
}

void TCustomDBLookupComboBoxEx::mouseMoveEvent(QMouseEvent *event)
{
    if (FTracking) {
        const QPoint point = ClientPoint(event->position());
        TrackDropButton(point.x(), point.y());
        if (FListVisible) {
            // Once a drag from the combo reaches the popup's client area, the button is released
            // and the popup takes over the tracking. Press, drag and release therefore picks a
            // row.
            const QPoint inPopup = FDataList->ClientPoint(FDataList->mapFromGlobal(event->globalPosition().toPoint()));
            if (QRect(QPoint(0, 0), FDataList->ClientRect().size()).contains(inPopup)) {
                EndButtonTracking();
                FDataList->BeginTracking(inPopup);
                // The base handler is skipped once the popup has the drag.
                return;
            }
        }
    }
    TDBLookupControlEx::mouseMoveEvent(event);
}

void TCustomDBLookupComboBoxEx::mouseReleaseEvent(QMouseEvent *event)
{
    EndButtonTracking();
    TDBLookupControlEx::mouseReleaseEvent(event);
}

void TCustomDBLookupComboBoxEx::wheelEvent(QWheelEvent *event)
{
    // The wheel over a combo without the focus, and a sideways wheel, scroll what holds it.
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Steps only over the client area; elsewhere the event is still accepted, so it does not
    // scroll the parent.
    if (ClientRect().contains(event->position().toPoint())) {
        // Wheel down acts as Down and wheel up as Up, through WMKeyDown, as a key press would.
        int key = event->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
        WMKeyDown(key, Qt::NoModifier);
    }
    event->accept();
}

void TCustomDBLookupComboBoxEx::TrackDropButton(int x, int y)
{
    // The button is the right strip of the client area, e.g. client width 140 and button 17 give x
    // 123 to 139.
    const bool pressed = QRect(ClientWidth() - FButtonWidth, 0, FButtonWidth, ClientHeight()).contains(x, y);
    if (pressed == FPressed)
        return;
    FPressed = pressed;
    update();
}

void TCustomDBLookupComboBoxEx::EndButtonTracking()
{
    if (!FTracking)
        return;
    // -1, -1 lies outside the button, so it shows released.
    TrackDropButton(-1, -1);
    FTracking = false;
}

void TCustomDBLookupComboBoxEx::focusOutEvent(QFocusEvent *event)
{
    TDBLookupControlEx::focusOutEvent(event);
    // The focus is already where the user sent it: closing the list must not take it back.
    FLosingFocus = true;
    // The guard resets FLosingFocus even if CloseUp throws.
    const TScopeGuard lost([this] { FLosingFocus = false; });
    CloseUp(false);
}

void TCustomDBLookupComboBoxEx::enterEvent(QEnterEvent *event)
{
    FMouseInControl = true;
    update();
    TDBLookupControlEx::enterEvent(event);
}

void TCustomDBLookupComboBoxEx::leaveEvent(QEvent *event)
{
    FMouseInControl = false;
    update();
    TDBLookupControlEx::leaveEvent(event);
}

void TCustomDBLookupComboBoxEx::KeyChanged()
{
    // Text and alignment come from the list field only when the key is found in the list;
    // otherwise the text is empty and left-justified.
    if (FListActive && LocateCurrentKey()) {
        FText = FListField->DisplayText();
        FAlignment = FListField->Alignment();
    } else {
        FText.clear();
        FAlignment = TAlignment::taLeftJustify;
    }
    update();
}

void TCustomDBLookupComboBoxEx::ListChanged()
{
    // Without a data field, the key is cleared when the list reports Bof, except while this
    // control or its popup is changing the list.
    if (!FDataField && FListActive && !ListDataChanging() && !FDataList->ListDataChanging()
        && FListLink.DataSet()->Bof())
        SetKeyValue(Variant::Null());
}

void TCustomDBLookupComboBoxEx::BindListFields()
{
    TDBLookupControlEx::BindListFields();
    // Rebinding can change the list field, so text and alignment are refreshed.
    KeyChanged();
}

bool TCustomDBLookupComboBoxEx::SelectedLook() const
{
    // The highlighted look shows only with the focus and the list closed.
    return FHasFocus && !FListVisible;
}

TAlignment TCustomDBLookupComboBoxEx::BiDiAlignment(TAlignment alignment) const
{
    if (layoutDirection() != Qt::RightToLeft || alignment == TAlignment::taCenter)
        return alignment;
    return alignment == TAlignment::taLeftJustify ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

void TCustomDBLookupComboBoxEx::PaintText(QPainter &painter, const QRect &rect, int x, const QString &text,
                                          bool selected) const
{
    TCanvas canvas(painter);
    canvas.SetFont(font());
    canvas.SetBrushColor(Color());
    canvas.SetFontColor(DrawnTextColor());
    // Selected colours replace the control's own colours.
    if (selected) {
        canvas.SetBrushColor(clHighlight);
        canvas.SetFontColor(clHighlightText);
    }
    canvas.TextRect(rect, x, 2, text);
    if (selected)
        canvas.DrawFocusRect(rect);
}

void TCustomDBLookupComboBoxEx::PaintDropButton(QPainter &painter, const QRect &rect, bool pressed) const
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect;
    // Focus and hover are dropped; hover comes back only with the mouse in the control and the
    // list closed.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (!FListActive || !isEnabled())
        option.state &= ~QStyle::State_Enabled;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (FMouseInControl && !FListVisible && isEnabled())
        option.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    // The arrow is drawn 3 pixels inside the button.
    option.rect = rect.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

void TCustomDBLookupComboBoxEx::Paint(QPainter &painter)
{
    PaintFrame(painter);
    const QRect client = ClientRect();
    // From here on, coordinates are relative to the client area, and nothing is drawn over the
    // frame.
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), client.size()), ColorToQColor(Color()));
    const QString text = FText;
    const int w = client.width() - FButtonWidth;
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
    const TAlignment alignment = BiDiAlignment(FAlignment);
    // With w 120 and a text 50 wide: left gives x 2, right gives 120 - 50 - 3 = 67, centred gives
    // 35.
    const int x = alignment == TAlignment::taLeftJustify    ? 2
                  : alignment == TAlignment::taRightJustify ? w - textWidth - 3
                                                            : (w - textWidth) / 2;
    // The text area is inset 1 pixel and stops where the button begins.
    PaintText(painter, QRect(1, 1, w - 2, client.height() - 2), x, text, SelectedLook());
    PaintDropButton(painter, QRect(w, 0, FButtonWidth, client.height()), FPressed);
}

} // namespace tp
