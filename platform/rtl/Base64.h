#pragma once

#include <QByteArray>

namespace tp {

// Base64 as the platform's default encoder writes it: lines of 76
// characters separated by CR LF (no line break after the last).
QByteArray EncodeBase64(const QByteArray &bytes);

} // namespace tp
