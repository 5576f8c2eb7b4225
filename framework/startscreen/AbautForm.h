#pragma once

#include "tallyport/platform/ui/app/Form.h"

#include <QPointer>

namespace tp {

class TImage;
class TLabel;
class TPanel;
class TSpeedButton;

// The small borderless box the start screen shows under its logo: the
// program's title and version, the maker's contact lines with a web-site and
// a mail link, and a button for remote support. A click on the picture or a
// plain line, Enter, Esc, or leaving the picture closes it.
class TAbautForm : public TForm {
    Q_OBJECT
public:
    explicit TAbautForm(QObject *owner = nullptr);

    TImage *BgImage;
    TLabel *VersioLabel;
    TLabel *MainLabel2;
    TLabel *MainLabel4;
    TLabel *MainLabel1;
    TLabel *MainLabel5;
    TLabel *MainLabel6;
    TLabel *MainLabel7;
    TLabel *MainLabel8;
    TPanel *AdatkapcsolatPanel;
    TSpeedButton *tmwB;

    // Where the box shows itself.
    void SetpLeft(int left) { FLeft = left; }
    void SetpTop(int top) { FTop = top; }

    // Closes the box; whatever closing raises is dropped.
    void CloseBox();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool PreviewKeyPress(QKeyEvent *event) override;
    bool FilterEvent(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A mouse move over the picture at x, y (the picture's coordinates).
    void BgImageMouseMove(int x, int y);

    int FLeft = 0;
    int FTop = 0;
};

// The box while the start screen shows it.
QPointer<TAbautForm> &AbautForm();

} // namespace tp
