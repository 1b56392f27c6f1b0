// The drives' own refusals as an error category.
#include "dos/host_error.h"

#include <string>

namespace krx::dos {
namespace {

class DriveErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "drive"; }
  std::string message(int value) const override {
    // Each enumerator has its own message; any other value falls through to a generic one, 9
    // giving "drive error 9".
    switch (static_cast<DriveError>(value)) {
      case DriveError::kInvalidPath:
        return "invalid path";
      case DriveError::kInvalidDrive:
        return "invalid drive";
      case DriveError::kLeadsOutside:
        return "the path leads outside the drive";
      case DriveError::kInvalidName:
        return "invalid character in a DOS name";
    }
    return "drive error " + std::to_string(value);
  }
};

}  // namespace

const std::error_category& DriveCategory() {
  // One instance for the program, so error codes of this category compare equal by category
  // address.
  static const DriveErrorCategory category;
  return category;
}

// Found by argument-dependent lookup, this lets a DriveError convert to std::error_code
// implicitly.
std::error_code make_error_code(DriveError error) {
  return {static_cast<int>(error), DriveCategory()};
}

}  // namespace krx::dos
