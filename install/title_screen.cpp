// The title screen: the credits box with the logo rises to the top, then the membership
// emblem appears below it.
#include <array>
#include <string_view>

#include "base/cp437.h"
#include "console/boxes.h"
#include "install/installer.h"

namespace krx::install {

namespace {

// Art and texts are kept here as readable UTF-8 and turned into code page 437 when drawn.
struct ArtLine {
  int column;
  std::string_view utf8;
};

// The whole screen is blanked with a frameless box.
constexpr int kBlankFrameStyle = 0;

// The credits box: solid-block frame in bright white on black, dark grey shadow.
constexpr int kCreditsLeft = 15, kCreditsRight = 66, kCreditsTop = 13, kCreditsBottom = 22;
constexpr int kSolidBlockStyle = 219;
constexpr int kCreditsFrameAttr = 15;
constexpr int kCreditsShadowAttr = 8;

// The logo: K, R and X in double lines, in columns 24 to 34 of rows 15 to 18.
constexpr int kLogoTopRow = 15;
constexpr std::array<ArtLine, 4> kLogo{{
    {24, "║ ╔ ╔═╗ ╗ ╔"},
    {24, "╠═╝ ║ ║ ╚╦╝"},
    {24, "╠═╗ ╠╦╝ ╔╩╗"},
    {24, "║ ╚ ║╚╗ ╝ ╚"},
}};
// The R's leg runs on into a tail that points at the line below the logo.
constexpr int kLogoTailRow = 19;
constexpr ArtLine kLogoTail{30, "╚"};
constexpr ArtLine kInstallRoutine{32, " SOFTWARE  -  INSTALL ROUTINE"};

// The maker's credits: a block beside the logo and one line under it.
constexpr int kCreditsBlockTopRow = 15;
constexpr std::array<ArtLine, 3> kCreditsBlock{{
    {40, "KRX Software"},
    {40, "Amateur radio tools"},
    {40, "for every shack"},
}};
constexpr int kCreditsLineRow = 21;
constexpr ArtLine kCreditsLine{18, "Logging, rig control and DX aids for radio hams"};

// The box rises from rows 13-22 to rows 2-11, one row per step, about a second in all.
constexpr int kSlideTop = 3, kSlideBottom = 23, kSlideLeft = 14, kSlideRight = 68;
constexpr int kSlideSteps = 11;
constexpr int kSlideStepTicks = 2;
constexpr int kSlideFillChar = ' ';

// The membership emblem in the space the box left: a lattice tower under a beam antenna,
// framed, with the club's name beside it.
constexpr int kEmblemTopRow = 15;
constexpr std::array<ArtLine, 8> kEmblem{{
    {11, "═╤═╤╪╤═╤═"},
    {6, "╔════════╧════════╗ ─ KRX USERS ─"},
    {4, "══╣        ║        ╠═ RADIO CIRCLE"},
    {6, "║       ╔╩╗       ║  ≈≈≈≈≈≈≈≈≈"},
    {6, "║      ╔╩═╩╗      ║  ≈≈≈≈"},
    {6, "║      ╠═╬═╣      ║  ≈≈≈≈≈≈≈≈"},
    {4, "══╝     ╔╩═╬═╩╗     ╚═ MEMBER ═════"},
    {9, "═══╩═════╩══ 73! ══"},
}};

// Written with attribute 0, so the art takes the colours beneath it.
void DrawArt(Console& con, int row, const ArtLine& line) {
  PrintAt(con, Utf8ToCp437(line.utf8), row, line.column, 0);
}

template <std::size_t N>
void DrawArtLines(Console& con, int topRow, const std::array<ArtLine, N>& lines) {
  for (std::size_t i = 0; i < N; ++i) DrawArt(con, topRow + static_cast<int>(i), lines[i]);
}

void SlideCreditsBoxUp(Installer& in) {
  BoxParams& box = in.con.settings.boxParams;
  box.topRow = kSlideTop;
  box.bottomRow = kSlideBottom;
  box.leftColumn = kSlideLeft;
  box.rightColumn = kSlideRight;
  box.slideAmount = 1;
  box.slideFillChar = kSlideFillChar;
  box.fillAttr = static_cast<int16_t>(in.NormalAttr);
  for (int step = 0; step < kSlideSteps; ++step) {
    SlideWindowUp(in.con);
    WaitTicks(in.con, kSlideStepTicks);
  }
}

}  // namespace

void ShowTitleScreen(Installer& in) {
  Console& con = in.con;
  SetCursor(con, std::nullopt, std::nullopt, 0);
  DrawBox(con, 1, kScreenCols, 1, kScreenRows, kBlankFrameStyle, in.NormalAttr, in.NormalAttr, 0);
  DrawBox(con, kCreditsLeft, kCreditsRight, kCreditsTop, kCreditsBottom, kSolidBlockStyle,
          kCreditsFrameAttr, in.HighlightAttr, kCreditsShadowAttr);

  DrawArtLines(con, kLogoTopRow, kLogo);
  DrawArtLines(con, kCreditsBlockTopRow, kCreditsBlock);
  DrawArt(con, kLogoTailRow, kLogoTail);
  DrawArt(con, kLogoTailRow, kInstallRoutine);
  DrawArt(con, kCreditsLineRow, kCreditsLine);

  SlideCreditsBoxUp(in);
  DrawArtLines(con, kEmblemTopRow, kEmblem);
}

}  // namespace krx::install
