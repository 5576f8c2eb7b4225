#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QPointer>

namespace tp {

class TCheckBox;
class TDBLookupComboBox;
class TExDBGrid;
class TColumn;
class TFormLocalizationTexts;
class TLabel;
class TMVForm;
class TStatusBar;
class TXDBLookupComboBox;

// The translation editor "Lokalizáció" of a framework window: the window's
// texts in the base language beside their translation into the chosen
// language, typed into the grid and stored at once. A window with frames
// offers the frames' texts too. When anything was stored, the window
// translates itself again as the editor closes.
class TMVFormLocalization : public TForm {
    Q_OBJECT
public:
    explicit TMVFormLocalization(QWidget *parent = nullptr);
    ~TMVFormLocalization() override;

    // The framework window being translated. An empty value or the same
    // window changes nothing; any other kind of window raises.
    TMVForm *Resource() const { return FResource; }
    void SetResource(QWidget *value);

    // Fills the choosers for the resource and shows its texts.
    void Init();
    // Shows the texts of the chosen window and language.
    void LoadTrl();
    void GridEmbeddedSort(TColumn *column);
    void GridKeyDown(int &key, Qt::KeyboardModifiers modifiers);

    TFormLocalizationTexts *Texts;
    TLabel *Label2;
    TDBLookupComboBox *Nyelv;
    TCheckBox *CheckBox1;
    TLabel *frameListL;
    TXDBLookupComboBox *AblCB;
    TExDBGrid *Grid;
    TStatusBar *StatusBar1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<TMVForm> FResource;
};

// Opens the translation editor for the window, modally.
void ShowFormLocalization(TMVForm &form);

} // namespace tp
