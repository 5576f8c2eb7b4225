#include "tallyport/framework/login/JelszoDlg.h"

#include "tallyport/controls/indicators/zAPIBalloon.h"
#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/ConnectThread.h"
#include "tallyport/framework/login/LoginStart.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Keyboard.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Shape.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QTimer>
#include <cstdlib>
#include <utility>

namespace tp {

namespace {

// Found by name: the host names the class its new logins run.
const bool JelszoDlgRegistered = [] {
    RegisterFormClass<TJelszoDlg>();
    return true;
}();

const QString MoveHint = QStringLiteral("MOVE");
constexpr TColor LabelColor = 0x64839F;
constexpr TColor ButtonColor = 0x4D3E9A;
constexpr TColor PswLabelHotColor = 0xFF6600;
constexpr TColor PswLabelColdColor = 0x667780;
constexpr TColor LoginErrorColor = 0x000080;
// The status bits of the controls.
constexpr qint64 InLogin = 1 << stLogin;
constexpr qint64 InChange = 1 << stChangePassword;
constexpr qint64 InError = 1 << stError;
constexpr qint64 Always = (1 << stConnect) | InLogin | InChange | InError;
// The right edge of the right-aligned labels before the edits.
constexpr int LabelRight = 514;

} // namespace

TJelszoDlg::TJelszoDlg(QWidget *parent) : TCustomJelszoDlg(parent)
{
    setObjectName(QStringLiteral("JelszoDlg"));
    const TDesignScale scale(font());
    FMoveBy = scale.Height(40);
    auto scaled = [&scale](int x, int y, int width, int height) {
        return QRect(scale.Width(x), scale.Height(y), scale.Width(width), scale.Height(height));
    };
    auto fontOf = [this, &scale](int pixels, const QString &family = QString()) {
        QFont result = font();
        if (!family.isEmpty())
            result.setFamily(family);
        result.setPixelSize(scale.Height(pixels));
        return result;
    };
    // A control of the layout: its place, the statuses it shows in and
    // whether it moves with the password change.
    auto place = [&scaled](QWidget *control, QRect rect, qint64 statuses, bool moves) {
        control->setGeometry(rect);
        ComponentModel::SetTag(control, statuses);
        if (moves)
            control->setToolTip(MoveHint);
    };
    auto label = [&](const char *name, const QString &caption, int left, int top, qint64 statuses, bool moves) {
        TLabel *result = MakeLabel(this, this, name, caption);
        result->setFont(fontOf(12));
        result->SetFontColor(LabelColor);
        result->setAlignment(Qt::AlignRight | Qt::AlignTop);
        place(result, scaled(left, top, LabelRight - left, 17), statuses, moves);
        return result;
    };
    auto shape = [&](const char *name, int top, qint64 statuses, bool moves) {
        auto *result = MakeControl<TShape>(this, this, name);
        result->SetPenVisible(false);
        place(result, scaled(518, top, 174, 20), statuses, moves);
        return result;
    };
    auto edit = [&](const char *name, int top, qint64 statuses, bool moves, bool password) {
        auto *result = MakeControl<TEdit>(this, this, name);
        result->setFrame(false);
        result->setFont(fontOf(12));
        if (password)
            result->SetPasswordChar(QChar(0x2022));
        place(result, scaled(522, top, 168, 17), statuses, moves);
        connect(result, &QLineEdit::textChanged, this, [this] { UserNameChange(); });
        return result;
    };
    auto button = [&](const char *name, const QString &caption, QRect rect, qint64 statuses) {
        auto *result = MakeControl<TSpeedButton>(this, this, name);
        result->SetCaption(caption);
        result->SetFlat(true);
        result->SetNumGlyphs(2);
        result->setFont(fontOf(12));
        result->SetFontColor(ButtonColor);
        result->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        place(result, rect, statuses, false);
        return result;
    };

    SetClientSize(scale.Width(769), scale.Height(447));
    SetSystemMenu(false);
    SetKeyPreview(true);
    SetPosition(TPosition::MainFormCenter);

    BgImage = MakeControl<TImage>(this, this, "BgImage");
    BgImage->setGeometry(rect());
    BgImage->SetStretch(true);
    BgImage->setAlignment(Qt::AlignCenter);

    ErrorLabel = label("ErrorLabel", QString(), 432, 263, InError, false);
    ErrorLabel->setGeometry(scaled(432, 263, 257, 92));
    ErrorLabel->SetWordWrap(true);
    LoginShape1 = shape("LoginShape1", 278, InLogin, true);
    LoginShape2 = shape("LoginShape2", 307, InLogin | InChange, true);
    Shape3 = shape("Shape3", 335, InChange, true);
    Shape0 = shape("Shape0", 325, InChange, false);
    NevLabel = label("NevLabel", QStringLiteral("&Név:"), 487, 280, InLogin, true);
    JelszoLabel = label("JelszoLabel", QStringLiteral("&Jelszó:"), 477, 309, InLogin | InChange, true);
    Label1 = label("Label1", QStringLiteral("Új j&elszó:"), 462, 298, InChange, false);
    Label5 = label("Label5", QStringLiteral("Jelszó megerősítés:"), 407, 327, InChange, false);
    UserName = edit("UserName", 280, InLogin, true, false);
    Password = edit("Password", 309, InLogin | InChange, true, true);
    NewPassword = edit("NewPassword", 337, InChange, true, true);
    NewPasswordChk = edit("NewPasswordChk", 327, InChange, false, true);
    NevLabel->SetFocusControl(UserName);
    JelszoLabel->SetFocusControl(Password);
    Label1->SetFocusControl(NewPassword);

    Enter = button("Enter", QStringLiteral("&OK"), scaled(465, 363, 123, 42), InLogin | InChange);
    Escape = button("Escape", QStringLiteral("&Mégsem"), scaled(594, 363, 105, 42), Always);
    Enter->OnClick = [this](QObject *) { EnterClick(); };
    Escape->OnClick = [this](QObject *) { EscapeClick(); };

    PswLabel = MakeLabel(this, this, "PswLabel", QString());
    PswLabel->setFont(fontOf(11));
    PswLabel->SetFontColor(LabelColor);
    PswLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PswLabel->setCursor(Qt::PointingHandCursor);
    place(PswLabel, scaled(592, 333, 100, 15), InLogin, false);
    // The connection is not open yet: changing a password needs it.
    PswLabel->setEnabled(false);
    spbJelszoCsere = MakeControl<TSpeedButton>(this, this, "spbJelszoCsere");
    spbJelszoCsere->SetCaption(QStringLiteral("Jelszócsere"));
    spbJelszoCsere->hide();

    LoginError = MakeLabel(this, this, "LoginError", QString());
    LoginError->setFont(fontOf(11));
    LoginError->SetFontColor(LoginErrorColor);
    LoginError->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LoginError->setGeometry(scaled(304, 257, 387, 14));
    LoginError->hide();

    ThreadImage = MakeControl<TImage>(this, this, "ThreadImage");
    ThreadImage->move(scale.Width(488), scale.Height(288));
    ThreadImage->SetAutoSize(true);
    GoinLabel = MakeLabel(this, this, "GoinLabel", QString());
    GoinLabel->setGeometry(scaled(40, 40, 400, 30));
    GoinLabel->hide();
    GoinVerLabel = MakeLabel(this, this, "GoinVerLabel", QString());
    GoinVerLabel->setGeometry(scaled(40, 72, 400, 20));
    GoinVerLabel->hide();

    // Until the timer or the end of the connect changes it, the window shows
    // the progress only.
    for (QWidget *control : {static_cast<QWidget *>(LoginShape1), static_cast<QWidget *>(LoginShape2),
                             static_cast<QWidget *>(Shape3), static_cast<QWidget *>(Shape0),
                             static_cast<QWidget *>(NevLabel), static_cast<QWidget *>(JelszoLabel),
                             static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label5),
                             static_cast<QWidget *>(UserName), static_cast<QWidget *>(Password),
                             static_cast<QWidget *>(NewPassword), static_cast<QWidget *>(NewPasswordChk),
                             static_cast<QWidget *>(Enter)})
        control->hide();
    Enter->setEnabled(false);

