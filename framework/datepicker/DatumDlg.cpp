/*
 * A modal calendar dialog for picking a day. StartDate is read at the first activation. Year
 * buttons, month buttons, arrows, keyboard shortcuts and a today button move DateGrid, and each of
 * them reruns UpdateCaptions to refresh the caption and the button states. Callers read DateGrid's
 * date after an mrOk result. Static initializers register the class by name and install PickDate
 * and WireSearchButtons as the framework's date services. The grid's cells are tinted by
 * HolidayCellColor from the shared HolidayList.
 */
#include "tallyport/framework/datepicker/DatumDlg.h"

#include "tallyport/framework/datepicker/DateSearch.h"
#include "tallyport/framework/forms/FormFamily.h"

#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/buttons/MVNavButton.h"
#include "tallyport/controls/dates/DatePickerLink.h"
#include "tallyport/controls/dates/MVCalendar.h"
#include "tallyport/core/DateTexts.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace tp {

namespace {

// Opened by name as well.
const bool DatumDlgRegistered = [] {
    RegisterFormClass<TDatumDlg>();
    return true;
}();

// The controls' date fields open the picker as a modal child of their
// framework window: the owner, or the owner's owner for a control on a frame.
TDatePickerAnswer PickDate(QWidget &control, TDateTime start, TDateTime &chosen)
{
    // A control on a frame reaches its window through the frame's owner.
    QObject *owner = ComponentModel::OwnerOf(&control);
    auto *window = qobject_cast<TMVForm *>(owner);
    if (!window && qobject_cast<TFrame *>(owner))
        window = qobject_cast<TMVForm *>(ComponentModel::OwnerOf(owner));
    if (!window)
        return TDatePickerAnswer::dpaNoWindow;
    // The dialog is destroyed when the function returns, after its date is read.
    const std::unique_ptr<TDatumDlg> dialog(TForm::Create<TDatumDlg>());
    dialog->StartDate = start;
    if (ShowModalChild(*window, *dialog) != mrOk)
        return TDatePickerAnswer::dpaCancelled;
    chosen = dialog->DateGrid->CalendarDate();
    return TDatePickerAnswer::dpaChosen;
}

// The windows' search buttons pick their dates through the dialog as well.
const bool DatePickerLinked = [] {
    DatePickerLink() = PickDate;
    MVFormServices().WireSearchButtons = WireSearchButtons;
    return true;
}();

constexpr TColor HighlightedHolidayColor = 0x8080FF;
constexpr TColor HolidayColor = 0xC08080;

// A leaf of a tear-off calendar with today's day on it.
QImage TodayPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The leaf is inset by 12% on each side, and a red strip covers its top 28%.
    const QRectF leaf(size * 0.12, size * 0.12, size * 0.76, size * 0.76);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(leaf, 3, 3);
    const QRectF strip(leaf.left(), leaf.top(), leaf.width(), leaf.height() * 0.28);
    painter.setBrush(QColor(0xC0, 0x20, 0x20));
    painter.drawRoundedRect(strip, 3, 3);
    QFont font = painter.font();
    font.setBold(true);
    // Half the leaf's height, at least 6 pixels; a size of 20 gives a leaf 15.2 high and a 7-pixel
    // day number.
    font.setPixelSize(std::max(6, static_cast<int>(leaf.height() * 0.5)));
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0x00, 0x80));
    const QRectF body(leaf.left(), strip.bottom(), leaf.width(), leaf.bottom() - strip.bottom());
    // The day is drawn once, when the picture is made.
    painter.drawText(body, Qt::AlignCenter, QString::number(Date().Date().day()));
    return image;
}

int ButtonNumber(const TSpeedButton *button)
{
    // The caption's number; a caption that is not a number gives 0.
    return button->Caption().toInt();
}

} // namespace

std::unique_ptr<TStringList> &HolidayList()
{
    // One list for the whole program, empty until something fills it; without entries no cell is
    // tinted.
    static std::unique_ptr<TStringList> list;
    return list;
}

