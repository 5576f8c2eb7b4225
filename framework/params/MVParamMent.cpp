#include "tallyport/framework/params/MVParamMent.h"

#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QLineEdit>

namespace tp {

namespace {

constexpr int MaxNameLength = 20;

} // namespace

TMVParamMent::TMVParamMent(QObject *owner)
{
    SetOwner(owner);
    SetCaption(QStringLiteral("Paraméterek mentése"));
    SetPosition(TPosition::ScreenCenter);
    SetColor(DialogColor);
    const TDesignScale scale(font());
    const int width = scale.Width(300);

    Panel1 = MakeControl<TPanel>(this, this, "Panel1");
    Panel1->SetColor(DialogColor);
    Panel1->setGeometry(0, 0, width, scale.Height(41));
    Label1 = MakeLabel(this, Panel1, "Label1", QStringLiteral("A paraméterek neve"));
    Label1->move(scale.Width(8), scale.Height(4));
    Label1->SetAutoSize(true);
    Save = MakeControl<TComboBox>(this, Panel1, "Save");
    Save->setEditable(true);
    Save->setInsertPolicy(QComboBox::NoInsert);
    Save->lineEdit()->setMaxLength(MaxNameLength);
    QFont tahoma = Save->font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    Save->setFont(tahoma);
    Save->setGeometry(scale.Width(8), scale.Height(18), width - scale.Width(16), scale.Height(21));
    connect(Save, &QComboBox::editTextChanged, this, [this] { SaveChange(); });
    Label1->SetFocusControl(Save);

    Panel2 = MakeControl<TPanel>(this, this, "Panel2");
    Panel2->SetColor(ToolBarColor);
    Panel2->setGeometry(0, Panel1->geometry().bottom() + 1, width, scale.Height(41));
    auto makeButton = [this, &scale](const char *name, const QString &caption, int left) {
        auto *button = MakeControl<TSpeedButton>(this, Panel2, name);
        button->SetCaption(caption);
        button->setGeometry(left, scale.Height(8), scale.Width(100), scale.Height(25));
        return button;
    };
    MentesButton = makeButton("MentesButton", QStringLiteral("Rendben"), scale.Width(8));
    MegsemButton = makeButton("MegsemButton", QStringLiteral("Mégsem"), width - scale.Width(108));
    ConnectHandler(MentesButton, &QToolButton::clicked, this, [this] { MentesButtonClick(); });
    ConnectHandler(MegsemButton, &QToolButton::clicked, this, [this] { MegsemButtonClick(); });

    MVNTButton1 = MakeControl<TMVNTButton>(this, Panel2, "MVNTButton1");
    MVNTButton1->SetCaption(QStringLiteral("Rendben"));
    MVNTButton1->SetModalResult(mrOk);
    MVNTButton1->SetDefault(true);
    MVNTButton2 = MakeControl<TMVNTButton>(this, Panel2, "MVNTButton2");
    MVNTButton2->SetCaption(QStringLiteral("Mégsem"));
    MVNTButton2->SetModalResult(mrCancel);
    MVNTButton2->SetCancel(true);
    for (TMVNTButton *button : {MVNTButton1, MVNTButton2})
        button->hide();

    SetClientSize(width, Panel2->geometry().bottom() + 1);
}

void TMVParamMent::FormCreate()
{
    TMVForm::FormCreate();
    SetCaption(TranslateByKey(QStringLiteral("X15A_CAPTION")));
    Label1->SetCaption(TranslateByKey(QStringLiteral("X15A_LABEL")));
    MVNTButton1->SetCaption(TranslateByKey(QStringLiteral("X15A_OK_BTN")));
    MVNTButton2->SetCaption(TranslateByKey(QStringLiteral("X15A_CANCEL_BTN")));
    MentesButton->SetCaption(MVNTButton1->Caption());
    MegsemButton->SetCaption(MVNTButton2->Caption());
    SaveChange();
}

void TMVParamMent::SaveChange()
{
    const bool named = !Save->currentText().trimmed().isEmpty();
    MVNTButton1->setEnabled(named);
    MentesButton->setEnabled(named);
}

void TMVParamMent::MentesButtonClick()
{
    if (MVNTButton1->isEnabled())
        MVNTButton1->Click();
}

void TMVParamMent::MegsemButtonClick()
{
    MVNTButton2->Click();
}

} // namespace tp
