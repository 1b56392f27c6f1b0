// The host side of the DOS world as messages name it: where a DOS path lies on the host, or why it
// lies nowhere.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "dos/dos_world.h"

namespace krx::dos {

// Why a DOS path did not resolve: the drives' refusal, and the host side's part in it (a drive
// that cannot be used: the variable that would mount it, or its folder and the system's reason).
struct Unresolved {
  std::error_code reason;
  std::string hostNote;
};
Unresolved WhyUnresolved(const DosWorld& world, std::string_view dosPath);

// "host path <path>" for a resolved path on a host folder; empty on the virtual drive Z:.
std::string HostPathNote(const Resolved& where);

}  // namespace krx::dos
