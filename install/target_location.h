// The pure parts of the target location dialog, apart so they can be checked on their own.
#pragma once

#include <string>
#include <string_view>

namespace krx::install {

// The DIRECTORY entry as the installer uses it: blanks become "_", a leading "\" is added, a
// trailing "\" is dropped, and "\" alone (the root) becomes the empty text.
std::string NormaliseTargetDir(std::string_view entry);

// The first-level directory below the drive's root that `targetPath` lies in ("C:\HAM" for
// "C:\HAM\LOG"); empty when the target is itself at the first level.
std::string FirstLevelParent(std::string_view targetPath);

}  // namespace krx::install
