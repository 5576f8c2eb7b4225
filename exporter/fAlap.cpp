#include "tallyport/exporter/fAlap.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/MaskEdit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/data/DBCheckBox.h"
#include "tallyport/platform/ui/data/DBEdit.h"
#include "tallyport/platform/ui/data/DBLookupComboBox.h"
#include "tallyport/platform/ui/data/DBText.h"
#include "tallyport/platform/ui/graphics/Canvas.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/grids/DBGrid.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tp {

namespace {

constexpr TColor FrameColor = 0xDAECF2;
constexpr TColor PanelColor = 0xC3D6DF;
constexpr TColor ListColor = 0xD9EFFF;
constexpr TColor EnabledEditColor = clWhite;
constexpr TColor DisabledEditColor = 0xC3D6DF;

const QString PahSelect = QStringLiteral(
    "select ALREND, AUTINC, BTOKOD, HTLNUM, KONVER, PAHAJT, PAHEME, PAHEPU, PAHHSZ, PAHIRA, PAHKTR, PAHLEP, "
    "PAHNEV, PAHUTC, PAHVAR, TELNUM, ATUTAL, BELSZA from HOTPAH");
const char *const PahColumns[] = {"ALREND", "AUTINC", "BTOKOD", "HTLNUM", "KONVER", "PAHAJT", "PAHEME", "PAHEPU", "PAHHSZ",
                                  "PAHIRA", "PAHKTR", "PAHLEP", "PAHNEV", "PAHUTC", "PAHVAR", "TELNUM", "ATUTAL", "BELSZA"};

template <class F>
F *AddField(TfAlap *owner, TDataSet *data, const char *name, int size = 0)
{
    auto *field = new F(owner);
    field->SetFieldName(QString::fromLatin1(name));
    field->setObjectName(data->objectName() + QString::fromLatin1(name));
    if (size > 0)
        field->SetSize(size);
    field->SetDataSet(data);
    return field;
}

TStringField *AddCalcField(TfAlap *owner, TDataSet *data, const char *name, int size)
{
    auto *field = AddField<TStringField>(owner, data, name, size);
    field->SetFieldKind(TFieldKind::fkCalculated);
    return field;
}

TIBMemTable *MakeTable(TfAlap *owner, const char *name)
{
    auto *table = new TIBMemTable(owner);
    table->setObjectName(QString::fromLatin1(name));
    return table;
}

TDataSource *MakeSource(TfAlap *owner, const char *name, TDataSet *data)
{
    auto *source = new TDataSource(owner);
    source->setObjectName(QString::fromLatin1(name));
    source->SetDataSet(data);
    return source;
}

// The tick and the empty box of the export flag column.
QImage CheckPicture(bool ticked)
{
    QImage picture(13, 13, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 12, 12);
    if (ticked) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
    }
    return picture;
}

} // namespace

TfAlap::TfAlap(QWidget *parent) : TFrame(parent)
{
    BuildTables();
    BuildLayout();
}

