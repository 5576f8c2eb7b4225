/*
 * Keeps the program-wide string lists, one slot per TGlobalList value, and FillGlobalLists builds
 * all of them. Slots stay null until that first fill; a later fill clears and refills the same
 * list objects. Texts come from the global translator by key and are empty while no translator
 * exists, so a fill made before one is loaded leaves empty texts.
 */
#include "tallyport/core/GlobalLists.h"

#include "tallyport/core/GlobalTranslation.h"

#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace tp {

namespace {

std::array<std::unique_ptr<TStringList>, GlobalListCount> &Lists()
{
    // at() throws std::out_of_range for an index past GlobalListCount.
    static std::array<std::unique_ptr<TStringList>, GlobalListCount> lists;
    return lists;
}

QString T(const QString &key)
{
    TQLTranslate *translator = GlobalTransl();
    return translator ? translator->GetRes(key) : QString();
}

TStringList &Fresh(TGlobalList which)
{
    // An existing list is cleared rather than replaced, so references to it taken earlier stay
    // valid across a refill.
    std::unique_ptr<TStringList> &list = GlobalList(which);
    if (list)
        list->Clear();
    else
        list = std::make_unique<TStringList>();
    return *list;
}

// Lines "<code>=" + the text of the key.
void FillCoded(TGlobalList which, const std::vector<std::pair<const char *, const char *>> &lines)
{
    TStringList &list = Fresh(which);
    for (const auto &[code, key] : lines)
        list.Add(QLatin1String(code) + QLatin1Char('=') + T(QLatin1String(key)));
}

// Lines of the texts of the keys.
void FillTexts(TGlobalList which, const QStringList &keys)
{
    TStringList &list = Fresh(which);
    for (const QString &key : keys)
        list.Add(T(key));
}

// Lines as they are.
void FillFixed(TGlobalList which, const QStringList &lines)
{
    TStringList &list = Fresh(which);
    for (const QString &line : lines)
        list.Add(line);
}

// Prefix "p" with 0 to 2 gives p0, p1, p2; first above last gives no keys.
QStringList NumberedKeys(const QString &prefix, int first, int last)
{
    QStringList keys;
    for (int i = first; i <= last; ++i)
        keys << prefix + QString::number(i);
    return keys;
}

} // namespace

std::unique_ptr<TStringList> &GlobalList(TGlobalList list)
{
    return Lists().at(static_cast<std::size_t>(list));
}

std::unique_ptr<TStringList> &GlobalMonthList()
{
    return GlobalList(TGlobalList::glMonths);
}

