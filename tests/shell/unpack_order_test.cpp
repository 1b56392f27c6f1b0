// Unpacking watched and disturbed from outside with strace: each file's data reaches the disk
// before the file takes its name, a failure of any write, rename, folder or flush leaves every
// file whole or as it was, and a run killed half-way leaves nothing the next run does not clear.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/archive_builder.h"
#include "tests/support/host_tree.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

const std::vector<ArchiveEntry> kEntries = {
    {"F1.TXT", "one"},      {"F2.TXT", "two, new"},
    {"F3.TXT", "three"},    {"SUB/", "", ArchiveEntry::Kind::kFolder},
    {"SUB/F4.TXT", "four"}, {"F5.TXT", "five"}};

// The archive's files by their paths below the target.
std::map<std::string, std::string> NewFiles() {
  std::map<std::string, std::string> files;
  for (const ArchiveEntry& entry : kEntries) {
    if (entry.kind == ArchiveEntry::Kind::kFile) files[entry.name] = entry.data;
  }
  return files;
}

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// Built with the sanitizers, the program's run-time makes system calls of its own under strace
// (LeakSanitizer cannot run under ptrace, and AddressSanitizer's start-up writes take the faults
// meant for the program): there the order and the faults are watched on the ordinary build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Why strace cannot watch the run here; empty when it can.
std::string CannotTrace() {
  if (kSanitized) return "the sanitizers' run-time makes system calls of its own under strace";
  if (!HaveStrace()) return "strace is not installed";
  return {};
}

struct Ran {
  int status = -1;  // 128 + signal when a signal ended it
  std::vector<std::string> lines;
};

class UnpackOrderTest : public ::testing::Test {
 protected:
  UnpackOrderTest() {
    WriteFile(dist / "PKG.EXE", DosStub() + MakeZip(kEntries));
    fs::create_directories(target());
  }

  fs::path target() const { return driveC / "PKG"; }

  // The old versions of `names` in the target.
  void OldVersions(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteFile(target() / name, "old " + name);
  }