void TfAlap::BuildTables()
{
    TDM *dm = DM();
    PahT = MakeTable(this, "PahT");
    PahT->SetDatabase(dm->NativeDB);
    PahT->SetTransaction(dm->NativeTr);
    PahT->SetEditTransaction(dm->NativeTr);
    PahT->SetAutoCommit(TAutoCommit::acCommitSelfStarted);
    PahT->SetSelectSQL(PahSelect);
    QStringList names;
    QStringList params;
    QStringList sets;
    for (const char *column : PahColumns) {
        const QString name = QString::fromLatin1(column);
        names << name;
        params << QLatin1Char(':') + name;
        sets << name + QStringLiteral(" = :") + name;
    }
    PahT->SetInsertSQL(QStringLiteral("insert into HOTPAH (%1) values (%2)").arg(names.join(QStringLiteral(", ")),
                                                                              params.join(QStringLiteral(", "))));
    PahT->SetModifySQL(QStringLiteral("update HOTPAH set %1 where AUTINC = :OLD_AUTINC").arg(sets.join(QStringLiteral(", "))));
    PahT->SetDeleteSQL(QStringLiteral("delete from HOTPAH where AUTINC = :AUTINC"));

    AddField<TStringField>(this, PahT, "ALREND", 3)->SetDisplayLabel(QStringLiteral("Alrendszer"));
    AddField<TIntegerField>(this, PahT, "AUTINC")->SetRequired(true);
    AddField<TStringField>(this, PahT, "BTOKOD", 3)->SetDisplayLabel(QStringLiteral("BTO"));
    AddField<TIntegerField>(this, PahT, "HTLNUM");
    auto *konver = AddField<TStringField>(this, PahT, "KONVER", 1);
    konver->SetFixedChar(true);
    konver->SetDisplayLabel(QStringLiteral("Küldés"));
    AddField<TStringField>(this, PahT, "PAHAJT", 5);
    AddField<TStringField>(this, PahT, "PAHEME", 5);
    AddField<TStringField>(this, PahT, "PAHEPU", 5);
    AddField<TStringField>(this, PahT, "PAHHSZ", 10);
    AddField<TStringField>(this, PahT, "PAHIRA", 4);
    AddField<TStringField>(this, PahT, "PAHKTR", 10);
    AddField<TStringField>(this, PahT, "PAHLEP", 5);
    AddField<TStringField>(this, PahT, "PAHNEV", 60)->SetDisplayLabel(QStringLiteral("Pénzátvétel hely (Üzlet címe)"));
    AddField<TStringField>(this, PahT, "PAHUTC", 30);
    AddField<TStringField>(this, PahT, "PAHVAR", 30);
    AddField<TIntegerField>(this, PahT, "TELNUM");
    AddField<TStringField>(this, PahT, "ATUTAL", 1)->SetFixedChar(true);
    AddField<TStringField>(this, PahT, "BELSZA", 1)->SetFixedChar(true);
    AddCalcField(this, PahT, "ShowCm", 100);
    PahT->OnCalcFields = [this](TDataSet *) { PahTCalcFields(); };
    PahT->OnNewRecord = [this](TDataSet *) { PahTNewRecord(); };
    PahDs = MakeSource(this, "PahDs", PahT);

    Tr = new TIBTransaction(this);
    Tr->setObjectName(QStringLiteral("Tr"));
    Tr->SetDefaultDatabase(dm->NativeDB);
    const auto lookup = [&](TIBMemTable *table, const QString &sql) {
        table->SetDatabase(dm->NativeDB);
        table->SetTransaction(Tr);
        table->SetAutoCommit(TAutoCommit::acCommitSelfStarted);
        table->SetSelectSQL(sql);
    };

    HtlT = MakeTable(this, "HtlT");
    lookup(HtlT, QStringLiteral("select HTLNUM, MEGNEV, ROVNEV, IRASZA, VAROSA, UTCASZ from HOTHTL"));
    AddField<TIntegerField>(this, HtlT, "HTLNUM")->SetRequired(true);
    AddField<TStringField>(this, HtlT, "MEGNEV", 100);
    AddField<TStringField>(this, HtlT, "IRASZA", 10);
    AddField<TStringField>(this, HtlT, "VAROSA", 30);
    AddField<TStringField>(this, HtlT, "UTCASZ", 40);
    HtlDs = MakeSource(this, "HtlDs", HtlT);

    FokBTOT = MakeTable(this, "FokBTOT");
    lookup(FokBTOT, QStringLiteral(
                        "select p.TELNUM, p.BTOKOD, t.TELNEV, t.TELVAR, t.TELCIM, t.TELIRA, "
                        "(select first 1 b.BTONEV from HOTBTO b where b.BTOKOD = p.BTOKOD) as BTONEV "
                        "from NAV_SZLAEXP_FOKBTOK p join HOTTEL t on t.TELNUM = p.TELNUM"));
    AddField<TIntegerField>(this, FokBTOT, "TELNUM");
    AddField<TStringField>(this, FokBTOT, "BTOKOD", 3);
    AddField<TStringField>(this, FokBTOT, "TELNEV", 30);
    AddField<TStringField>(this, FokBTOT, "TELVAR", 30);
    AddField<TStringField>(this, FokBTOT, "TELCIM", 40);
    AddField<TStringField>(this, FokBTOT, "TELIRA", 10);
    AddField<TStringField>(this, FokBTOT, "BTONEV", 30);
    AddCalcField(this, FokBTOT, "ShowCp", 40);
    AddCalcField(this, FokBTOT, "KeyFld", 20);
    FokBTOT->OnCalcFields = [this](TDataSet *) { FokBTOTCalcFields(); };
    FokBTODs = MakeSource(this, "FokBTODs", FokBTOT);

    Bto709T = MakeTable(this, "Bto709T");
    lookup(Bto709T, QStringLiteral(
                        "select s.ERTEKE as BTOKOD, (select first 1 b.BTONEV from HOTBTO b where b.BTOKOD = s.ERTEKE) "
                        "as BTONEV from HOTSYS s where s.ALREND = 'GYO' and s.ELLTAB = 'HOT.BTO' and s.ERTEKE is not "
                        "null and exists (select 1 from HOTBTO b where b.BTOKOD = s.ERTEKE) group by s.ERTEKE"));
    Bto712T = MakeTable(this, "Bto712T");
    lookup(Bto712T, QStringLiteral("select f.BTOKOD, (select first 1 b.BTONEV from HOTBTO b where b.BTOKOD = f.BTOKOD) "
                                   "as BTONEV from GYOFIM f group by f.BTOKOD"));
    for (TIBMemTable *blocks : {Bto709T, Bto712T}) {
        AddField<TStringField>(this, blocks, "BTOKOD", 100);
        AddField<TStringField>(this, blocks, "BTONEV", 30);
    }
    SpaBTODs = MakeSource(this, "SpaBTODs", nullptr);

    PahDs->OnDataChange = [this](TDataSource *, TField *field) { PahDsDataChange(field); };
    HtlDs->OnDataChange = [this](TDataSource *, TField *field) { PahDsDataChange(field); };
    SpaBTODs->OnDataChange = [this](TDataSource *, TField *field) { PahDsDataChange(field); };
}

