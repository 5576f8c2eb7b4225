#pragma once

#include <QString>
#include <optional>

namespace tp {

// Currency information of the suite; of it the program uses the switch for
// thousands grouping of amounts.
class TValInfok {
public:
    // True when amounts are shown with thousands grouping: system setting
    // HOT/EZRES_TAG is "I" (the default when the row is missing). Read from
    // the framework's connection once per object, also when it gave the default.
    bool EzresTagolas();

private:
    // Unset until read; a stored empty value counts as read.
    std::optional<QString> FEzresSysVar;
};

// The process-wide currency information.
TValInfok &ValInfok();

} // namespace tp
