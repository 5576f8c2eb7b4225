#pragma once

#include "tallyport/platform/data/DataLink.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tp {

class TDataSource;
class TDataSetModel;
class TField;

// One column of a data grid: the field it shows, its title, width,
// visibility and alignment (the field's until one is set: numbers right,
// the rest left).
class TColumn {
public:
    explicit TColumn(TDataSetModel &model) : FModel(model) {}

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &name);
    // The dataset's field of that name; null while closed or missing.
    TField *Field() const;
    // The field's display label until a title is set.
    QString TitleCaption() const;
    void SetTitleCaption(const QString &caption);
    // The font of the title: the grid's font until one is set.
    QFont TitleFont(const QFont &gridFont) const { return FTitleFont.value_or(gridFont); }
    void SetTitleFont(const QFont &font);
    // The title's own alignment: left until one is set, whatever the cells'.
    TAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TAlignment alignment);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);
    // The input-method name the column's editor asks for; grids may give it
    // a meaning of their own.
    QString ImeName() const { return FImeName; }
    void SetImeName(const QString &name) { FImeName = name; }
    // The position among the model's columns (shown or not).
    int Index() const;

private:
    friend class TDataSetModel;

    TDataSetModel &FModel;
    QString FFieldName;
    QString FTitleCaption;
    std::optional<QFont> FTitleFont;
    TAlignment FTitleAlignment = TAlignment::taLeftJustify;
    int FWidth = 64;
    bool FVisible = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAlignmentSet = false;
    QString FImeName;
};

// The one adapter between a dataset and Qt's item views: its rows are the
// records that the data source's dataset shows (with the record being
// inserted at its place), its columns the visible grid columns. An open
// dataset without records shows one empty row that stands for no record (the
// grid is visibly open but empty); a closed one shows none. Values are
// read through a data link, without moving the dataset's cursor; the record
// being edited shows its edited values. Without columns set by the program,
// the columns are made from the dataset's visible fields.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject *parent = nullptr);
    ~TDataSetModel() override;

    TDataSource *DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FLink.SetDataSource(source); }
    const TDataLink &DataLink() const { return FLink; }

    // All columns, shown or not.
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TColumn *Columns(int index) const { return FColumns.at(static_cast<std::size_t>(index)).get(); }
    // Adds a column of the program's (the default columns go first).
    TColumn &AddColumn(const QString &fieldName);
    // Back to the default columns.
    void RestoreDefaultColumns();
    bool CustomColumns() const { return FCustomColumns; }
    // The shown column at a model column; null outside.
    TColumn *VisibleColumn(int column) const;

    // The open dataset has no record (and none is being inserted): the model's
    // only row is the empty row.
    bool EmptyRow() const;
    // The record position of a row; -1 for the record being inserted and for
    // the empty row.
    int RecordPosition(int row) const;
    // The model row of the dataset's current record; -1 when there is none.
    int CurrentRow() const;
    // The value of `field` in the record of a row.
    Variant Value(int row, const TField *field) const;
    // A row's cell as the field's plain text, and as its display text (what the
    // grid shows).
    QString Text(int row, const TColumn &column) const;
    QString DisplayText(int row, const TColumn &column) const;

    // The current record moved (or the rows changed); the view follows it.
    std::function<void()> OnCurrentChanged;
    // The dataset opened or closed (after the rows were rebuilt).
    std::function<void(bool active)> OnActiveChanged;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Every cell of a record is editable here; the view decides which it opens
    // an editor on. The empty row's cells can be neither chosen nor edited.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A column's width or title changed.
    void ColumnsChanged();

private:
    friend class TColumn;

    class TModelLink : public TDataLink {
    public:
        explicit TModelLink(TDataSetModel &model) : FModel(model) {}

    protected:
        void ActiveChanged() override;
        void EditingChanged() override { FModel.Reload(); }
        void DataSetChanged() override { FModel.Reload(); }
        void DataSetScrolled(int distance) override;
        void LayoutChanged() override { FModel.Rebuild(); }
        void RecordChanged(TField *field) override;

    private:
        TDataSetModel &FModel;
    };

    void Rebuild();
    void Reload();
    void ColumnChanged(bool layout);
    void UpdateVisible();

    TModelLink FLink{*this};
    std::vector<std::unique_ptr<TColumn>> FColumns;
    std::vector<TColumn *> FVisible;
    bool FCustomColumns = false;
};

} // namespace tp