    zAPIBalloon1 = new TzAPIBalloon(this);
    zAPIBalloon1->SetName(QStringLiteral("zAPIBalloon1"));
    zAPIBalloon1->SetTitle(QStringLiteral("A Caps Lock be van kapcsolva!"));
    zAPIBalloon1->SetPrompt({QStringLiteral("Ha be van kapcsolva a Caps Lock, előfordulhat,"),
                             QStringLiteral("hogy hibásan adja meg a jelszavát!")});
    zAPIBalloon1->SetAutoCloseMode(TzAPIBalloon::acTimeOut);
    zAPIBalloon1->SetBalloonIcon(TzAPIBalloon::bWarning);
    zAPIBalloon1->SetFont(fontOf(11, QStringLiteral("Arial")));

    ConnectTimer = new QTimer(this);
    ConnectTimer->setObjectName(QStringLiteral("ConnectTimer"));
    ConnectTimer->setInterval(1000);
    connect(ConnectTimer, &QTimer::timeout, this,
            [this] { Application().HandleEvent([this] { ConnectTimerTimer(); }); });

    // No frame: the background picture is the whole window.
    setWindowFlag(Qt::FramelessWindowHint);
}

TJelszoDlg::~TJelszoDlg()
{
    if (!Session().SkipFormSetup)
        BgImage->SetPicture(QImage());
    // The window is going: the outcome of the connect has nobody to go to.
    LetGoOfConnect();
}

