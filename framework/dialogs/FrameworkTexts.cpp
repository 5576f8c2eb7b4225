#include "framework/dialogs/FrameworkTexts.h"

#include "core/GlobalTranslation.h"

namespace tp {

void AddFrameworkTexts()
{
    AddGlobalDefaultTexts({
        QStringLiteral("X22_CAPT_1=Figyelmeztetés"),
        QStringLiteral("X22_CAPT_2=Hiba"),
        QStringLiteral("X22_CAPT_3=Információ"),
        QStringLiteral("X22_CAPT_4=Megerősítés"),
        QStringLiteral("X22_BTNC_1=Igen"),
        QStringLiteral("X22_BTNC_2=Nem"),
        QStringLiteral("X22_BTNC_3=OK"),
        QStringLiteral("X22_BTNC_4=Mégsem"),
        QStringLiteral("X22_BTNC_5=Megszakítás"),
        QStringLiteral("X22_BTNC_6=Újra"),
        QStringLiteral("X22_BTNC_7=Kihagyás"),
        QStringLiteral("X22_BTNC_8=Mind"),
        QStringLiteral("X22_BTNC_9=Egyiket sem"),
        QStringLiteral("X22_BTNC_10=Mindet igen"),
        QStringLiteral("X22_BTNC_11=Súgó"),
        QStringLiteral("X22_BTNC_12=Bezárás"),
        QStringLiteral("DO_NOT_ASK_AGAIN=Ne kérdezze többször"),
    });
}

} // namespace tp
