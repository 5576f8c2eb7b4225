#pragma once

#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/grids/DBGrid.h"

namespace tp {

// The drag-copy cursor's number among the screen's cursors.
inline constexpr TCursor crDragCopy = -23;

// A data grid in which the user marks rows: Insert or a right click (or a
// Ctrl+left click) toggles the current row, Ctrl+Insert marks every row,
// Ctrl+Delete clears the marks. Marked rows are remembered by a key built
// from the SelectedKey fields and painted in SelectColor. The selection is
// either AllSelected (the key list empty) or the keys in SelectedList, in
// the order they were marked. Closing the dataset clears it; opening keeps it.
class TQLSelDBGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TQLSelDBGrid(QWidget *parent = nullptr);
    ~TQLSelDBGrid() override;

    // The key texts of the marked rows; the parameter handler assigns its text.
    TStringList &SelectedList() { return FSelectedList; }
    TColor SelectColor() const { return FSelColor; }
    void SetSelectColor(TColor value);
    TColor SelectHighlightColor() const { return FHighLSelColor; }
    void SetSelectHighlightColor(TColor value);
    // Key field names separated by ";".
    QString SelectedKey() const { return FSelectedKey; }
    void SetSelectedKey(const QString &value) { FSelectedKey = value; }
    bool AllSelected() const { return FAllSelected; }
    // Without SelectedKey it has no effect.
    void SetAllSelected(bool value);
    bool UseRightClick() const { return FUseRightClick; }
    void SetUseRightClick(bool value) { FUseRightClick = value; }

    bool CurrentRowSelected();
    void ResetSelection();
    void CurrentRowAddSel();
    void CurrentRowDelSel();
    // The key of the current record: the values of the SelectedKey fields the
    // dataset has, ";" between them; empty without SelectedKey.
    QString GetSelectKey() const;
    // The same key for any data row, read without moving the dataset.
    QString RowKey(int row) const;
    // Whether a data row is painted as marked.
    bool RowMarked(int row) const;

protected:
    void LinkActive(bool active) override;
    void DrawColumnCell(TCanvas &canvas, const QRect &rect, int row, TColumn *column, TGridDrawState state) override;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString BuildKey(const std::function<QString(const TField *)> &text) const;
    void ToggleCurrentRow();
    // What a press does after the grid made the pressed row current; `second`
    // for the double click that follows the second press.
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool second);
    bool HasKeys() const { return !FSelectedKey.isEmpty(); }

    TStringList FSelectedList;
    TColor FSelColor = 0x0000FF;
    TColor FHighLSelColor = 0x808000;
    QString FSelectedKey;
    bool FAllSelected = false;
    bool FUseRightClick = true;
};

} // namespace tp
