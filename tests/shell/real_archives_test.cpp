// Self-extracting programs made at test time by the archivers users have (Info-ZIP zip, 7-Zip,
// an LHA tool), behind DOS stubs of several kinds: every kind unpacks to exactly the files, bytes
// and times that were packed.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/shell/shell_fixture.h"
#include "tests/support/archive_builder.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

enum class Stub { kSmall, kLarge, kMethodNames };

struct ArchiveKind {
  const char* label;
  const char* tool;     // must be on the PATH, or the case is skipped
  const char* command;  // run in the folder of files to pack; writes the archive to $OUT
  Stub stub = Stub::kSmall;
  bool adjust = false;  // offsets made to count the stub, with zip -A
};

void PrintTo(const ArchiveKind& kind, std::ostream* out) { *out << kind.label; }

// A DOS stub of about 2 KB; of 84 KB (past where readers look for data by themselves); or one
// that holds LHA's method names, as an LHA self-extractor's code does.
std::string MakeStub(Stub stub) {
  std::string bytes = DosStub();
  if (stub == Stub::kMethodNames) bytes += " -lh0- -lh5- -lh6- -lh7- methods ";
  bytes.resize(stub == Stub::kLarge ? 84 * 1024 : 2048, '\0');
  return bytes;
}

bool ToolInstalled(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The packed files' time: an even second, as DOS times have them, in local time.
time_t PackedTime() {
  std::tm local{};
  local.tm_year = 2001 - 1900;
  local.tm_mon = 1;
  local.tm_mday = 3;
  local.tm_hour = 4;
  local.tm_min = 5;
  local.tm_sec = 6;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// The files to pack, with the time they were last changed, and the tools that pack them.
class ToolArchiveFixture : public ShellFixture {
 protected:
  ToolArchiveFixture() {
    WriteFile(files / "LOG-KRX.EXE", NoiseBytes(5000, 1));
    WriteFile(files / "README.TXT", "Read me first.\r\n");
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "QSO " + std::to_string(i) + " 73 DE KRX\r\n";
    WriteFile(files / "SUB" / "DATA.LOG", text);
    WriteFile(files / "SUB" / "DEEP" / "EMPTY.TXT", "");
    const timespec times[2] = {{PackedTime(), 0}, {PackedTime(), 0}};
    for (const char* name : {"LOG-KRX.EXE", "README.TXT", "SUB/DATA.LOG", "SUB/DEEP/EMPTY.TXT"}) {
      utimensat(AT_FDCWD, (files / name).c_str(), times, 0);
    }
  }

  // The self-extracting program LOGKRX.EXE in the distribution folder, made as `kind` says.
  void MakeProgram(const ArchiveKind& kind) {
    const fs::path archive = work / "packed.arc";
    const std::string command =
        "cd '" + files.path().string() + "' && OUT='" + archive.string() + "' && " + kind.command;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path program = dist / "LOGKRX.EXE";
    WriteFile(program, MakeStub(kind.stub) + ReadFile(archive));
    if (kind.adjust) {
      ASSERT_EQ(std::system(("zip -q -A '" + program.string() + "'").c_str()), 0);
    }
  }

  fs::path Target() const { return driveC / "LOG-KRX"; }

  TempDir files;  // what is packed
  TempDir work;
};

class RealArchiveTest : public ToolArchiveFixture,
                        public ::testing::WithParamInterface<ArchiveKind> {};

TEST_P(RealArchiveTest, UnpacksTheFilesBytesAndTimesThatWerePacked) {
  const ArchiveKind& kind = GetParam();
  if (!ToolInstalled(kind.tool)) GTEST_SKIP() << kind.tool << " is not installed";
  ASSERT_NO_FATAL_FAILURE(MakeProgram(kind));
  fs::create_directories(Target());

  const CommandResult result = Run("LOGKRX.EXE C:\\LOG-KRX");

  EXPECT_EQ(result.status, 0) << ::testing::PrintToString(result.lines);
  EXPECT_EQ(result.lines.back(), "        4 file(s) unpacked");
  ASSERT_EQ(TreeOf(Target()), TreeOf(files.path()));
  for (const char* name : {"LOG-KRX.EXE", "README.TXT", "SUB/DATA.LOG", "SUB/DEEP/EMPTY.TXT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(Target() / name), ReadFile(files / name));
    struct stat info {};
    ASSERT_EQ(stat((Target() / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, PackedTime());
  }
}

// $OUT is the archive to write; the files to pack are in the current folder.
const ArchiveKind kKinds[] = {
    {"ZipStored", "zip", "zip -q -r -0 \"$OUT\" .", Stub::kSmall, true},
    {"ZipDeflate", "zip", "zip -q -r \"$OUT\" ."},
    {"ZipBest84KStub", "zip", "zip -q -r -9 \"$OUT\" .", Stub::kLarge, true},
    {"ZipBzip2", "zip", "zip -q -r -Z bzip2 \"$OUT\" .", Stub::kSmall, true},
    {"ZipComment", "zip", "echo the log package | zip -q -r -z \"$OUT\" .", Stub::kSmall, true},
    {"ZipNoFolderEntries", "zip", "zip -q -r -D \"$OUT\" ."},
    {"ZipStreamed", "zip", "zip -q -r - . | cat >\"$OUT\""},
    {"ZipDosTimesOnly", "zip", "zip -q -r -X \"$OUT\" .", Stub::kSmall, true},
    {"Zip64", "zip", "zip -q -r -fz \"$OUT\" ."},
    {"Zip64In84KStub", "zip", "zip -q -r -fz \"$OUT\" .", Stub::kLarge},
    {"SevenZipLzma", "7z", "7z a -bd -tzip -mm=LZMA \"$OUT\" . >/dev/null"},
    {"SevenZipPpmd", "7z", "7z a -bd -tzip -mm=PPMd \"$OUT\" . >/dev/null"},
    {"LhaStoredLevel0", "jlha", "jlha a0zq \"$OUT\" LOG-KRX.EXE README.TXT SUB >/dev/null"},
    {"LhaLh5Level1", "jlha", "jlha a1o5q \"$OUT\" LOG-KRX.EXE README.TXT SUB >/dev/null"},
    {"LhaLh6Level2In84KStub", "jlha", "jlha a2o6q \"$OUT\" LOG-KRX.EXE README.TXT SUB >/dev/null",
     Stub::kLarge},
    {"LhaLh7AfterMethodNames", "jlha", "jlha a2o7q \"$OUT\" LOG-KRX.EXE README.TXT SUB >/dev/null",
     Stub::kMethodNames},
    {"LhaLh5Level0AfterMethodNames", "jlha",
     "jlha a0o5q \"$OUT\" LOG-KRX.EXE README.TXT SUB >/dev/null", Stub::kMethodNames},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RealArchiveTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.label); });

// Entries that cannot be unpacked are each refused with the reason, in one line, and the run
// fails; they are never taken for damage.
struct RefusedKind {
  ArchiveKind kind;
  const char* reason;
};

void PrintTo(const RefusedKind& refused, std::ostream* out) { *out << refused.kind.label; }

class RefusedArchiveTest : public ToolArchiveFixture,
                           public ::testing::WithParamInterface<RefusedKind> {};

TEST_P(RefusedArchiveTest, EntriesThatCannotBeReadAreRefusedWithTheReason) {
  const RefusedKind& refused = GetParam();
  if (!ToolInstalled(refused.kind.tool)) GTEST_SKIP() << refused.kind.tool << " is not installed";
  ASSERT_NO_FATAL_FAILURE(MakeProgram(refused.kind));
  fs::create_directories(Target());

  const CommandResult result = Run("LOGKRX.EXE C:\\LOG-KRX");

  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(HasLine(result.lines, "  Refused SUB\\DATA.LOG - " + std::string(refused.reason)))
      << ::testing::PrintToString(result.lines);
  for (const std::string& line : result.lines) {
    EXPECT_FALSE(line.empty() || line.starts_with("Archive damaged")) << line;
  }
  EXPECT_FALSE(fs::exists(Target() / "SUB" / "DATA.LOG"));
}

const RefusedKind kRefusedKinds[] = {
    {{"ZipCrypto", "zip", "zip -q -r -P secret \"$OUT\" ."}, "encrypted"},
    {{"SevenZipAes", "7z", "7z a -bd -tzip -psecret -mem=AES256 \"$OUT\" . >/dev/null"},
     "encrypted"},
    {{"SevenZipDeflate64", "7z", "7z a -bd -tzip -mm=Deflate64 \"$OUT\" . >/dev/null"},
     "packed in a way this program cannot unpack"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedArchiveTest, ::testing::ValuesIn(kRefusedKinds),
                         [](const auto& info) { return std::string(info.param.kind.label); });

}  // namespace
}  // namespace krx::test
