#pragma once

#include "platform/ui/CustomGrid.h"

#include <QHash>
#include <QString>

namespace tp {

// A grid of texts: every cell holds a text (empty until set), drawn from
// two pixels inside the cell's top-left corner.
class TStringGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);

    QString Cells(int col, int row) const { return FCells.value(Key(col, row)); }
    void SetCells(int col, int row, const QString &text);

protected:
    void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) override;

private:
    static quint64 Key(int col, int row) { return (static_cast<quint64>(static_cast<quint32>(col)) << 32) | static_cast<quint32>(row); }

    QHash<quint64, QString> FCells;
};

} // namespace tp