std::optional<TColor> HolidayCellColor(TDateTime day, const QString &systemCode, const TStringList *holidays)
{
    // Only the system code "FRO" with a non-empty list tints days; otherwise the grid's own colour
    // stays.
    if (systemCode != QLatin1String("FRO") || !holidays || holidays->Count() == 0)
        return std::nullopt;
    // The whole part of the date value is searched, so a value of 123.75 looks for 123 in the
    // sorted integer list.
    const int dayNumber = static_cast<int>(std::trunc(day.Value()));
    int found = -1;
    try {
        found = FindIntInSortedList(*holidays, dayNumber, 0, holidays->Count());
    } catch (const std::exception &) {
        // A list that cannot be searched leaves the day an ordinary one.
    }
    if (found < 0)
        return clInfoBk;
    // A non-zero object stored with the day marks a highlighted holiday.
    return holidays->Objects(found) != 0 ? HighlightedHolidayColor : HolidayColor;
}

TDateTime DateWithDayKept(int year, int month, int day)
{
    // The day is clamped to the month's length: the 31st moved to February gives the 28th, or the
    // 29th in a leap year.
    return EncodeDate(year, month, std::min(day, DaysOfMonth(year, month)));
}

TDatumDlg::TDatumDlg(QObject *owner)
{
    SetOwner(owner);
    SetName(QStringLiteral("DatumDlg"));
    SetCaption(QStringLiteral("Naptár"));
    SetStayOnTop(true);
    SetPosition(TPosition::ScreenCenter);
    SetKeyPreview(true);
    const TDesignScale scale(font());
    auto scaled = [&scale](int x, int y, int width, int height) {
        return QRect(scale.Width(x), scale.Height(y), scale.Width(width), scale.Height(height));
    };
    // Group 1 holds the year buttons and group 2 the month buttons; UpdateCaptions sets the
    // current ones down.
    auto makeSpeedButton = [this, &scaled](const char *name, const QRect &design, int group) {
        auto *button = MakeControl<TSpeedButton>(this, this, name);
        button->setGeometry(scaled(design.x(), design.y(), design.width(), design.height()));
        button->SetGroupIndex(group);
        return button;
    };

    // The three year buttons show the previous, the current and the next year, so the middle one
    // is bold.
    Ev2 = makeSpeedButton("Ev2", QRect(5, 5, 100, 25), 1);
    Ev3 = makeSpeedButton("Ev3", QRect(105, 5, 100, 25), 1);
    Ev4 = makeSpeedButton("Ev4", QRect(205, 5, 100, 25), 1);
    Ev3->SetFontBold(true);
    for (TSpeedButton *year : {Ev2, Ev3, Ev4})
        connect(year, &QToolButton::clicked, this, [this, year] { EvClick(year); });
    for (int n = 1; n <= 12; ++n) {
        const QByteArray name = "Ho" + QByteArray::number(n);
        // Month n starts at 5 + 25(n-1): December sits at 280 and ends at 305, level with the
        // grid's right edge.
        TSpeedButton *month = makeSpeedButton(name.constData(), QRect(5 + 25 * (n - 1), 31, 25, 25), 2);
        month->SetCaption(QString::number(n));
        connect(month, &QToolButton::clicked, this, [this, month] { HoClick(month); });
        Ho[static_cast<std::size_t>(n - 1)] = month;
    }

    DateGrid = MakeControl<TMVCalendar>(this, this, "DateGrid");
    DateGrid->setGeometry(scaled(5, 60, 300, 136));
    DateGrid->SetColor(clInfoBk);
    QFont gridFont = font();
    gridFont.setPointSizeF(gridFont.pointSizeF() + 1);
    DateGrid->setFont(gridFont);
    DateGrid->SetFontColor(clBlue);
    DateGrid->SetUseCurrentDate(false);
    // A double click only marks Closing; the mouse-up that follows closes the dialog with mrOk.
    DateGrid->OnDblClick = [this] { Closing = true; };
    DateGrid->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        if (Closing)
            SetModalResult(mrOk);
    };
    DateGrid->OnDrawCell = [this](int col, int row, const QRect &, TGridDrawState) {
        // Row 0 and empty cells keep their colour; the handler only sets the brush, and the
        // calendar draws the cell.
        if (row < 1)
            return;
        const QString text = DateGrid->CellText(col, row);
        if (text.isEmpty())
            return;
        const std::optional<TColor> color = HolidayCellColor(
            EncodeDate(DateGrid->Year(), DateGrid->Month(), text.toInt()), Session().SystemCode, HolidayList().get());
        if (color)
            DateGrid->Canvas()->SetBrushColor(*color);
    };

    auto makeArrow = [this, &scale](const char *name, MVNavButtonTypes type, int x, int y) {
        auto *arrow = MakeControl<TMVNavButton>(this, this, name);
        arrow->SetButtonType(type);
        arrow->move(scale.Width(x), scale.Height(y));
        return arrow;
    };
    Evvissza = makeArrow("Evvissza", MVNavButtonTypes::ZoldBalra, 5, 200);
    HoVissza = makeArrow("HoVissza", MVNavButtonTypes::KicsiZoldBalra, 50, 206);
    HoElore = makeArrow("HoElore", MVNavButtonTypes::KicsiZoldJobbra, 231, 206);
    EvElore = makeArrow("EvElore", MVNavButtonTypes::ZoldJobbra, 265, 200);
    Evvissza->OnClick = [this] { EvvisszaClick(); };
    HoVissza->OnClick = [this] { HoVisszaClick(); };
    HoElore->OnClick = [this] { HoEloreClick(); };
    EvElore->OnClick = [this] { EvEloreClick(); };

    AktDat = MakeControl<TSpeedButton>(this, this, "AktDat");
    AktDat->SetFlat(true);
    AktDat->resize(Evvissza->size());
    // Centred on design x 155, the middle of the 310-wide client area.
    AktDat->move(scale.Width(155) - AktDat->width() / 2, scale.Height(200));
    // The glyph is drawn 4 pixels smaller than the button.
    AktDat->SetGlyph(TodayPicture(AktDat->width() - 4));
    AktDat->SetHint(QStringLiteral("Aktuális dátum"));
    connect(AktDat, &QToolButton::clicked, this, [this] { AktDatClick(); });

    NapL = MakeControl<TLabel>(this, this, "NapL");
    NapL->SetCaption(QStringLiteral("Ünnepnap"));
    KieNapL = MakeControl<TLabel>(this, this, "KieNapL");
    KieNapL->SetCaption(QStringLiteral("Kiemelt ünnepnap"));
    for (TLabel *label : {NapL, KieNapL}) {
        label->SetFontBold(true);
        label->hide();
    }
    NapL->setGeometry(scaled(90, 200, 60, 13));
    KieNapL->setGeometry(scaled(160, 200, 100, 13));

    // The bottom buttons sit 5 design pixels below the lower of the year arrow and the today
    // button.
    const int buttonsTop = std::max(Evvissza->geometry().bottom(), AktDat->geometry().bottom()) + scale.Height(5);
    MVNTButton1 = MakeControl<TMVNTButton>(this, this, "MVNTButton1");
    MVNTButton1->SetCaption(QStringLiteral("Rendben"));
    MVNTButton1->SetDefault(true);
    MVNTButton1->SetModalResult(mrOk);
    MVNTButton1->setGeometry(scale.Width(5), buttonsTop, scale.Width(100), scale.Height(25));
    MVNTButton2 = MakeControl<TMVNTButton>(this, this, "MVNTButton2");
    MVNTButton2->SetCaption(QStringLiteral("Mégsem"));
    MVNTButton2->SetCancel(true);
    MVNTButton2->SetModalResult(mrCancel);
    MVNTButton2->setGeometry(scale.Width(205), buttonsTop, scale.Width(100), scale.Height(25));

    // The bottom of a geometry is its last pixel, hence the +1 before the 5-pixel margin.
    SetClientSize(scale.Width(310), MVNTButton1->geometry().bottom() + 1 + scale.Height(5));
}

