// The line printer: a host file to append to, or a command to pipe to.
#pragma once

#include <memory>
#include <string_view>

namespace krx::dos {

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes to the printer; false when the printer failed (it could not be opened, or the
  // write failed). A later call tries again.
  virtual bool Send(std::string_view bytes) = 0;
};

// The printer a KRX_PRINTER setting names: "|command" pipes to a command, anything else is a
// host file appended to; an empty setting means "|lpr". A command that stops reading is a
// failed Send only while SIGPIPE is ignored, as the programs do from start-up.
std::unique_ptr<Printer> OpenPrinter(std::string_view setting);

}  // namespace krx::dos
