#include "tallyport/framework/params/HOTX26P.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVKerButton.h"
#include "tallyport/controls/indicators/XProgressBar.h"
#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/framework/params/ExportOptions.h"
#include "tallyport/framework/params/FormParams.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/LabeledEdit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/GroupBox.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace tp {

namespace {

const bool HOTX26PRegistered = [] {
    RegisterFormClass<THOTX26P>();
    return true;
}();

// Type codes whose export can fit column widths, and row heights.
bool FitsColumns(int code)
{
    return code == 2 || code == 3 || code == 4 || code == 9;
}

bool FitsRows(int code)
{
    return code == 2 || code == 9;
}

} // namespace

THOTX26P::THOTX26P(QObject *owner) : TMVParamForm(owner)
{
    SetCaption(QStringLiteral("Lista export mentése fájlba"));
    SetPosition(TPosition::ScreenCenter);
    SetColor(DialogColor);
    const TDesignScale scale(font());
    auto scaled = [&scale](int x, int y, int width, int height) {
        return QRect(scale.Width(x), scale.Height(y), scale.Width(width), scale.Height(height));
    };
    const int width = scale.Width(424);
    const int height = scale.Height(351);

    // The set-name group stays out of sight; the title bar runs along the top.
    ParamGroup->move(0, -ParamGroup->height());
    ILeft->move(0, 0);
    iCenter->setGeometry(ILeft->width(), 0, width - 2 * ILeft->width(), iCenter->height());
    IRight->move(width - IRight->width(), 0);
    SetVer10Designed(true);

    DirectoryE = MakeControl<TLabeledEdit>(this, this, "DirectoryE");
    DirectoryE->EditLabel()->SetCaption(QStringLiteral("Excel export mappa:"));
    DirectoryE->SetReadOnly(true);
    DirectoryE->setGeometry(scaled(8, 32, 408, 21));
    DirectoryE->OnDblClick = [this] { DirectoryEDblClick(); };
    StorePathCb = MakeControl<TCheckBox>(this, this, "StorePathCb");
    StorePathCb->SetCaption(QStringLiteral("Mappa mentése"));
    StorePathCb->setGeometry(scaled(8, 55, 200, 17));
    FilenameE = MakeControl<TLabeledEdit>(this, this, "FilenameE");
    FilenameE->EditLabel()->SetCaption(QStringLiteral("Excel export fájlnév:"));
    FilenameE->SetReadOnly(true);
    FilenameE->setGeometry(scaled(8, 91, 408, 21));
    FilenameE->OnDblClick = [this] { FilenameEDblClick(); };

    Label1 = MakeLabel(this, this, "Label1", QStringLiteral("Fájl típusa:"));
    Label1->move(scale.Width(8), scale.Height(115));
    Label1->SetAutoSize(true);
    FileTypesCB = MakeControl<TComboBox>(this, this, "FileTypesCB");
    QStringList types;
    for (const TExportFileType &type : ExportFileTypes())
        types << QString::fromUtf8(type.Text);
    FileTypesCB->SetItems(types);
    FileTypesCB->SetItemIndex(0);
    FileTypesCB->setGeometry(scaled(8, 129, 408, 21));
    Label1->SetFocusControl(FileTypesCB);
    ConnectHandler(FileTypesCB, &QComboBox::activated, this, [this] { FileTypesCBChange(FileTypesCB); });

    FileNamePnl = MakeControl<TPanel>(this, this, "FileNamePnl");
    FileNamePnl->setFrameShape(QFrame::NoFrame);
    FileNamePnl->SetColor(DialogColor);
    FileNamePnl->setGeometry(scaled(8, 153, 408, 39));
    auto makeRadio = [this, &scaled](QWidget *parent, const char *name, const QString &caption, const QRect &place) {
        auto *radio = MakeControl<TRadioButton>(this, parent, name);
        radio->SetCaption(caption);
        radio->setGeometry(place);
        ConnectHandler(radio, &QRadioButton::clicked, this, [this] { SaveTypeCBClick(); });
        return radio;
    };
    ListFileNameRB = makeRadio(FileNamePnl, "ListFileNameRB", QStringLiteral("Listánként külön fájl"),
                               scaled(0, 2, 400, 17));
    OneFileNameRB = makeRadio(FileNamePnl, "OneFileNameRB", QStringLiteral("Egy munkafájl minden listához"),
                              scaled(0, 21, 400, 17));
    ListFileNameRB->SetChecked(true);
    // A radio button is grouped with every radio button anywhere below its
    // parent, FileNamePnl's included: these three get a box of their own.
    auto *writeModes = MakeControl<TPanel>(this, this, "WriteModePnl");
    writeModes->setFrameShape(QFrame::NoFrame);
    writeModes->SetColor(DialogColor);
    writeModes->setGeometry(scaled(8, 193, 408, 58));
    OverwriteRB = makeRadio(writeModes, "OverwriteRB", QStringLiteral("A meglévő fájl felülírása"), scaled(0, 2, 400, 17));
    AddTimeStampToFilenameRB = makeRadio(writeModes, "AddTimeStampToFilenameRB",
                                         QStringLiteral("A fájlnév kiegészítése időbélyeggel"), scaled(0, 21, 400, 17));
    AddWorkSheetRB = makeRadio(writeModes, "AddWorkSheetRB", QStringLiteral("Új munkalap hozzáadása időbélyeggel"),
                               scaled(0, 40, 400, 17));
    OverwriteRB->SetChecked(true);

    auto makeCheck = [this, &scaled](const char *name, const QString &caption, const QRect &place) {
        auto *check = MakeControl<TCheckBox>(this, this, name);
        check->SetCaption(caption);
        check->setGeometry(place);
        return check;
    };
    AutoFitColCB = makeCheck("AutoFitColCB", QStringLiteral("&Oszlopok automatikus méretezése"), scaled(8, 252, 200, 17));
    AutoFitRowCb = makeCheck("AutoFitRowCb", QStringLiteral("&Sorok automatikus méretezése"), scaled(8, 270, 200, 17));
    OpenAfterExportCb =
        makeCheck("OpenAfterExportCb", QStringLiteral("Meg&nyitás exportálás után"), scaled(216, 252, 200, 17));
    OpenAfterExportCb->SetChecked(true);
    MSExcelCb = makeCheck("MSExcelCb", QStringLiteral("MS Excel"), scaled(216, 270, 95, 17));
    OOCalcCb = makeCheck("OOCalcCb", QStringLiteral("OO Calc"), scaled(316, 270, 95, 17));

    XProgressBar = MakeControl<TXProgressBar>(this, this, "XProgressBar");
    XProgressBar->setGeometry(scaled(8, 289, 408, 14));
    XProgressBar->hide();

    // The bar goes below the last line of options, the window grows to hold it.
    const int barHeight = scale.Height(42);
    const int barTop = std::max(height - StatuszSor->height() - barHeight,
                                XProgressBar->geometry().bottom() + 1 + scale.Height(4));
    ToolBarX = MakeControl<TPanel>(this, this, "ToolBarX");
    ToolBarX->SetColor(ToolBarColor);
    ToolBarX->setGeometry(0, barTop, width, barHeight);
    CutPanel = MakeControl<TPanel>(this, ToolBarX, "CutPanel");
    CutPanel->setFrameShape(QFrame::NoFrame);
    CutPanel->SetColor(ToolBarColor);
    CutPanel->setGeometry(1, 1, width - 2, barHeight - 2);
    KilepBtn = MakeControl<TMVFunButton>(this, CutPanel, "KilepBtn");
    KilepBtn->SetButtonType(MVFunButtonTypes::Kilep);
    KilepBtn->move(scale.Width(6), (barHeight - 2 - KilepBtn->height()) / 2);
    NyomtatBtn = MakeControl<TMVFunButton>(this, CutPanel, "NyomtatBtn");
    NyomtatBtn->SetButtonType(MVFunButtonTypes::Nyomtat);
    NyomtatBtn->hide();
    KeresBtn = MakeControl<TMVKerButton>(this, CutPanel, "KeresBtn");
    KeresBtn->OnClick = [this] { KeresBtnClick(); };
    XclBtn = MakeControl<TSpeedButton>(this, CutPanel, "XclBtn");
    XclBtn->SetCaption(QStringLiteral("Export"));
    XclBtn->SetHint(QStringLiteral("Exportálás indítása"));
    XclBtn->resize(scale.Width(80), KilepBtn->height());
    XclBtn->move(width - 2 - scale.Width(6) - XclBtn->width(), KilepBtn->y());
    KeresBtn->resize(KilepBtn->height(), KilepBtn->height());
    KeresBtn->move(XclBtn->x() - scale.Width(6) - KeresBtn->width(), KilepBtn->y());
    ConnectHandler(XclBtn, &QToolButton::clicked, this, [this] { XclBtnClick(); });

    ExcelExportNameDlg = new QFileDialog(this);
    ExcelExportNameDlg->setObjectName(QStringLiteral("ExcelExportNameDlg"));
    ExcelExportNameDlg->setOption(QFileDialog::DontUseNativeDialog);
    ExcelExportNameDlg->setAcceptMode(QFileDialog::AcceptSave);
    ExcelExportNameDlg->setFileMode(QFileDialog::AnyFile);
    ExcelExportNameDlg->setWindowTitle(QStringLiteral("Adja meg az Excel export fájlnevét"));
    ExcelExportNameDlg->setLabelText(QFileDialog::Accept, QStringLiteral("Kiválaszt"));
    ExcelExportNameDlg->setLabelText(QFileDialog::FileName, QStringLiteral("Excel export fájlnév:"));

    const std::pair<const char *, QObject *> letters[] = {
        {"E", OneFileNameRB}, {"L", ListFileNameRB}, {"W", OverwriteRB},  {"A", AddTimeStampToFilenameRB},
        {"S", AddWorkSheetRB}, {"O", OpenAfterExportCb}, {"C", AutoFitColCB}, {"R", AutoFitRowCb},
        {"T", FileTypesCB}};
    for (const auto &[letter, control] : letters)
        ComponentModel::SetTag(control, FCompIndexList.AddObject(QLatin1String(letter),
                                                                 reinterpret_cast<std::intptr_t>(control)));

    SetClientSize(width, ToolBarX->geometry().bottom() + 1 + StatuszSor->height());
}

