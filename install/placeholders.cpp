// Temporary stand-ins for installer steps still being written; each goes when its step lands.
#include "install/installer.h"

namespace krx::install {


}  // namespace krx::install