void TfAlap::BuildLayout()
{
    const TDesignScale scale;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Tool buttons (one row at a time) and the search.
    ToolPanel = MakeControl<TPanel>(this, this, "ToolPanel");
    // Rögzít moves the focus here, so that the edit in use hands over its text.
    ToolPanel->setFocusPolicy(Qt::ClickFocus);
    outer->addWidget(ToolPanel);
    auto *tools = new QHBoxLayout(ToolPanel);
    tools->setContentsMargins(4, 4, 4, 4);
    const auto toolButton = [&](const char *name, const QString &caption) {
        auto *button = MakeControl<TSpeedButton>(this, ToolPanel, name);
        button->SetCaption(caption);
        button->SetHint(caption);
        button->setMinimumWidth(70);
        tools->addWidget(button);
        return button;
    };
    UjBTN = toolButton("UjBTN", QStringLiteral("Új"));
    ModositBTN = toolButton("ModositBTN", QStringLiteral("Módosít"));
    TorolBTN = toolButton("TorolBTN", QStringLiteral("Töröl"));
    NezBTN = toolButton("NezBTN", QStringLiteral("Néz"));
    RogBTN = toolButton("RogBTN", QStringLiteral("Rögzít"));
    RolBackBTN = toolButton("RolBackBTN", QStringLiteral("Mégsem"));
    tools->addStretch(1);
    // Placed over the "FRO" panel by PlaceFilterPanel, outside the row of buttons.
    FilterPanel = MakeControl<TPanel>(this, ToolPanel, "FilterPanel");
    auto *filter = new QHBoxLayout(FilterPanel);
    filter->setContentsMargins(6, 2, 6, 2);
    KeresLabel = MakeLabel(this, FilterPanel, "KeresLabel", QStringLiteral("Keres"));
    KeresEdit = MakeControl<TEdit>(this, FilterPanel, "KeresEdit");
    filter->addWidget(KeresLabel);
    filter->addWidget(KeresEdit, 1);
    ToolPanel->setMinimumHeight(FilterPanel->sizeHint().height() + tools->contentsMargins().top()
                                + tools->contentsMargins().bottom());
    ToolPanel->installEventFilter(this);

    // The bottom panel: the list above the edit panel.
    CutPanel = MakeControl<TPanel>(this, this, "CutPanel");
    CutPanel->setFrameShape(QFrame::NoFrame);
    CutPanel->installEventFilter(this);
    outer->addWidget(CutPanel, 1);
    auto *cut = new QVBoxLayout(CutPanel);
    cut->setContentsMargins(0, 0, 0, 0);
    cut->setSpacing(2);

    PahGrid = MakeControl<TDBGrid>(this, CutPanel, "PahGrid");
    QFont large = PahGrid->font();
    large.setPointSize(10);
    PahGrid->setFont(large);
    PahGrid->SetRowSelect(true);
    PahGrid->SetIndicator(true);
    PahGrid->SetReadOnly(true);
    PahGrid->SetDefaultDrawing(false);
    PahGrid->SetTitleHeight(scale.Height(22));
    PahGrid->SetDefaultRowHeight(scale.Height(36));
    PahGrid->SetDataSource(PahDs);
    PahGrid->AddColumn(QStringLiteral("ALREND")).SetWidth(scale.Width(60));
    PahGrid->AddColumn(QStringLiteral("PAHNEV"));
    PahGrid->AddColumn(QStringLiteral("BTOKOD")).SetWidth(scale.Width(40));
    PahGrid->AddColumn(QStringLiteral("KONVER")).SetWidth(scale.Width(40));
    for (int i : {0, 2, 3})
        PahGrid->Columns(i)->SetAlignment(TAlignment::taCenter);
    PahGrid->OnDrawColumnCell = [this](TDBGrid *grid, TCanvas &canvas, const QRect &rect, int row, TColumn *column,
                                       TGridDrawState) { PahGridDrawColumnCell(grid, canvas, rect, row, column); };
    PahGrid->OnTitleClick = [this](TColumn *column) { PahGridTitleClick(column); };
    PahGrid->OnMouseUp = [this](TDBGrid *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        PahGridMouseUp(button, shift, x, y);
    };
    cut->addWidget(PahGrid, 1);
    CheckedImage = MakeControl<TImage>(this, CutPanel, "CheckedImage");
    CheckedImage->SetPicture(CheckPicture(true));
    CheckedImage->SetVisible(false);
    UnCheckedImage = MakeControl<TImage>(this, CutPanel, "UnCheckedImage");
    UnCheckedImage->SetPicture(CheckPicture(false));
    UnCheckedImage->SetVisible(false);

    EditPanel = MakeControl<TPanel>(this, CutPanel, "EditPanel");
    EditPanel->installEventFilter(this);
    cut->addWidget(EditPanel);
    auto *edit = new QHBoxLayout(EditPanel);
    edit->setContentsMargins(6, 4, 5, 5);

    // The place's name and address.
    auto *address = new QGridLayout;
    edit->addLayout(address, 1);
    auto *heading = MakeLabel(this, EditPanel, "PahHeading", QStringLiteral("PÉNZÁTVÉTELI HELY"));
    heading->SetFontBold(true);
    address->addWidget(heading, 0, 0, 1, 2);
    const auto dbEdit = [&](const char *name, const char *field, const char *labelName, const QString &caption,
                            int row) {
        auto *box = MakeControl<TDBEdit>(this, EditPanel, name);
        box->SetDataSource(PahDs);
        box->SetDataField(QString::fromLatin1(field));
        address->addWidget(MakeLabel(this, EditPanel, labelName, caption), row, 0);
        address->addWidget(box, row, 1);
        return box;
    };
    PahNevEdit = dbEdit("PahNevEdit", "PAHNEV", "PahNevLabel", QStringLiteral("Üzlet neve"), 1);
    auto *addressHeading = MakeLabel(this, EditPanel, "PahCimLabel", QStringLiteral("Üzlet címe"));
    addressHeading->SetFontBold(true);
    address->addWidget(addressHeading, 2, 0, 1, 2);
    PahIraEdit = dbEdit("PahIraEdit", "PAHIRA", "PahIraLabel", QStringLiteral("Ir. sz."), 3);
    PahVarEdit = dbEdit("PahVarEdit", "PAHVAR", "PahVarLabel", QStringLiteral("Település"), 4);
    PahUtcEdit = dbEdit("PahUtcEdit", "PAHUTC", "PahUtcLabel", QStringLiteral("Közterület neve"), 5);
    PahKtrEdit = dbEdit("PahKtrEdit", "PAHKTR", "PahKtrLabel", QStringLiteral("Ktr. jellege"), 6);
    PahHszEdit = dbEdit("PahHszEdit", "PAHHSZ", "PahHszLabel", QStringLiteral("HSZ"), 7);
    PahEpuEdit = dbEdit("PahEpuEdit", "PAHEPU", "PahEpuLabel", QStringLiteral("Épület"), 8);
    PahLepEdit = dbEdit("PahLepEdit", "PAHLEP", "PahLepLabel", QStringLiteral("Lépcsőház"), 9);
    PahEmeEdit = dbEdit("PahEmeEdit", "PAHEME", "PahEmeLabel", QStringLiteral("Emelet"), 10);
    PahAjtEdit = dbEdit("PahAjtEdit", "PAHAJT", "PahAjtLabel", QStringLiteral("Ajtó"), 11);
    address->setRowStretch(12, 1);

    // The source: the module choice and one panel per module below it. The
    // module panels share one place and keep it while hidden, so nothing
    // moves when the current place changes module or there is no place.
    auto *source = new QVBoxLayout;
    source->setSpacing(0);
    edit->addLayout(source, 1);
    SourcePanel = MakeControl<TPanel>(this, EditPanel, "SourcePanel");
    source->addWidget(SourcePanel);
    auto *modules = new QGridLayout;
    source->addLayout(modules, 1);
    auto *sourceLayout = new QVBoxLayout(SourcePanel);
    sourceLayout->setContentsMargins(4, 2, 4, 2);
    auto *sourceHeading = MakeLabel(this, SourcePanel, "SourceHeading", QStringLiteral("ADATFORRÁS"));
    sourceHeading->SetFontBold(true);
    sourceLayout->addWidget(sourceHeading);
    auto *choiceRow = new QHBoxLayout;
    sourceLayout->addLayout(choiceRow);
    choiceRow->addWidget(MakeLabel(this, SourcePanel, "AlrendLabel", QStringLiteral("Alrendszer")));
    ModuleChoicePanel = MakeControl<TPanel>(this, SourcePanel, "ModuleChoicePanel");
    ModuleChoicePanel->setFixedHeight(scale.Height(26));
    choiceRow->addWidget(ModuleChoicePanel, 1);
    FROBtn = MakeControl<TRadioButton>(this, ModuleChoicePanel, "FROBtn");
    FOKBtn = MakeControl<TRadioButton>(this, ModuleChoicePanel, "FOKBtn");
    SPABtn = MakeControl<TRadioButton>(this, ModuleChoicePanel, "SPABtn");
    for (TRadioButton *button : {FROBtn, FOKBtn, SPABtn}) {
        button->SetCaption(button->Name().left(3));
        button->setGeometry(0, scale.Height(3), scale.Width(60), scale.Height(20));
        ConnectHandler(button, &QRadioButton::clicked, this, [this] { FOKBtnClick(); });
    }

    const auto modulePanel = [&](const char *name) {
        auto *panel = MakeControl<TPanel>(this, EditPanel, name);
        panel->setFrameShape(QFrame::NoFrame);
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
        modules->addWidget(panel, 0, 0);
        return panel;
    };
    const auto dbText = [&](QWidget *parent, const char *name, TDataSource *data, const char *field) {
        auto *text = MakeControl<TDBText>(this, parent, name);
        text->SetDataSource(data);
        text->SetDataField(QString::fromLatin1(field));
        return text;
    };
    const auto copyButton = [&](QWidget *parent, const char *name, const QString &caption) {
        auto *button = MakeControl<TBitBtn>(this, parent, name);
        button->SetCaption(caption);
        return button;
    };

    FroPanel = modulePanel("FroPanel");
    auto *fro = new QGridLayout(FroPanel);
    HtlCombo = MakeControl<TDBLookupComboBox>(this, FroPanel, "HtlCombo");
    HtlCombo->SetListSource(HtlDs);
    HtlCombo->SetKeyField(QStringLiteral("HTLNUM"));
    HtlCombo->SetListField(QStringLiteral("MEGNEV"));
    HtlCombo->SetDataSource(PahDs);
    HtlCombo->SetDataField(QStringLiteral("HTLNUM"));
    fro->addWidget(MakeLabel(this, FroPanel, "HtlLabel", QStringLiteral("Hotel")), 0, 0);
    fro->addWidget(HtlCombo, 0, 1, 1, 3);
    fro->addWidget(MakeLabel(this, FroPanel, "HtlCimLabel", QStringLiteral("Cím")), 1, 0);
    HtlIraText = dbText(FroPanel, "HtlIraText", HtlDs, "IRASZA");
    HtlVarText = dbText(FroPanel, "HtlVarText", HtlDs, "VAROSA");
    HtlUtcText = dbText(FroPanel, "HtlUtcText", HtlDs, "UTCASZ");
    fro->addWidget(HtlIraText, 1, 1);
    fro->addWidget(HtlVarText, 1, 2);
    fro->addWidget(HtlUtcText, 2, 1, 1, 3);
    AtutalCheck = MakeControl<TDBCheckBox>(this, FroPanel, "AtutalCheck");
    AtutalCheck->SetCaption(QStringLiteral("Folyószámla küldendő"));
    BelszaCheck = MakeControl<TDBCheckBox>(this, FroPanel, "BelszaCheck");
    BelszaCheck->SetCaption(QStringLiteral("Belső számla küldendő"));
    for (auto [box, field] : {std::pair{AtutalCheck, "ATUTAL"}, std::pair{BelszaCheck, "BELSZA"}}) {
        box->SetValueChecked(QStringLiteral("I"));
        box->SetValueUnchecked(QStringLiteral("N"));
        box->SetDataSource(PahDs);
        box->SetDataField(QString::fromLatin1(field));
    }
    fro->addWidget(AtutalCheck, 3, 1, 1, 3);
    fro->addWidget(BelszaCheck, 4, 1, 1, 3);
    HtlToPahBTN = copyButton(FroPanel, "HtlToPahBTN", QStringLiteral("Telephely adatainak átvétele"));
    fro->addWidget(HtlToPahBTN, 5, 1, 1, 3);
    fro->setRowStretch(6, 1);
    fro->setColumnStretch(3, 1);

    FokPanel = modulePanel("FokPanel");
    auto *fok = new QGridLayout(FokPanel);
    BtoTelCombo = MakeControl<TDBLookupComboBox>(this, FokPanel, "BtoTelCombo");
    BtoTelCombo->SetListSource(FokBTODs);
    BtoTelCombo->SetKeyField(QStringLiteral("KeyFld"));
    BtoTelCombo->SetListField(QStringLiteral("ShowCp"));
    fok->addWidget(MakeLabel(this, FokPanel, "BtoTelLabel", QStringLiteral("Választható")), 0, 0);
    fok->addWidget(BtoTelCombo, 0, 1, 1, 3);
    fok->addWidget(MakeLabel(this, FokPanel, "TelNevLabel", QStringLiteral("Telephely")), 1, 0);
    TelNevText = dbText(FokPanel, "TelNevText", FokBTODs, "TELNEV");
    fok->addWidget(TelNevText, 1, 1, 1, 3);
    fok->addWidget(MakeLabel(this, FokPanel, "TelCimLabel", QStringLiteral("Telephely címe")), 2, 0);
    TelIraText = dbText(FokPanel, "TelIraText", FokBTODs, "TELIRA");
    TelVarText = dbText(FokPanel, "TelVarText", FokBTODs, "TELVAR");
    TelCimText = dbText(FokPanel, "TelCimText", FokBTODs, "TELCIM");
    fok->addWidget(TelIraText, 2, 1);
    fok->addWidget(TelVarText, 2, 2);
    fok->addWidget(TelCimText, 3, 1, 1, 3);
    fok->addWidget(MakeLabel(this, FokPanel, "BtoKodLabel", QStringLiteral("Számlatömb azonosító")), 4, 0);
    BtoKodText = dbText(FokPanel, "BtoKodText", FokBTODs, "BTOKOD");
    BtoNevText = dbText(FokPanel, "BtoNevText", FokBTODs, "BTONEV");
    fok->addWidget(BtoKodText, 4, 1);
    fok->addWidget(BtoNevText, 4, 2, 1, 2);
    TelToPahBTN = copyButton(FokPanel, "TelToPahBTN", QStringLiteral("Telephely adatainak átvétele szálloda-adatokból"));
    fok->addWidget(TelToPahBTN, 5, 1, 1, 3);
    fok->setRowStretch(6, 1);
    fok->setColumnStretch(3, 1);

    SpaPanel = modulePanel("SpaPanel");
    auto *spa = new QGridLayout(SpaPanel);
    SpaBTOCombo = MakeControl<TDBLookupComboBox>(this, SpaPanel, "SpaBTOCombo");
    SpaBTOCombo->SetListSource(SpaBTODs);
    SpaBTOCombo->SetKeyField(QStringLiteral("BTOKOD"));
    SpaBTOCombo->SetListField(QStringLiteral("BTOKOD"));
    SpaBTOCombo->SetDataSource(PahDs);
    SpaBTOCombo->SetDataField(QStringLiteral("BTOKOD"));
    spa->addWidget(MakeLabel(this, SpaPanel, "SpaBTOLabel", QStringLiteral("Számlatömb azonosító")), 0, 0);
    spa->addWidget(SpaBTOCombo, 0, 1);
    SpaBtoNevText = dbText(SpaPanel, "SpaBtoNevText", SpaBTODs, "BTONEV");
    spa->addWidget(SpaBtoNevText, 1, 1, 1, 2);
    SysToPathBTN = copyButton(SpaPanel, "SysToPathBTN", QStringLiteral("Telephely adatainak átvétele Rendszerparaméterkből"));
    spa->addWidget(SysToPathBTN, 2, 1, 1, 2);
    spa->setRowStretch(3, 1);
    spa->setColumnStretch(2, 1);

    ConnectHandler(UjBTN, &QToolButton::clicked, this, [this] { UjBTNClick(); });
    ConnectHandler(ModositBTN, &QToolButton::clicked, this, [this] { ModositBTNClick(); });
    ConnectHandler(TorolBTN, &QToolButton::clicked, this, [this] { TorolBTNClick(); });
    ConnectHandler(NezBTN, &QToolButton::clicked, this, [this] { NezBTNClick(); });
    ConnectHandler(RogBTN, &QToolButton::clicked, this, [this] { RogBTNClick(); });
    ConnectHandler(RolBackBTN, &QToolButton::clicked, this, [this] { RolBackBTNClick(); });
    ConnectHandler(HtlToPahBTN, &QPushButton::clicked, this, [this] { HtlToPahBTNClick(); });
    ConnectHandler(TelToPahBTN, &QPushButton::clicked, this, [this] { TelToPahBTNClick(); });
    ConnectHandler(SysToPathBTN, &QPushButton::clicked, this, [this] { SysToPathBTNClick(); });
    ConnectHandler(KeresEdit, &QLineEdit::textChanged, this, [this] { KeresEditChange(); });
}

