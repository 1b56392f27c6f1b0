// The host folders a DOS world of the tests stands on: the start directory (drive A:), drive C:,
// and a home folder, so that nothing lands in the real one; and the world made on them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "dos/dos_world.h"
#include "tests/support/temp_dir.h"

namespace krx::test {

struct DosPlace {
  // The host settings: C: mounted on `driveC`, the host's current directory `dist`, and the
  // variables in `environment`.
  dos::HostSetup Setup() const {
    dos::HostSetup setup;
    setup.environment = environment;
    setup.environment["KRX_DRIVE_C"] = driveC.path().string();
    setup.environment["HOME"] = home.path().string();
    setup.currentDirectory = dist.path();
    return setup;
  }

  // The DOS world is made on first use, so a test can lay out files and settings first.
  dos::DosWorld& World() {
    if (!world_) world_ = std::make_unique<dos::DosWorld>(Setup());
    return *world_;
  }

  TempDir dist;                                    // the start directory: drive A:
  TempDir driveC;                                  // mounted as C:
  TempDir home;                                    // $HOME
  std::map<std::string, std::string> environment;  // more host variables (KRX_SET_...)

 private:
  std::unique_ptr<dos::DosWorld> world_;
};

}  // namespace krx::test
