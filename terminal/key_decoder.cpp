// Decoding of terminal key bytes: control bytes, escape sequences and UTF-8 characters.
#include "terminal/key_decoder.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "console/keys.h"

namespace krx {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kCtrlC = '\x03';
constexpr char kCtrlZ = '\x1a';

// A sequence this long without its final byte is garbage, not a key still arriving; its first
// this many bytes are dropped however they arrive.
constexpr size_t kLongestSequence = 32;

// What one step of decoding found at the front of the input.
struct Step {
  size_t used = 0;  // bytes taken; 0 when the sequence is incomplete and more bytes are needed
  std::optional<PcKey> key;
  bool interrupt = false;
  bool suspend = false;
};

Step Drop(size_t used) { return Step{used, std::nullopt}; }
Step Key(size_t used, PcKey key) { return Step{used, key}; }

// The modifier keys held, from an xterm modifier parameter (1 + shift 1, alt 2, ctrl 4).
enum class Modifier { None, Shift, Ctrl, Alt };

Modifier ModifierOf(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) return Modifier::None;
  if (bits & 2) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  if (bits & 1) return Modifier::Shift;
  return Modifier::None;
}

// F1..F12 alone and with Shift, Ctrl or Alt, as the PC's extended codes.
PcKey FunctionKey(int number, Modifier modifier) {
  constexpr std::array<int, 4> kFirstOfTen{scan::F1, scan::ShiftF1, scan::CtrlF1, scan::AltF1};
  constexpr std::array<int, 4> kFirstOfTwo{scan::F11, scan::ShiftF11, scan::CtrlF11, scan::AltF11};
  const auto row = static_cast<size_t>(modifier);
  const int scan = number <= 10 ? kFirstOfTen[row] + number - 1 : kFirstOfTwo[row] + number - 11;
  return PcKey{static_cast<int16_t>(scan), 0};
}

template <typename Code>
struct KeyRow {
  Code code;
  PcKey key;
};

// Looks a code up in a key table.
template <typename Code, size_t N>
std::optional<PcKey> Lookup(const KeyRow<Code> (&table)[N], Code code) {
  for (const KeyRow<Code>& row : table) {
    if (row.code == code) return row.key;
  }
  return std::nullopt;
}

// Keys of the cursor block and the keypad without Num Lock, by the final byte of CSI or SS3
// (lower case: rxvt's shifted or Ctrl cursor keys).
constexpr KeyRow<char> kCursorKeys[] = {
    {'A', keys::Up},    {'a', keys::Up},    {'B', keys::Down},   {'b', keys::Down},
    {'C', keys::Right}, {'c', keys::Right}, {'D', keys::Left},   {'d', keys::Left},
    {'H', keys::Home},  {'F', keys::End},   {'E', keys::Centre},
};

// VT220 editing keys, CSI number ~.
constexpr KeyRow<int> kEditingKeys[] = {
    {1, keys::Home}, {2, keys::Ins},  {3, keys::Del},  {4, keys::End},
    {5, keys::PgUp}, {6, keys::PgDn}, {7, keys::Home}, {8, keys::End},
};

