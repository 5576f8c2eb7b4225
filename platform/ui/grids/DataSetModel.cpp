/*
 * Serves a dataset to Qt item views. Columns hold their own settings and report every change to
 * the model through ColumnChanged: a change to which field or which columns are shown resets the
 * model and rebuilds the visible list, while other changes only refresh the headers. The data
 * link's callbacks drive the rest: opening, closing or a layout change calls Rebuild, an edit or
 * data change calls Reload, and a scroll or record change marks cells as changed. Rows map to
 * record positions with one extra row for the record being inserted, or one empty row for an open
 * dataset with no records.
 */
#include "tallyport/platform/ui/grids/DataSetModel.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

namespace tp {

void TColumn::SetFieldName(const QString &name)
{
    FFieldName = name;
    // The field name decides which field fills the cells, so this is a layout change and resets
    // the model.
    FModel.ColumnChanged(true);
}

TField *TColumn::Field() const
{
    const TDataSet *dataSet = FModel.FLink.Active() ? FModel.FLink.DataSet() : nullptr;
    return dataSet && !FFieldName.isEmpty() ? dataSet->FindField(FFieldName) : nullptr;
}

QString TColumn::TitleCaption() const
{
    // Null rather than empty means no title was ever set, so SetTitleCaption("") keeps an empty
    // title instead of falling back to the label.
    if (!FTitleCaption.isNull())
        return FTitleCaption;
    const TField *field = Field();
    return field ? field->DisplayLabel() : FFieldName;
}

void TColumn::SetTitleCaption(const QString &caption)
{
    FTitleCaption = caption;
    // Title, font, alignment and width only need the headers repainted, not a model reset.
    FModel.ColumnChanged(false);
}

void TColumn::SetTitleFont(const QFont &font)
{
    FTitleFont = font;
    FModel.ColumnChanged(false);
}

void TColumn::SetTitleAlignment(TAlignment alignment)
{
    FTitleAlignment = alignment;
    FModel.ColumnChanged(false);
}

void TColumn::SetWidth(int width)
{
    FWidth = width;
    FModel.ColumnChanged(false);
}

void TColumn::SetVisible(bool visible)
{
    FVisible = visible;
    // Visibility changes which columns are model columns, so the visible list is rebuilt.
    FModel.ColumnChanged(true);
}

TAlignment TColumn::Alignment() const
{
    // The flag separates a chosen left alignment from the unset default, which follows the field.
    if (FAlignmentSet)
        return FAlignment;
    const TField *field = Field();
    return field ? field->Alignment() : TAlignment::taLeftJustify;
}

void TColumn::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    FAlignmentSet = true;
    FModel.ColumnChanged(false);
}

int TColumn::Index() const
{
    // Searches all columns, hidden ones included, so the result can differ from the model column.
    for (int i = 0; i < FModel.ColumnCount(); ++i) {
        if (FModel.Columns(i) == this)
            return i;
    }
    return -1;
}

void TDataSetModel::TModelLink::ActiveChanged()
{
    // The rows are rebuilt before the handler runs, so it sees the new state.
    FModel.Rebuild();
    if (FModel.OnActiveChanged)
        FModel.OnActiveChanged(Active());
}

void TDataSetModel::TModelLink::DataSetScrolled(int distance)
{
    static_cast<void>(distance);
    // Every cell is reported changed, whatever the distance; the row check avoids building indexes
    // for an empty table.
    if (FModel.rowCount() > 0)
        emit FModel.dataChanged(FModel.index(0, 0), FModel.index(FModel.rowCount() - 1, std::max(0, FModel.columnCount() - 1)));
    if (FModel.OnCurrentChanged)
        FModel.OnCurrentChanged();
}

void TDataSetModel::TModelLink::RecordChanged(TField *field)
{
    static_cast<void>(field);
    // Only the current record's fields can have changed, so only its row is refreshed; there is
    // none while CurrentRow is -1.
    const int row = FModel.CurrentRow();
    if (row >= 0 && FModel.columnCount() > 0)
        emit FModel.dataChanged(FModel.index(row, 0), FModel.index(row, FModel.columnCount() - 1));
}

TDataSetModel::TDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel()
{
    // Detaches the link first so that its callbacks cannot reach a model being destroyed.
    FLink.SetDataSource(nullptr);
}

TColumn &TDataSetModel::AddColumn(const QString &fieldName)
{
    // The first program column drops the generated ones: three default columns followed by
    // AddColumn("Name") leave one column.
    if (!FCustomColumns) {
        FColumns.clear();
        FCustomColumns = true;
    }
    FColumns.push_back(std::make_unique<TColumn>(*this));
    TColumn &column = *FColumns.back();
    // The field is set directly rather than through SetFieldName, so that only the one
    // ColumnChanged below runs.
    column.FFieldName = fieldName;
    ColumnChanged(true);
    return column;
}

