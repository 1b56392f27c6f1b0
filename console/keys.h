// The PC's keys by name, the scan codes of the keys of a US PC keyboard, and the key text the
// programs read a key as.
#pragma once

#include <cstdint>
#include <string>

namespace krx {

// One key as the PC keyboard buffer holds it: the scan code (set 1) and the character code.
struct PcKey {
  int16_t scan = 0;
  int16_t ch = 0;
  bool operator==(const PcKey&) const = default;
};

// Scan codes of the keys the programs treat by name. The cursor and editing keys are those of
// the keypad; their codes are also the keypad's digits with Num Lock on.
namespace scan {
inline constexpr int16_t Esc = 1;
inline constexpr int16_t Digit2 = 3;
inline constexpr int16_t Backspace = 14;
inline constexpr int16_t Tab = 15;
inline constexpr int16_t Enter = 28;
inline constexpr int16_t F1 = 59;
inline constexpr int16_t F3 = 61;
inline constexpr int16_t ShiftF1 = 84;  // F1-F10 with Shift, Ctrl and Alt: ten codes each
inline constexpr int16_t CtrlF1 = 94;
inline constexpr int16_t AltF1 = 104;
inline constexpr int16_t AltDigit1 = 120;  // Alt with 1234567890-=: twelve codes
inline constexpr int16_t F11 = 133;        // F11 and F12, alone and with Shift, Ctrl and Alt
inline constexpr int16_t ShiftF11 = 135;
inline constexpr int16_t CtrlF11 = 137;
inline constexpr int16_t AltF11 = 139;
inline constexpr int16_t ScrollLock = 70;  // also Break; Ctrl+Break puts scan 0, character 0
inline constexpr int16_t Home = 71;
inline constexpr int16_t Up = 72;
inline constexpr int16_t PgUp = 73;
inline constexpr int16_t Left = 75;
inline constexpr int16_t Centre = 76;  // the keypad's 5 without Num Lock
inline constexpr int16_t Right = 77;
inline constexpr int16_t End = 79;
inline constexpr int16_t Down = 80;
inline constexpr int16_t PgDn = 81;
inline constexpr int16_t Ins = 82;
inline constexpr int16_t Del = 83;
// The enhanced keyboard's keypad Enter: character 13 alone, 10 with Ctrl.
inline constexpr int16_t KeypadEnter = 224;
}  // namespace scan

// The keys as the keyboard buffer holds them: extended keys carry character 0.
namespace keys {
inline constexpr PcKey Esc{scan::Esc, 27};
inline constexpr PcKey Backspace{scan::Backspace, 8};
inline constexpr PcKey Tab{scan::Tab, 9};
inline constexpr PcKey ShiftTab{scan::Tab, 0};
inline constexpr PcKey Enter{scan::Enter, 13};
inline constexpr PcKey F1{scan::F1, 0};
inline constexpr PcKey F3{scan::F3, 0};
inline constexpr PcKey AltF1{scan::AltF1, 0};
inline constexpr PcKey Home{scan::Home, 0};
inline constexpr PcKey Up{scan::Up, 0};
inline constexpr PcKey PgUp{scan::PgUp, 0};
inline constexpr PcKey Left{scan::Left, 0};
inline constexpr PcKey Centre{scan::Centre, 0};
inline constexpr PcKey Right{scan::Right, 0};
inline constexpr PcKey End{scan::End, 0};
inline constexpr PcKey Down{scan::Down, 0};
inline constexpr PcKey PgDn{scan::PgDn, 0};
inline constexpr PcKey Ins{scan::Ins, 0};
inline constexpr PcKey Del{scan::Del, 0};
inline constexpr PcKey KeypadEnter{scan::KeypadEnter, 13};
inline constexpr PcKey CtrlKeypadEnter{scan::KeypadEnter, 10};
inline constexpr PcKey Ctrl2{scan::Digit2, 0};  // also Ctrl+@ and Ctrl+Space
}  // namespace keys

// Scan code (set 1) of the key that types the ASCII character `ch` on a US keyboard, with or
// without Shift or Ctrl; 0 when no key types it.
int16_t UsScanCode(unsigned char ch);

// Scan code of the key of a letter 'A'..'Z' (either case), for Ctrl and Alt combinations.
int16_t LetterScanCode(char letter);

// A plain key for a character as a US keyboard makes it (scan code of its key, 0 if none).
PcKey CharKey(unsigned char ch);

// Ctrl with a letter 'A'..'Z' (either case): the letter's scan code and character 1-26.
PcKey CtrlKey(char letter);

// A character typed as its code on the keypad with Alt held: it comes without a scan code.
constexpr PcKey AltKeypadKey(unsigned char ch) { return PcKey{0, ch}; }

// The key text of a key: its character, or character 0 followed by the scan code.
std::string KeyText(PcKey key);

}  // namespace krx