// The numbers of F1..F12 in CSI number ~.
constexpr std::array<int, 12> kFunctionKeyNumbers{11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

std::optional<PcKey> CursorKey(char final) { return Lookup(kCursorKeys, final); }

std::optional<PcKey> TildeKey(int number, Modifier modifier) {
  for (size_t at = 0; at < kFunctionKeyNumbers.size(); ++at) {
    if (kFunctionKeyNumbers[at] == number) return FunctionKey(static_cast<int>(at) + 1, modifier);
  }
  return Lookup(kEditingKeys, number);
}

// Alt with a printable key or Backspace: the key's scan code and no character; the digit row has
// codes of its own.
std::optional<PcKey> AltKey(unsigned char ch) {
  constexpr std::string_view kDigitRow = "1234567890-=";
  if (const auto at = kDigitRow.find(static_cast<char>(ch)); at != std::string_view::npos) {
    return PcKey{static_cast<int16_t>(scan::AltDigit1 + at), 0};
  }
  const int16_t scan = UsScanCode(ch);
  if (scan == 0) return std::nullopt;
  return PcKey{scan, 0};
}

// Splits "1;5" into numbers; nullopt when anything else (private markers, sub-parameters) is in.
std::optional<std::vector<int>> Numbers(std::string_view text) {
  std::vector<int> numbers{0};
  for (char ch : text) {
    if (ch == ';') {
      numbers.push_back(0);
    } else if (ch >= '0' && ch <= '9') {
      if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (ch - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

std::optional<PcKey> CsiKey(std::string_view parameters, char final) {
  const auto numbers = Numbers(parameters);
  if (!numbers) return std::nullopt;
  const int first = numbers->front();
  const Modifier modifier = ModifierOf(numbers->size() >= 2 ? numbers->back() : 1);
  switch (final) {
    case 'Z':
      return keys::ShiftTab;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final - 'P' + 1, modifier);
    case '~':
      return TildeKey(first, modifier);
    // rxvt marks Shift, Ctrl and Ctrl+Shift on its editing and function keys by the final byte.
    case '$':
      return TildeKey(first, Modifier::Shift);
    case '^':
    case '@':
      return TildeKey(first, Modifier::Ctrl);
    default:
      return CursorKey(final);
  }
}

// The keypad in application mode (SS3 j..y): its PC keys with Num Lock on.
std::optional<PcKey> KeypadKey(char final) {
  constexpr std::string_view kFinals = "jkmnopqrstuvwxyX";
  constexpr std::string_view kChars = "*+-./0123456789=";
  constexpr std::array<int16_t, 16> kScans{55,         78,         74,           scan::Del,
                                           53,         scan::Ins,  scan::End,    scan::Down,
                                           scan::PgDn, scan::Left, scan::Centre, scan::Right,
                                           scan::Home, scan::Up,   scan::PgUp,   13};
  const auto at = kFinals.find(final);
  if (at == std::string_view::npos) return std::nullopt;
  return PcKey{kScans[at], static_cast<int16_t>(kChars[at])};
}

std::optional<PcKey> Ss3Key(std::string_view parameters, char final) {
  const auto numbers = Numbers(parameters);
  if (!numbers) return std::nullopt;
  const Modifier modifier = ModifierOf(numbers->back() == 0 ? 1 : numbers->back());
  switch (final) {
    case 'M':
      return keys::Enter;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final - 'P' + 1, modifier);
    default:
      break;
  }
  if (auto key = CursorKey(final)) return key;
  return KeypadKey(final);
}

bool IsParameterByte(char ch) { return ch >= 0x30 && ch <= 0x3f; }
bool IsIntermediateByte(char ch) { return ch >= 0x20 && ch <= 0x2f; }
bool IsFinalByte(char ch) { return ch >= 0x40 && ch <= 0x7e; }

// Input cut off inside ESC [ or ESC O: with only the introducer it was Alt with that key.
Step CutOff(std::string_view in, bool noMoreBytes) {
  if (!noMoreBytes) return Step{};
  if (in.size() == 2) return Key(2, *AltKey(static_cast<unsigned char>(in[1])));
  return Drop(in.size());
}

// Moves `at` past the bytes of `in` of one kind, stopping at the longest sequence.
void SkipWhile(std::string_view in, size_t& at, bool (*ofKind)(char)) {
  while (at < in.size() && at < kLongestSequence && ofKind(in[at])) ++at;
}

// ESC [ ...: parameters, intermediates, then a final byte.
Step ParseCsi(std::string_view in, bool noMoreBytes) {
  size_t at = 2;
  if (at < in.size() && in[at] == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (at + 1 >= in.size()) return CutOff(in, noMoreBytes);
    const char final = in[at + 1];
    if (final >= 'A' && final <= 'E') {
      return Key(at + 2, FunctionKey(final - 'A' + 1, Modifier::None));
    }
    return Drop(IsFinalByte(final) ? at + 2 : at + 1);
  }
  SkipWhile(in, at, IsParameterByte);
  const size_t parametersEnd = at;
  // rxvt's Shift marker '$' looks like an intermediate byte but ends the sequence. Past the
  // longest length it is not looked at, as no final byte is: whether the bytes before it are
  // dropped must not depend on whether it has arrived yet.
  if (at < kLongestSequence && at < in.size() && in[at] == '$' && parametersEnd > 2) {
    return Step{at + 1, CsiKey(in.substr(2, at - 2), '$')};
  }
  SkipWhile(in, at, IsIntermediateByte);
  if (at == kLongestSequence) return Drop(at);
  if (at >= in.size()) return CutOff(in, noMoreBytes);
  if (!IsFinalByte(in[at])) return Drop(at);  // a stray byte ends the garbage and decodes itself
  if (at != parametersEnd) return Drop(at + 1);
  return Step{at + 1, CsiKey(in.substr(2, at - 2), in[at])};
}

// ESC O ...: an optional modifier, then the final byte.
Step ParseSs3(std::string_view in, bool noMoreBytes) {
  size_t at = 2;
  SkipWhile(in, at, IsParameterByte);
  if (at == kLongestSequence) return Drop(at);
  if (at >= in.size()) return CutOff(in, noMoreBytes);
  if (!IsFinalByte(in[at])) return Drop(at);
  return Step{at + 1, Ss3Key(in.substr(2, at - 2), in[at])};
}

Step ParseEscape(std::string_view in, bool noMoreBytes) {
  if (in.size() == 1) return noMoreBytes ? Key(1, keys::Esc) : Step{};
  const auto next = static_cast<unsigned char>(in[1]);
  if (next == '[') return ParseCsi(in, noMoreBytes);
  if (next == 'O') return ParseSs3(in, noMoreBytes);
  if (next >= 0x20 && next <= 0x7f) return Step{2, AltKey(next)};
  // ESC before another ESC or a control byte is the Esc key; the byte decodes by itself.
  return Key(1, keys::Esc);
}

Step ParseControl(unsigned char ch) {
  switch (ch) {
    case kCtrlC:
      return Step{1, std::nullopt, true};
    case kCtrlZ:
      return Step{1, std::nullopt, false, true};
    case '\r':
    case '\n':
      return Key(1, keys::Enter);
    case '\b':
    case 0x7f:
      return Key(1, keys::Backspace);
    case '\t':
      return Key(1, keys::Tab);
    case 0:
      return Key(1, keys::Ctrl2);
    default:
      break;
  }
  if (ch <= 26) return Key(1, CtrlKey(static_cast<char>('A' + ch - 1)));
  // Ctrl with \ ] ^ _ (bytes 28-31) on their US keys.
  constexpr std::string_view kKeys = "\\]6-";
  return Key(1, PcKey{UsScanCode(static_cast<unsigned char>(kKeys[ch - 28])), ch});
}

bool IsContinuation(unsigned char ch) { return (ch & 0xC0) == 0x80; }

Step ParseUtf8(std::string_view in, bool noMoreBytes) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const size_t length = lead >= 0xF5   ? 0
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC2 ? 2
                                       : 0;
  if (length == 0) return Drop(1);
  for (size_t at = 1; at < length && at < in.size(); ++at) {
    if (!IsContinuation(static_cast<unsigned char>(in[at]))) return Drop(at);
  }
  if (in.size() < length) return noMoreBytes ? Drop(in.size()) : Step{};
  char32_t cp = lead & (0x7F >> length);
  for (size_t at = 1; at < length; ++at)
    cp = (cp << 6) | (static_cast<unsigned char>(in[at]) & 0x3F);
  constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return Drop(length);
  const auto byte = Cp437FromCodePoint(cp);
  if (!byte) return Drop(length);
  return Key(length, PcKey{kTypedCharScan, *byte});
}

Step ParseOne(std::string_view in, bool noMoreBytes) {
  const auto first = static_cast<unsigned char>(in[0]);
  if (first == static_cast<unsigned char>(kEsc)) return ParseEscape(in, noMoreBytes);
  if (first < 0x20 || first == 0x7f) return ParseControl(first);
  if (first < 0x80) return Key(1, CharKey(first));
  return ParseUtf8(in, noMoreBytes);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Decode(false);
}

void KeyDecoder::EscTimeout() { Decode(true); }

bool KeyDecoder::TakeSuspend() { return std::exchange(suspendAsked_, false); }

void KeyDecoder::TakeKeys(std::deque<PcKey>& out) {
  out.insert(out.end(), keys_.begin(), keys_.end());
  keys_.clear();
}

void KeyDecoder::Decode(bool noMoreBytes) {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    const Step step = ParseOne(rest, noMoreBytes);
    if (step.used == 0) break;
    if (step.interrupt) interrupted_ = true;
    if (step.suspend) suspendAsked_ = true;
    if (step.key) keys_.push_back(*step.key);
    rest.remove_prefix(step.used);
  }
  pending_.erase(0, pending_.size() - rest.size());
}

}  // namespace krx
