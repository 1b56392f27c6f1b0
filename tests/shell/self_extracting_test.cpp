// Self-extracting archives run as programs: layouts, names, replacing and keeping files, and
// archives that try to write where they must not or are damaged.
#include <sys/stat.h>

#include <filesystem>

#include "tests/shell/shell_fixture.h"
#include "tests/support/archive_builder.h"
#include "tests/support/file_size_limit.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The contents of the package's two files, compared byte for byte with what lands under the
// target; they differ, so a file unpacked under the wrong name would show.
const std::string kProgram = "MZ the log program\r\n";
const std::string kReadme = "Read me first.\r\n";

// A file at the top, an explicit folder entry and a file inside that folder; the LHA layout drops
// the folder entry, so there SUB has to be made from the file's path alone.
std::vector<ArchiveEntry> PackageEntries() {
  return {{"LOG-KRX.EXE", kProgram},
          {"SUB/", "", ArchiveEntry::Kind::kFolder},
          {"SUB/README.TXT", kReadme}};
}

// kZip appends a ZIP whose offsets count from its own start; kZipAdjusted shifts them by the
// stub's size, as zip -A does; kLha appends an LHA archive.
enum class Layout { kZip, kZipAdjusted, kLha };

// Every layout is DosStub() followed by the archive, so the reader has to find the archive past
// the program bytes; the final return is reached only by a Layout value outside the three named
// ones.
std::string MakeSfx(Layout layout, const std::vector<ArchiveEntry>& entries) {
  const std::string stub = DosStub();
  switch (layout) {
    case Layout::kZip:
      return stub + MakeZip(entries);
    case Layout::kZipAdjusted:
      // The shift is the stub's length, so the offsets count from the start of the whole program.
      return stub + AdjustZipOffsets(MakeZip(entries), static_cast<uint32_t>(stub.size()));
    case Layout::kLha: {
      std::vector<ArchiveEntry> files;
      // Folder entries are dropped, so LHA archives carry files only.
      for (ArchiveEntry entry : entries) {
        if (entry.kind != ArchiveEntry::Kind::kFile) continue;
        // LHA names use the DOS separator, so "SUB/README.TXT" is packed as "SUB\README.TXT".
        std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
        files.push_back(entry);
      }
      return stub + MakeLha(files);
    }
  }
  return {};
}

class SelfExtractingTest : public ShellFixture {
 protected:
  // The run finds programs here; the command lines in these tests name them with no folder, or on
  // drive A.
  void Distribute(const std::string& name, const std::string& bytes) {
    WriteFile(dist / name, bytes);
  }
  void PackageArchive(Layout layout = Layout::kZip) {
    Distribute("LOGKRX.EXE", MakeSfx(layout, PackageEntries()));
  }
  fs::path Target() const { return driveC / "LOG-KRX"; }
  // The target must exist before a run: AMissingTargetFolderIsReportedAndNotMade shows a missing
  // one is reported, not made.
  void MakeTarget() { fs::create_directories(Target()); }
};

TEST_F(SelfExtractingTest, EveryLayoutUnpacksThePackageIntoTheTarget) {
  for (Layout layout : {Layout::kZip, Layout::kZipAdjusted, Layout::kLha}) {
    SCOPED_TRACE(static_cast<int>(layout));
    // Each layout starts from an empty target, so files left by the previous layout cannot pass
    // its checks.
    fs::remove_all(Target());
    MakeTarget();
    PackageArchive(layout);

    // The trailing backslash and space are dropped from the name shown in the first expected line.
    const CommandResult result = Run("LOGKRX.EXE C:\\LOG-KRX\\ ");

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.lines,
              (Lines{"Unpacking LOGKRX.EXE into C:\\LOG-KRX", "  Unpacked LOG-KRX.EXE",
                     "  Unpacked SUB\\README.TXT", "        2 file(s) unpacked"}));
    EXPECT_EQ(ReadFile(Target() / "LOG-KRX.EXE"), kProgram);
    EXPECT_EQ(ReadFile(Target() / "SUB" / "README.TXT"), kReadme);
    // The whole of drive C is listed, so any stray or temporary file beside the target fails the
    // test.
    EXPECT_EQ(TreeOf(driveC.path()),
              (std::vector<std::string>{"LOG-KRX", "LOG-KRX/LOG-KRX.EXE", "LOG-KRX/SUB",
                                        "LOG-KRX/SUB/README.TXT"}));
  }
}

