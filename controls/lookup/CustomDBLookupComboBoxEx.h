#pragma once

#include "tallyport/controls/lookup/DBLookupListBoxEx.h"

namespace tp {

class TPopupDataListEx;

enum class TDropDownAlign { daLeft, daRight, daCenter };

// The drop-down lookup: a one-line field showing the display text of the
// chosen list record and a drop button that opens the popup list below the
// field (above it when the work area has no room below).
class TCustomDBLookupComboBoxEx : public TDBLookupControlEx {
    Q_OBJECT
public:
    explicit TCustomDBLookupComboBoxEx(QWidget *parent = nullptr);
    ~TCustomDBLookupComboBoxEx() override;

    QString Text() const { return FText; }
    TAlignment TextAlignment() const { return FAlignment; }
    bool ListVisible() const { return FListVisible; }
    TDropDownAlign DropDownAlign() const { return FDropDownAlign; }
    void SetDropDownAlign(TDropDownAlign value) { FDropDownAlign = value; }
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int value) { FDropDownRows = value; }
    // 0 is the combo's width.
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int value) { FDropDownWidth = value; }
    TCustomFormat CustomFormat() const;
    void SetCustomFormat(TCustomFormat value);
    TPopupDataListEx *DataList() const { return FDataList; }
    int ButtonWidth() const { return FButtonWidth; }
    bool Pressed() const { return FPressed; }

    // Keeps the position and width; the height fits one row of the font.
    void SetBounds(int left, int top, int width, int height);

    virtual void CloseUp(bool accept);
    virtual void DropDown();

    std::function<void(QObject *)> OnDropDown;
    std::function<void(QObject *)> OnCloseUp;

protected:
    void KeyChanged() override;
    void ListChanged() override;
    void BindListFields() override;
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    // Enter and Esc while the list is shown: they close it.
    bool WantsDialogKey(qintptr key) const override;
    void Paint(QPainter &painter) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

    void TrackDropButton(int x, int y);
    void EndButtonTracking();
    // The painting steps the combos share: colours, the text in its
    // rectangle (with the focus look when selected) and the drop button.
    bool SelectedLook() const;
    void PaintText(QPainter &painter, const QRect &rect, int x, const QString &text, bool selected) const;
    void PaintDropButton(QPainter &painter, const QRect &rect, bool pressed) const;
    // `alignment` mirrored when the control runs right to left.
    TAlignment BiDiAlignment(TAlignment alignment) const;

    TPopupDataListEx *FDataList;
    int FButtonWidth;
    QString FText;
    int FDropDownRows = 7;
    int FDropDownWidth = 0;
    TDropDownAlign FDropDownAlign = TDropDownAlign::daLeft;
    bool FListVisible = false;
    bool FPressed = false;
    bool FTracking = false;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FMouseInControl = false;

private:
    void PopupMouseUp(const QPoint &point);

    // The list closes because the focus went elsewhere.
    bool FLosingFocus = false;
};

} // namespace tp