bool TfAlap::FilterEvent(QObject *watched, QEvent *event)
{
    if ((watched == CutPanel || watched == EditPanel || watched == ToolPanel) && event->type() == QEvent::Resize)
        CutPanelResize();
    return TFrame::FilterEvent(watched, event);
}

void TfAlap::Init()
{
    if (FFirstActivated)
        return;
    FFirstActivated = true;
    FirstActivate();
}

void TfAlap::FirstActivate()
{
    ChooseSpaSource();
    ArrangeModuleButtons();

    SetColor(FrameColor);
    ToolPanel->SetColor(FrameColor);
    CutPanel->SetColor(FrameColor);
    EditPanel->SetColor(FrameColor);
    for (TPanel *panel : {FilterPanel, SourcePanel, ModuleChoicePanel, FroPanel, FokPanel, SpaPanel})
        panel->SetColor(PanelColor);
    for (TPanel *panel : {FroPanel, FokPanel, SpaPanel}) {
        for (TDBText *text : panel->findChildren<TDBText *>())
            text->SetColor(TDM::Light(PanelColor, 1.1));
    }
    PahGrid->SetColor(ListColor);
    PahGrid->SetFixedColor(FrameColor);

    PahT->Open();
    SetOrderColumn(0);
    SetEditLayout(false);
    CutPanelResize();
}