TEST_F(SelfExtractingTest, ProgramNamesAreFoundAsDosFindsThem) {
  // A .COM program reached by its bare name; the last case below runs it as "TOOL".
  Distribute("TOOL.COM", MakeSfx(Layout::kZip, {{"TOOL.TXT", "tool"}}));
  const struct {
    std::string_view line;
    fs::path unpacked;
  } cases[] = {
      {"LOGKRX.EXE C:\\LOG-KRX\\", "LOG-KRX/LOG-KRX.EXE"},
      {"logkrx c:\\log-krx", "LOG-KRX/LOG-KRX.EXE"},
      {"A:\\LOGKRX C:\\LOG-KRX\\", "LOG-KRX/LOG-KRX.EXE"},
      {"\tLOGKRX.EXE\tC:\\LOG-KRX\\\t", "LOG-KRX/LOG-KRX.EXE"},
      {"TOOL C:\\", "TOOL.TXT"},
  };
  PackageArchive();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Both earlier results are cleared, so each case has to unpack its own file.
    fs::remove_all(Target());
    fs::remove(driveC / "TOOL.TXT");
    MakeTarget();
    EXPECT_EQ(Run(c.line).status, 0);
    // The cases try the name as typed, in lower case without its extension, with the A: drive, and
    // between tabs.
    EXPECT_TRUE(fs::is_regular_file(driveC.path() / c.unpacked));
  }
}

TEST_F(SelfExtractingTest, TheRootOfADriveIsATarget) {
  PackageArchive();
  EXPECT_EQ(Run("LOGKRX.EXE C:\\ ").status, 0);
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX.EXE"), kProgram);
  EXPECT_EQ(ReadFile(driveC / "SUB" / "README.TXT"), kReadme);
}

// -o is found before or after the target, in either case and after extra spaces.
TEST_F(SelfExtractingTest, ExistingFilesAreKeptUnlessReplacingWasAsked) {
  const struct {
    std::string_view line;
    bool replaced;
  } cases[] = {
      {"LOGKRX.EXE C:\\LOG-KRX\\ ", false},
      {"LOGKRX.EXE C:\\LOG-KRX\\  -o", true},
      {"LOGKRX.EXE C:\\LOG-KRX\\ -O", true},
      {"LOGKRX.EXE -o C:\\LOG-KRX\\", true},
  };
  PackageArchive();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove_all(Target());
    // The old file is in lower case, so finding it needs a match without case.
    WriteFile(Target() / "log-krx.exe", "old program");  // matched without case, as DOS does

    const CommandResult result = Run(c.line);

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadFile(Target() / "log-krx.exe"), c.replaced ? kProgram : "old program");
    // A replaced file must keep its old lower-case name, not sit beside a new upper-case one.
    EXPECT_FALSE(fs::exists(Target() / "LOG-KRX.EXE") && !fs::exists(Target() / "log-krx.exe"));
    // The tree shows only log-krx.exe, so neither keeping nor replacing adds a second spelling.
    EXPECT_EQ(TreeOf(Target()), (std::vector<std::string>{"SUB", "SUB/README.TXT", "log-krx.exe"}));
    EXPECT_TRUE(HasLine(result.lines, c.replaced ? "  Unpacked LOG-KRX.EXE"
                                                 : "  LOG-KRX.EXE exists - not replaced"))
        << ::testing::PrintToString(result.lines);
  }
}

