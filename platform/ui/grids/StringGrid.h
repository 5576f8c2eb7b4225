#pragma once

#include "tallyport/platform/ui/grids/CustomGrid.h"

#include <QHash>
#include <QString>
#include <cstdint>

namespace tp {

// A grid of texts: every cell holds a text (empty until set), drawn from
// two pixels inside the cell's top-left corner, and an object of the
// owner's (0 until set) that the grid only keeps.
class TStringGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);

    QString Cells(int col, int row) const { return FCells.value(Key(col, row)); }
    void SetCells(int col, int row, const QString &text);
    std::intptr_t Objects(int col, int row) const { return FObjects.value(Key(col, row)); }
    void SetObjects(int col, int row, std::intptr_t object) { FObjects.insert(Key(col, row), object); }

protected:
    void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) override;

private:
    static quint64 Key(int col, int row) { return (static_cast<quint64>(static_cast<quint32>(col)) << 32) | static_cast<quint32>(row); }

    QHash<quint64, QString> FCells;
    QHash<quint64, std::intptr_t> FObjects;
};

} // namespace tp
