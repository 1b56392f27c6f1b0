// Writing through a temporary file, and removing live temporary files.
#include "dos/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "dos/temporary_files.h"
#include "tests/dos/dos_fixture.h"

namespace krx::dos {
namespace {

TEST_F(DosTest, NothingAppearsUnderTheTargetNameBeforeCommit) {
  {
    AtomicFile file(c / "OUT.BIN");
    ASSERT_TRUE(file.Write(std::string("\0\x01\xFF", 3)));
    EXPECT_FALSE(fs::exists(c / "OUT.BIN"));
    EXPECT_EQ(test::TemporaryFilesBelow(c).size(), 1u);
    ASSERT_TRUE(file.Commit(IfExists::kKeep));
  }
  EXPECT_EQ(Read(c / "OUT.BIN"), std::string("\0\x01\xFF", 3));
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

TEST_F(DosTest, AnUncommittedFileIsRemoved) {
  File("OUT.BIN", "old");
  {
    AtomicFile file(c / "OUT.BIN");
    ASSERT_TRUE(file.Write("half"));
  }
  EXPECT_EQ(Read(c / "OUT.BIN"), "old");
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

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
  AtomicFile file(c / "OUT.BIN");
  ASSERT_TRUE(file.Write("new"));
  EXPECT_EQ(file.Commit(test.ifExists), test.committed);
  EXPECT_EQ(file.error(), test.error);
  EXPECT_EQ(Read(c / "OUT.BIN"), test.committed ? "new" : "old");
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CommitTest,
    ::testing::Values(CommitCase{"Replace", IfExists::kReplace, false, true, 0},
                      CommitCase{"Keep", IfExists::kKeep, false, false, EEXIST},
                      CommitCase{"ReplaceReadOnly", IfExists::kReplace, true, false, EACCES},
                      CommitCase{"KeepReadOnly", IfExists::kKeep, true, false, EEXIST}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosTest, AReplacedFileKeepsItsPermissionsUnlessToldOtherwise) {
  File("RUN.EXE", "old");
  fs::permissions(c / "RUN.EXE", fs::perms::owner_all);
  {
    AtomicFile file(c / "RUN.EXE");
    ASSERT_TRUE(file.Write("new") && file.Commit(IfExists::kReplace));
  }
  EXPECT_EQ(fs::status(c / "RUN.EXE").permissions(), fs::perms::owner_all);
  {
    AtomicFile file(c / "RUN.EXE");
    file.SetMode(0640);
    ASSERT_TRUE(file.Write("newer") && file.Commit(IfExists::kReplace));
  }
  EXPECT_EQ(fs::status(c / "RUN.EXE").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DosTest, AFileInAMissingFolderFailsAtOnce) {
  AtomicFile file(c / "MISSING" / "OUT.BIN");
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(file.error(), ENOENT);
  EXPECT_FALSE(file.Write("x"));
  EXPECT_FALSE(file.Commit(IfExists::kReplace));
  EXPECT_EQ(file.ErrorText(), "No such file or directory");
}

TEST_F(DosTest, LiveTemporaryFilesCanBeRemovedFromOutside) {
  AtomicFile first(c / "ONE.BIN");
  AtomicFile second(c / "TWO.BIN");
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(test::TemporaryFilesBelow(c).size(), 2u);
  RemoveLiveTemporaryFiles();
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
  RemoveLiveTemporaryFiles();  // again: nothing left to do
  File("ONE.BIN", "kept");     // a later file of that name is not the temporary's
  EXPECT_EQ(Read(c / "ONE.BIN"), "kept");
}

}  // namespace
}  // namespace krx::dos
