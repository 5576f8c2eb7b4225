#pragma once

#include <QString>

namespace tp {

// The system clipboard, as text.
class TClipboard {
public:
    QString AsText() const;
    void SetAsText(const QString &text);
};

TClipboard &Clipboard();

} // namespace tp