void TfAlap::ChooseSpaSource()
{
    const bool gyofim =
        DM()->IBQueryGetValue(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'GYOFIM' "),
                              QStringLiteral("0"))
        != QLatin1String("0");
    SpaBTODs->SetDataSet(gyofim ? Bto712T : Bto709T);
}

void TfAlap::ArrangeModuleButtons()
{
    FROBtn->SetVisible(DM()->FModules.Contains(TModule::lFRO));
    FOKBtn->SetVisible(DM()->FModules.Contains(TModule::lFOK));
    SPABtn->SetVisible(DM()->FModules.Contains(TModule::lSPA));
    FDefaultAlrend.clear();
    const TDesignScale scale;
    int left = scale.Width(5);
    for (TRadioButton *button : {FROBtn, FOKBtn, SPABtn}) {
        if (!button->Visible())
            continue;
        button->SetLeft(left);
        left += scale.Width(65);
        if (FDefaultAlrend.isEmpty())
            FDefaultAlrend = button->Caption();
    }
    if (FOKBtn->Visible())
        FokBTOT->Open();
    if (FROBtn->Visible())
        HtlT->Open();
    if (SPABtn->Visible())
        SpaBTODs->DataSet()->Open();
}

void TfAlap::CutPanelResize()
{
    PahGrid->Columns(1)->SetWidth(PahGrid->Width() - TDesignScale().Width(175));
    PlaceFilterPanel();
}

void TfAlap::PlaceFilterPanel()
{
    // The search takes the "FRO" panel's left edge and width.
    const QPoint fro = ToolPanel->mapFrom(this, FroPanel->parentWidget()->mapTo(this, FroPanel->pos()));
    const int height = FilterPanel->sizeHint().height();
    FilterPanel->setGeometry(fro.x(), (ToolPanel->height() - height) / 2, FroPanel->width(), height);
}

void TfAlap::SetOrderColumn(int index)
{
    FOrderColumn = index;
    PahT->SetIndexFieldNames(PahGrid->Columns(index)->FieldName());
}

void TfAlap::PahGridTitleClick(TColumn *column)
{
    SetOrderColumn(column->Index());
}

void TfAlap::KeresEditChange()
{
    if (PahT->State() == TDataSetState::dsBrowse)
        TDM::SearchStr(KeresEdit->Text(), PahT->FieldByName(PahGrid->Columns(FOrderColumn)->FieldName()), false);
}

