// Temporary stand-in until the printer lands.
#include "dos/printer.h"

namespace krx::dos {
namespace {
class NoPrinter : public Printer {
 public:
  bool Send(std::string_view) override { return false; }
};
}  // namespace

std::unique_ptr<Printer> OpenPrinter(std::string_view) { return std::make_unique<NoPrinter>(); }

}  // namespace krx::dos
