// Fuzzes the viewer on arbitrary file contents. The line reader, the backward scans and the
// search, which read in blocks, must agree with byte-by-byte readings. Driven through its command
// loop by keys, with the file cut short, grown or deleted in between, every page must start
// inside the file and show what the file holds from there.
//
// Input: a byte for the block size, a byte for the number of steps, the steps (keys and file
// changes), then the file's contents.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "base/ascii_upper.h"
#include "dos/read_only_file.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/memory_backend.h"
#include "tests/support/reference_reader.h"
#include "tests/support/temp_dir.h"
#include "view/file_channel.h"
#include "view/search.h"
#include "view/viewer.h"

namespace krx::fuzz {
namespace {

using view::test::ReferenceText;

// Lines compared when walking the file, and starts tried for scans and searches.
constexpr size_t kMostLines = 200;
constexpr size_t kStartsTried = 8;

struct ExpectedPage {
  std::array<std::string, view::kPageRows + 1> rows;  // rows 1 to 24
  std::array<int64_t, view::kPageRows + 1> rowStart{};
  int linesShown = 0;
};

// The page from `topPos`, read byte by byte: a line's text after its first form feed only.
ExpectedPage PageFrom(std::string_view file, int64_t topPos) {
  ExpectedPage page;
  ReferenceText text(file, topPos);
  for (int row = 1; row <= view::kPageRows; ++row) {
    if (text.AtEnd()) {
      for (; row <= view::kPageRows; ++row) page.rows[row] = std::string(view::kLineWidth, ' ');
      break;
    }
    page.rowStart[row] = text.position();
    std::string line = text.ReadLine();
    if (const size_t formFeed = line.find(view::kFormFeed); formFeed != std::string::npos) {
      line.erase(0, formFeed + 1);
      line.resize(view::kLineWidth, ' ');
    }
    page.rows[row] = line;
    page.linesShown = row;
  }
  return page;
}

// Positions worth trying in a file of `length` bytes: both ends and some chosen by the input.
std::vector<int64_t> Starts(int64_t length, std::string_view seeds) {
  std::vector<int64_t> starts = {
      1, 2, 3, std::max<int64_t>(1, length - 1), std::max<int64_t>(1, length), length + 1};
  for (size_t i = 0; i < seeds.size() && starts.size() < kStartsTried + 6; ++i) {
    starts.push_back(1 + static_cast<uint8_t>(seeds[i]) * (length + 1) / 256);
  }
  return starts;
}

void CheckLineReading(view::TextChannel& text, std::string_view file, int64_t start) {
  ReferenceText expected(file, start);
  text.SetTextPosition(start);
  std::string line;
  for (size_t lines = 0; lines < kMostLines; ++lines) {
    const bool atEnd = text.AtEndOfText();
    Require(atEnd == expected.AtEnd(), "the end of the text comes elsewhere");
    Require(text.TextPosition() == expected.position(), "a Ctrl-Z is passed over differently");
    if (atEnd) return;
    text.ReadTextLine(line);
    Require(line == expected.ReadLine(), "a line reads differently in blocks");
    Require(text.TextPosition() == expected.position(), "a line ends elsewhere in blocks");
  }
}

void CheckScans(const view::ByteChannel& bytes, std::string_view file,
                const std::vector<int64_t>& starts) {
  const auto length = static_cast<int64_t>(file.size());
  for (int64_t topPos : starts) {
    Require(view::PageUpScan(bytes, topPos) == view::test::ReferencePageUpScan(file, topPos),
            "PgUp scans to another place in blocks");
    Require(view::LineUpScan(bytes, topPos) == view::test::ReferenceLineUpScan(file, topPos),
            "Up scans to another place in blocks");
  }
  Require(view::EndScan(bytes, length) == view::test::ReferenceEndScan(file, length),
          "End scans to another place in blocks");
}

void CheckSearch(view::TextChannel& text, std::string_view file, const std::string& pattern,
                 const std::vector<int64_t>& starts) {
  for (int64_t start : starts) {
    const view::SearchResult found = view::SearchText(text, start, pattern);
    const view::test::ReferenceMatch expected = view::test::ReferenceSearch(file, start, pattern);
    Require(found.matchColumn == expected.column, "the search finds another column");
    Require(found.position == expected.position, "the search stops at another line");
  }
}

// One step of the session: a key, or a change to the file while it is shown.
enum class Change { kNone, kCutShort, kGrow, kDelete };
struct Step {
  Change change = Change::kNone;
  PcKey key;
  unsigned amount = 0;
};

// What the key waits of the command loop are for, as the keys given so far tell.
enum class Wait { kPage, kHelp, kSearchText };

// Steps from input bytes: mostly the viewer's command keys, some typed characters for search
// texts (letters, or bytes of the file so that texts are found), and file changes.
std::deque<Step> StepsFrom(std::string_view bytes, std::string_view file) {
  const PcKey commands[] = {keys::Home, keys::PgUp,   keys::Up,    keys::Down,
                            keys::End,  keys::PgDn,   keys::Enter, CharKey('n'),
                            keys::F3,   CharKey('h'), CharKey('f')};
  std::deque<Step> steps;
  for (unsigned char byte : bytes) {
    const unsigned kind = byte % 16, more = byte / 16;
    if (kind < std::size(commands)) {
      steps.push_back({Change::kNone, commands[kind]});
    } else if (kind == 11) {
      steps.push_back({Change::kNone, CharKey(static_cast<unsigned char>('A' + more))});
    } else if (kind == 12 && !file.empty()) {
      steps.push_back(
          {Change::kNone, CharKey(static_cast<unsigned char>(file[more * file.size() / 16]))});
    } else if (kind == 13) {
      steps.push_back({Change::kCutShort, {}, more});
    } else if (kind == 14) {
      steps.push_back({Change::kGrow, {}, more});
    } else if (kind == 15) {
      steps.push_back({Change::kDelete, {}, 0});
    }
  }
  return steps;
}

struct SessionEnded {};

// The file shown, changed through a handle of its own so that a deleted file can still change.
class ShownFile {
 public:
  ShownFile(fs::path path, std::string_view contents) : path_(std::move(path)) {
    test::WriteFile(path_, contents);
    fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
    Require(fd_ >= 0, "the file to show cannot be opened");
  }
  ~ShownFile() { close(fd_); }

