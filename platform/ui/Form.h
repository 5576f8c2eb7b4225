#pragma once

#include "platform/ui/Control.h"

#include <QWidget>
#include <utility>

namespace tp {

enum class TBorderStyle { Sizeable, Single };

// A top-level window of the program. Create through TForm::Create (or
// Application().CreateForm) so that the create handler runs once the window
// is fully built; the show handler runs each time the window is shown.
class TForm : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);

    template <class F, class... Args>
    static F *Create(Args &&...args)
    {
        F *form = new F(std::forward<Args>(args)...);
        static_cast<TForm *>(form)->RunCreateHandler();
        return form;
    }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientSize(int width, int height);
    // Single: fixed size, system menu and minimise button only.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    // Centred on the screen whenever it is shown.
    bool CenterOnScreen() const { return FCenterOnScreen; }
    void SetCenterOnScreen(bool centre) { FCenterOnScreen = centre; }
    // Moves the window to the middle of the screen now.
    void Center();

    // Closes the window; called from the show handler, it closes as soon as
    // the window is on the screen. Closing the main window ends the program.
    void Close();

protected:
    // The window's create and show handlers.
    virtual void FormCreate() {}
    virtual void FormShow() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Errors of the handlers go to the default error display, as any error of
    // a window event does.
    void RunCreateHandler();

    TBorderStyle FBorderStyle = TBorderStyle::Sizeable;
    bool FCenterOnScreen = false;
    bool FInShow = false;
};

} // namespace tp
