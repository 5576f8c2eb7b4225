#include "tallyport/examples/suite-host/ControlGallery.h"

#include "tallyport/controls/buttons/MVBitButton.h"
#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVKerButton.h"
#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/buttons/MVNavButton.h"
#include "tallyport/controls/buttons/MVNiceButton.h"
#include "tallyport/controls/buttons/TouchButton.h"
#include "tallyport/controls/dates/MVCalendar.h"
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/controls/dates/MVTimeEdit.h"
#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/controls/grids/MVClickGrid.h"
#include "tallyport/controls/grids/MVDBCheckListBox.h"
#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/controls/grids/QLSelDBGrid.h"
#include "tallyport/controls/indicators/XProgressBar.h"
#include "tallyport/controls/indicators/zAPIBalloon.h"
#include "tallyport/controls/labels/MVLabel.h"
#include "tallyport/controls/labels/MVSysLabel.h"
#include "tallyport/controls/labels/XComboBox.h"
#include "tallyport/controls/lookup/DBLookupListBoxEx.h"
#include "tallyport/controls/lookup/MVDBComboList.h"
#include "tallyport/controls/lookup/MVDBComboSelect.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Hot.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

namespace tp {

namespace {

// A titled group of controls; its hint names their classes.
QGroupBox *Group(const QString &title, const QString &classes, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setToolTip(classes);
    box->setLayout(new QHBoxLayout);
    return box;
}

// A line of the edits page: what the control is for, its class as the hint.
void AddRow(QFormLayout *form, const QString &caption, QWidget *control)
{
    control->setToolTip(QString::fromLatin1(control->metaObject()->className()).section(QStringLiteral("::"), -1));
    form->addRow(caption, control);
}

} // namespace

TControlGallery::TControlGallery(QObject *owner) : TForm(qobject_cast<QWidget *>(owner))
{
    SetCaption(QStringLiteral("Vezérlők"));
    const TDesignScale scale;
    resize(scale.Width(760), scale.Height(520));
    Users = OpenTable(QStringLiteral("select ALKKOD, ALKNEV, LOGNEV, NYEKOD, AKTIVE from HOTALK order by ALKKOD"));
    Languages = OpenTable(QStringLiteral("select NYEKOD, NYENEV from HOTNSZ order by NYEKOD"));
    Settings = OpenTable(QStringLiteral("select SYSKOD, ERTEKE, SYSNEV from HOTSYS order by SYSKOD"));
    Hotels = OpenTable(QStringLiteral("select HTLNUM, MEGNEV, VAROSA from HOTHTL order by HTLNUM"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);
    Pages->addTab(ButtonsPage(), QStringLiteral("Gombok"));
    Pages->addTab(EditsPage(), QStringLiteral("Címkék, szerkesztők, listák"));
    Pages->addTab(GridsPage(), QStringLiteral("Rácsok"));
}

TControlGallery::~TControlGallery() = default;

TIBMemTable *TControlGallery::OpenTable(const QString &sql)
{
    auto *table = FTables.emplace_back(std::make_unique<TIBMemTable>()).get();
    table->SetDatabase(NativeDatabase());
    table->SetTransaction(Hot()->NativeTr);
    table->SetSelectSQL(sql);
    table->CreateOwnFieldDefs();
    table->Open();
    return table;
}

TDataSource *TControlGallery::SourceOf(TIBMemTable *table)
{
    TDataSource *source = FSources.emplace_back(std::make_unique<TDataSource>()).get();
    source->SetDataSet(table);
    return source;
}

QWidget *TControlGallery::ButtonsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    const TDesignScale scale;

    QGroupBox *functions =
        Group(QStringLiteral("Az ablakok szabványos gombjai: új, módosítás, törlés, nyomtatás, kilépés"),
              QStringLiteral("TMVFunButton"), page);
    for (MVFunButtonTypes type : {MVFunButtonTypes::Uj, MVFunButtonTypes::Modosit, MVFunButtonTypes::Torol,
                                  MVFunButtonTypes::Nyomtat, MVFunButtonTypes::Kilep}) {
        auto *button = new TMVFunButton(functions);
        button->SetButtonType(type);
        functions->layout()->addWidget(button);
    }
    layout->addWidget(functions);

    QGroupBox *others = Group(QStringLiteral("Lapozó, jóváhagyó, díszített, kereső, képes és érintőképernyős gombok"),
                              QStringLiteral("TMVNavButton, TMVNTButton, TMVNiceButton, TMVKerButton, TMVBitButton, "
                                             "TTouchButton"),
                              page);
    auto *nav = new TMVNavButton(others);
    nav->SetButtonType(MVNavButtonTypes::ZoldJobbra);
    auto *nt = new TMVNTButton(others);
    nt->SetCaption(QStringLiteral("Rendben"));
    auto *nice = new TMVNiceButton(others);
    nice->SetCaption(QStringLiteral("Szép gomb"));
    auto *ker = new TMVKerButton(others);
    ker->SetCaption(QStringLiteral("Keresés"));
    auto *bit = new TMVBitButton(others);
    bit->SetCaption(QStringLiteral("Képes gomb"));
    auto *touch = new TTouchButton(others);
    touch->SetCaption(QStringLiteral("Érintő"));
    for (QWidget *button : std::initializer_list<QWidget *>{nav, nt, nice, ker, bit, touch}) {
        button->setMinimumSize(scale.Width(75), scale.Height(25));
        others->layout()->addWidget(button);
    }
    layout->addWidget(others);

    QGroupBox *balloon = Group(QStringLiteral("Buboréksúgó egy vezérlő mellett"), QStringLiteral("TzAPIBalloon"), page);
    auto *show = new TButton(balloon);
    show->SetCaption(QStringLiteral("Buborék mutatása"));
    auto *tip = new TzAPIBalloon(balloon);
    ConnectHandler(show, &QPushButton::clicked, tip, [tip, show] { tip->Show(show); });
    balloon->layout()->addWidget(show);
    layout->addWidget(balloon);
    layout->addStretch();
    return page;
}

QWidget *TControlGallery::EditsPage()
{
    auto *page = new QWidget;
    auto *columns = new QHBoxLayout(page);
    auto *form = new QFormLayout;
    columns->addLayout(form);

    auto *label = new TMVLabel(page);
    label->SetCaption(QStringLiteral("Címke a felhasználó nevével: ") + Session().UserName);
    AddRow(form, QStringLiteral("Címke"), label);
    auto *sysLabel = new TMVSysLabel(page);
    sysLabel->SetSysLabelType(TMVSysLabel::ltDateTime);
    AddRow(form, QStringLiteral("Dátum és idő címkéje"), sysLabel);
    auto *date = new TMVDateEdit(page);
    date->SetValue(Session().Rendszerdatum);
    AddRow(form, QStringLiteral("Dátum beírása"), date);
    auto *time = new TMVTimeEdit(page);
    time->SetValue(TDateTime::FromTime(QTime::currentTime()));
    AddRow(form, QStringLiteral("Idő beírása"), time);
    auto *combo = new TXComboBox(page);
    QStringList hotels;
    for (Hotels->First(); !Hotels->Eof(); Hotels->Next())
        hotels << Hotels->FieldByName(QStringLiteral("MEGNEV"))->AsString();
    Hotels->First();
    combo->SetItems(hotels);
    combo->setCurrentIndex(0);
    AddRow(form, QStringLiteral("Szálloda választása"), combo);
    auto *progress = new TXProgressBar(page);
    progress->SetMin(0);
    progress->SetMax(100);
    progress->SetValue(60);
    // Its pictures are drawn at the size it is made with.
    progress->setFixedSize(progress->size());
    AddRow(form, QStringLiteral("Haladásjelző (60 a 100-ból)"), progress);
    auto *lookup = new TXDBLookupComboBox(page);
    lookup->SetDataSource(SourceOf(Users));
    lookup->SetDataField(QStringLiteral("NYEKOD"));
    lookup->SetListSource(SourceOf(Languages));
    lookup->SetKeyField(QStringLiteral("NYEKOD"));
    lookup->SetListField(QStringLiteral("NYENEV"));
    AddRow(form, QStringLiteral("A felhasználó nyelve"), lookup);
    auto *comboList = new TMVDBComboList(page);
    comboList->SetDataSource(SourceOf(Users));
    comboList->SetDataField(QStringLiteral("AKTIVE"));
    comboList->SetItems({QStringLiteral("I"), QStringLiteral("N")});
    comboList->SetSzoveg({QStringLiteral("Aktív"), QStringLiteral("Inaktív")});
    // Owner-drawn, the list shows its texts in place of the stored I and N.
    comboList->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    AddRow(form, QStringLiteral("A felhasználó aktív-e"), comboList);
    auto *comboSelect = new TMVDBComboSelect(page);
    comboSelect->SetDataSource(SourceOf(Hotels));
    comboSelect->SetDataField(QStringLiteral("HTLNUM"));
    comboSelect->SetListField(QStringLiteral("MEGNEV;VAROSA"));
    comboSelect->SetDataValue(Hotels->FieldByName(QStringLiteral("HTLNUM"))->AsString());
    AddRow(form, QStringLiteral("Szálloda választása rácsból"), comboSelect);
    auto *list = new TDBLookupListBoxEx(page);
    list->SetListSource(SourceOf(Languages));
    list->SetKeyField(QStringLiteral("NYEKOD"));
    list->SetListField(QStringLiteral("NYENEV"));
    list->setMinimumHeight(TDesignScale().Height(60));
    AddRow(form, QStringLiteral("Nyelvek listája"), list);

    auto *calendar = new TMVCalendar(page);
    const TDesignScale scale;
    calendar->setMinimumSize(scale.Width(220), scale.Height(160));
    auto *calendarBox = new QGroupBox(QStringLiteral("Havi naptár"), page);
    calendarBox->setToolTip(QStringLiteral("TMVCalendar"));
    calendarBox->setLayout(new QVBoxLayout);
    calendarBox->layout()->addWidget(calendar);
    columns->addWidget(calendarBox, 0, Qt::AlignTop);
    return page;
}

QWidget *TControlGallery::GridsPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    auto add = [&](const QString &title, QWidget *grid, int row, int column) {
        auto *box = new QGroupBox(title, page);
        box->setToolTip(QString::fromLatin1(grid->metaObject()->className()).section(QStringLiteral("::"), -1));
        box->setLayout(new QVBoxLayout);
        grid->setParent(box);
        box->layout()->addWidget(grid);
        layout->addWidget(box, row, column);
    };
    auto *extended = new TExDBGrid;
    extended->SetDataSource(SourceOf(Users));
    extended->SetGridAutoSize(true);
    extended->SetCellHints(true);
    add(QStringLiteral("Felhasználók (bővített rács, súgóval a cellákon)"), extended, 0, 0);

