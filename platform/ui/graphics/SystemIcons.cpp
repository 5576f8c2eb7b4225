#include "tallyport/platform/ui/graphics/SystemIcons.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace tp {

QImage LoadSystemIcon(int id)
{
    QStyle::StandardPixmap kind;
    switch (id) {
    case IDI_HAND:
        kind = QStyle::SP_MessageBoxCritical;
        break;
    case IDI_QUESTION:
        kind = QStyle::SP_MessageBoxQuestion;
        break;
    case IDI_EXCLAMATION:
        kind = QStyle::SP_MessageBoxWarning;
        break;
    case IDI_ASTERISK:
        kind = QStyle::SP_MessageBoxInformation;
        break;
    default:
        return {};
    }
    constexpr int size = 32;
    return QApplication::style()->standardIcon(kind).pixmap(size, size).toImage().scaled(size, size);
}

} // namespace tp