// Names the run itself made are matched without case like those that were there before.
TEST_F(SelfExtractingTest, NamesUnpackedEarlierInTheRunAreMatchedWithoutCase) {
  // The first two entries differ only in case, so they land on one file; the third has to join the
  // folder already named SUB.
  Distribute(
      "CASES.EXE",
      MakeSfx(Layout::kZip, {{"SUB/A.TXT", "first"}, {"sub/a.txt", "second"}, {"Sub/B.TXT", "b"}}));
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    fs::remove_all(Target());
    MakeTarget();

    const CommandResult result =
        Run(replace ? "CASES.EXE C:\\LOG-KRX -o" : "CASES.EXE C:\\LOG-KRX");

    EXPECT_EQ(result.status, 0);
    // The spelling that came first wins for both the folder and the file, whichever entry's data
    // is kept.
    EXPECT_EQ(TreeOf(Target()), (std::vector<std::string>{"SUB", "SUB/A.TXT", "SUB/B.TXT"}));
    // Without -o the second entry is kept out; with -o it replaces the first.
    EXPECT_EQ(ReadFile(Target() / "SUB" / "A.TXT"), replace ? "second" : "first");
    EXPECT_EQ(HasLine(result.lines, "  sub\\a.txt exists - not replaced"), !replace)
        << ::testing::PrintToString(result.lines);
  }
}

// Files wait for their names until the archive's end, yet a later entry meets them as if they
// had them: a folder of a file's name cannot be made, and a file of a file's name replaces it
// only with -o.
TEST_F(SelfExtractingTest, ALaterEntryMeetsTheFilesWrittenBeforeIt) {
  // The second entry needs a folder where the first left a file, and the third repeats the first
  // name.
  Distribute("LATER.EXE",
             MakeSfx(Layout::kZip,
                     {{"A.TXT", "file"}, {"a.txt/B.TXT", "below a file"}, {"A.TXT", "again"}}));
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    fs::remove_all(Target());
    MakeTarget();

    const CommandResult result =
        Run(replace ? "LATER.EXE C:\\LOG-KRX -o" : "LATER.EXE C:\\LOG-KRX");

    // The failed folder makes the run fail even though both A.TXT entries are dealt with.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(HasLine(result.lines, "  Cannot write a.txt\\B.TXT - Not a directory"))
        << ::testing::PrintToString(result.lines);
    EXPECT_EQ(HasLine(result.lines, "  A.TXT exists - not replaced"), !replace);
    EXPECT_EQ(TreeOf(Target()), std::vector<std::string>{"A.TXT"});
    // With -o the third entry replaces the first; without it the first stays.
    EXPECT_EQ(ReadFile(Target() / "A.TXT"), replace ? "again" : "file");
  }
}

// A run that was killed leaves its hidden temporary files; the next run into the same folders
// removes them.
TEST_F(SelfExtractingTest, TemporaryFilesAKilledRunLeftAreRemoved) {
  PackageArchive();
  // Only names with the .krx-tmp- prefix count as left over; .hidden has to survive.
  WriteFile(Target() / ".krx-tmp-Ab3dE9", "half a file");
  WriteFile(Target() / "SUB" / ".krx-tmp-X0y1Z2", "");
  WriteFile(Target() / ".hidden", "the user's own");

  EXPECT_EQ(Run("LOGKRX.EXE C:\\LOG-KRX").status, 0);

  EXPECT_EQ(TreeOf(Target()),
            (std::vector<std::string>{".hidden", "LOG-KRX.EXE", "SUB", "SUB/README.TXT"}));
}