    auto *select = new TQLSelDBGrid;
    select->SetSelectedKey(QStringLiteral("SYSKOD"));
    select->SetDataSource(SourceOf(Settings));
    add(QStringLiteral("Rendszerbeállítások kijelölése (Ctrl+kattintás jelöl)"), select, 0, 1);

    auto *check = new TQLDBCheckGrid;
    check->AddColumn(QStringLiteral("NYEKOD"));
    check->AddColumn(QStringLiteral("NYENEV")).SetWidth(TDesignScale().Width(120));
    check->SetKeyField(QStringLiteral("NYEKOD"));
    check->SetDataSource(SourceOf(Languages));
    add(QStringLiteral("Nyelvek pipálása"), check, 1, 0);

    auto *checkList = new TMVDBCheckListBox;
    checkList->AddColumn(QStringLiteral("MEGNEV")).SetWidth(TDesignScale().Width(160));
    checkList->SetKeyField(QStringLiteral("HTLNUM"));
    checkList->SetDataSource(SourceOf(Hotels));
    add(QStringLiteral("Szállodák pipálható listája"), checkList, 2, 0);

    auto *click = new TMVClickGrid;
    click->SetColCount(3);
    click->SetRowCount(Hotels->RecordCount() + 1);
    click->SetDefaultColWidth(TDesignScale().Width(120));
    click->SetTitleLines({QStringLiteral("Szám"), QStringLiteral("Szálloda"), QStringLiteral("Város")});
    click->ReReadTitle();
    int row = 1;
    for (Hotels->First(); !Hotels->Eof(); Hotels->Next(), ++row) {
        click->SetCells(0, row, Hotels->FieldByName(QStringLiteral("HTLNUM"))->AsString());
        click->SetCells(1, row, Hotels->FieldByName(QStringLiteral("MEGNEV"))->AsString());
        click->SetCells(2, row, Hotels->FieldByName(QStringLiteral("VAROSA"))->AsString());
    }
    Hotels->First();
    add(QStringLiteral("Szállodák (a fejlécre kattintva rendez)"), click, 1, 1);
    return page;
}

} // namespace tp