void THOTX26P::FormCreate()
{
    AddBuiltInTexts(Transl->ListConst(),
                    {"HRobj_ExcelFileExistAndUsed", "HRobj_ExcelExportAnswerYes", "HRobj_ExcelExportAnswerRetry",
                     "HRobj_ExcelExportAnswerCancel", "HRobj_ExcelExportSaveError", "HRobj_SearchTitle"});
    DoNotBorderSingle = true;
    DoNotIncreaseHeight = true;
    FOrigFileName.clear();
    TMVParamForm::FormCreate();
    MSExcelCb->hide();
    OOCalcCb->hide();
}

void THOTX26P::FirstActivate(QObject *Sender)
{
    KeresBtn->SetHint(Transl->GetRes(QStringLiteral("HRobj_SearchTitle")));
    TMVParamForm::FirstActivate(Sender);
    if (!OneFileNameRB->Checked())
        ListFileNameRB->SetChecked(true);
    if (!OverwriteRB->Checked() && !AddWorkSheetRB->Checked())
        AddTimeStampToFilenameRB->SetChecked(true);
    SaveTypeCBClick();
}

QString THOTX26P::ChosenExtension() const
{
    const int index = FileTypesCB->ItemIndex();
    if (index < 0 || index >= static_cast<int>(ExportFileTypes().size()))
        return QString();
    return QString::fromLatin1(ExportFileTypes()[static_cast<std::size_t>(index)].Extension);
}

