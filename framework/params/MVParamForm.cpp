#include "tallyport/framework/params/MVParamForm.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/params/FormParams.h"
#include "tallyport/framework/params/MVParamMent.h"
#include "tallyport/framework/params/ParamSetStore.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/GroupBox.h"
#include "tallyport/platform/ui/panels/Image.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tp {

namespace {

// The names ParamCombo shows: in Hungarian order, letter case aside.
void SortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return AnsiCompareText(a, b) < 0; });
}

// A piece of the title bar below the set-name group: the bar's colour
// running from light to dark, the caps rounded on their outer side.
QImage TitleBarPiece(int width, int height, int roundedSide)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0xDE, 0xC7, 0xA5).lighter(120));
    gradient.setColorAt(1, QColor(0xA5, 0x8C, 0x6B));
    QPainterPath path;
    const QRectF area(0, 0, width, height);
    if (roundedSide == 0) {
        path.addRect(area);
    } else {
        // A rounded rectangle twice as wide, cut to the side that shows.
        const QRectF wide = roundedSide < 0 ? area.adjusted(0, 0, width, 0) : area.adjusted(-width, 0, 0, 0);
        path.addRoundedRect(wide, height / 2.0, height / 2.0);
    }
    painter.fillPath(path, gradient);
    return image;
}

} // namespace

void TMvFastExportParams::Clear()
{
    FDoExport = false;
    FExportPath.clear();
    FFileName.clear();
    FExportMode = TMvFastExportMode::femCreate;
    FOptions = {};
}

TFormParams &ParamFormParams()
{
    static TFormParams params;
    params.SetRendszerdatumPtr(&Session().Rendszerdatum);
    return params;
}

TMVParamForm::TMVParamForm(QObject *owner)
{
    SetOwner(owner);
    SetCaption(QStringLiteral("4"));
    const TDesignScale scale(font());
    const int width = scale.Width(384);

    ParamGroup = MakeControl<TGroupBox>(this, this, "ParamGroup");
    ParamGroup->SetCaption(QStringLiteral("Beállítás neve"));
    ParamGroup->setGeometry(0, 0, width, scale.Height(49));
    ParamCombo = MakeControl<TComboBox>(this, ParamGroup, "ParamCombo");
    ParamCombo->setMaxVisibleItems(15);
    ParamCombo->setGeometry(scale.Width(8), scale.Height(18), scale.Width(264), scale.Height(21));
    ConnectHandler(ParamCombo, &QComboBox::activated, this, [this] { ParamComboChange(); });
    ParamCombo->installEventFilter(this);
    Parammentes = MakeControl<TMVNTButton>(this, ParamGroup, "Parammentes");
    Parammentes->SetCaption(QStringLiteral("&Mentés"));
    Parammentes->setGeometry(scale.Width(280), scale.Height(16), scale.Width(96), scale.Height(25));
    Parammentes->OnClick = [this] { ParamMentesClick(); };

    const int barTop = ParamGroup->geometry().bottom() + 1;
    const int cap = scale.Height(13);
    ILeft = MakeControl<TImage>(this, this, "ILeft");
    ILeft->setGeometry(0, barTop, cap, cap);
    ILeft->SetPicture(TitleBarPiece(cap, cap, -1));
    iCenter = MakeControl<TImage>(this, this, "iCenter");
    iCenter->setGeometry(cap, barTop, width - 2 * cap, cap);
    iCenter->SetStretch(true);
    iCenter->SetPicture(TitleBarPiece(cap, cap, 0));
    IRight = MakeControl<TImage>(this, this, "IRight");
    IRight->setGeometry(width - cap, barTop, cap, cap);
    IRight->SetPicture(TitleBarPiece(cap, cap, 1));
    for (TImage *image : {ILeft, iCenter, IRight})
        image->hide();

    ListaParameterekNyomtatasa = MakeControl<TCheckBox>(this, this, "ListaParameterekNyomtatasa");
    ListaParameterekNyomtatasa->SetCaption(QStringLiteral("PP"));
    ListaParameterekNyomtatasa->setToolTip(QStringLiteral("Listaparaméterek nyomtatása"));
    ListaParameterekNyomtatasa->hide();

    tblComps = new TMemDataSet(this);
    tblComps->setObjectName(QStringLiteral("tblComps"));
    TFieldDefs &comps = tblComps->FieldDefs();
    comps.Add(QStringLiteral("ordr"), TFieldType::ftInteger);
    comps.Add(QStringLiteral("Utvonal"), TFieldType::ftString, 250);
    comps.Add(QStringLiteral("Ertek"), TFieldType::ftString, 250);
    comps.Add(QStringLiteral("ID"), TFieldType::ftInteger);
    comps.Add(QStringLiteral("Szint"), TFieldType::ftInteger);
    for (const char *name : {"Left", "Top", "AbsLeft", "AbsTop"})
        comps.Add(QLatin1String(name), TFieldType::ftInteger);
    comps.Add(QStringLiteral("ComponentEnabled"), TFieldType::ftBoolean);
    comps.Add(QStringLiteral("ComponentName"), TFieldType::ftString, 100);
    comps.Add(QStringLiteral("ComponentClass"), TFieldType::ftString, 100);
    for (const char *name : {"ComponentVanErtek", "ComponentVisible", "ComponentAccessible"})
        comps.Add(QLatin1String(name), TFieldType::ftBoolean);
    comps.Add(QStringLiteral("ParentComponentName"), TFieldType::ftString, 100);
    comps.Add(QStringLiteral("ParentLancEnabled"), TFieldType::ftBoolean);
    comps.Add(QStringLiteral("Width"), TFieldType::ftInteger);
    comps.Add(QStringLiteral("Height"), TFieldType::ftInteger);
    ParameterekT = new TMemDataSet(this);
    ParameterekT->setObjectName(QStringLiteral("ParameterekT"));
    ParameterekT->FieldDefs().Add(QStringLiteral("ParameterNev"), TFieldType::ftString, 100);
    ParameterekT->FieldDefs().Add(QStringLiteral("ParameterErtek"), TFieldType::ftString, 250);

    SetClientSize(width, scale.Height(449));
}

