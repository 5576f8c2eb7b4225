#pragma once

#include "tallyport/framework/forms/MVForm.h"

#include <QFlags>
#include <QString>
#include <memory>

namespace tp {

class TCheckBox;
class TComboBox;
class TFormParams;
class TGroupBox;
class TImage;
class TMemDataSet;
class TMVNTButton;
class TParamSetStore;

// How an export without user interaction writes its file.
enum class TMvFastExportMode { femCreate, femAddWorkSheet, femUseTimeStamp };
enum class TMvFastExportOption { feoAddWindowNameTo, feoBaseFileName, feoOpenAfter, feoAutoFillCol, feoAutoFillRow };
using TMvFastExportOptions = QFlags<TMvFastExportOption>;

// What a parameter window exports when it runs without user interaction.
struct TMvFastExportParams {
    bool FDoExport = false;
    QString FExportPath;
    QString FFileName;
    TMvFastExportMode FExportMode = TMvFastExportMode::femCreate;
    TMvFastExportOptions FOptions;
    QString FParamName;

    void Clear();
};

// The process-wide parameter handler of the parameter windows and the
// export options; its presets count from the session's business date.
TFormParams &ParamFormParams();

// The base of the parameter windows, on which the user sets the conditions
// of a list, a report or an export. The values of all the window's controls
// can be saved under a name, put back by choosing the name in ParamCombo and
// deleted with Del there; the sets live in HOTPRM (TParamSetStore). With
// FastPrinting or a fast export the window clicks its print button once it
// is up and closes when the printed list closes.
class TMVParamForm : public TMVForm {
    Q_OBJECT
public:
    explicit TMVParamForm(QObject *owner = nullptr);
    ~TMVParamForm() override;

    TGroupBox *ParamGroup;
    TComboBox *ParamCombo;
    TMVNTButton *Parammentes;
    TImage *ILeft;
    TImage *iCenter;
    TImage *IRight;
    TCheckBox *ListaParameterekNyomtatasa;
    TMemDataSet *tblComps;
    TMemDataSet *ParameterekT;

    // With it, the components of each component of the window (a frame's
    // controls) are saved and loaded too, as "component.control". The create
    // step (FormCreate) clears it with FastPrinting and MatrixPrinting: a
    // descendant sets them in its own FormCreate, after calling this one's; a
    // value set in the constructor is lost.
    bool HandleFirstContainer = false;
    bool FastPrinting = false;
    bool MatrixPrinting = false;
    // The set loaded at the first activation.
    QString AutoLoadParam;

    bool Ver10Designed() const { return FVer10Designed; }
    // Shows or hides the three title-bar images together.
    void SetVer10Designed(bool value);
    TMvFastExportParams &FastExport() { return FFastExport; }

    virtual void TextHook(QString &text);
    virtual bool CheckHook();
    // Asked after fast printing whether the window stays open.
    virtual bool UserReprint(QObject *Sender);

    void FirstActivate(QObject *Sender) override;
    void AfterFirstActivate(QObject *Sender) override;
    void AfterChildReleased(const QString &ChildName) override;

    // Puts the values of the named set into the controls.
    void LoadParams(const QString &ParName);
    // Stores the controls' values as the named set and selects its name; a
    // blank name stores nothing.
    void SaveParams(const QString &ParName);

    void ParamComboChange();
    // Del deletes the chosen set after a question; true when the key was taken.
    bool ParamComboKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ParamMentesClick();
    // For the print buttons of descendants.
    virtual void NyomtatBtnClick();

protected:
    void FormCreate() override;
    bool FilterEvent(QObject *watched, QEvent *event) override;

    virtual void ParamsLoaded(QObject *Sender);
    virtual void BeforeValuesLoad(QObject *Sender);
    virtual void ValuesLoaded(QObject *Sender);

private:
    TParamSetStore &Store();

    bool FVer10Designed = false;
    TMvFastExportParams FFastExport;
    std::unique_ptr<TParamSetStore> FStore;
};

} // namespace tp
