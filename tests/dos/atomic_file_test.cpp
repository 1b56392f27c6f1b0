// Writing through a temporary file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "dos/detail/host_writes.h"
#include "tests/dos/dos_fixture.h"

namespace krx::dos {
namespace {

// A new file is written without a name (nothing to leave behind if the program is killed); one
// that replaces another under a hidden temporary name, to be renamed over it.
TEST_F(DosTest, NothingAppearsUnderTheTargetNameBeforeCommit) {
  // Runs once for a brand-new target and once for a target that already exists.
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing);
    // Removing first lets the second pass start from a fresh "old" file instead of the first
    // pass's committed bytes.
    fs::remove(c / "OUT.BIN");
    if (replacing) File("OUT.BIN", "old");
    {
      AtomicFile file(HostFolder::Open(c), "OUT.BIN");
      ASSERT_EQ(file.Write(std::string("\0\x01\xFF", 3)), std::error_code());
      // Until Commit the target keeps its old bytes, or stays absent when it is new.
      EXPECT_EQ(Read(c / "OUT.BIN"), replacing ? "old" : "");
      EXPECT_EQ(fs::exists(c / "OUT.BIN"), replacing);
      EXPECT_EQ(test::TemporaryFilesBelow(c).size(), replacing ? 1u : 0u);
      ASSERT_EQ(file.Commit(IfExists::kReplace), std::error_code());
    }
    // The committed bytes include a NUL and 0xFF, so all three bytes must arrive unchanged.
    EXPECT_EQ(Read(c / "OUT.BIN"), std::string("\0\x01\xFF", 3));
    EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
  }
}

// Destroying an AtomicFile without calling Commit leaves the old target untouched and removes the
// temporary file.
TEST_F(DosTest, AnUncommittedFileIsRemoved) {
  File("OUT.BIN", "old");
  {
    AtomicFile file(HostFolder::Open(c), "OUT.BIN");
    ASSERT_EQ(file.Write("half"), std::error_code());
  }
  EXPECT_EQ(Read(c / "OUT.BIN"), "old");
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

// `committed` is whether Commit should report no error, and `error` is the errno value error()
// should hold afterwards, 0 on success.
struct CommitCase {
  const char* name;
  IfExists ifExists;
  bool readOnlyTarget;
  bool committed;
  int error;
};

class CommitTest : public DosTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, ReplacesOnlyWhatItMay) {
  const CommitCase& test = GetParam();
  File("OUT.BIN", "old");
  if (test.readOnlyTarget) fs::permissions(c / "OUT.BIN", fs::perms::owner_read);
  AtomicFile file(HostFolder::Open(c), "OUT.BIN");
  ASSERT_EQ(file.Write("new"), std::error_code());
  // Commit returns an error_code that is false on success, so its negation means the file was
  // committed.
  EXPECT_EQ(!file.Commit(test.ifExists), test.committed);
  EXPECT_EQ(file.error().value(), test.error);
  EXPECT_EQ(Read(c / "OUT.BIN"), test.committed ? "new" : "old");
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

// Keep refuses with EEXIST even on a read-only target, so the existing file is reported before its
// permissions; ReplaceReadOnly fails with EACCES.
INSTANTIATE_TEST_SUITE_P(
    Targets, CommitTest,
    ::testing::Values(CommitCase{"Replace", IfExists::kReplace, false, true, 0},
                      CommitCase{"Keep", IfExists::kKeep, false, false, EEXIST},
                      CommitCase{"ReplaceReadOnly", IfExists::kReplace, true, false, EACCES},
                      CommitCase{"KeepReadOnly", IfExists::kKeep, true, false, EEXIST}),
    [](const auto& info) { return std::string(info.param.name); });

// A replaced file keeps its owner_all (0700) mode; after SetMode(0640) it gets owner read and
// write plus group read, which is rw-r-----.
TEST_F(DosTest, AReplacedFileKeepsItsPermissionsUnlessToldOtherwise) {
  File("RUN.EXE", "old");
  fs::permissions(c / "RUN.EXE", fs::perms::owner_all);
  {
    AtomicFile file(HostFolder::Open(c), "RUN.EXE");
    ASSERT_TRUE(!file.Write("new") && !file.Commit(IfExists::kReplace));
  }
  EXPECT_EQ(fs::status(c / "RUN.EXE").permissions(), fs::perms::owner_all);
  {
    AtomicFile file(HostFolder::Open(c), "RUN.EXE");
    file.SetMode(0640);
    ASSERT_TRUE(!file.Write("newer") && !file.Commit(IfExists::kReplace));
  }
  EXPECT_EQ(fs::status(c / "RUN.EXE").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A missing folder sets ENOENT at construction, then Write and Commit both return an error, and
// error() still holds the same cause with its system message.
TEST_F(DosTest, AFileInAMissingFolderFailsAtOnce) {
  AtomicFile file(HostFolder::Open(c / "MISSING"), "OUT.BIN");
  EXPECT_TRUE(file.error());
  EXPECT_EQ(file.error().value(), ENOENT);
  EXPECT_TRUE(file.Write("x"));
  EXPECT_TRUE(file.Commit(IfExists::kReplace));
  EXPECT_EQ(file.error().message(), "No such file or directory");
}

}  // namespace
}  // namespace krx::dos
