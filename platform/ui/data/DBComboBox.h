#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"
#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QComboBox>
#include <QFlags>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractItemDelegate;

namespace tp {

class TDataSource;
class TField;

// csDropDown: the text is typed or picked from the list. csOwnerDrawFixed:
// only picked, and the list's items and the box's face are drawn by DrawItem.
enum class TComboBoxStyle { csDropDown, csOwnerDrawFixed };

enum class TOwnerDrawStateFlag {
    odSelected = 1,
    odGrayed = 2,
    odDisabled = 4,
    odChecked = 8,
    odFocused = 16,
    // The box's face, not a line of the list.
    odComboBoxEdit = 4096
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

// A combo box of one field of the current record: its text is the field's
// value (with csOwnerDrawFixed the item of that value is chosen, found
// without regard to letter case). A change the user makes (typing or picking
// an item) puts the dataset into edit mode and calls Change; the text goes
// into the field when the box loses the focus or the dataset posts. A change
// that the dataset cannot take brings the field's value back.
class TDBComboBox : public TControl<QComboBox> {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    ~TDBComboBox() override;

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &name) { FDataLink.SetFieldName(name); }
    TField *Field() const { return FDataLink.Field(); }

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    QStringList Items() const;
    // Replaces the items; the field's value is chosen again among them.
    void SetItems(const QStringList &items);
    int ItemIndex() const { return currentIndex(); }
    // The typed text (csDropDown) or the chosen item's text (empty when none is chosen).
    QString Text() const;

    // Draws an item of the list (the box's face with odComboBoxEdit, -1
    // when no item is chosen) in the owner-drawn style.
    virtual void DrawItem(TCanvas &canvas, int index, const QRect &rect, TOwnerDrawState state);

    std::function<void(QObject *)> OnChange;

protected:
    // The user changed the text; raises OnChange.
    virtual void Change();

    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class TItemDelegate;

    void DataChange();
    void UpdateData();
    // A change of the user's: editing starts (or the field's value comes back).
    void UserChanged();
    // An item chosen from the list (or named by the typed text).
    void Activated();
    void ShowText(const QString &text);
    // DrawItem on a canvas in the item's colours (the highlight when selected).
    void DrawPrepared(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state);

    TFieldDataLink FDataLink;
    // The list's own delegate while the owner-drawn one stands in for it.
    QPointer<QAbstractItemDelegate> FListDelegate;
    TItemDelegate *FOwnerDrawDelegate;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
};

} // namespace tp