void TDatumDlg::FirstActivate(QObject *Sender)
{
    TMVForm::FirstActivate(Sender);
    int year = 0, month = 0, day = 0;
    // The start date sets the grid's year, month and day before the captions are built from them.
    DecodeDate(StartDate, year, month, day);
    DateGrid->SetYear(year);
    DateGrid->SetMonth(month);
    DateGrid->SetDay(day);
    // The opener's window name stays in view while the picker is open.
    if (const auto *parent = qobject_cast<const TMVForm *>(Family().ParentWindow.data()))
        StatuszSor->SetPanelText(0, parent->StatuszSor->Panel(0).Text);
    UpdateCaptions();
    // A manual position moves the dialog to the button's coordinates instead of centring it on the
    // screen.
    if (WindowPosition == TWinPos::Manual) {
        SetPosition(TPosition::Designed);
        move(Window_X, Window_Y);
    }
    AddLocalizationMenuItem();
}

void TDatumDlg::UpdateCaptions()
{
    const int year = DateGrid->Year();
    const int month = DateGrid->Month();
    // For March 2024 the year buttons show 2023, 2024 and 2025, month button 3 is down and bold,
    // and the caption ends with the year and the month's name.
    SetCaption(TranslateByKey(QStringLiteral("X23_NAPT")) + QStringLiteral(" - ") + QString::number(year) +
               QStringLiteral(". ") + GetMonthName(month));
    Ev2->SetCaption(QString::number(year - 1));
    Ev3->SetCaption(QString::number(year));
    Ev4->SetCaption(QString::number(year + 1));
    Ev3->SetDown(true);
    // Only the current month is set down; the others are only unbolded.
    for (TSpeedButton *button : Ho) {
        const bool current = ButtonNumber(button) == month;
        if (current)
            button->SetDown(true);
        button->SetFontBold(current);
    }
}