TEST_F(SelfExtractingTest, HostileEntryNamesAreRefusedAndTheRestUnpacked) {
  // A full host path that leads outside drive C.
  const std::string absolute = (outside / "EVIL.TXT").string();
  // The ZIP reader shows a name's backslashes as slashes.
  const struct {
    std::string name;
    std::string refusal;
  } cases[] = {
      {"../EVIL.TXT", "../EVIL.TXT - \"..\" in name"},
      {"..\\EVIL.TXT", "../EVIL.TXT - \"..\" in name"},
      {"SUB/../../EVIL.TXT", "SUB/../../EVIL.TXT - \"..\" in name"},
      {absolute, absolute + " - absolute name"},
      {"\\EVIL.TXT", "/EVIL.TXT - absolute name"},
      {"C:\\EVIL.TXT", "C:/EVIL.TXT - drive letter in name"},
      {"C:EVIL.TXT", "C:EVIL.TXT - drive letter in name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Target());
    MakeTarget();
    // Each case packs the hostile name first and then a good one, to show that a refusal does not
    // end the run.
    Distribute("BAD.EXE", MakeSfx(Layout::kZip, {{c.name, "evil"}, {"GOOD.TXT", "good"}}));

    const CommandResult result = Run("BAD.EXE C:\\LOG-KRX\\");

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(HasLine(result.lines, "  Refused " + c.refusal))
        << ::testing::PrintToString(result.lines);
    // Listing all of drive C also catches a file written next to the target.
    EXPECT_EQ(TreeOf(driveC.path()), (std::vector<std::string>{"LOG-KRX", "LOG-KRX/GOOD.TXT"}));
    // Nor may "..", counted from the program's folder, land a file beside the program.
    EXPECT_FALSE(fs::exists(dist / "EVIL.TXT"));
  }
}

TEST_F(SelfExtractingTest, LinkEntriesAreRefused) {
  MakeTarget();
  // The link entry points outside, and the entry after it would write through that link if it had
  // been made.
  Distribute("LINK.EXE",
             MakeSfx(Layout::kZip, {{"LINK", outside.path().string(), ArchiveEntry::Kind::kSymlink},
                                    {"LINK/EVIL.TXT", "evil"}}));

  const CommandResult result = Run("LINK.EXE C:\\LOG-KRX");

  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(HasLine(result.lines, "  Refused LINK - link"))
      << ::testing::PrintToString(result.lines);
  // With the link refused, its name is an ordinary folder inside the target.
  EXPECT_EQ(TreeOf(Target()), (std::vector<std::string>{"LINK", "LINK/EVIL.TXT"}));
  // LINK must be a real folder: the link entry gave only its name.
  EXPECT_FALSE(fs::is_symlink(Target() / "LINK"));
}

TEST_F(SelfExtractingTest, FolderLinksAlreadyInTheTargetAreNeverWrittenThrough) {
  // One file under SUB, where each case puts a folder link.
  Distribute("DEEP.EXE", MakeSfx(Layout::kZip, {{"SUB/FILE.TXT", "data"}}));
  fs::create_directories(driveC / "ELSE");
  const struct {
    std::string_view label;
    fs::path linkTo;
    std::string_view reason;
  } cases[] = {
      {"out of the drive", outside.path(), "leads outside the target folder"},
      {"elsewhere on the drive", driveC / "ELSE", "a link is in the way"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Target());
    MakeTarget();
    // A link made before the run stands where the entry's folder goes.
    fs::create_directory_symlink(c.linkTo, Target() / "SUB");

    // -o is given so that the refusal cannot come from keeping an old file.
    const CommandResult result = Run("DEEP.EXE C:\\LOG-KRX\\ -o");

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(HasLine(result.lines, "  Refused SUB\\FILE.TXT - " + std::string(c.reason)))
        << ::testing::PrintToString(result.lines);
    // The link's own destination on the drive receives nothing.
    EXPECT_TRUE(fs::is_empty(driveC / "ELSE"));
  }
}

// A link in the place of a file is at most replaced by the file: what it points to stays as it
// was.
TEST_F(SelfExtractingTest, FileLinksAlreadyInTheTargetAreNeverWrittenThrough) {
  // Two equal victims: one outside drive C and one elsewhere on it.
  PlaceOutside("VICTIM.TXT", "precious");
  WriteFile(driveC / "ELSE" / "VICTIM.TXT", "precious");
  PackageArchive();
  // A link to outside is never replaced, even with -o; a link within the drive is replaced only
  // with -o, and then by the file itself.
  const struct {
    std::string_view line;
    fs::path linkTo;
    bool linkReplaced;
  } cases[] = {
      {"LOGKRX.EXE C:\\LOG-KRX\\", outside / "VICTIM.TXT", false},
      {"LOGKRX.EXE C:\\LOG-KRX\\ -o", outside / "VICTIM.TXT", false},
      {"LOGKRX.EXE C:\\LOG-KRX\\", driveC / "ELSE" / "VICTIM.TXT", false},
      {"LOGKRX.EXE C:\\LOG-KRX\\ -o", driveC / "ELSE" / "VICTIM.TXT", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.line << " " << c.linkTo);
    fs::remove_all(Target());
    MakeTarget();
    fs::create_symlink(c.linkTo, Target() / "LOG-KRX.EXE");

    // The status is not checked; the files alone decide these cases.
    Run(c.line);

    // In every case the file the link points at keeps its bytes.
    EXPECT_EQ(ReadFile(c.linkTo), "precious");
    EXPECT_EQ(fs::is_symlink(Target() / "LOG-KRX.EXE"), !c.linkReplaced);
    if (c.linkReplaced) {
      EXPECT_EQ(ReadFile(Target() / "LOG-KRX.EXE"), kProgram);
    }
  }
}

TEST_F(SelfExtractingTest, ACutOffArchiveKeepsWhatWasCompleteAndLosesNothing) {
  const std::vector<ArchiveEntry> entries = {{"A.TXT", NoiseBytes(3000, 1)},
                                             {"B.TXT", NoiseBytes(9000, 2)}};
  // The stub is kept unadjusted, with the archive bytes after it.
  const std::string zip = DosStub() + MakeZip(entries);
  const std::string lha = MakeSfx(Layout::kLha, entries);
  const struct {
    std::string_view label;
    std::string bytes;
  } cases[] = {
      {"zip", zip.substr(0, zip.find("PK\x03\x04", zip.find("B.TXT") - 40) + 2000)},
      {"lha", lha.substr(0, lha.size() - 3000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Target());
    // An old B.TXT has to survive, even with -o, when the new one cannot be read whole.
    WriteFile(Target() / "B.TXT", "old B");
    Distribute("CUT.EXE", c.bytes);

    const CommandResult result = Run("CUT.EXE C:\\LOG-KRX\\ -o");

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(
        HasLine(result.lines, "  Cannot unpack B.TXT - the archive is damaged from there on"))
        << ::testing::PrintToString(result.lines);
    // A.TXT was complete before the cut, so it is unpacked as usual.
    EXPECT_EQ(ReadFile(Target() / "A.TXT"), entries[0].data);
    EXPECT_EQ(ReadFile(Target() / "B.TXT"), "old B");
  }
}

// Damaged data is told for what it is: the entry it is in, and that its data in the archive is
// damaged; the entries after it are unpacked. The archive library's own words are kept, only as a
// detail, for the report on standard error.
TEST_F(SelfExtractingTest, DamagedDataIsToldByTheEntryItIsIn) {
  std::string guide;
  for (int i = 0; i < 2000; ++i) guide += "Line " + std::to_string(i) + " of the guide\r\n";
  // A long text, so that B's deflated data spans enough bytes to damage in its middle.
  std::string deflated =
      MakeSfx(Layout::kZip, {{"A.TXT", "first"}, {"B.TXT", guide}, {"C.TXT", "c"}});
  const std::size_t dataFrom = deflated.find("B.TXT") + 80;
  const std::size_t dataTo = deflated.find("C.TXT") - 40;
  // The byte halfway between 80 bytes past B's name and 40 bytes before C's name lies inside B's
  // compressed data.
  deflated[(dataFrom + dataTo) / 2] ^= 0x55;
  std::string stored =
      MakeSfx(Layout::kLha, {{"A.TXT", "first"}, {"B.TXT", "second entry"}, {"C.TXT", "c"}});
  stored[stored.find("second entry")] = 'S';  // no longer matches its check sum
  const struct {
    std::string_view label;
    std::string bytes;
    std::string shown;
    std::vector<std::string> unpacked;
  } cases[] = {
      {"deflated zip",
       deflated,
       "  Cannot unpack B.TXT - its data in the archive is damaged",
       {"A.TXT", "C.TXT"}},
      {"stored lha",
       stored,
       "  Cannot unpack B.TXT - its data in the archive is damaged",
       {"A.TXT", "C.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Target());
    MakeTarget();
    Distribute("BAD.EXE", c.bytes);
    std::vector<std::string> lines;
    // RunLine is called directly so the test can see its Outcome, which holds the failures
    // alongside the lines shown.
    const shell::Outcome outcome =
        shell::RunLine(world(), "BAD.EXE C:\\LOG-KRX\\",
                       [&lines](std::string_view line) { lines.emplace_back(line); });

    // Exactly one failure, for B alone; A and C go through.
    ASSERT_EQ(outcome.failures.size(), 1u) << ::testing::PrintToString(lines);
    const shell::Failure& failure = outcome.failures[0];
    EXPECT_EQ(failure.shown, c.shown);
    EXPECT_TRUE(HasLine(lines, c.shown)) << ::testing::PrintToString(lines);
    EXPECT_EQ(failure.concerned, "B.TXT");
    EXPECT_FALSE(failure.hostReason.empty());
    // The library's words stay out of the line shown to the user.
    EXPECT_EQ(failure.shown.find(failure.hostReason), std::string::npos);
    EXPECT_EQ(TreeOf(Target()), c.unpacked);
  }
}

// Damaged data in an entry that is kept rather than unpacked is never looked at, so it changes
// nothing after it: the entries behind it are unpacked and nothing is said of the damage.
TEST_F(SelfExtractingTest, DamagedDataOfAKeptEntryChangesNothingAfterIt) {
  std::string guide;
  for (int i = 0; i < 2000; ++i) guide += "Line " + std::to_string(i) + " of the guide\r\n";
  const std::vector<ArchiveEntry> entries = {{"A.TXT", "first"}, {"B.TXT", guide}, {"C.TXT", "c"}};
  std::string zip = MakeSfx(Layout::kZip, entries);
  const std::size_t dataFrom = zip.find("B.TXT") + 80;
  // The middle of its data, where the stream cannot be unpacked on from.
  for (std::size_t i = dataFrom; i < dataFrom + 200; ++i) zip[i] = static_cast<char>(i * 7);
  std::string lha = MakeSfx(Layout::kLha, entries);
  // One byte of the guide text is flipped inside the LHA archive.
  lha[lha.find("Line 1000")] ^= 0x55;
  for (const auto& [label, bytes] : {std::pair{"zip", zip}, std::pair{"lha", lha}}) {
    SCOPED_TRACE(label);
    fs::remove_all(Target());
    MakeTarget();
    // An old B.TXT and no -o, so B is kept and its damaged data is never read.
    WriteFile(Target() / "B.TXT", "old B");
    Distribute("BAD.EXE", bytes);

    const CommandResult result = Run("BAD.EXE C:\\LOG-KRX");

    // Only the usual lines appear, with no word of damage, and C after it is unpacked.
    EXPECT_EQ(result.lines, (Lines{"Unpacking BAD.EXE into C:\\LOG-KRX", "  Unpacked A.TXT",
                                   "  B.TXT exists - not replaced", "  Unpacked C.TXT",
                                   "        2 file(s) unpacked"}));
    EXPECT_EQ(ReadFile(Target() / "B.TXT"), "old B");
    EXPECT_EQ(ReadFile(Target() / "C.TXT"), "c");
  }
}

// Entries of every size, among folders and many small files, and some of them kept, arrive
// whole and in their order, whatever the size of the pieces they are read in.
TEST_F(SelfExtractingTest, EntriesOfEverySizeArriveWholeAmongOnesKept) {
  std::vector<ArchiveEntry> entries;
  // Sizes at and around 64 KiB and 1 MiB, and zero, so that piece boundaries fall in every way;
  // each size comes before a folder of 300 files of j*13 bytes, from 0 to 3887.
  const std::size_t sizes[] = {0, 1, 65535, 65536, 65537, 300000, 1 << 20};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string number = std::to_string(i);
    entries.push_back(
        {std::string("BIG").append(number).append(".DAT"), NoiseBytes(sizes[i], 10 + i)});
    const std::string folder = std::string("D").append(number).append("/");
    entries.push_back({folder, "", ArchiveEntry::Kind::kFolder});
    for (int j = 0; j < 300; ++j) {
      const std::string name = folder + "F" + std::to_string(j) + ".TXT";
      entries.push_back({name, NoiseBytes(static_cast<std::size_t>(j * 13), j)});
    }
  }
  for (Layout layout : {Layout::kZip, Layout::kLha}) {
    SCOPED_TRACE(static_cast<int>(layout));
    fs::remove_all(Target());
    MakeTarget();
    Distribute("MANY.EXE", MakeSfx(layout, entries));
    Lines expected = {"Unpacking MANY.EXE into C:\\LOG-KRX"};
    int unpacked = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ArchiveEntry& entry = entries[i];
      if (entry.kind != ArchiveEntry::Kind::kFile) continue;
      std::string dosName = entry.name;
      std::replace(dosName.begin(), dosName.end(), '/', '\\');
      // Every fifth index is kept; folder entries count in the index, so kept files fall at
      // shifting places, for example i=0 (BIG0.DAT), then 5, 10, and so on inside D0.
      if (i % 5 == 0) {
        fs::create_directories((Target() / entry.name).parent_path());
        WriteFile(Target() / entry.name, "kept");
        expected.push_back("  " + dosName + " exists - not replaced");
      } else {
        expected.push_back("  Unpacked " + dosName);
        ++unpacked;
      }
    }
    // The count counts only the files that were unpacked, not the ones kept.
    expected.push_back("        " + std::to_string(unpacked) + " file(s) unpacked");

    const CommandResult result = Run("MANY.EXE C:\\LOG-KRX");

    EXPECT_EQ(result.lines, expected);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].kind != ArchiveEntry::Kind::kFile) continue;
      // ASSERT stops at the first file that differs, rather than reporting thousands.
      ASSERT_EQ(ReadFile(Target() / entries[i].name), i % 5 == 0 ? "kept" : entries[i].data)
          << entries[i].name;
    }
  }
}