void FillGlobalLists()
{
    TStringList &months = Fresh(TGlobalList::glMonths);
    // Lines "1=" to "12=" in month order, so line month-1 is the month that GetMonthName reads.
    for (int month = 1; month <= 12; ++month)
        months.Add(QString::number(month) + QLatin1Char('=') + T(QStringLiteral("x94_HRobj_%1").arg(month)));

    TStringList &messages = Fresh(TGlobalList::glDialogMessages);
    for (int i = 1; i <= 4; ++i) {
        const QString key = QStringLiteral("X_DLG_MSG%1").arg(i);
        // Each key is its own name, as in "X_DLG_MSG1=<text>".
        messages.Add(key + QLatin1Char('=') + T(key));
    }

    TStringList &codes = Fresh(TGlobalList::glApplicationCodes);
    // Set on each fill, before the adds: sorted, case-insensitive, with duplicates dropped, so the
    // four codes end up in the order FOK, FRO, HOT, SPA, and adding "hot" again changes nothing.
    codes.SetSorted(true);
    codes.SetCaseSensitive(false);
    codes.SetDuplicates(TDuplicates::dupIgnore);
    codes.SetCapacity(40);
    // The codes the program itself knows; the rest of the suite's set is configuration.
    for (const char *code : {"HOT", "FRO", "FOK", "SPA"})
        codes.Add(QLatin1String(code));

    // Seven lines each, with keys numbered 0 to 6.
    FillTexts(TGlobalList::glWeekdays, NumberedKeys(QStringLiteral("x94_HRHetNap_"), 0, 6));
    FillTexts(TGlobalList::glShortWeekdays, NumberedKeys(QStringLiteral("x94_HRHetNap_Rovid_"), 0, 6));
    FillTexts(TGlobalList::glWeekdayInitials, NumberedKeys(QStringLiteral("x94_HRHetNap_KezdoBetu_"), 0, 6));
    // Each line is code, equals sign and text, such as "M=" followed by the text of x94_HRobj_51.
    FillCoded(TGlobalList::glCodesMSU, {{"M", "x94_HRobj_51"}, {"S", "x94_HRobj_52"}, {"U", "x94_HRobj_53"}});
    FillCoded(TGlobalList::glCodesFNX, {{"F", "x94_HRobj_72"}, {"N", "x94_HRobj_73"}, {"X", "x94_HRobj_74"}});
    FillCoded(TGlobalList::glCodes1To6, {{"1", "x94_HRobj_99"},
                                          {"2", "x94_HRobj_100"},
                                          {"3", "x94_HRobj_101"},
                                          {"4", "x94_HRobj_102"},
                                          {"5", "x94_HRobj_103"},
                                          {"6", "x94_HRobj_104a"}});
    FillCoded(TGlobalList::glCodesKM, {{"K", "x94_HRobj_220"}, {"M", "x94_HRobj_221"}});
    FillFixed(TGlobalList::glDialogNames, {QStringLiteral("DatumDlg"), QStringLiteral("KeresoDlg")});
    FillFixed(TGlobalList::glLoginMessages,
              {QStringLiteral("X_FELH=Felhasználó:"), QStringLiteral("X_NJEL=Nem létező jelszó !"),
               QStringLiteral("X_NJOG=Nincs jogosultsága !"), QStringLiteral("X_HELP=A Help file nem elérhetö !")});
    // Left without lines.
    Fresh(TGlobalList::glEmpty);
    // Twelve numbered keys, 167 to 178, then three more keys: fifteen lines.
    FillTexts(TGlobalList::glPrinterKinds, NumberedKeys(QStringLiteral("x94_HRobj_"), 167, 178)
                                               << QStringLiteral("x94_HRobj_316") << QStringLiteral("x94_HRobj_327")
                                               << QStringLiteral("x94_HRobj_BAR_PRINTER"));
    // The first line is an empty string, so the list has four lines.
    FillFixed(TGlobalList::glPrinterClasses, {QString(), QStringLiteral("MVTextPrinter"),
                                              QStringLiteral("MVGraphPrinter"), QStringLiteral("MVZebraS600")});
    FillTexts(TGlobalList::glModes, NumberedKeys(QStringLiteral("x94_HRFH_Mod_"), 0, 3));
    FillCoded(TGlobalList::glEmailSettings, {{"EMAIL_ADDR", "x94_AKI_EMAIL_ADDR"},
                                             {"EMAIL_NAME", "x94_AKI_EMAIL_NAME"},
                                             {"SMTP_PASSWORD", "x94_AKI_SMTP_PASSWORD"},
                                             {"SMTP_USERNAME", "x94_AKI_SMTP_USERNAME"},
                                             {"USE_SIDE_MENU", "x94_AKI_USE_SIDE_MENU"}});
    FillCoded(TGlobalList::glCodesNSJ, {{"N", "x94_HRobj_105"}, {"S", "x94_HRobj_106u"}, {"J", "x94_HRobj_107u"}});
    FillCoded(TGlobalList::glDeliveryModes,
              {{"E", "X180_kezb_mod_email"}, {"F", "X180_kezb_mod_fax"}, {"P", "X180_kezb_mod_print"}});
    // Setting name, value kind (S text, B Boolean, F file) and the text of the key.
    TStringList &devices = Fresh(TGlobalList::glDeviceSettings);
    const char *const deviceLines[][3] = {{"CARD_READER", "S", "x94_Hrobj_314"},
                                          {"CARD_HOST", "S", "x94_Hrobj_401"},
                                          {"CARD_PORT", "S", "x94_Hrobj_402"},
                                          {"CARD_READER2", "S", "x94_Hrobj_318"},
                                          {"RFID_TYPE", "S", "x94_Hrobj_319"},
                                          {"SEA_CARD_AUTOWRITE", "S", "x94_Hrobj_331"},
                                          {"SEA_DLL_LOAD", "B", "x94_Hrobj_403"},
                                          {"NAGY_LISTAKEP", "B", "x94_Hrobj_404"},
                                          {"POCOKINI", "F", "x94_HRobj_287"},
                                          {"FISCAL", "B", "x94_HRobj_286"},
                                          {"SMARTCARD", "B", "x94_Hrobj_405"}};
    // Each line becomes "CARD_READER=S;" followed by the text of its key.
    for (const auto &line : deviceLines)
        devices.Add(QLatin1String(line[0]) + QLatin1Char('=') + QLatin1String(line[1]) + QLatin1Char(';') +
                    T(QLatin1String(line[2])));
    FillFixed(TGlobalList::glWindowNames, {QStringLiteral("THOT937GRID"), QStringLiteral("THOT937CTRL")});
    FillCoded(TGlobalList::glCodesDocumentKinds, {{"V", "x94_HRobj_13"},
                                                  {"G", "x94_HRobj_14"},
                                                  {"S", "x94_HRobj_15"},
                                                  {"P", "x94_HRobj_16"},
                                                  {"N", "x94_HRobj_17"},
                                                  {"D", "x94_HRobj_18"},
                                                  {"L", "x94_HRobj_20"},
                                                  {"H", "x94_HRobj_21"},
                                                  {"E", "x94_HRobj_22"},
                                                  {"T", "x94_HRobj_23"},
                                                  {"A", "x94_AJANLAT"}});
    FillCoded(TGlobalList::glCodesECTS,
              {{"E", "x94_HRobj_24"}, {"C", "x94_HRobj_25"}, {"T", "x94_HRobj_26"}, {"S", "x94_HRobj_27"}});
    // The last list is filled like the other coded lists; the order of the fills does not matter
    // because each one touches only its own slot.
    FillCoded(TGlobalList::glCodesBRN, {{"B", "x94_HRobj_28"}, {"R", "x94_HRobj_29"}, {"N", "x94_HRobj_30"}});
}

} // namespace tp
