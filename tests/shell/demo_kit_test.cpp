// The demo distribution the build makes: each package archive unpacks its program files through
// the interpreter, and the guides are DOS text with line-drawing characters.
#include <cstdlib>
#include <filesystem>

#include "tests/shell/shell_fixture.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

class DemoKitTest : public ShellFixture {
 protected:
  // The kit is looked for at KRX_BIN_DIR/../demo/dist. The test is skipped when the variable is
  // unset or LOGKRX.EXE is absent.
  void SetUp() override {
    const char* bin = std::getenv("KRX_BIN_DIR");
    kit_ = bin ? fs::path(bin).parent_path() / "demo" / "dist" : fs::path();
    if (kit_.empty() || !fs::exists(kit_ / "LOGKRX.EXE")) {
      GTEST_SKIP() << "the demo distribution is not built (the 'demo' target)";
    }
    // Every entry of the kit is copied flat into the start folder under its own name.
    for (const auto& file : fs::directory_iterator(kit_)) {
      fs::copy_file(file.path(), dist / file.path().filename().string());
    }
    fs::create_directories(driveC / "LOG-KRX");
  }
  fs::path kit_;
};

// "MZ" is the signature at the start of a DOS executable.
bool StartsLikeADosProgram(const fs::path& file) { return ReadFile(file).starts_with("MZ"); }

TEST_F(DemoKitTest, EachPackageUnpacksItsProgram) {
  const struct {
    std::string_view line;
    std::vector<std::string> files;
  } packages[] = {
      {"LOGKRX.EXE C:\\LOG-KRX\\ ", {"LOG-KRX.EXE"}},
      {"JRKRX.EXE C:\\LOG-KRX\\ ", {"JR-KRX.EXE"}},
      {"RIGKRX.EXE C:\\LOG-KRX\\ ", {"RIG-KRX.EXE"}},
      {"KRXUTIL.EXE C:\\LOG-KRX\\ ", {"DX-KRX.EXE", "DXCC.LIB"}},
  };
  for (const auto& package : packages) {
    SCOPED_TRACE(package.line);
    // The target folder is emptied before each package so that the tree holds exactly the files
    // that package unpacked.
    fs::remove_all(driveC / "LOG-KRX");
    fs::create_directories(driveC / "LOG-KRX");

    EXPECT_EQ(Run(package.line).status, 0);

    EXPECT_EQ(TreeOf(driveC / "LOG-KRX"), package.files);
    EXPECT_TRUE(StartsLikeADosProgram(driveC / "LOG-KRX" / package.files.front()));
  }
  // The viewer is not one of the package archives, so only its presence in the start folder is
  // checked.
  EXPECT_TRUE(StartsLikeADosProgram(dist / "VIEW-KRX.EXE"));
}

// Only the two guides match *.DOC. Each guide must then end every line with CR LF, contain both
// frame styles, and have more lines than its minimum.
TEST_F(DemoKitTest, TheGuidesAreDosTextWithFrames) {
  EXPECT_EQ(Run("COPY *.DOC C:\\LOG-KRX").lines,
            (std::vector<std::string>{"LOGKRX.DOC", "RIGKRX.DOC", "        2 file(s) copied"}));
  const struct {
    const char* name;
    std::size_t moreLinesThan;  // the long one fills more than two of the viewer's pages
  } guides[] = {{"LOGKRX.DOC", 60}, {"RIGKRX.DOC", 20}};
  for (const auto& guide : guides) {
    SCOPED_TRACE(guide.name);
    const std::string text = ReadFile(driveC / "LOG-KRX" / guide.name);
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      EXPECT_EQ(text[at - 1], '\r') << "a line ends without CR at byte " << at;
      ++lines;
    }
    EXPECT_TRUE(text.ends_with("\r\n"));
    EXPECT_NE(text.find("\xC9\xCD\xCD"), std::string::npos);  // a double frame's corner
    EXPECT_NE(text.find('\xB3'), std::string::npos);          // a single frame's side
    EXPECT_GT(lines, guide.moreLinesThan);
  }
}

}  // namespace
}  // namespace krx::test
