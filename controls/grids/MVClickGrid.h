#pragma once

#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/grids/DataSetModel.h"
#include "tallyport/platform/ui/grids/StringGrid.h"

#include <QStringList>
#include <functional>

namespace tp {

class TMVClickGrid;

enum class TOrderType { Ascending, Descending };

// Before a cell is drawn: the owner may change its text and alignment.
using TGetStringEvent = std::function<void(TMVClickGrid *, int col, int row, QString &text, TAlignment &alignment)>;

// A string grid whose title row names its columns: a click on a title makes
// that column the active one and sorts the data rows by its texts (ordinal,
// code unit by code unit), each row moving whole with its cell objects. The
// titles come from the Title list; the translator translates the list and
// sends WM_USER, on which the grid copies the titles into its title row again.
class TMVClickGrid : public TStringGrid {
    Q_OBJECT
    // The titles as the translator reads and writes them; writing does not
    // touch the title row (WM_USER does).
    Q_PROPERTY(QStringList Title READ TitleLines WRITE SetTitleLines)
public:
    explicit TMVClickGrid(QWidget *parent = nullptr);

    int ActiveIndex() const { return FIndex; }
    // Ignored outside the columns; otherwise sorts by the column.
    void SetActiveIndex(int value);
    TOrderType SortOrder() const { return FOrder; }
    // Does not re-sort.
    void SetSortOrder(TOrderType value);
    TStringList &Title() { return FSzoveg; }
    // Takes a copy of the lines and shows them in the title row.
    void SetSzoveg(const TStringList &value);
    QStringList TitleLines() const;
    void SetTitleLines(const QStringList &lines);
    TAlignment TextAllign() const { return FTextAllign; }
    void SetTextAllign(TAlignment value);
    // Copies the Title lines into the title row.
    void ReReadTitle();
    // After a layout set the properties: the Title lines show in the title row.
    void Loaded() { ReReadTitle(); }

    TGetStringEvent onAllowChangeString;
    // A click in the title row happened (whether or not it hit a column).
    std::function<void(TMVClickGrid *)> onIndexChange;

protected:
    void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void SortByActive();
    void ExchangeRows(int a, int b);

    int FIndex = 0;
    TOrderType FOrder = TOrderType::Ascending;
    TStringList FSzoveg;
    TAlignment FTextAllign = TAlignment::taLeftJustify;
};

} // namespace tp