// A write that fails half-way (here: the file size limit) leaves the old file as it was.
TEST_F(SelfExtractingTest, AFailedWriteLeavesTheOldFile) {
  WriteFile(Target() / "BIG.DAT", "old");
  Distribute("BIG.EXE", MakeSfx(Layout::kZip, {{"BIG.DAT", NoiseBytes(200000, 3)}}));
  const CommandResult result = [&] {
    // The limit is half the entry's 200000 bytes, and the object lives only for this Run call, so
    // reading the old file afterwards is not limited.
    FileSizeLimit limit(100000);
    return Run("BIG.EXE C:\\LOG-KRX\\ -o");
  }();
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(HasLineContaining(result.lines, "Cannot write BIG.DAT - "))
      << ::testing::PrintToString(result.lines);
  // With -o the old file would be replaced, yet after the failed write it keeps its bytes.
  EXPECT_EQ(ReadFile(Target() / "BIG.DAT"), "old");
}

// A request to end the run, answered between the blocks of a big entry, drops that entry; the
// entries unpacked before it stay.
TEST_F(SelfExtractingTest, AnEndAskedForInsideAnEntryDropsJustThatEntry) {
  struct Ended {};
  MakeTarget();
  // A 1 MiB entry between two small ones, so that the end comes while its blocks are being read.
  Distribute("BIG.EXE", MakeSfx(Layout::kZip, {{"FIRST.TXT", "first"},
                                               {"BIG.DAT", NoiseBytes(1 << 20, 4)},
                                               {"LAST.TXT", "last"}}));
  int blocks = 0;
  // Run calls this between blocks; the third call throws, as a request to end would.
  const auto endOnThirdBlock = [&blocks] {
    if (++blocks == 3) throw Ended{};
  };

  EXPECT_THROW(Run("BIG.EXE C:\\LOG-KRX", endOnThirdBlock), Ended);

  // Three calls exactly: the throw ended the run at once.
  EXPECT_EQ(blocks, 3);
  // The entry cut short leaves nothing behind, and LAST.TXT is never reached.
  EXPECT_EQ(TreeOf(Target()), std::vector<std::string>{"FIRST.TXT"});
}

