#pragma once

#include "tallyport/platform/rtl/Component.h"

#include <QTimer>

namespace tp {

class TMVIBDatabase;
class TIBTransaction;

// The framework's data module: its connection with the default transaction,
// and the activity timer whose minute every framework window restarts when
// it is activated.
class THot : public TComponent {
    Q_OBJECT
public:
    explicit THot(QObject *owner = nullptr);

    TMVIBDatabase *NativeDB;
    TIBTransaction *NativeTr;
    QTimer *SystemTimer;
};

} // namespace tp
