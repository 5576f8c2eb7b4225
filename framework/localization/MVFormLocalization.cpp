#include "tallyport/framework/localization/MVFormLocalization.h"

#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/TranslateFrame.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/localization/FormLocalizationTexts.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/data/DBLookupComboBox.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>
#include <memory>

namespace tp {

TMVFormLocalization::TMVFormLocalization(QWidget *parent)
    : TForm(parent), Texts(new TFormLocalizationTexts(NativeDatabase(), this))
{
    setObjectName(QStringLiteral("MVFormLocalization"));
    Texts->setObjectName(QStringLiteral("Texts"));
    SetCaption(QStringLiteral("Lokalizáció"));
    SetPosition(TPosition::MainFormCenter);
    const TDesignScale scale;
    SetClientSize(scale.Width(584), scale.Height(500));
    setMinimumSize(scale.Width(584), scale.Height(500));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *choosers = new QGridLayout;
    choosers->setContentsMargins(scale.Width(8), scale.Height(6), scale.Width(8), scale.Height(6));
    outer->addLayout(choosers);

    Label2 = MakeControl<TLabel>(this, this, "Label2");
    Label2->SetCaption(QStringLiteral("Nyelv"));
    choosers->addWidget(Label2, 0, 0);
    Nyelv = MakeControl<TDBLookupComboBox>(this, this, "Nyelv");
    Nyelv->SetListSource(Texts->NszDS);
    Nyelv->SetKeyField(QStringLiteral("NYEKOD"));
    Nyelv->SetListField(QStringLiteral("NYENEV"));
    Nyelv->setFixedWidth(scale.Width(145));
    Label2->SetFocusControl(Nyelv);
    choosers->addWidget(Nyelv, 0, 1);
    ConnectHandler(Nyelv, &QComboBox::activated, this, [this] { LoadTrl(); });
    CheckBox1 = MakeControl<TCheckBox>(this, this, "CheckBox1");
    CheckBox1->SetCaption(QStringLiteral("Csak a fordítás nélküliek"));
    choosers->addWidget(CheckBox1, 0, 2);
    ConnectHandler(CheckBox1, &QCheckBox::clicked, this, [this] { LoadTrl(); });

    frameListL = MakeControl<TLabel>(this, this, "frameListL");
    frameListL->SetCaption(QStringLiteral("Ablakok:"));
    choosers->addWidget(frameListL, 1, 0);
    AblCB = MakeControl<TXDBLookupComboBox>(this, this, "AblCB");
    AblCB->SetListSource(Texts->AblDS);
    AblCB->SetKeyField(QStringLiteral("FRMNAM"));
    AblCB->SetListField(QStringLiteral("FRMNAM"));
    AblCB->SetAllText(QStringLiteral("Az összes ablak"));
    AblCB->SetAllEnabled(false);
    AblCB->setFixedSize(scale.Width(200), scale.Height(21));
    frameListL->SetFocusControl(AblCB);
    choosers->addWidget(AblCB, 1, 1, 1, 2, Qt::AlignLeft);
    AblCB->OnOneSelect = [this](QObject *) { LoadTrl(); };
    choosers->setColumnStretch(3, 1);

    Grid = MakeControl<TExDBGrid>(this, this, "Grid");
    Grid->SetDataSource(Texts->TrlDS);
    Grid->SetEditing(true);
    Grid->SetAllowInsert(false);
    Grid->SetAllowAutoAppend(false);
    Grid->SetAllowDelete(true);
    Grid->SetUseEmbeddedTitleClick(true);
    struct ColumnDesign {
        const char *field;
        const char *title;
        int width;
    };
    for (const ColumnDesign &c : {ColumnDesign{"COMNAM", "Erőforrás neve", 145},
                                  ColumnDesign{"TRANSL", "Eredeti megnevezés", 200},
                                  ColumnDesign{"EXT_TRANSL", "Idegennyelvű megnevezés", 200}}) {
        TColumn &column = Grid->AddColumn(QString::fromLatin1(c.field));
        column.SetTitleCaption(QString::fromUtf8(c.title));
        column.SetWidth(scale.Width(c.width));
    }
    Grid->OnEmbeddedSort = [this](TExDBGrid *, TColumn *column) { GridEmbeddedSort(column); };
    Grid->OnKeyDown = [this](TDBGrid *, int &key, Qt::KeyboardModifiers modifiers) { GridKeyDown(key, modifiers); };
    outer->addWidget(Grid, 1);

    StatusBar1 = MakeControl<TStatusBar>(this, this, "StatusBar1");
    TStatusPanel first;
    first.Width = scale.Width(80);
    first.Text = QStringLiteral("HOTx10a");
    StatusBar1->AddPanel(first);
    StatusBar1->AddPanel(TStatusPanel());
    outer->addWidget(StatusBar1);
}

TMVFormLocalization::~TMVFormLocalization()
{
    // The lists go before the choosers: an emptied chooser must not load texts.
    AblCB->OnOneSelect = nullptr;
}

void TMVFormLocalization::SetResource(QWidget *value)
{
    if (!value || value == FResource)
        return;
    auto *form = qobject_cast<TMVForm *>(value);
    if (!form)
        throw Exception(QStringLiteral("Csak MVForm adható meg paraméterként!"));
    FResource = form;
}

void TMVFormLocalization::Init()
{
    if (!FResource)
        throw EInvalidOperation(QStringLiteral("The translation editor has no window to translate"));
    Texts->ResetModified();
    Texts->AblT->Close();
    Texts->LoadLanguages();
    if (!Texts->NszT->IsEmpty())
        Nyelv->SetKeyValue(Texts->NszT->FieldByName(QStringLiteral("NYEKOD"))->Value());

    TDataSet *texts = Texts->TrlT;
    texts->DisableControls();
    {
        TScopeGuard enable([texts] { texts->EnableControls(); });
        const QString own = TFormLocalizationTexts::WindowKey(*FResource);
        Texts->AddWindow(own);
        AblCB->SetKeyValue(own);
        for (QObject *component : ComponentModel::Components(FResource))
            if (qobject_cast<TTranslateFrame *>(component))
                Texts->AddWindow(TFormLocalizationTexts::WindowKey(*component));
        const bool frames = Texts->AblT->RecordCount() > 1;
        frameListL->SetVisible(frames);
        AblCB->SetVisible(frames);
        AblCB->SetKeyValue(own);
    }
    if (texts->Active())
        texts->First();
}

void TMVFormLocalization::LoadTrl()
{
    Texts->LoadTexts(AblCB->KeyValue().AsString(), Nyelv->KeyValue(), CheckBox1->Checked());
}

void TMVFormLocalization::GridEmbeddedSort(TColumn *column)
{
    Texts->SortTexts(column->FieldName(), Grid->DescOrder());
}

void TMVFormLocalization::GridKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    TDataSet *texts = Texts->TrlT;
    if (texts->State() == TDataSetState::dsEdit || texts->State() == TDataSetState::dsInsert)
        texts->Post();
}

void TMVFormLocalization::closeEvent(QCloseEvent *event)
{
    TForm::closeEvent(event);
    if (!event->isAccepted() || !Texts->Modified() || !FResource)
        return;
    // The next load reads the stored texts again.
    if (THot_M *hot = Hot_M())
        hot->TrlM->Close();
    FResource->SelfTranslate();
}

void ShowFormLocalization(TMVForm &form)
{
    const std::unique_ptr<TMVFormLocalization> editor(TForm::Create<TMVFormLocalization>());
    editor->SetResource(&form);
    editor->Init();
    editor->ShowModal();
}

namespace {

// The system menu of every framework window opens the editor.
const bool FormLocalizationLinked = [] {
    MVFormServices().ShowFormLocalization = ShowFormLocalization;
    return true;
}();

} // namespace

} // namespace tp