void TfAlap::SetEditLayout(bool editing)
{
    for (TSpeedButton *button : {UjBTN, ModositBTN, TorolBTN})
        button->SetVisible(!editing);
    for (TSpeedButton *button : {NezBTN, RogBTN, RolBackBTN})
        button->SetVisible(editing);
    SetControlsEnabled(editing, EditPanel);
    SetControlsEnabled(!editing, KeresEdit);
    SetControlsEnabled(!editing, PahGrid);
    SetControlsEnabled(!editing, FilterPanel);
}

void TfAlap::SetControlsEnabled(bool enabled, QWidget *control)
{
    // Picture buttons take the value; other controls drawn on their parent are left alone.
    if (qobject_cast<TSpeedButton *>(control)) {
        control->setEnabled(enabled);
        return;
    }
    if (qobject_cast<TLabel *>(control) || qobject_cast<TDBText *>(control) || qobject_cast<TImage *>(control))
        return;
    const bool container = qobject_cast<TPanel *>(control) || qobject_cast<TFrame *>(control);
    if (container) {
        for (QWidget *child : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            SetControlsEnabled(enabled, child);
        return;
    }
    control->setEnabled(enabled);
    const TColor color = enabled ? EnabledEditColor : DisabledEditColor;
    if (auto *box = qobject_cast<TEdit *>(control))
        box->SetColor(color);
    else if (auto *dbBox = qobject_cast<TDBEdit *>(control))
        dbBox->SetColor(color);
    else if (auto *picker = qobject_cast<TDBLookupComboBox *>(control))
        picker->SetColor(color);
    else if (auto *masked = qobject_cast<TMaskEdit *>(control))
        masked->SetColor(color);
}

bool TfAlap::Editing() const
{
    return PahT->State() == TDataSetState::dsInsert || PahT->State() == TDataSetState::dsEdit;
}

void TfAlap::UjBTNClick()
{
    if (PahT->State() != TDataSetState::dsBrowse)
        return;
    SetEditLayout(true);
    TScopeGuard undo([this] { SetEditLayout(false); });
    PahT->Insert();
    undo.Dismiss();
    PahNevEdit->setFocus();
}

void TfAlap::ModositBTNClick()
{
    if (PahT->State() != TDataSetState::dsBrowse)
        return;
    SetEditLayout(true);
    TScopeGuard undo([this] { SetEditLayout(false); });
    PahT->Edit();
    undo.Dismiss();
    PahNevEdit->setFocus();
}

void TfAlap::NezBTNClick()
{
    if (!Editing())
        return;
    PahT->Cancel();
    SetEditLayout(false);
}

void TfAlap::RolBackBTNClick()
{
    // The edits are dropped and the list is shown again, as with "Néz".
    if (!Editing())
        return;
    PahT->Cancel();
    SetEditLayout(false);
}

void TfAlap::RogBTNClick()
{
    if (!Editing())
        return;
    ToolPanel->setFocus();
    // The edit in use hands over its text even when the window is not active.
    PahT->UpdateRecord();
    if (!ValidatePlace())
        return;
    try {
        PahT->Post();
    } catch (const EDatabaseError &error) {
        // The row stays in editing, so the user can put it right.
        MessageBox(QStringLiteral("A pénzátvételi hely mentése nem sikerült!\n") + error.Message(),
                   Application().Title(), MB_ICONERROR | MB_TASKMODAL);
        return;
    }
    SetEditLayout(false);
}

void TfAlap::TorolBTNClick()
{
    if (PahT->State() != TDataSetState::dsBrowse || PahT->IsEmpty())
        return;
    const QString question = QStringLiteral("A törlés után a lap visszaállítására nincs semmilyen mód!;Biztos, hogy kitörli?")
                                 .replace(QLatin1Char(';'), QLatin1Char('\n'));
    if (MessageBox(question, Application().Title(), MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
        PahT->Delete();
}

void TfAlap::PahTNewRecord()
{
    const QString next = DM()->IBQueryGetValue(QStringLiteral(" select GEN_ID( G_HOTPAH_AUTINC, 1 ) from RDB$DATABASE "),
                                               QStringLiteral("0"));
    PahT->FieldByName(QStringLiteral("AUTINC"))->SetAsString(next);
    PahT->FieldByName(QStringLiteral("KONVER"))->SetAsString(QStringLiteral("I"));
    PahT->FieldByName(QStringLiteral("ALREND"))->SetAsString(FDefaultAlrend);
    PahT->FieldByName(QStringLiteral("ATUTAL"))->SetAsString(QStringLiteral("I"));
    PahT->FieldByName(QStringLiteral("BELSZA"))->SetAsString(QStringLiteral("N"));
}

QString TfAlap::Text(const QString &fieldName) const
{
    return PahT->FieldByName(fieldName)->AsString();
}

void TfAlap::SetText(const QString &fieldName, const QString &text)
{
    PahT->FieldByName(fieldName)->SetAsString(text);
}

void TfAlap::PahTCalcFields()
{
    QString shown = QStringLiteral(" ");
    for (const char *name : {"PAHIRA", "PAHVAR", "PAHUTC", "PAHKTR", "PAHHSZ"})
        shown += Text(QString::fromLatin1(name)) + QLatin1Char(' ');
    PahT->FieldByName(QStringLiteral("ShowCm"))->SetAsString(shown);
}

bool TfAlap::FieldFilled(TDBEdit *edit)
{
    edit->setFocus();
    edit->SelectAll();
    return !edit->Field()->AsString().trimmed().isEmpty();
}

bool TfAlap::CheckRequiredFields()
{
    const auto fail = [](const QString &message) {
        ShowMessage(message);
        return false;
    };
    if (!FieldFilled(PahNevEdit))
        return fail(QStringLiteral("Üzlet neve mező kitöltése kötelező!"));
    if (!FieldFilled(PahIraEdit))
        return fail(QStringLiteral("Ir. sz. mező kitöltése kötelező!"));
    if (!FieldFilled(PahVarEdit))
        return fail(QStringLiteral("Település mező kitöltése kötelező!"));
    const bool hrsz = PahKtrEdit->Text().trimmed().toUpper() == QLatin1String("HRSZ.");
    const bool street = FieldFilled(PahUtcEdit);
    if (!street && !hrsz)
        return fail(QStringLiteral("Közterület neve mező kitöltése kötelező!"));
    if (street && hrsz)
        return fail(QStringLiteral("HRSZ. esetén Közterület neve mező nem tölthető ki!"));
    if (!FieldFilled(PahKtrEdit))
        return fail(QStringLiteral("Ktr. jellege mező kitöltése kötelező!"));
    if (!FieldFilled(PahHszEdit))
        return fail(QStringLiteral("HSZ mező kitöltése kötelező!"));
    return true;
}

void TfAlap::StripMarkup()
{
    for (int i = 0; i < PahT->FieldCount(); ++i) {
        TField *field = PahT->Fields(i);
        const bool text = field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftFixedChar;
        if (!text || field->Calculated() || field->IsNull())
            continue;
        QString value = field->AsString();
        value.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('&'));
        if (value != field->AsString())
            field->SetAsString(value);
    }
}

bool TfAlap::CheckModuleSource()
{
    const QString alrend = Text(QStringLiteral("ALREND"));
    TField *telnum = PahT->FieldByName(QStringLiteral("TELNUM"));
    TField *htlnum = PahT->FieldByName(QStringLiteral("HTLNUM"));
    TField *btokod = PahT->FieldByName(QStringLiteral("BTOKOD"));
    if (alrend == QLatin1String("FOK")) {
        BtoTelCombo->setFocus();
        const Variant key = BtoTelCombo->KeyValue();
        if (key.IsClear() || !FokBTOT->Locate(QStringLiteral("KeyFld"), key))
            return false;
        telnum->SetAsVariant(FokBTOT->FieldByName(QStringLiteral("TELNUM"))->AsVariant());
        btokod->SetAsString(FokBTOT->FieldByName(QStringLiteral("BTOKOD"))->AsString().trimmed());
        htlnum->Clear();
        return true;
    }
    if (alrend == QLatin1String("FRO")) {
        HtlCombo->setFocus();
        if (htlnum->IsNull())
            return false;
        telnum->Clear();
        btokod->Clear();
        return true;
    }
    if (alrend == QLatin1String("SPA")) {
        SpaBTOCombo->setFocus();
        if (btokod->AsString().trimmed().isEmpty())
            return false;
        telnum->Clear();
        htlnum->Clear();
        return true;
    }
    // A place of no module offered here has no source to save.
    return false;
}

bool TfAlap::IsDuplicatePlace()
{
    const TField *telnum = PahT->FieldByName(QStringLiteral("TELNUM"));
    const TField *htlnum = PahT->FieldByName(QStringLiteral("HTLNUM"));
    const QString sql = FormatSql(
        QStringLiteral("SELECT 1 FROM hotpah WHERE alrend = %s  and coalesce( telnum, 0 ) = %d  and coalesce( htlnum, 0 ) "
                       "= %d  and coalesce( btokod, '' ) = %s  and autinc <> %d "),
        {QuotedStr(Text(QStringLiteral("ALREND"))), telnum->IsNull() ? 0 : telnum->AsInteger(),
         htlnum->IsNull() ? 0 : htlnum->AsInteger(), QuotedStr(Text(QStringLiteral("BTOKOD"))),
         PahT->FieldByName(QStringLiteral("AUTINC"))->AsInteger()});
    if (DM()->IBQueryGetValue(sql, QStringLiteral("0")) != QLatin1String("1"))
        return false;
    ShowMessage(QStringLiteral("Ilyen paraméterekkel már van másik lap kitöltve"));
    return true;
}

bool TfAlap::ValidatePlace()
{
    if (!CheckRequiredFields())
        return false;
    // A place on a lot number has no street name: an empty text, which the column (not null) takes.
    if (PahT->FieldByName(QStringLiteral("PAHUTC"))->IsNull())
        PahT->FieldByName(QStringLiteral("PAHUTC"))->SetAsString(QString());
    StripMarkup();
    if (!CheckModuleSource())
        return false;
    return !IsDuplicatePlace();
}

bool TfAlap::HitKonverColumn(int x, int y) const
{
    // A tick of a place: the flag column on a row of the list, never its title
    // (a click there only orders the list).
    const TGridCoord cell = PahGrid->MouseCoord(x, y);
    if (cell.Y < PahGrid->TitleOffset() || cell.X < PahGrid->IndicatorOffset())
        return false;
    return PahGrid->Columns(cell.X - PahGrid->IndicatorOffset())->FieldName() == QLatin1String("KONVER");
}

void TfAlap::PahGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton || !HitKonverColumn(x, y) || PahT->State() != TDataSetState::dsBrowse)
        return;
    const QString value = TDM::BoolToString(Text(QStringLiteral("KONVER")) == QLatin1String("N"));
    if (shift.testFlag(Qt::ControlModifier))
        SetKonverAll(value);
    else
        SetKonver(value);
}

