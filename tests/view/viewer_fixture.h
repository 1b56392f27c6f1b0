// Runs VIEW-KRX on the in-memory console: files in the tests' DOS world's start directory (drive
// A:), scripted keys, and the screen as it stood when the keys ran out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dos_place.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "view/viewer.h"

namespace krx::view::test {

// The status RunViewer gives when the scripted keys ran out before the viewer ended.
inline constexpr int kStillRunning = -1;

class ViewerFixture : public ::testing::Test {
 protected:
  void WriteFile(std::string_view name, std::string_view bytes) {
    krx::test::WriteFile(place_.dist / name, bytes);
  }

  std::filesystem::path PathOf(std::string_view name) const { return place_.dist / name; }

  // Runs the viewer with `args` until it ends or waits for a key the script lacks.
  int Run(std::vector<std::string> args) {
    try {
      return RunViewer(con, args, place_.Setup());
    } catch (const ScriptExhausted&) {
      return kStillRunning;
    }
  }

  void Keys(std::initializer_list<PcKey> keys) {
    for (PcKey key : keys) backend.Script(key);
  }

  std::string Row(int row) const { return krx::test::RowText(con.screen, row); }
  std::string RowTrimmed(int row) const { return krx::test::RowTrimmed(con.screen, row); }
  int Attr(int row, int col) const { return con.screen.at(row, col).attr; }
  // Columns first..last of the row all have `attr`; a failure names the first column that has not.
  ::testing::AssertionResult RowAttrIs(int row, int attr, int first = 1,
                                       int last = kScreenCols) const {
    for (int col = first; col <= last; ++col) {
      if (Attr(row, col) != attr) {
        return ::testing::AssertionFailure()
               << "row " << row << ", column " << col << ": " << Attr(row, col) << ", not " << attr;
      }
    }
    return ::testing::AssertionSuccess();
  }

  MemoryBackend backend;
  Console con{backend};

 private:
  krx::test::DosPlace place_;
};

}  // namespace krx::view::test
