// An installer on the in-memory console and the tests' DOS world: a rig a test can make as often as
// it needs a fresh one, and the fixture that holds one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "install/installer.h"
#include "tests/support/dos_place.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace krx::test {

class InstallerRig : public DosPlace {
 public:
  // The installer is made on first use, so a test can lay out files and settings first.
  install::Installer& in() {
    if (!installer_) {
      InitConsole(con);
      installer_ = std::make_unique<install::Installer>(con, World());
      installer_->NormalAttr = 112;
      installer_->HighlightAttr = 31;
    }
    return *installer_;
  }
  dos::DosWorld& world() { return in().dos; }

  const Screen& screen() const { return con.screen; }
  std::string Row(int row) const { return RowText(con.screen, row); }
  std::string Row(int row, int first, int last) const {
    return RowText(con.screen, row, first, last);
  }
  int Attr(int row, int col) const { return AttrAt(con.screen, row, col); }

  // A file in the distribution folder (drive A:) or on drive C:.
  void DistFile(const std::string& name, std::string_view bytes = "x") {
    WriteFile(dist / name, bytes);
  }
  void DriveCFile(const std::string& relative, std::string_view bytes = "x") {
    WriteFile(driveC / relative, bytes);
  }

  MemoryBackend keys;
  Console con{keys};

 private:
  std::unique_ptr<install::Installer> installer_;
};

class InstallerFixture : public ::testing::Test, public InstallerRig {};

}  // namespace krx::test