void TJelszoDlg::FormCreate()
{
    TCustomJelszoDlg::FormCreate();
    SetCaption(Application().Title());
    AddBuiltInTexts(Transl->ListConst(), {"NOT_FOUND", "UNKNOWN_DB", "HUNLANG_ERROR", "NOT_REGISTERED",
                                          "INVALID_PASSWORD", "BALLON_TITLE", "BALLON_PROMPT"});
    GoinLabel->SetCaption(Session().SystemTitle);
    PswLabel->SetCaption(spbJelszoCsere->Caption());
    LoadSkinImages();
}

void TJelszoDlg::LoadSkinImages()
{
    if (!Session().SkipFormSetup)
        BgImage->SetPicture(LoadPngResource(QStringLiteral("POTATO_BG")));
    Enter->SetGlyph(LoadGifResource(QStringLiteral("POTATO_BTN_OK")));
    Escape->SetGlyph(LoadGifResource(QStringLiteral("POTATO_BTN_CLOSE")));
}

bool TJelszoDlg::Execute()
{
    LoginError->hide();
    TIBDatabase *database = NativeDatabase();
    bool decided = false;
    if (database && database->Connected()) {
        ConnectThreadTerminate(nullptr);
        // The service login has decided already: showing the window would
        // only wait for a click that nobody needs.
        decided = ModalResult() != mrNone;
    } else {
        SetStatus(stConnect);
        StartProgressAnimation();
        ConnectTimer->start();
        const QString path = GetDatabasePath();
        if (path == QLatin1String("-1") || path.isEmpty()) {
            if (path.isEmpty())
                MessageBox(TranslateByKey(QStringLiteral("x22_HRobj_Path")), Application().Title(),
                           MB_OK | MB_ICONERROR);
            std::exit(1);
        }
        Session().DatabasePath = path;
        Session().HiddenPasswordPart = ReadHiddenPasswordPart();
        // A dialog kept for reuse may still hold the connect of an earlier Execute.
        LetGoOfConnect();
        // The thread is handed what it needs and hands its connection back:
        // it shares nothing with this thread.
        auto *thread = new TConnectThread(database->CreateCopy(), path);
        FConnectThread = thread;
        thread->sLogin = TLoginStart::LoginLine();
        thread->sPass = TLoginStart::PasswordLine();
        connect(thread, &QThread::finished, this, [this, thread] {
            // The end of a thread let go of may already be on its way.
            if (thread != FConnectThread)
                return;
            FConnectEnded = true;
            Application().HandleEvent([this, thread] { ConnectThreadTerminate(thread); });
        });
        thread->start();
    }
    const bool result = (decided ? ModalResult() : ShowModal()) == mrOk;
    // However the window ended (a button, its close button, Alt+F4, a
    // signal), a connect still under way has nobody to go to any more.
    if (FConnectThread && !FConnectEnded)
        LetGoOfConnect();
    if (ReleaseAfterLogin())
        deleteLater();
    return result;
}

