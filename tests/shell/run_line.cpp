// A command line run through the command interpreter in a process of its own, for tests that
// watch or disturb its system calls from outside (strace).
//
//   krx_run_line DIST DRIVE_C LINE   runs LINE with DIST as the current folder (drive A:) and C:
//                                    on DRIVE_C; prints its lines once it has ended (so that no
//                                    write of the command's own comes between them) and exits
//                                    with its status
#include <cstdio>
#include <string>
#include <string_view>

#include "dos/dos_world.h"
#include "shell/command_interpreter.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: krx_run_line DIST DRIVE_C LINE\n");
    return 2;
  }
  krx::dos::HostSetup setup;
  setup.environment = {{"KRX_DRIVE_C", argv[2]}};
  setup.currentDirectory = argv[1];
  krx::dos::DosWorld world(setup);
  std::string lines;
  const int status = krx::shell::RunLine(world, argv[3], [&lines](std::string_view line) {
                       lines.append(line).append("\n");
                     }).Status();
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  return status;
}