void TfAlap::SetKonver(const QString &value)
{
    // With no current place there is nothing to write (editing would add an empty one).
    if (PahT->IsEmpty())
        return;
    PahT->Edit();
    TScopeGuard cancel([this] { PahT->Cancel(); });
    PahT->FieldByName(QStringLiteral("KONVER"))->SetAsString(value);
    PahT->Post();
    cancel.Dismiss();
}

void TfAlap::SetKonverAll(const QString &value)
{
    if (PahT->IsEmpty())
        return;
    const TBookmark current = PahT->GetBookmark();
    // Posting may move a row within the list's order: the rows are visited by their bookmarks.
    QList<TBookmark> rows;
    PahT->DisableControls();
    TScopeGuard enable([this] { PahT->EnableControls(); });
    for (PahT->First(); !PahT->Eof(); PahT->Next())
        rows.append(PahT->GetBookmark());
    for (TBookmark row : rows) {
        PahT->GotoBookmark(row);
        SetKonver(value);
    }
    PahT->GotoBookmark(current);
}

void TfAlap::PahGridDrawColumnCell(TDBGrid *sender, TCanvas &canvas, const QRect &rect, int row, TColumn *column)
{
    TColor background = ListColor;
    if (row == sender->CurrentRow())
        background = TDM::Light(background, 0.5);
    if (column->Index() == FOrderColumn)
        background = TDM::Light(background, 0.9);
    canvas.SetBrushColor(background);
    canvas.SetFontColor(clBlack);
    canvas.SetFontSize(10);
    canvas.FillRect(rect);
    const QString name = column->FieldName();
    const QString text = sender->CellValue(row, column->Field()).AsString().trimmed();
    if (name == QLatin1String("PAHNEV")) {
        const int line = canvas.TextHeight(QStringLiteral("MG")) + 1;
        canvas.TextRect(QRect(rect.left(), rect.top(), rect.width(), line), rect.left() + 1, rect.top() + 1, text);
        const QString address = sender->CellValue(row, PahT->FieldByName(QStringLiteral("ShowCm"))).AsString();
        canvas.TextRect(QRect(rect.left(), rect.top() + line, rect.width(), line), rect.left() + 1, rect.top() + line + 1,
                        address);
    } else if (name == QLatin1String("KONVER")) {
        const QImage picture = (text == QLatin1String("I") ? CheckedImage : UnCheckedImage)->Picture();
        canvas.Draw(rect.left() + (rect.width() - picture.width()) / 2, rect.top() + (rect.height() - picture.height()) / 2,
                    picture);
    } else {
        canvas.TextRect(rect, rect.left() + (rect.width() - canvas.TextWidth(text)) / 2,
                        rect.top() + (rect.height() - canvas.TextHeight(text)) / 2, text);
    }
}

