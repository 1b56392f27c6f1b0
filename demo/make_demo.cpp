// Makes the demo distribution: the four package archives, the user's guides and the viewer
// stand-in, in the folder given on the command line.
//
// Usage: make_demo <folder of texts> <distribution folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "demo/dos_stub.h"
#include "demo/sfx_zip.h"

namespace {

namespace fs = std::filesystem;
using krx::demo::PackedFile;

// Every file of the kit is dated 1 May 1994, so that each build makes the same bytes.
constexpr long kKitDate = 767750400;

std::string ReadHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// A UTF-8 text of the source tree as a DOS text file: code page 437, CR LF line ends.
std::string DosText(const fs::path& source) {
  const std::string text = ReadHostFile(source);
  std::string dos;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    dos += krx::Utf8ToCp437(std::string_view(text).substr(start, end - start));
    dos += "\r\n";
    start = end + 1;
  }
  return dos;
}

// A package's program: the real one is not part of the demo. It names itself and the command
// tail it was given, so that a run in DOS shows what a launcher passed it.
std::string StandIn(std::string_view program, std::string_view note) {
  return krx::demo::DosProgramShowingTail(
      std::string(program) + " (demo kit stand-in: " + std::string(note) + "), command tail \"",
      "\"", 0);
}

std::string StandIn(std::string_view program) {
  return StandIn(program, "the real program is not part of the demo");
}

void MakeKit(const fs::path& texts, const fs::path& dist) {
  fs::create_directories(dist);
  const auto archive = [&dist](const std::string& name, const std::vector<PackedFile>& files) {
    WriteHostFile(dist / name, krx::demo::SelfExtractingZip(files, kKitDate));
  };
  archive("LOGKRX.EXE", {{"LOG-KRX.EXE", StandIn("LOG-KRX")}});
  archive("JRKRX.EXE", {{"JR-KRX.EXE", StandIn("JR-KRX")}});
  archive("RIGKRX.EXE", {{"RIG-KRX.EXE", StandIn("RIG-KRX")}});
  archive("KRXUTIL.EXE",
          {{"DX-KRX.EXE", StandIn("DX-KRX")}, {"DXCC.LIB", DosText(texts / "DXCC.LIB.txt")}});
  WriteHostFile(dist / "LOGKRX.DOC", DosText(texts / "LOGKRX.DOC.txt"));
  WriteHostFile(dist / "RIGKRX.DOC", DosText(texts / "RIGKRX.DOC.txt"));
  WriteHostFile(dist / "VIEW-KRX.EXE",
                StandIn("VIEW-KRX", "on Linux, the viewer is the VIEW-KRX program"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_demo <folder of texts> <distribution folder>\n");
    return 2;
  }
  try {
    MakeKit(argv[1], argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_demo: %s\n", failure.what());
    return 1;
  }
  return 0;
}
