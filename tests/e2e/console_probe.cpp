// A test program on the terminal backend alone: sample attributes and glyphs, and each key typed.
//
// Row 1: "A" in attributes 7, 31, 112, 159, 8, 15 (columns 1-6), then "MONO" or "COLOUR" at
// column 10. Rows 3-6: the 256 CP437 bytes, 64 to a row. Row 10: "KEY scan char" of the last key
// typed, row 11: "COUNT n". The cursor stands at row 20, column 10.
// Keys: q ends normally, after drawing "GOODBYE" (attribute 31) at row 12, column 5 and "tail"
// (attribute 7) at row 14 on a cleared screen, cursor at row 15; h hides the cursor; x throws an
// error (status 3); e calls exit(5) without closing; t calls std::terminate.
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "terminal/backend.h"

namespace {

using krx::Console;

void DrawSamples(Console& con, bool monochrome) {
  int col = 1;
  for (int attr : {7, 31, 112, 159, 8, 15}) krx::PrintAt(con, "A", 1, col++, attr);
  krx::PrintAt(con, monochrome ? "MONO" : "COLOUR", 1, 10, 7);
  for (int byte = 0; byte < 256; ++byte) {
    krx::PrintAt(con, std::string(1, static_cast<char>(byte)), 3 + byte / 64, 1 + byte % 64, 7);
  }
  krx::SetCursor(con, 20, 10, 1);
}

void DrawGoodbye(Console& con) {
  krx::ClearScreen(con);
  krx::PrintAt(con, "GOODBYE", 12, 5, 31);
  krx::PrintAt(con, "tail", 14, 1, 7);
  krx::SetCursor(con, 15, 1);
}

// Shows each key; returns when q is typed.
void Run(Console& con) {
  int count = 0;
  for (;;) {
    krx::Present(con);
    con.backend->ReadKeys(con.keyboard, krx::Nanos(-1));
    while (!con.keyboard.empty()) {
      const krx::PcKey key = con.keyboard.front();
      con.keyboard.pop_front();
      char text[32];
      std::snprintf(text, sizeof text, "KEY %3d %3d   ", key.scan, key.ch);
      krx::PrintAt(con, text, 10, 1, 7);
      krx::PrintAt(con, "COUNT " + std::to_string(++count), 11, 1, 7);
      switch (key.ch) {
        case 'q':
          DrawGoodbye(con);
          return;
        case 'h':
          krx::SetCursor(con, std::nullopt, std::nullopt, 0);
          break;
        case 'x':
          throw std::runtime_error("probe error");
        case 'e':
          krx::Present(con);
          std::exit(5);
        case 't':
          krx::Present(con);
          std::terminate();
        default:
          break;
      }
    }
  }
}

}  // namespace

int main() {
  std::string error;
  auto backend = krx::TerminalBackend::Open(error);
  if (!backend) {
    std::cerr << "krx_console_probe: " << error << '\n';
    return 1;
  }
  Console con(*backend);
  krx::InitConsole(con);
  DrawSamples(con, backend->Monochrome());
  int status = 0;
  try {
    Run(con);
  } catch (const krx::Interrupted& stop) {
    status = 128 + stop.signal;
  } catch (const std::exception& failure) {
    backend->Close(con.screen);
    std::cerr << "krx_console_probe: " << failure.what() << '\n';
    return 3;
  }
  backend->Close(con.screen);
  return status;
}
