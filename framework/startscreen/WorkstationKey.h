#pragma once

#include <QString>

namespace tp {

// The workstation's key as the workstation table keeps it: the text's UTF-8
// bytes, each combined by exclusive-or with the program's key byte, in
// Base64 broken into lines of 76 characters separated by CR LF.
QString ScrambleWorkstationKey(const QString &text);

// Writes the scrambled machine-local password piece (HiddenPasswordPart of
// the session) as WSTKEY of this workstation's HOTTER row (GEPNEV = the
// workstation name); a workstation without a row is left alone.
void StoreWorkstationKey();

} // namespace tp
