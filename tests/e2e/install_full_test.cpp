// A whole installation from the demo distribution in a real terminal: from the title screen to
// the success box, with one user's guide printed into a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

// The demo distribution the build makes next to the programs.
fs::path DemoDistribution() {
  return ProgramPath("install").parent_path().parent_path() / "demo" / "dist";
}

std::string Upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The user's guides of a folder, in the order the installer offers them (by name).
std::vector<std::string> GuideNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && Upper(name).ends_with(".DOC")) names.push_back(name);
  }
  std::ranges::sort(names, {}, Upper);
  return names;
}

// The lines of a CR LF text up to its end or its Ctrl-Z.

std::vector<std::string> Lines(std::string text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class InstallFull : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(DemoDistribution())) << DemoDistribution() << " was not built";
    fs::copy(DemoDistribution(), dist.path(), fs::copy_options::recursive);
    fs::create_directory(driveC.path());
  }

  TempDir dist;
  TempDir scratch;
  TempDir driveC;
  fs::path printerFile = scratch / "printer.txt";
};

TEST_F(InstallFull, FromTheTitleToTheSuccessBox) {
  const std::vector<std::string> guides = GuideNames(dist.path());
  ASSERT_FALSE(guides.empty()) << "the demo has no user's guide";

  PtyScreen pty(
      InstallerOptions(dist.path(), driveC.path(), {{"KRX_PRINTER", printerFile.string()}}));

  ASSERT_TRUE(PassWelcome(pty));
  ASSERT_TRUE(pty.WaitForText(14, " WHERE TO INSTALL ")) << pty.Dump();
  EXPECT_NE(pty.Row(17).find("DISK: C:"), std::string::npos) << pty.Dump();
  EXPECT_NE(pty.Row(19).find("DIRECTORY: \\LOG-KRX"), std::string::npos) << pty.Dump();
  pty.Press(tty::Enter);
  pty.Press(tty::Enter);
  ASSERT_TRUE(Answer(pty, 21, "MAKE NEW DIRECTORY (Y/N)?", "Y"));

  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 25, "HIT ANY KEY", "x"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the SAM callsign database program (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install JR-KRX (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install RIG-KRX (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install REGISTERED USER utilities (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 25, "HIT ANY KEY", "x"));

  // The completion: the Installed box lists what the archives unpacked and the viewer copy.
  ASSERT_TRUE(pty.WaitForText(24, "PRINT user's guides (Y/N)?")) << pty.Dump();
  EXPECT_NE(pty.Row(14).find(" Installed "), std::string::npos) << pty.Dump();
  const char* installed[] = {"DX-KRX.EXE", "LOG-KRX.EXE", "VIEW-KRX.EXE"};
  for (int row = 16; row <= 18; ++row) {
    EXPECT_EQ(pty.Row(row).substr(51, 12).find(installed[row - 16]), 0u) << pty.Dump();
  }
  pty.Press("Y");

  // The first guide is printed, the others are declined.
  ASSERT_TRUE(Answer(pty, 16, "Does your printer support GRAPHICS characters (Y/N)?", "N"));
  const std::string question = "Do you want to print User's Guide ";
  ASSERT_TRUE(Answer(pty, 16, question + guides[0] + " (Y/N)?", "Y"));
  for (size_t k = 1; k < guides.size(); ++k) {
    ASSERT_TRUE(
        Answer(pty, std::min(16 + static_cast<int>(k), 22), question + guides[k] + " (Y/N)?", "N"));
  }

  // The program ends at once, so the box may already stand on the normal screen.
  ASSERT_TRUE(pty.WaitUntil([](const PtyScreen& screen) {
    return screen.Find("The installation was a success! From now on,").has_value();
  })) << pty.Dump();
  EXPECT_EQ(pty.WaitExit(), 0);

  // What stays on the terminal, with the shell's prompt below it.
  EXPECT_FALSE(pty.AlternateScreen());
  const auto first = pty.Find("First type:       CD \\LOG-KRX");
  const auto then = pty.Find("Then  type:       LOG-KRX");
  ASSERT_TRUE(first && then) << pty.Dump();
  EXPECT_EQ(then->first, first->first + 1);
  EXPECT_TRUE(pty.Find("when you want to run LOG-KRX, you must be in")) << pty.Dump();
  EXPECT_GT(pty.Cursor().row, then->first);
  // Below it, how to start the program in DOSBox, with C: mounted where it was installed.
  EXPECT_TRUE(pty.Output().ends_with("\r\ndosbox -c 'mount c \"" + driveC.path().string() +
                                     "\"' -c 'c:' -c 'cd \\LOG-KRX' -c 'LOG-KRX'\r\n"))
      << pty.Dump();
  // The printing box stays where the Installed box was.
  EXPECT_TRUE(pty.Find("Printing " + guides[0] + "...  (Hit <Esc> to QUIT)")) << pty.Dump();
  EXPECT_FALSE(pty.Find(" Installed ")) << pty.Dump();

  // The files the run left.
  const fs::path target = driveC / "LOG-KRX";
  for (const char* name : installed) EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
  EXPECT_EQ(ReadFile(target / "LOG.BAT"), "LOG-KRX %1 %2\r\n");
  for (const std::string& guide : guides) EXPECT_TRUE(fs::exists(target / guide)) << guide;

  // The printed guide starts on a new page and has every line of the guide, each as long as
  // before, with plain characters where the guide draws lines.
  const std::string guideText = ReadFile(dist / guides[0]);
  const std::string paper = ReadFile(printerFile);
  ASSERT_TRUE(paper.starts_with("\f\r\n")) << paper.substr(0, 10);
  const std::vector<std::string> guideLines = Lines(guideText);
  const std::vector<std::string> paperLines = Lines(paper.substr(3));
  ASSERT_EQ(paperLines.size(), guideLines.size());
  bool anyLineDrawing = false;
  for (size_t i = 0; i < guideLines.size(); ++i) {
    ASSERT_EQ(paperLines[i].size(), guideLines[i].size()) << "line " << i + 1;
    for (size_t j = 0; j < guideLines[i].size(); ++j) {
      const auto original = static_cast<unsigned char>(guideLines[i][j]);
      const char plain = paperLines[i][j];
      if (original < 128) {
        EXPECT_EQ(plain, static_cast<char>(original)) << "line " << i + 1;
      } else {
        anyLineDrawing = true;
        EXPECT_NE(std::string_view("-=| ").find(plain), std::string_view::npos) << "line " << i + 1;
      }
    }
  }
  EXPECT_TRUE(anyLineDrawing) << "the printed guide drew no lines";
}

}  // namespace
}  // namespace krx::test