QString THOTX26P::ExcelFilePath() const
{
    const QString folder = DirectoryE->Text();
    // No folder is not the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

void THOTX26P::SetExcelFilePath(const QString &value)
{
    DirectoryE->SetText(value);
}

QString THOTX26P::ExcelFileName() const
{
    return FilenameE->Text();
}

void THOTX26P::SetExcelFileName(const QString &value)
{
    FilenameE->SetText(WithFileExt(value, ChosenExtension()));
}

void THOTX26P::SaveTypeCBClick()
{
    const bool oneFile = OneFileNameRB->Checked();
    if (oneFile) {
        FilenameE->SetText(
            ChangeFileExt(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), ChosenExtension()));
        OverwriteRB->SetChecked(true);
    } else {
        SetExcelFileName(FOrigFileName);
    }
    for (TRadioButton *radio : {OverwriteRB, AddTimeStampToFilenameRB, AddWorkSheetRB})
        radio->setEnabled(!oneFile);
}

void THOTX26P::FileTypesCBChange(QObject *Sender)
{
    const int index = FileTypesCB->ItemIndex();
    if (index < 0 || index >= static_cast<int>(ExportFileTypes().size()))
        return;
    FExcelType = ExportFileTypes()[static_cast<std::size_t>(index)].ExcelType;
    if (!FilenameE->Text().isEmpty())
        FilenameE->SetText(ChangeFileExt(FilenameE->Text(), ChosenExtension()));
    if (Sender) {
        AutoFitColCB->SetChecked(FExcelType == 3 || FExcelType == 4);
        AutoFitColCB->setEnabled(FitsColumns(FExcelType));
        AutoFitRowCb->setEnabled(FitsRows(FExcelType));
    }
    SetExcelFileName(FilenameE->Text());
    FOrigFileName = ExcelFileName();
}

void THOTX26P::ChooseFile()
{
    ExcelExportNameDlg->setDirectory(DirectoryE->Text().isEmpty() ? QDir::currentPath() : DirectoryE->Text());
    // The type's text ends in its mask: the one type offered.
    ExcelExportNameDlg->setNameFilter(FileTypesCB->currentText());
    ExcelExportNameDlg->selectFile(ExcelFileName());
    if (ExcelExportNameDlg->exec() != QDialog::Accepted || ExcelExportNameDlg->selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(ExcelExportNameDlg->selectedFiles().constFirst());
    SetExcelFilePath(chosen.absolutePath());
    SetExcelFileName(chosen.fileName());
    FOrigFileName = ExcelFileName();
}

void THOTX26P::KeresBtnClick()
{
    ChooseFile();
}

void THOTX26P::DirectoryEDblClick()
{
    ChooseFile();
}

void THOTX26P::FilenameEDblClick()
{
    ChooseFile();
}

void THOTX26P::XclBtnClick()
{
    QList<TExportOption> options;
    for (int i = 0; i < FCompIndexList.Count(); ++i)
        options << TExportOption(FCompIndexList.Strings(i), reinterpret_cast<QObject *>(FCompIndexList.Objects(i)));
    const TExportOptionsStore store(FormClassName(*metaObject()).mid(1));
    store.Store(store.OptionsText(options, ParamFormParams()), ExcelFilePath(), StorePathCb->Checked());
    SetModalResult(mrOk);
}

} // namespace tp
