// Benchmark helper for unpacking: runs one self-extracting program through the command
// interpreter, as the installer does, with drive C: on a given folder.
//
//   extract_bench DIST PROGRAM TARGET   runs "PROGRAM C:\ -o" with DIST as the current
//                                       folder (drive A:) and C: on TARGET, prints its lines and
//                                       exits with its status
#include <cstdio>
#include <string>
#include <string_view>

#include "dos/dos_world.h"
#include "shell/command_interpreter.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: extract_bench DIST PROGRAM TARGET\n");
    return 2;
  }
  krx::dos::HostSetup setup;
  setup.environment = {{"KRX_DRIVE_C", argv[3]}};
  setup.currentDirectory = argv[1];
  krx::dos::DosWorld world(setup);
  return krx::shell::RunLine(world, std::string(argv[2]) + " C:\\ -o",
                             [](std::string_view line) {
                               std::fwrite(line.data(), 1, line.size(), stdout);
                               std::fputc('\n', stdout);
                             })
      .Status();
}