  std::string Contents() const {
    struct stat info {};
    fstat(fd_, &info);
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    const ssize_t got = pread(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
  }

  void Apply(const Step& step) {
    const std::string now = Contents();
    switch (step.change) {
      case Change::kCutShort:
        Require(ftruncate(fd_, static_cast<off_t>(now.size() * step.amount / 16)) == 0,
                "ftruncate");
        changed_ = true;
        break;
      case Change::kGrow: {
        std::string more;
        for (unsigned i = 0; i <= step.amount; ++i) more += "grown " + std::to_string(i) + "\r\n";
        Require(pwrite(fd_, more.data(), more.size(), static_cast<off_t>(now.size())) ==
                    static_cast<ssize_t>(more.size()),
                "pwrite");
        changed_ = true;
        break;
      }
      case Change::kDelete:
        unlink(path_.c_str());
        break;
      case Change::kNone:
        break;
    }
  }

  bool Changed() const { return changed_; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool changed_ = false;
};

// Keys from the steps, one at each key wait; at every wait for a command the page on the
// screen is checked first.
class SessionBackend : public ConsoleBackend {
 public:
  SessionBackend(std::deque<Step> steps, ShownFile& file) : steps_(std::move(steps)), file_(file) {}
  void Watch(const view::Viewer& viewer) { viewer_ = &viewer; }

  void Present(const Screen&) override {}
  bool Monochrome() const override { return false; }
  Nanos Now() override { return now_; }
  void Bell() override {}

  void ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) override {
    if (timeout >= Nanos(0)) {
      now_ += timeout;
      return;
    }
    if (wait_ == Wait::kPage) CheckPage();
    for (; !steps_.empty() && steps_.front().change != Change::kNone; steps_.pop_front()) {
      file_.Apply(steps_.front());
    }
    if (steps_.empty()) throw SessionEnded{};
    const PcKey key = steps_.front().key;
    steps_.pop_front();
    wait_ = NextWait(key);
    buffer.push_back(key);
    now_ += Nanos(1'000'000);
  }
  // The viewer waits on no device: its waits are for keys alone.
  void ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int, short) override {
    ReadKeys(buffer, timeout);
  }