void TJelszoDlg::StartProgressAnimation()
{
    if (!FProgress) {
        auto *data = new QBuffer(this);
        data->setData(ResourceData(QStringLiteral("POTATO_PROGRESS")));
        FProgress = new QMovie(data, "GIF", this);
    }
    ThreadImage->setMovie(FProgress);
    FProgress->start();
    ThreadImage->resize(FProgress->frameRect().size());
    ThreadImage->show();
}

void TJelszoDlg::ConnectTimerTimer()
{
    ConnectTimer->stop();
    ThreadImage->show();
    GoinLabel->hide();
    GoinVerLabel->hide();
    for (QWidget *control : {static_cast<QWidget *>(NevLabel), static_cast<QWidget *>(JelszoLabel),
                             static_cast<QWidget *>(LoginShape1), static_cast<QWidget *>(LoginShape2),
                             static_cast<QWidget *>(PswLabel), static_cast<QWidget *>(Enter),
                             static_cast<QWidget *>(Escape), static_cast<QWidget *>(UserName),
                             static_cast<QWidget *>(Password)})
        control->show();
    FocusNameOrPassword();
}

void TJelszoDlg::ConnectThreadTerminate(TConnectThread *thread)
{
    ConnectTimer->stop();
    ThreadImage->hide();
    if (FProgress)
        FProgress->stop();
    TIBDatabase *database = NativeDatabase();
    std::exception_ptr error = thread ? thread->FatalException() : nullptr;
    if (thread && !error && database) {
        // The program's connection takes over the one the thread opened and
        // runs its after-connect work here; an error of that ends the connect.
        try {
            database->TakeOver(thread->Connection());
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error) {
        ErrorLabel->SetCaption(
            TLoginStart::ConnectErrorText(error, [this](const QString &key) { return Transl->GetRes(key); }));
        SetStatus(stError);
        return;
    }
    if (!database || !database->Connected()) {
        SetModalResult(mrAbort);
        return;
    }
    if (TLoginStart::SetUpLanguages(Transl->GetRes(QStringLiteral("HUNLANG_ERROR"))))
        SelfTranslate();
    if (!Session().LoginRequired) {
        TLoginStart::ServiceLogin();
        SetModalResult(mrOk);
        return;
    }
    SetStatus(stLogin);
}

void TJelszoDlg::SetStatus(TStatus status)
{
    if (status != FStatus) {
        LoginError->hide();
        if (status < stConnect || status > stError)
            throw Exception(QStringLiteral("Ismeretlen státusz!"));
        const qint64 bit = qint64(1) << status;
        for (QObject *component : ComponentModel::Components(this)) {
            auto *control = qobject_cast<QWidget *>(component);
            const qint64 tag = ComponentModel::Tag(component);
            if (!control || tag <= 0)
                continue;
            control->setVisible((tag & bit) == bit);
            if (control->toolTip() != MoveHint)
                continue;
            if (status == stChangePassword)
                control->move(control->x(), control->y() - FMoveBy);
            else if (FStatus == stChangePassword && status == stLogin)
                control->move(control->x(), control->y() + FMoveBy);
        }
        FStatus = status;
        Password->SetPasswordChar(QChar(0x2022));
        if (status == stLogin) {
            PswLabel->setEnabled(true);
            UserName->SetText(TLoginStart::LastUserName());
            FocusNameOrPassword();
            Password->clear();
        }
    }
    zAPIBalloon1->SetTitle(Transl->GetRes(QStringLiteral("BALLON_TITLE")));
    zAPIBalloon1->SetPrompt({Transl->GetRes(QStringLiteral("BALLON_PROMPT"))});
    StatusChanged(FStatus);
}

void TJelszoDlg::FocusNameOrPassword()
{
    if (UserName->Text().isEmpty())
        UserName->setFocus();
    else
        Password->setFocus();
}

void TJelszoDlg::EnterClick()
{
    bool success = false;
    if (FStatus == stLogin)
        success = CheckPsw(UserName->Text(), Password->Text(), true);
    else if (FStatus == stChangePassword)
        success = ChangePassword(UserName->Text(), Password->Text(), NewPassword->Text(), NewPasswordChk->Text());
    if (success) {
        SetModalResult(mrOk);
        TLoginStart::SaveLastUserName(UserName->Text());
        return;
    }
    if (FStatus == stLogin) {
        LoginError->SetCaption(Transl->GetRes(QStringLiteral("INVALID_PASSWORD")));
        LoginError->show();
    }
    Password->setFocus();
    Password->SelectAll();
}

void TJelszoDlg::EscapeClick()
{
    ConnectTimer->stop();
    if (FStatus == stChangePassword) {
        SetStatus(stLogin);
        return;
    }
    // A connect under way is given up, its outcome ignored.
    LetGoOfConnect();
    SetModalResult(mrCancel);
}

void TJelszoDlg::LetGoOfConnect()
{
    FConnectEnded = false;
    if (!FConnectThread)
        return;
    std::exchange(FConnectThread, nullptr)->LetGo();
}

void TJelszoDlg::PswLabelClick()
{
    if (PswLabel->isEnabled())
        SetStatus(stChangePassword);
}

void TJelszoDlg::UserNameChange()
{
    Enter->setEnabled(!UserName->Text().isEmpty() && !Password->Text().isEmpty());
}

void TJelszoDlg::CheckCapsLock()
{
    if (CapsLockToggled())
        zAPIBalloon1->Show(Password);
    else
        zAPIBalloon1->Close();
}

bool TJelszoDlg::PreviewKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Enter->isEnabled())
            return false;
        Enter->Click();
        return true;
    case Qt::Key_Escape:
        Escape->Click();
        return true;
    default:
        return false;
    }
}

bool TJelszoDlg::FilterEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // The hints only mark the rows that move; they are never shown.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this)
            return true;
        break;
    case QEvent::FocusIn:
        if (watched == Password || watched == NewPassword || watched == NewPasswordChk)
            Application().HandleEvent([this] { CheckCapsLock(); });
        break;
    case QEvent::KeyRelease:
        if (watched == Password && static_cast<QKeyEvent *>(event)->key() == Qt::Key_CapsLock)
            Application().HandleEvent([this] { CheckCapsLock(); });
        break;
    case QEvent::MouseButtonRelease:
        if (watched == PswLabel && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            Application().HandleEvent([this] { PswLabelClick(); });
        break;
    case QEvent::Enter:
        if (watched == PswLabel)
            PswLabel->SetFontColor(PswLabelHotColor);
        break;
    case QEvent::Leave:
        if (watched == PswLabel)
            PswLabel->SetFontColor(PswLabelColdColor);
        break;
    default:
        break;
    }
    return TCustomJelszoDlg::FilterEvent(watched, event);
}

} // namespace tp
