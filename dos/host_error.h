// How dos/'s host helpers report failure. One convention for all of them: a std::error_code,
// empty on success, holding the system's errno value (generic category) or one of the drives' own
// refusals below; a helper that gives something back returns a HostResult. Above them, the DOS
// world turns these into a thrown DosError (for changes) or an empty answer (for questions).
#pragma once

#include <cerrno>
#include <system_error>
#include <type_traits>

namespace krx::dos {

// Refusals of the drives' own, beside the system's errno values.
enum class DriveError {
  kInvalidPath = 1,  // a malformed DOS path
  kInvalidDrive,     // no drive, or one whose folder is not there
  kLeadsOutside,     // a link would lead out of the drive or the target folder
  kInvalidName,      // a name with a character DOS does not accept
};

const std::error_category& DriveCategory();
std::error_code make_error_code(DriveError error);

// The error the last failed system call left in errno.
inline std::error_code LastError() { return {errno, std::generic_category()}; }
inline std::error_code ErrnoError(int value) { return {value, std::generic_category()}; }

// A value, or the error that kept it from being made.
template <typename T>
struct HostResult {
  T value{};
  std::error_code error;

  bool ok() const { return !error; }
};

}  // namespace krx::dos

template <>
struct std::is_error_code_enum<krx::dos::DriveError> : std::true_type {};