 private:
  Wait NextWait(PcKey key) const {
    const char ch = AsciiUpper(static_cast<char>(key.ch));
    if (wait_ == Wait::kSearchText) return ch == keys::Enter.ch ? Wait::kPage : Wait::kSearchText;
    if (ch == 'F') return Wait::kSearchText;
    if (ch == 'H' && wait_ == Wait::kPage) return Wait::kHelp;
    return Wait::kPage;
  }

  void CheckPage() const {
    const view::ViewerState& state = viewer_->state;
    const std::string file = file_.Contents();
    const auto length = static_cast<int64_t>(file.size());
    Require(state.topPos >= 1, "a page starts before the file");
    Require(state.topPos == 1 || state.topPos <= state.fileLength, "a page starts past the end");
    if (!file_.Changed()) {
      Require(state.topPos == 1 || state.topPos < length, "a page starts at the last byte");
    }
    const ExpectedPage expected = PageFrom(file, state.topPos);
    const Screen& screen = viewer_->con.screen;
    for (int row = 2; row <= view::kPageRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        Require(screen.at(row, col).ch == static_cast<uint8_t>(expected.rows[row][col - 1]),
                "the page shows other text than the file holds there");
        Require(screen.at(row, col).attr == state.textAttr, "a text row in another colour");
      }
    }
    Require(state.linesShown == expected.linesShown, "the page shows another number of lines");
    if (state.linesShown >= 2) {
      Require(state.rowStart[2] == expected.rowStart[2], "the second line is recorded elsewhere");
    }
  }

  std::deque<Step> steps_;
  ShownFile& file_;
  const view::Viewer* viewer_ = nullptr;
  Wait wait_ = Wait::kPage;
  Nanos now_{1'000'000'000};
};

// Made once for the run; removed when the run ends.
test::TempDir& Folder() {
  static test::TempDir folder;
  return folder;
}

}  // namespace
}  // namespace krx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krx;
  using namespace krx::fuzz;
  if (size < 2) return 0;
  const size_t blockSize = data[0] >= 240 ? view::kDefaultBlockSize : 1 + data[0] % 64;
  const size_t stepCount = std::min<size_t>(data[1] % 32, size - 2);
  const std::string_view stepBytes = AsText(data + 2, stepCount);
  const std::string_view contents = AsText(data + 2 + stepCount, size - 2 - stepCount);
  const fs::path path = Folder() / "shown.txt";

  {
    ShownFile file(path, contents);
    const std::vector<int64_t> starts = Starts(static_cast<int64_t>(contents.size()), stepBytes);
    view::TextChannel text(blockSize);
    view::ByteChannel bytes(blockSize);
    Require(text.Open(dos::OpenHostFile(path)) && bytes.Open(dos::OpenHostFile(path)),
            "the channels cannot open the file");
    for (int64_t start : starts) CheckLineReading(text, contents, start);
    CheckScans(bytes, contents, starts);
    // A search text as the prompt takes it: Enter, Backspace and Esc cannot be part of it.
    const std::string pattern = AsciiUpper(stepBytes.substr(0, 1 + stepBytes.size() % 5));
    const std::string lineKeys{static_cast<char>(keys::Enter.ch),
                               static_cast<char>(keys::Backspace.ch),
                               static_cast<char>(keys::Esc.ch)};
    if (!pattern.empty() && pattern.find_first_of(lineKeys) == std::string::npos) {
      CheckSearch(text, contents, pattern, starts);
    }
  }

  ShownFile file(path, contents);
  SessionBackend backend(StepsFrom(stepBytes, contents), file);
  Console con(backend);
  InitConsole(con);
  view::Viewer viewer(con, blockSize);
  backend.Watch(viewer);
  viewer.text.Open(dos::OpenHostFile(path));
  viewer.bytes.Open(dos::OpenHostFile(path));
  viewer.state.fileLength = viewer.text.Length();
  viewer.state.textAttr = view::kColourTextAttr;
  viewer.text.SetTextPosition(1);
  try {
    view::RunCommandLoop(viewer);
  } catch (const SessionEnded&) {
  }
  return 0;
}
