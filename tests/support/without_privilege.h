// Running a test case as it runs for a user whom file permissions bind, also when the tests run
// as root (as CI runs them).
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace krx::test {

// Runs `body` here when the tests do not run as root. As root it runs in a child process that
// has given up every capability, as `setpriv --inh-caps=-all --bounding-set=-all` would start it:
// root's files then bind it by their owner's permissions. The child's failures are printed as
// it meets them and fail the test.
inline void WithoutPrivilege(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t child = fork();
  ASSERT_NE(child, -1) << "cannot start the unprivileged child";
  if (child == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0) {
      ADD_FAILURE() << "cannot give up the capabilities";
    } else {
      try {
        body();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "exception: " << error.what();
      }
    }
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the case failed without privileges (its failures are printed above)";
}

}  // namespace krx::test