TEST_F(SelfExtractingTest, NamesInCodePage437OrUtf8BecomeUtf8HostNames) {
  const struct {
    std::string_view label;
    std::string archive;
    std::string_view hostName;
  } cases[] = {
      {"zip, code page 437", DosStub() + MakeZip({{"ÉTÉ.TXT", "x"}}, ZipNames::kCodePage437),
       "ÉTÉ.TXT"},
      {"zip, UTF-8", DosStub() + MakeZip({{"ÜBER.TXT", "x"}}, ZipNames::kUtf8Flagged), "ÜBER.TXT"},
      {"lha, code page 437", DosStub() + MakeLha({{"\x8E\x99.TXT", "x"}}), "ÄÖ.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Target());
    MakeTarget();
    Distribute("NAMES.EXE", c.archive);

    EXPECT_EQ(Run("NAMES.EXE C:\\LOG-KRX").status, 0);

    EXPECT_EQ(TreeOf(Target()), std::vector<std::string>{std::string(c.hostName)});
  }
}

// Two names CP437 cannot hold would both become "??.TXT": neither is unpacked, and no host name
// gets a wildcard that every DOS name would match.
TEST_F(SelfExtractingTest, NamesDosCannotHoldAreRefusedAndNeverMerge) {
  // Two names with no code page 437 form, two with wildcards, one with the temporary-file prefix,
  // and one ordinary name.
  Distribute("NAMES.EXE", MakeSfx(Layout::kZip, {{"日本.TXT", "japanese"},
                                                 {"中文.TXT", "chinese"},
                                                 {"A?.TXT", "question"},
                                                 {"SUB*/B.TXT", "star"},
                                                 {".krx-tmp-ABC123", "like ours"},
                                                 {"GOOD.TXT", "good"}}));
  // -o makes no difference: refused names are refused either way.
  for (std::string_view line : {"NAMES.EXE C:\\LOG-KRX", "NAMES.EXE C:\\LOG-KRX -o"}) {
    SCOPED_TRACE(line);
    fs::remove_all(Target());
    MakeTarget();

    const CommandResult result = Run(line);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.lines, (Lines{std::string("Unpacking NAMES.EXE into C:\\LOG-KRX"),
                                   "  Refused ??.TXT - name has characters DOS cannot hold",
                                   "  Refused ??.TXT - name has characters DOS cannot hold",
                                   "  Refused A?.TXT - wildcard in name",
                                   "  Refused SUB*/B.TXT - wildcard in name",
                                   "  Refused .krx-tmp-ABC123 - name of the installer's temporary "
                                   "files",
                                   "  Unpacked GOOD.TXT", "        1 file(s) unpacked"}));
    EXPECT_EQ(TreeOf(Target()), std::vector<std::string>{"GOOD.TXT"});
  }
}

