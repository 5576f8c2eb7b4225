#pragma once

#include "tallyport/controls/lookup/CustomDBLookupComboBoxEx.h"

#include <QPointer>

namespace tp {

class TXDBLookupComboBox;

// Asked before a click switches the All state on; clearing `allowSelect` vetoes it.
using TOnAllSelect = std::function<void(QObject *sender, bool &allowSelect)>;

// The lookup combo of the windows. Besides one record it offers the All
// state (no record chosen: every record counts), shown by AllText and
// switched on by the All button at its left edge or the keypad "*"; a
// partner combo (LinkedCombo) that mirrors its choice and its All state;
// Ctrl+C copies the shown text and Ctrl+V searches for the clipboard's text.
class TXDBLookupComboBox : public TCustomDBLookupComboBoxEx {
    Q_OBJECT
    Q_PROPERTY(QString AllText READ AllText WRITE SetAllText)
    Q_PROPERTY(bool AllSelected READ AllSelected WRITE SetAllSelected)
    Q_PROPERTY(bool AllEnabled READ AllEnabled WRITE SetAllEnabled)
public:
    explicit TXDBLookupComboBox(QWidget *parent = nullptr);
    ~TXDBLookupComboBox() override;

    bool AllEnabled() const { return FAllEnabled; }
    void SetAllEnabled(bool value);
    bool AllSelected() const { return FAllSelected; }
    void SetAllSelected(bool value);
    QString AllText() const { return FAllText; }
    void SetAllText(const QString &value);
    TXDBLookupComboBox *LinkedCombo() const { return FLinkedCombo; }
    // Links both ways; raises for the combo itself. A former partner of
    // either combo loses its link back.
    void SetLinkedCombo(TXDBLookupComboBox *combo);

    // A key is chosen (any part of it, with several key fields).
    bool HasKeyValue() const;
    // Forgets the key without the key-change reaction and empties the text.
    void ClearKeyValues();
    // Shows the key again after the list dataset was reopened.
    void LocateKeyPublic();

    void TypeAheadKey(QChar key) override;

    TOnAllSelect OnAllSelect;
    std::function<void(QObject *)> OnOneSelect;
    std::function<void(QObject *)> OnAllSelected;

protected:
    void KeyChanged() override;
    void WMKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void Paint(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Switches the All state on for this combo's key and data field.
    void EnterAllState();
    // Puts the first data field's dataset into edit; False when it is not bound or cannot be edited.
    bool EditDataField();
    // Empties the first data field, when it is bound and can be edited.
    void ClearDataField();
    void PasteSearch(const QString &text);

    bool FAllSelected = false;
    QString FAllText;
    bool FAllEnabled = false;
    QPointer<TXDBLookupComboBox> FLinkedCombo;
};

} // namespace tp
