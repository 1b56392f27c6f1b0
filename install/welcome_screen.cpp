// The welcome box shown after the title: a few lines about the program and a blinking
// request for a key.
#include <array>
#include <string_view>

#include "install/detail/shared.h"
#include "install/installer.h"

namespace krx::install {

namespace {

constexpr int kTextTopRow = 15;
// The second line is left empty.
constexpr std::array<std::string_view, 5> kWelcomeLines{
    "-- Welcome to KRX INSTALL! --", "",
    "This program will setup your",  "disk with all required files,",
    "and print User's Guides.",
};

constexpr std::string_view kHitAnyKey = " HIT ANY KEY ";
constexpr int kHitAnyKeyRow = 21, kHitAnyKeyColumn = 54;
constexpr int kBlinkBit = 128;

}  // namespace

void ShowWelcomeScreen(Installer& in) {
  Console& con = in.con;
  DrawDialogBox(in);
  for (std::size_t i = 0; i < kWelcomeLines.size(); ++i) {
    PrintAt(con, kWelcomeLines[i], kTextTopRow + static_cast<int>(i), kDialogTextColumn, 0);
    // Keys typed during the title are dropped, one per line, so a key must be pressed for
    // this screen; only a long burst of type-ahead gets through.
    TakeKey(con);
  }
  PrintAt(con, kHitAnyKey, kHitAnyKeyRow, kHitAnyKeyColumn, in.HighlightAttr + kBlinkBit);
  SetCursor(con, std::nullopt, std::nullopt, 0);
  WaitChar(con);
}

}  // namespace krx::install
