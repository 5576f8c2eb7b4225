#pragma once

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/app/GraphicControl.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"
#include "tallyport/platform/ui/grids/DBGrid.h"

#include <QImage>
#include <QPointer>
#include <functional>

namespace tp {

class TMVDBComboSelect;

// The combo select's edit: read-only, its keys go to the combo.
class TPaintEdit : public TEdit {
    Q_OBJECT
public:
    explicit TPaintEdit(TMVDBComboSelect *comboSelect, QWidget *parent);
    // The combo is going: the edit no longer reports to it.
    void Detach() { FComboSelect = nullptr; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TMVDBComboSelect *FComboSelect;
};

// The drop-down list of the combo select: a data grid that reports every
// left-button release.
class TNewGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TNewGrid(QWidget *parent = nullptr);

    std::function<void()> FClick;
    std::function<void()> OnExit;
    std::function<void(int key, Qt::KeyboardModifiers)> OnKeyUp;

protected:
    // The column lines between the cells.
    void DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// A picture of the combo select that works as a button: pressed, released
// and clicked by the left mouse button; a double click is one more click.
class TComboSelectButton : public TGraphicControl {
    Q_OBJECT
public:
    explicit TComboSelectButton(QWidget *parent = nullptr);
    QImage Picture() const { return FPicture; }
    void SetPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage FPicture;
};

enum class TListaIrany { liLe, liFel };

// Chooses one record of a dataset: a read-only edit shows the chosen
// record's first listed field, the button at the right drops a grid of the
// records down (or up, ListaIrany), and with AllSelect a button at the left
// chooses all records (AllSelected, shown as AllSelectText). The data
// source's dataset is both the list and the cursor: choosing a record moves
// the dataset to it, and DataValue is its DataField value as text. Typing in
// the edit searches the first listed field; Home, End, Up and Down step
// through the records, Alt+Down drops the list.
//
// Sizes are the design's, scaled to the font: the control is as high as a
// design 21 pixels, its buttons 17 pixels wide; ListFieldWidth and
// DropDownWidth are design widths, DropDownHeight a design height whose
// whole 16-pixel rows the grid shows.
class TMVDBComboSelect : public TControl<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString ListFieldWidth READ ListFieldWidth WRITE SetListFieldWidth)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString DataValue READ DataValue WRITE SetDataValue)
    Q_PROPERTY(int Value READ Value)
    Q_PROPERTY(bool AllSelect READ AllSelect WRITE SetAllSelect)
    Q_PROPERTY(bool AllSelected READ AllSelected WRITE SetAllSelected)
    Q_PROPERTY(QString AllSelectText READ AllSelectText WRITE SetAllSelectText)
    Q_PROPERTY(int DropDownHeight READ DropDownHeight WRITE SetDropDownHeight)
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    // The edit's colour: colouring the control by class colours the edit.
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    explicit TMVDBComboSelect(QWidget *parent = nullptr);
    ~TMVDBComboSelect() override;

    // The design sizes.
    static constexpr int DesignHeight = 21;
    static constexpr int DesignButtonWidth = 17;
    static constexpr int DesignWidth = 75;
    static constexpr int DefaultDropDownHeight = 128;

    // After the layout has set the properties: ListField is applied again
    // (taking ListFieldWidth) and AllSelected shows AllSelectText.
    void Loaded();

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &value) { FDataLink.SetFieldName(value); }
    QString ListField() const { return FListField; }
    // Rebuilds ShowFields from the names and ListFieldWidth.
    void SetListField(const QString &value);
    QString ListFieldWidth() const { return FListFW; }
    void SetListFieldWidth(const QString &value) { FListFW = value; }
    // The listed fields as lines NAME=width (the width empty when not given).
    const TStringList &ShowFields() const { return FShowFields; }

    QString Text() const { return FEdit->text(); }
    void SetText(const QString &value) { FEdit->setText(value); }
    QString DataValue() const { return FDataValue; }
    // Moves the dataset to the record whose DataField holds the value; a value
    // that no record holds (or a closed list) is only kept as DataValue.
    void SetDataValue(const QString &value);
    // DataValue as an integer; 0 with NoValue set when it is none.
    int Value();
    bool NoValue() const { return FNoValue; }

    bool AllSelect() const { return FAllSelect; }
    void SetAllSelect(bool value);
    bool AllSelected() const { return FAllSelected; }
    void SetAllSelected(bool value);
    QString AllSelectText() const { return FAllSelectText; }
    void SetAllSelectText(const QString &value);
    TListaIrany ListaIrany() const { return FListaIrany; }
    void SetListaIrany(TListaIrany value) { FListaIrany = value; }
    int DropDownHeight() const { return FDropDownHeight; }
    // At least 50, rounded down to whole 16-pixel rows, 4 added for the frame.
    void SetDropDownHeight(int value);
    int DropDownWidth() const { return FDropDW; }
    // 0: the listed columns' widths, at least the control's width.
    void SetDropDownWidth(int value) { FDropDW = value; }

    TColor Color() const;
    void SetColor(TColor value);
    QFont Font() const { return font(); }
    void SetFont(const QFont &value) { setFont(value); }

    // Whether Tab reaches the edit.
    bool TabStop() const { return FEdit->focusPolicy() == Qt::StrongFocus; }
    void SetTabStop(bool value) { FEdit->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }
    // The edit takes the focus; Focused is true while it has it.
    void SetFocus();
    bool Focused() const;

    // The open drop-down grid; null while none is open.
    TNewGrid *Grid() const { return FGrid; }
    TPaintEdit *Edit() const { return FEdit; }
    TComboSelectButton *PushButton() const { return FPushBtn; }
    TComboSelectButton *AllSelectButton() const { return FAllSelectBtn; }

    // Drops the grid down, or chooses its record and closes it when it is open.
    void OpenDropDown();
    // The grid's record becomes the chosen one; the grid closes.
    void SelectAndClose();
    // The grid closes; the dataset goes back to the chosen record.
    void CloseDropDown();

    // The press looks of the buttons.
    void EgerLe();
    void EgerFel();
    void AllSelectEgerLe();
    void AllSelectEgerFel();
    // The edit's key events.
    void DoKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DoKeyUp(int &key, Qt::KeyboardModifiers shift);
    void DoKeyPress(QChar &key);
    // The edit gained or lost the focus.
    void DoEnter();
    void DoExit();

    std::function<void(QObject *, int &key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(QObject *, int &key, Qt::KeyboardModifiers)> OnKeyUp;
    std::function<void(QObject *, QChar &key)> OnKeyPress;
    std::function<void(QObject *)> OnBeforeListDown;
    std::function<void(QObject *)> OnChange;
    std::function<void(QObject *)> OnEnter;
    std::function<void(QObject *)> OnExit;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The list dataset's current record changed.
    void DataChanged();
    TDataSet *ListDataSet() const;
    // The first listed field of the list dataset; null when there is none.
    TField *FirstListField() const;
    QString FirstListText() const;
    // The edit shows the record, DataValue takes its value.
    void TakeCurrentRecord();
    void PlaceEdit();
    // End, Home, Up or Down on the list.
    static void StepList(TDataSet &dataSet, int key);
    void ApplySizes();
    void DestroyGrid();
    void Change();
    int ScaledWidth(int designPixels) const;
    int ScaledHeight(int designPixels) const;

    QString FSearchText;
    TPaintEdit *FEdit;
    TComboSelectButton *FPushBtn;
    TComboSelectButton *FAllSelectBtn;
    bool FAllSelect = false;
    bool FAllSelected = false;
    QString FAllSelectText;
    bool FNoValue = false;
    TListaIrany FListaIrany = TListaIrany::liLe;
    QPointer<TNewGrid> FGrid;
    // The record chosen when the grid dropped down.
    TBookmark FChosenRecord = -1;
    TFieldDataLink FDataLink;
    QString FListField;
    QString FDataValue;
    int FDropDownHeight = 0;
    int FDropDW = 0;
    QString FListFW;
    TStringList FShowFields;
    quint32 SearchTickCount = 0;
    bool FDestroying = false;
};

} // namespace tp
