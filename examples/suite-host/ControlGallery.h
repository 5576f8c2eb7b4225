#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <memory>
#include <vector>

class QTabWidget;

namespace tp {

class TDataSource;
class TIBMemTable;

// Every control of the library on one of three pages (buttons; labels,
// edits and lists; grids), the data-aware ones over the demo database's
// users, languages, settings and hotels, so that controls no framework
// window uses can be looked at too.
class TControlGallery : public TForm {
    Q_OBJECT
public:
    explicit TControlGallery(QObject *owner = nullptr);
    ~TControlGallery() override;

    QTabWidget *Pages;
    TIBMemTable *Users;
    TIBMemTable *Languages;
    TIBMemTable *Settings;
    TIBMemTable *Hotels;

private:
    // A table over the framework's connection, opened.
    TIBMemTable *OpenTable(const QString &sql);
    TDataSource *SourceOf(TIBMemTable *table);
    QWidget *ButtonsPage();
    QWidget *EditsPage();
    QWidget *GridsPage();

    // The sources go before the tables they show, the controls after both.
    std::vector<std::unique_ptr<TIBMemTable>> FTables;
    std::vector<std::unique_ptr<TDataSource>> FSources;
};

} // namespace tp
