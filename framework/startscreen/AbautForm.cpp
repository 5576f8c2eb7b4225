#include "tallyport/framework/startscreen/AbautForm.h"

#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/startscreen/StartPictures.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <exception>

namespace tp {

namespace {

constexpr TColor TextColor = 0x284768;
constexpr TColor LinkColor = 0x3900E5;
constexpr TColor VersionColor = 0x74716D;
// How far the mouse may stray past the logo before the box closes.
constexpr int LogoMargin = 5;
// How far below the start screen's top the box shows.
constexpr int StartScreenOffset = 6;

} // namespace

QPointer<TAbautForm> &AbautForm()
{
    static QPointer<TAbautForm> form;
    return form;
}

TAbautForm::TAbautForm(QObject *owner) : TForm(nullptr)
{
    SetOwner(owner);
    SetName(QStringLiteral("AbautForm"));
    SetCaption(QStringLiteral("Bejelentkezés"));
    setWindowFlag(Qt::FramelessWindowHint);
    SetKeyPreview(true);
    setMouseTracking(true);
    const TDesignScale scale(font());
    SetClientSize(scale.Width(676), scale.Height(467));

    BgImage = MakeControl<TImage>(this, this, "BgImage");
    BgImage->move(0, 0);
    BgImage->SetAutoSize(true);
    BgImage->setAlignment(Qt::AlignCenter);
    BgImage->setMouseTracking(true);

    const auto label = [this, &scale](const char *name, int x, int y, int points, TColor color, bool bold = false) {
        TLabel *control = MakeLabel(this, this, name, QString());
        control->move(scale.Width(x), scale.Height(y));
        control->SetAutoSize(true);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(points);
        font.setBold(bold);
        control->setFont(font);
        control->SetFontColor(color);
        return control;
    };
    const TMakerContact &contact = MakerContact();
    VersioLabel = label("VersioLabel", 110, 83, 7, VersionColor);
    MainLabel2 = label("MainLabel2", 22, 120, 13, TextColor);
    MainLabel2->SetCaption(QStringLiteral("Vállalatirányítás"));
    MainLabel4 = label("MainLabel4", 22, 153, 8, TextColor, true);
    MainLabel4->SetCaption(contact.CompanyName);
    MainLabel1 = label("MainLabel1", 22, 168, 8, LinkColor);
    MainLabel1->SetCaption(contact.WebAddress);
    MainLabel1->setCursor(Qt::PointingHandCursor);
    MainLabel5 = label("MainLabel5", 22, 183, 8, TextColor);
    MainLabel5->SetCaption(contact.Phone);
    MainLabel6 = label("MainLabel6", 22, 198, 8, TextColor);
    MainLabel6->SetCaption(contact.Address);
    MainLabel7 = label("MainLabel7", 22, 213, 8, TextColor);
    MainLabel7->SetCaption(QStringLiteral("e-mail:"));
    MainLabel8 = label("MainLabel8", 57, 213, 8, LinkColor);
    MainLabel8->SetCaption(contact.Email);
    MainLabel8->setCursor(Qt::PointingHandCursor);

    const QRect buttonArea(scale.Width(220), scale.Height(200), scale.Width(100), scale.Height(25));
    AdatkapcsolatPanel = MakeControl<TPanel>(this, this, "AdatkapcsolatPanel");
    AdatkapcsolatPanel->setGeometry(buttonArea);
    tmwB = MakeControl<TSpeedButton>(this, this, "tmwB");
    tmwB->setGeometry(buttonArea);
    tmwB->SetFlat(true);
    tmwB->SetCaption(QStringLiteral("Adatkapcsolat"));
    tmwB->SetHint(QStringLiteral("Adatkapcsolat"));
    QFont buttonFont(QStringLiteral("Tahoma"));
    buttonFont.setPointSize(8);
    buttonFont.setBold(true);
    tmwB->setFont(buttonFont);
    tmwB->SetFontColor(TextColor);
    tmwB->OnClick = [](QObject *) { TAboutLinks::Report(TAboutLinks::StartRemoteSupport()); };
}

void TAbautForm::FormCreate()
{
    LoadPngIntoImage(QStringLiteral("ABAUT_BG"), *BgImage);
    if (BgImage->Picture().isNull()) {
        // Without the suite's picture a plain one of the box's size: the box
        // shows a little below the start screen's top, over its logo.
        const TSession &session = Session();
        BgImage->SetPicture(PlainAboutPicture(QSize(ClientWidth(), ClientHeight()), session.StartLogoWidth,
                                              session.StartHeaderHeight - StartScreenOffset));
    }
    SetClientSize(BgImage->width(), BgImage->height());
    // The picture's black is see-through, as on the suite's windows: the
    // mask marks the black pixels, which the bitmap leaves out.
    const QImage shown = BgImage->Picture().scaled(BgImage->size()).convertToFormat(QImage::Format_RGB32);
    setMask(QBitmap::fromImage(shown.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskInColor)));
    BgImage->lower();
    MainLabel2->SetCaption(Session().SystemTitle);
    // A contact line the suite did not fill is not shown, nor "e-mail:" without an address.
    for (TLabel *line : {MainLabel2, MainLabel4, MainLabel1, MainLabel5, MainLabel6, MainLabel8})
        line->setVisible(!line->Caption().trimmed().isEmpty());
    MainLabel7->setVisible(MainLabel8->isVisibleTo(this));
}

void TAbautForm::FormShow()
{
    move(FLeft, FTop);
}

void TAbautForm::CloseBox()
{
    try {
        Close();
    } catch (const std::exception &) {
        // The box is going anyway; nothing to tell the user.
    }
}

bool TAbautForm::PreviewKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape)
        return false;
    CloseBox();
    return true;
}

// The form previews keys, so every event of the program passes here first;
// those of its own picture and lines are the box's.
bool TAbautForm::FilterEvent(QObject *watched, QEvent *event)
{
    // Taken here, so the move or release does not reach the form's surface,
    // which closes the box.
    if (event->type() == QEvent::MouseMove && watched == BgImage) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        BgImageMouseMove(at.x(), at.y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == MainLabel1) {
            TAboutLinks::Report(TAboutLinks::OpenWebPage(MainLabel1->Caption()));
            return true;
        }
        if (watched == MainLabel8) {
            TAboutLinks::Report(TAboutLinks::OpenMail(MainLabel8->Caption()));
            return true;
        }
        if (watched == BgImage || (qobject_cast<TLabel *>(watched) && watched->parent() == this)) {
            CloseBox();
            return true;
        }
    }
    return TForm::FilterEvent(watched, event);
}

void TAbautForm::BgImageMouseMove(int x, int y)
{
    const TSession &session = Session();
    if (x < 0 || y < 0 || (x > session.StartLogoWidth + LogoMargin && y < session.StartHeaderHeight + LogoMargin))
        CloseBox();
}

void TAbautForm::mouseMoveEvent(QMouseEvent *event)
{
    TForm::mouseMoveEvent(event);
    CloseBox();
}

void TAbautForm::mouseReleaseEvent(QMouseEvent *event)
{
    TForm::mouseReleaseEvent(event);
    CloseBox();
}

} // namespace tp
