#pragma once

namespace tp {

// Sets the start screen's graphic menu and keyboard, favourites, version
// checks, workstation key and about box into its services, and the
// night-audit lock into the login. A suite program with a start screen calls
// it once before it creates the start form.
void InstallStartScreenParts();

} // namespace tp