void TDataSetModel::RestoreDefaultColumns()
{
    FCustomColumns = false;
    Rebuild();
}

TColumn *TDataSetModel::VisibleColumn(int column) const
{
    return column >= 0 && column < static_cast<int>(FVisible.size()) ? FVisible.at(static_cast<std::size_t>(column)) : nullptr;
}

void TDataSetModel::Rebuild()
{
    beginResetModel();
    // Program columns survive a rebuild; only their visible list is refreshed.
    if (!FCustomColumns) {
        FColumns.clear();
        const TDataSet *dataSet = FLink.Active() ? FLink.DataSet() : nullptr;
        const QFontMetrics metrics(QGuiApplication::font());
        for (int i = 0; dataSet && i < dataSet->FieldCount(); ++i) {
            const TField *field = dataSet->Fields(i);
            if (!field->Visible())
                continue;
            FColumns.push_back(std::make_unique<TColumn>(*this));
            TColumn &column = *FColumns.back();
            column.FFieldName = field->FieldName();
            // The width in characters is the field size, or 10 when the size is not positive, at
            // least the label's length and at most 40. Example: size 0 and label "Amount" give 10
            // characters; with a 7-pixel digit that is 74 pixels.
            const int chars = std::clamp(field->Size() > 0 ? field->Size() : 10, static_cast<int>(field->DisplayLabel().size()), 40);
            column.FWidth = metrics.horizontalAdvance(QLatin1Char('0')) * chars + 4;
        }
    }
    // The visible list must be current before endResetModel, because views then ask for the new
    // column count.
    UpdateVisible();
    endResetModel();
    emit ColumnsChanged();
    if (OnCurrentChanged)
        OnCurrentChanged();
}

void TDataSetModel::Reload()
{
    // The columns stay as they are; the empty reset makes the views read every row again.
    beginResetModel();
    endResetModel();
    if (OnCurrentChanged)
        OnCurrentChanged();
}

void TDataSetModel::ColumnChanged(bool layout)
{
    if (layout) {
        beginResetModel();
        UpdateVisible();
        endResetModel();
    } else if (columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    emit ColumnsChanged();
}

void TDataSetModel::UpdateVisible()
{
    FVisible.clear();
    for (const auto &column : FColumns) {
        if (column->Visible())
            FVisible.push_back(column.get());
    }
}

bool TDataSetModel::EmptyRow() const
{
    return FLink.Active() && FLink.RecordCount() == 0 && FLink.InsertRow() < 0;
}

int TDataSetModel::RecordPosition(int row) const
{
    if (EmptyRow())
        return -1;
    // Example: while row 2 is being inserted, rows 0 and 1 are records 0 and 1, row 2 gives -1,
    // and row 3 is record 2.
    const int inserted = FLink.InsertRow();
    if (inserted < 0 || row < inserted)
        return row;
    return row == inserted ? -1 : row - 1;
}

int TDataSetModel::CurrentRow() const
{
    const int inserted = FLink.InsertRow();
    // While a record is being inserted, its row is the current one.
    return inserted >= 0 ? inserted : FLink.ActiveRow();
}

Variant TDataSetModel::Value(int row, const TField *field) const
{
    if (!field || row < 0 || row >= rowCount() || EmptyRow())
        return Variant::Null();
    // The record being edited or inserted shows its edited values.
    if (FLink.Editing() && row == CurrentRow())
        return field->AsVariant();
    return FLink.RowValue(RecordPosition(row), field);
}

QString TDataSetModel::Text(int row, const TColumn &column) const
{
    // The field's own text: dates and numbers follow the format settings.
    const TField *field = column.Field();
    return field ? field->TextOf(Value(row, field)) : QString();
}

QString TDataSetModel::DisplayText(int row, const TColumn &column) const
{
    const TField *field = column.Field();
    return field ? field->DisplayTextOf(Value(row, field)) : QString();
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // One row is added for the record being inserted or for the empty row: 5 records plus an
    // insert give 6 rows, and an open empty dataset gives 1.
    return FLink.RecordCount() + (FLink.InsertRow() >= 0 || EmptyRow() ? 1 : 0);
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FVisible.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    const TColumn *column = VisibleColumn(index.column());
    // An index outside the visible columns has no column, so it yields no data.
    if (!index.isValid() || !column)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(index.row(), *column);
    case Qt::TextAlignmentRole:
        switch (column->Alignment()) {
        case TAlignment::taLeftJustify: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case TAlignment::taRightJustify: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case TAlignment::taCenter: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    // The empty row gets no flags, so its cells can be neither selected nor edited.
    if (EmptyRow())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const TColumn *column = VisibleColumn(section);
        return column ? column->TitleCaption() : QVariant();
    }
    return {};
}

} // namespace tp