TMVParamForm::~TMVParamForm() = default;

void TMVParamForm::FormCreate()
{
    AddBuiltInTexts(Transl->ListConst(), {"DELETE"});
    TMVForm::FormCreate();
    FastPrinting = false;
    MatrixPrinting = false;
    HandleFirstContainer = false;
    FFastExport.Clear();
}

TParamSetStore &TMVParamForm::Store()
{
    if (!FStore || FStore->Window() != ParamSetKey(Name()))
        FStore = std::make_unique<TParamSetStore>(Name());
    return *FStore;
}

void TMVParamForm::SetVer10Designed(bool value)
{
    FVer10Designed = value;
    for (TImage *image : {ILeft, iCenter, IRight})
        image->setVisible(value);
}

void TMVParamForm::TextHook(QString &text)
{
    text.clear();
}

bool TMVParamForm::CheckHook()
{
    return true;
}

bool TMVParamForm::UserReprint(QObject *)
{
    return false;
}

void TMVParamForm::ParamsLoaded(QObject *) {}

void TMVParamForm::BeforeValuesLoad(QObject *) {}

void TMVParamForm::ValuesLoaded(QObject *) {}

void TMVParamForm::NyomtatBtnClick() {}

void TMVParamForm::FirstActivate(QObject *Sender)
{
    TMVForm::FirstActivate(Sender);
    QStringList names = Store().Names();
    SortNames(names);
    ParamCombo->clear();
    ParamCombo->addItems(names);
    ParamCombo->setCurrentIndex(-1);
    if (names.isEmpty())
        DisableControl(ParamCombo, Colors);
    ParamsLoaded(this);
    if (!AutoLoadParam.isEmpty())
        LoadParams(AutoLoadParam);
    if (MaxJogosultsag == 0)
        Parammentes->setEnabled(false);
}

void TMVParamForm::AfterFirstActivate(QObject *Sender)
{
    TMVForm::AfterFirstActivate(Sender);
    if ((FastPrinting || FFastExport.FDoExport) && Nyo)
        Nyo->Click();
}

void TMVParamForm::AfterChildReleased(const QString &ChildName)
{
    TMVForm::AfterChildReleased(ChildName);
    if ((FastPrinting || FFastExport.FDoExport) && !UserReprint(this))
        close();
}

void TMVParamForm::LoadParams(const QString &ParName)
{
    BeforeValuesLoad(this);
    const TStringList values = Store().Values(ParName);
    TParamSetStore::Spread(*this, values, HandleFirstContainer,
                           {QStringLiteral("ParamCombo"), QStringLiteral("Transl")}, ParamFormParams());
    ValuesLoaded(this);
}

void TMVParamForm::SaveParams(const QString &ParName)
{
    const TStringList lines =
        TParamSetStore::Gather(*this, HandleFirstContainer, {QStringLiteral("ParamCombo")}, ParamFormParams());
    if (!Store().Save(ParName, lines))
        return;
    int index = ParamCombo->findText(ParName, Qt::MatchFixedString);
    if (index < 0) {
        QStringList names = {ParName};
        for (int i = 0; i < ParamCombo->count(); ++i)
            names << ParamCombo->itemText(i);
        SortNames(names);
        index = static_cast<int>(names.indexOf(ParName));
        ParamCombo->insertItem(index, ParName);
    }
    ParamCombo->setCurrentIndex(index);
}

void TMVParamForm::ParamComboChange()
{
    LoadParams(ParamCombo->currentText());
}

bool TMVParamForm::ParamComboKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Delete || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int index = ParamCombo->currentIndex();
    if (index >= 0 &&
        ShowMessageDialog(Transl->GetRes(QStringLiteral("DELETE")), TMsgDlgType::Confirmation,
                          {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) == mrYes) {
        Store().Delete(ParamCombo->itemText(index));
        ParamCombo->removeItem(index);
        ParamCombo->setCurrentIndex(-1);
    }
    if (ParamCombo->count() == 0)
        DisableControl(ParamCombo, Colors);
    return true;
}

void TMVParamForm::ParamMentesClick()
{
    std::unique_ptr<TMVParamMent> dialog(TForm::Create<TMVParamMent>());
    for (int i = 0; i < ParamCombo->count(); ++i)
        dialog->Save->addItem(ParamCombo->itemText(i));
    dialog->Save->setEditText(ParamCombo->currentText());
    if (ShowModalChild(*this, *dialog) != mrOk)
        return;
    const QString name = dialog->Save->currentText();
    if (name.trimmed().isEmpty())
        return;
    SaveParams(name);
    EnableControl(ParamCombo, Colors);
}

bool TMVParamForm::FilterEvent(QObject *watched, QEvent *event)
{
    if (watched == ParamCombo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (ParamComboKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return TMVForm::FilterEvent(watched, event);
}

} // namespace tp
