// How dos/ reports a failure. The rule: every failure in dos/ is a value returned to the caller, a
// std::error_code (the system's errno value, or one of the DOS world's own refusals below) or a
// Result<T> holding a value or that code, and where no code can tell it (a configuration file's
// line, a printer command's own last words) a result that holds the words; the one exception is
// DosError (dos_world.h), which DosWorld alone throws, built from such a value, from the changes a
// program cannot go on without.
#pragma once

#include <cerrno>
#include <system_error>
#include <type_traits>

namespace krx::dos {

// Refusals of the DOS world's own, beside the system's errno values.
enum class DriveError {
  kInvalidPath = 1,  // a malformed DOS path
  kInvalidDrive,     // no drive, or one whose folder is not there
  kLeadsOutside,     // a link would lead out of the drive or the target folder
  kInvalidName,      // a name with a character DOS does not accept
};

std::error_code make_error_code(DriveError error);

// The error the last failed system call left in errno.
inline std::error_code LastError() { return {errno, std::generic_category()}; }
inline std::error_code ErrnoError(int value) { return {value, std::generic_category()}; }

// A value, or the error that kept it from being made.
template <typename T>
struct Result {
  T value{};
  std::error_code error;

  bool ok() const { return !error; }
};

}  // namespace krx::dos

template <>
struct std::is_error_code_enum<krx::dos::DriveError> : std::true_type {};