void TDatumDlg::AktDatClick()
{
    // The calendar only jumps to today when it stops following today; the
    // button shows today whatever the calendar did meanwhile.
    DateGrid->SetUseCurrentDate(true);
    DateGrid->SetCalendarDate(Date());
    UpdateCaptions();
}

void TDatumDlg::HoVisszaClick()
{
    // Each arrow moves the grid one step, then the captions follow it.
    DateGrid->PrevMonth();
    UpdateCaptions();
}

void TDatumDlg::HoEloreClick()
{
    DateGrid->NextMonth();
    UpdateCaptions();
}

void TDatumDlg::EvvisszaClick()
{
    DateGrid->PrevYear();
    UpdateCaptions();
}

void TDatumDlg::EvEloreClick()
{
    DateGrid->NextYear();
    UpdateCaptions();
}

void TDatumDlg::HoClick(const TSpeedButton *button)
{
    // Keeps the day where the new month allows it: from January 31, month 2 gives February 28 or
    // 29.
    DateGrid->SetCalendarDate(DateWithDayKept(DateGrid->Year(), ButtonNumber(button), DateGrid->Day()));
    UpdateCaptions();
}

void TDatumDlg::EvClick(const TSpeedButton *button)
{
    // The button's caption is the year; from February 29, 2024, the 2023 button gives February 28,
    // 2023.
    DateGrid->SetCalendarDate(DateWithDayKept(ButtonNumber(button), DateGrid->Month(), DateGrid->Day()));
    UpdateCaptions();
}

bool TDatumDlg::PreviewKeyPress(QKeyEvent *event)
{
    // The base form's keys win.
    if (TMVForm::PreviewKeyPress(event))
        return true;
    // Ctrl alone is required, with the keypad flag ignored; Ctrl+Shift is left to others.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    TSpeedButton *target = nullptr;
    switch (event->key()) {
    case Qt::Key_PageUp: target = Evvissza; break;
    case Qt::Key_PageDown: target = EvElore; break;
    case Qt::Key_Left: target = HoVissza; break;
    case Qt::Key_Right: target = HoElore; break;
    default: return false;
    }
    // The arrow's own click runs, so the keys take the same path as the mouse.
    target->Click();
    return true;
}

} // namespace tp