  // Runs the package into C:\PKG with -o, under strace with `straceOptions` when they are given,
  // after the shell commands `before` (limits set with ulimit, say).
  Ran Unpack(const std::string& straceOptions = {}, const std::string& before = {}) {
    const char* bin = std::getenv("KRX_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/krx_run_line";
    const fs::path out = scratch / "out.txt";
    std::string command = before;
    if (!straceOptions.empty())
      command += "strace -f -qq -o '" + TracePath() + "' " + straceOptions + " ";
    command += "'" + program + "' '" + dist.path().string() + "' '" + driveC.path().string() +
               "' 'PKG.EXE C:\\PKG -o' >'" + out.string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    Ran ran;
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::istringstream text(ReadFile(out));
    for (std::string line; std::getline(text, line);) ran.lines.push_back(line);
    return ran;
  }

  std::string TracePath() const { return (scratch / "trace.txt").string(); }
  std::vector<std::string> Trace() const {
    std::istringstream text(ReadFile(TracePath()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  TempDir dist;
  TempDir driveC;
  TempDir scratch;
};

// A file of the run as the trace shows it: whether a flush came after its last write.
struct TracedFile {
  bool flushedSinceWrite = false;
};

// Each file's way into place in the trace: true when a flush came between its last write and its
// rename (or link) into place. Also whether a flush followed the last of them.
struct Order {
  std::map<std::string, bool> placedAfterFlush;
  bool flushAfterLastPlacing = false;
};

Order ReadOrder(const std::vector<std::string>& trace) {
  static const std::regex openCall(R"re(openat\(\d+, "([^"]*)", ([A-Z_|]+).*\)\s+= (\d+))re");
  static const std::regex writeCall(R"re(^\d+\s+write\((\d+),)re");
  static const std::regex fileFlush(R"re((fsync|fdatasync)\((\d+)\)\s+= 0)re");
  static const std::regex systemFlush(R"re(syncfs\(\d+\)\s+= 0)re");
  static const std::regex closeCall(R"re(close\((\d+)\))re");
  // A file without a name is linked by its descriptor, or through /proc where that is refused.
  static const std::regex link(
      R"re(linkat\((?:AT_FDCWD, "/proc/self/fd/(\d+)"|(\d+), ""), \d+, "([^"]+)".*\)\s+= 0)re");
  static const std::regex rename(R"re(renameat2?\(\d+, "([^"]+)", \d+, "([^"]+)".*\)\s+= 0)re");
  std::vector<TracedFile> files;
  std::map<int, size_t> byDescriptor;
  std::map<std::string, size_t> byTemporary;
  Order order;
  const auto placed = [&](size_t file, const std::string& name) {
    order.placedAfterFlush[name] = files[file].flushedSinceWrite;
    order.flushAfterLastPlacing = false;
  };
  for (const std::string& line : trace) {
    std::smatch m;
    if (std::regex_search(line, m, openCall)) {
      const bool unnamed = m[2].str().find("O_TMPFILE") != std::string::npos;
      if (!unnamed && m[1].str().find(".krx-tmp-") == std::string::npos) continue;
      files.push_back({});
      byDescriptor[std::stoi(m[3])] = files.size() - 1;
      if (!unnamed) byTemporary[m[1]] = files.size() - 1;
    } else if (std::regex_search(line, m, writeCall)) {
      if (const auto it = byDescriptor.find(std::stoi(m[1])); it != byDescriptor.end()) {
        files[it->second].flushedSinceWrite = false;
      }
    } else if (std::regex_search(line, m, fileFlush)) {
      if (const auto it = byDescriptor.find(std::stoi(m[2])); it != byDescriptor.end()) {
        files[it->second].flushedSinceWrite = true;
      }
      order.flushAfterLastPlacing = true;
    } else if (std::regex_search(line, m, systemFlush)) {
      for (TracedFile& file : files) file.flushedSinceWrite = true;
      order.flushAfterLastPlacing = true;
    } else if (std::regex_search(line, m, link)) {
      placed(byDescriptor.at(std::stoi(m[1].matched ? m[1] : m[2])), m[3]);
    } else if (std::regex_search(line, m, rename)) {
      if (const auto it = byTemporary.find(m[1]); it != byTemporary.end()) placed(it->second, m[2]);
    } else if (std::regex_search(line, m, closeCall)) {
      byDescriptor.erase(std::stoi(m[1]));
    }
  }
  return order;
}

// New files and files replacing old ones: each takes its name only after a flush that came
// after its last write, and a flush follows the last of them, so that the renames last too.
TEST_F(UnpackOrderTest, EachFileIsOnTheDiskBeforeItTakesItsName) {
  if (const std::string why = CannotTrace(); !why.empty()) GTEST_SKIP() << why;
  OldVersions({"F2.TXT", "F5.TXT"});

  const Ran ran =
      Unpack("-e trace=openat,write,close,fsync,fdatasync,syncfs,linkat,renameat,renameat2");

  EXPECT_EQ(ran.status, 0);
  const Order order = ReadOrder(Trace());
  const std::map<std::string, bool> expected = {
      {"F1.TXT", true}, {"F2.TXT", true}, {"F3.TXT", true}, {"F4.TXT", true}, {"F5.TXT", true}};
  EXPECT_EQ(order.placedAfterFlush, expected) << ReadFile(TracePath());
  EXPECT_TRUE(order.flushAfterLastPlacing) << ReadFile(TracePath());
  Tree files;
  for (const auto& [name, data] : NewFiles()) files[name] = data;
  files["SUB"] = Snapshot(target()).at("SUB");
  EXPECT_EQ(Snapshot(target()), files);
}

// A new file waits for its name without one, held open, as far as the system lets the program
// have open files: the program raises its own limit up to the system's for that. Past it, new
// files wait under temporary names. Either way, each is on the disk before it takes its name.
TEST_F(UnpackOrderTest, NewFilesWaitWithoutANameAsFarAsTheSystemAllows) {
  if (const std::string why = CannotTrace(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* label;
    std::string limits;
    int unnamed;  // of the three new files
  } cases[] = {
      {"a low limit of the process's own", "ulimit -H -n 65536; ulimit -S -n 64; ", 3},
      {"a low limit of the system's", "ulimit -S -n 64; ulimit -H -n 64; ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(target());
    fs::create_directories(target());
    OldVersions({"F2.TXT", "F5.TXT"});

    const Ran ran = Unpack(
        "-e trace=openat,write,close,fsync,fdatasync,syncfs,linkat,renameat,renameat2", c.limits);

    EXPECT_EQ(ran.status, 0);
    const std::string trace = ReadFile(TracePath());
    int unnamed = 0;
    for (std::size_t at = 0; (at = trace.find("O_TMPFILE", at)) != std::string::npos; ++at) {
      ++unnamed;
    }
    EXPECT_EQ(unnamed, c.unnamed) << trace;
    const Order order = ReadOrder(Trace());
    EXPECT_EQ(order.placedAfterFlush.size(), 5u) << trace;
    for (const auto& [name, flushed] : order.placedAfterFlush) EXPECT_TRUE(flushed) << name;
    Tree files;
    for (const auto& [name, data] : NewFiles()) files[name] = data;
    files["SUB"] = Snapshot(target()).at("SUB");
    EXPECT_EQ(Snapshot(target()), files);
  }
}

// Every write, rename, folder and flush fails in turn, with a full disk, an I/O error and a
// refusal: each file is then either the archive's whole or its old version, no temporary file is
// left, what the lines last say of a file is true, and a run that failed anywhere says so.
TEST_F(UnpackOrderTest, AFailureAnywhereLeavesEachFileWholeOrAsItWas) {
  if (const std::string why = CannotTrace(); !why.empty()) GTEST_SKIP() << why;
  const std::map<std::string, std::string> newFiles = NewFiles();
  for (const std::string calls :
       {"write", "linkat,renameat,renameat2", "mkdirat", "syncfs,fsync,fdatasync"}) {
    for (const std::string error : {"ENOSPC", "EIO", "EACCES"}) {
      for (int when = 1;; ++when) {
        SCOPED_TRACE(calls + " " + error + " at " + std::to_string(when));
        fs::remove_all(target());
        OldVersions({"F2.TXT", "F5.TXT"});

        const Ran ran = Unpack("-e trace=" + calls + " -e inject=" + calls + ":error=" + error +
                               ":when=" + std::to_string(when));
        if (ReadFile(TracePath()).find("INJECTED") == std::string::npos) break;

        EXPECT_EQ(TemporaryFilesBelow(driveC.path()), std::vector<std::string>{});
        std::map<std::string, std::string> said;  // the last line about each file
        for (const std::string& line : ran.lines) {
          for (const auto& [name, data] : newFiles) {
            std::string dosName = name;
            std::replace(dosName.begin(), dosName.end(), '/', '\\');
            if (line.ends_with(" " + dosName) || line.find(" " + dosName + " - ") != line.npos) {
              said[name] = line;
            }
          }
        }
        bool allNew = true;
        for (const auto& [name, data] : newFiles) {
          const bool exists = fs::exists(target() / name);
          const std::string bytes = ReadFile(target() / name);
          const bool isNew = exists && bytes == data;
          allNew = allNew && isNew;
          EXPECT_TRUE(isNew ||
                      (exists ? bytes == "old " + name : name != "F2.TXT" && name != "F5.TXT"))
              << name << " holds \"" << bytes << "\"";
          if (said[name].starts_with("  Unpacked ")) {
            EXPECT_TRUE(isNew) << name << " said to be unpacked";
          }
        }
        if (!allNew) {
          EXPECT_NE(ran.status, 0) << "a failed run reported as a success";
        }
        ASSERT_LT(when, 40) << "the injection never ran out";
      }
    }
  }
}

// A run killed at its third rename (or link) into place, then a second run: the target holds the
// archive's files and nothing else. Killed, a run leaves the temporary files of those replacing
// old ones; files that are new leave nothing at all.
TEST_F(UnpackOrderTest, ARunKilledHalfWayIsCompletedByTheNext) {
  if (const std::string why = CannotTrace(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    std::vector<std::string> old;
    bool leavesTemporaries;
  } cases[] = {
      {"new files", {}, false},
      {"files replacing old ones", {"F1.TXT", "F2.TXT", "F3.TXT", "SUB/F4.TXT", "F5.TXT"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(target());
    fs::create_directories(target());
    OldVersions(c.old);

    const Ran killed = Unpack(
        "-e trace=linkat,renameat,renameat2 "
        "-e inject=linkat,renameat,renameat2:error=EIO:signal=KILL:when=3");
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    EXPECT_EQ(!TemporaryFilesBelow(target()).empty(), c.leavesTemporaries);

    const Ran again = Unpack();
    EXPECT_EQ(again.status, 0);
    Tree files;
    for (const auto& [name, data] : NewFiles()) files[name] = data;
    files["SUB"] = Snapshot(target()).at("SUB");
    EXPECT_EQ(Snapshot(target()), files);
  }
}

}  // namespace
}  // namespace krx::test