TEST_F(SelfExtractingTest, WhatIsNoArchiveIsABadCommand) {
  MakeTarget();
  // An ordinary program, even one that happens to hold ZIP's signature bytes.
  Distribute("TOOL.EXE", DosStub() + "PK\x03\x04 not really a zip entry" + DosStub());
  // A program with no archive, a missing name, a wildcard, and a bare folder with no program.
  const std::string_view lines[] = {"TOOL.EXE C:\\LOG-KRX", "NOSUCH C:\\LOG-KRX",
                                    "*.EXE C:\\LOG-KRX", "C:\\LOG-KRX"};
  for (std::string_view line : lines) {
    SCOPED_TRACE(line);
    const CommandResult result = Run(line);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.lines, (Lines{"Bad command or file name"}));
  }
  // No case writes into the target.
  EXPECT_TRUE(fs::is_empty(Target()));
}

TEST_F(SelfExtractingTest, AMissingTargetFolderIsReportedAndNotMade) {
  PackageArchive();
  // The target folder is not made, so nothing is unpacked.
  const CommandResult result = Run("LOGKRX.EXE C:\\NOPE\\");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.lines, (Lines{"Path not found - C:\\NOPE\\"}));
  // Nothing at all is made on drive C, not even the folder that was named.
  EXPECT_TRUE(fs::is_empty(driveC.path()));
}

}  // namespace
}  // namespace krx::test
