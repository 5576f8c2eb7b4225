#include "framework/FrameworkTexts.h"

#include "core/GlobalTranslation.h"

#include <QString>

namespace tp {

namespace {

struct TDefaultText {
    const char *Key;
    const char *Text;
};

constexpr TDefaultText FrameworkTexts[] = {
    {"X22_CAPT_1", "Figyelmeztetés"},
    {"X22_CAPT_2", "Hiba"},
    {"X22_CAPT_3", "Információ"},
    {"X22_CAPT_4", "Megerősítés"},
    {"X22_BTNC_1", "Igen"},
    {"X22_BTNC_2", "Nem"},
    {"X22_BTNC_3", "OK"},
    {"X22_BTNC_4", "Mégsem"},
    {"X22_BTNC_5", "Megszakítás"},
    {"X22_BTNC_6", "Újra"},
    {"X22_BTNC_7", "Kihagyás"},
    {"X22_BTNC_8", "Mind"},
    {"X22_BTNC_9", "Egyiket sem"},
    {"X22_BTNC_10", "Mindet igen"},
    {"X22_BTNC_11", "Súgó"},
    {"X22_BTNC_12", "Bezárás"},
    {"DO_NOT_ASK_AGAIN", "Ne kérdezze többször"},
};

} // namespace

void AddFrameworkTexts()
{
    TQLTranslate *translator = GlobalTransl();
    if (!translator)
        return;
    TStringList &defaults = translator->ListConst();
    for (const TDefaultText &text : FrameworkTexts) {
        const QString key = QString::fromLatin1(text.Key);
        if (defaults.IndexOfName(key) < 0)
            defaults.Add(key + u'=' + QString::fromUtf8(text.Text));
    }
}

} // namespace tp
