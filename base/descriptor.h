// Host file descriptors: one owned and closed when it goes out of scope, and a whole buffer
// written to one however the system splits the write.
#pragma once

#include <unistd.h>

#include <string_view>
#include <utility>

namespace krx {

// An open host file descriptor that is closed when it goes out of scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives up ownership, for a caller that closes the descriptor itself and checks the result.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Writes every byte, going on after an interrupted or partial write, so that a signal such as a
// terminal resize is never taken for a failure. False on failure, with errno saying why.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace krx
