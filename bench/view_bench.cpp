// Benchmark helper for the viewer: makes the test file, and times one viewer operation on it
// through the in-memory console, printing seconds and the peak resident memory.
//
//   view_bench generate FILE BYTES WORD   CR LF text lines, WORD only on the last line
//   view_bench find FILE WORD             F, WORD, Enter on the first page
//   view_bench end FILE                   End on the first page
//   view_bench pgup FILE | up FILE        End, then PgUp or Up (only the second is timed)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "dos/read_only_file.h"
#include "tests/support/memory_backend.h"
#include "view/draw_page.h"
#include "view/moves.h"
#include "view/search.h"

namespace {

using krx::view::Viewer;

int Generate(const char* file, long long bytes, std::string_view word) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string_view words[] = {"the",  "quick", "brown", "fox", "jumps", "over",
                                    "lazy", "dog",   "radio", "log", "call",  "sign"};
  std::string block;
  unsigned state = 12345;
  long long written = 0;
  const std::string last = "The last line holds " + std::string(word) + " once.\r\n";
  while (written + static_cast<long long>(last.size()) < bytes) {
    std::string line;
    state = state * 1103515245 + 12345;
    const size_t length = 20 + (state >> 16) % 55;  // 20 to 74 characters
    while (line.size() < length) {
      state = state * 1103515245 + 12345;
      line += words[(state >> 16) % std::size(words)];
      line += ' ';
    }
    line += "\r\n";
    block += line;
    written += static_cast<long long>(line.size());
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block << last;
  return out ? 0 : 1;
}

// Runs `setUp`, then times `timed` followed by the page it leads to.
int Time(const char* file, const std::function<void(Viewer&)>& setUp,
         const std::function<void(Viewer&)>& timed, krx::MemoryBackend& backend) {
  krx::Console con(backend);
  krx::InitConsole(con);
  Viewer viewer(con);
  const auto opened = krx::dos::OpenHostFile(file);
  if (!viewer.text.Open(opened) || !viewer.bytes.Open(opened)) {
    std::fprintf(stderr, "view_bench: cannot open %s\n", file);
    return 1;
  }
  viewer.state.fileLength = viewer.text.Length();
  viewer.state.topPos = 1;
  krx::view::DrawPage(viewer);
  if (setUp) {
    setUp(viewer);
    viewer.state.topPos = viewer.text.TextPosition();
    krx::view::DrawPage(viewer);
  }
  const auto start = std::chrono::steady_clock::now();
  timed(viewer);
  viewer.state.topPos = viewer.text.TextPosition();
  krx::view::DrawPage(viewer);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::string row1;
  for (int col = 1; col <= 60; ++col) row1 += static_cast<char>(con.screen.at(1, col).ch);
  std::printf("seconds %.6f\npeak_rss_kib %ld\nrow1 %s\n", took.count(), usage.ru_maxrss,
              row1.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view op = argc > 1 ? argv[1] : "";
  krx::MemoryBackend backend;
  if (op == "generate" && argc == 5) return Generate(argv[2], std::atoll(argv[3]), argv[4]);
  if (op == "find" && argc == 4) {
    backend.ScriptText(argv[3]);
    backend.Script(krx::keys::Enter);
    return Time(argv[2], nullptr, krx::view::FindText, backend);
  }
  if (op == "end" && argc == 3) return Time(argv[2], nullptr, krx::view::MoveToEnd, backend);
  if (op == "pgup" && argc == 3) {
    return Time(argv[2], krx::view::MoveToEnd, krx::view::MovePageUp, backend);
  }
  if (op == "up" && argc == 3) {
    return Time(argv[2], krx::view::MoveToEnd, krx::view::MoveLineUp, backend);
  }
  std::fprintf(stderr,
               "usage: view_bench generate FILE BYTES WORD | find FILE WORD | end FILE | "
               "pgup FILE | up FILE\n");
  return 2;
}