QString TfAlap::BlockKey(const TDataSet *data)
{
    // The helper procedure returns the block padded (char); the place holds it without blanks.
    return data->FieldByName(QStringLiteral("BTOKOD"))->AsString().trimmed() + QLatin1Char('_')
        + data->FieldByName(QStringLiteral("TELNUM"))->AsString();
}

void TfAlap::FokBTOTCalcFields()
{
    FokBTOT->FieldByName(QStringLiteral("KeyFld"))->SetAsString(BlockKey(FokBTOT));
    FokBTOT->FieldByName(QStringLiteral("ShowCp"))
        ->SetAsString(FokBTOT->FieldByName(QStringLiteral("TELNEV"))->AsString() + QLatin1Char('-')
                      + FokBTOT->FieldByName(QStringLiteral("BTOKOD"))->AsString().trimmed());
}

void TfAlap::SyncModuleButtons()
{
    const QString alrend = PahT->Active() ? Text(QStringLiteral("ALREND")) : QString();
    for (TRadioButton *button : {FROBtn, FOKBtn, SPABtn}) {
        // Exclusive buttons refuse to be all unticked; the group is left exclusive again below.
        button->setAutoExclusive(false);
        button->SetChecked(button->Visible() && button->Caption() == alrend);
    }
    for (TRadioButton *button : {FROBtn, FOKBtn, SPABtn})
        button->setAutoExclusive(true);
    ShowModulePanel();
}

void TfAlap::ShowModulePanel()
{
    const QString alrend = PahT->Active() ? Text(QStringLiteral("ALREND")) : QString();
    FroPanel->SetVisible(alrend == QLatin1String("FRO"));
    FokPanel->SetVisible(alrend == QLatin1String("FOK"));
    SpaPanel->SetVisible(alrend == QLatin1String("SPA"));
}

void TfAlap::PahDsDataChange(TField *field)
{
    if (field)
        return;
    SyncModuleButtons();
    if (PahT->Active() && Text(QStringLiteral("ALREND")) == QLatin1String("FOK"))
        BtoTelCombo->SetKeyValue(BlockKey(PahT));
}

void TfAlap::FOKBtnClick()
{
    if (!Editing())
        return;
    for (TRadioButton *button : {FROBtn, FOKBtn, SPABtn}) {
        if (button->Checked())
            PahT->FieldByName(QStringLiteral("ALREND"))->SetAsString(button->Caption());
    }
    ShowModulePanel();
}

QStringList TfAlap::SplitAddressWords(const QString &text)
{
    QStringList words = QString(text).replace(QLatin1Char(' '), QLatin1Char('\n')).split(QLatin1Char('\n'));
    words.removeAll(QString());
    while (words.size() < 6)
        words.append(QString());
    return words;
}

void TfAlap::HtlToPahBTNClick()
{
    if (!Editing() || !HtlT->Active() || HtlT->IsEmpty())
        return;
    const auto list = [this](const char *name) { return HtlT->FieldByName(QString::fromLatin1(name))->AsString(); };
    SetText(QStringLiteral("PAHNEV"), list("MEGNEV"));
    SetText(QStringLiteral("PAHIRA"), list("IRASZA"));
    SetText(QStringLiteral("PAHVAR"), list("VAROSA"));
    const QStringList words = SplitAddressWords(list("UTCASZ"));
    SetText(QStringLiteral("PAHUTC"), words.at(0));
    SetText(QStringLiteral("PAHKTR"), words.at(1));
    SetText(QStringLiteral("PAHHSZ"), words.at(2));
}

void TfAlap::TelToPahBTNClick()
{
    if (!Editing() || !FokBTOT->Active() || FokBTOT->IsEmpty())
        return;
    const auto list = [this](const char *name) { return FokBTOT->FieldByName(QString::fromLatin1(name))->AsString(); };
    SetText(QStringLiteral("PAHNEV"), list("TELNEV"));
    SetText(QStringLiteral("PAHIRA"), list("TELIRA"));
    SetText(QStringLiteral("PAHVAR"), list("TELVAR"));
    const QStringList words = SplitAddressWords(list("TELCIM"));
    SetText(QStringLiteral("PAHUTC"), words.at(0));
    SetText(QStringLiteral("PAHKTR"), words.at(1));
    SetText(QStringLiteral("PAHHSZ"), words.at(2));
}

void TfAlap::SysToPathBTNClick()
{
    if (!Editing())
        return;
    const auto system = [](const char *key) {
        return DM()
            ->IBQueryGetValue(FormatSql(QStringLiteral("select erteke from hotsys where alrend = 'HOT' and syskod = %s "),
                                        {QuotedStr(QString::fromLatin1(key))}),
                              QString())
            .trimmed();
    };
    SetText(QStringLiteral("PAHNEV"), system("FA_NEV"));
    const QStringList words = SplitAddressWords(system("FA_CIM"));
    const char *const targets[] = {"PAHIRA", "PAHVAR", "PAHUTC", "PAHKTR", "PAHHSZ"};
    for (int i = 0; i < 5; ++i)
        SetText(QString::fromLatin1(targets[i]), words.at(i));
}

} // namespace tp
