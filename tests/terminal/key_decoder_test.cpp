// Terminal bytes to PC keys: each case fed whole, byte by byte, and with the ESC delay passing.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"

namespace krx {
namespace {

using Keys = std::vector<PcKey>;

// Feeds the bytes in one call or one byte per call, then ends the ESC delay so a trailing ESC or
// cut-off sequence settles before the keys are taken; without EscTimeout those bytes would stay
// waiting and their keys would be missing.
Keys Decode(std::string_view bytes, bool byteByByte = false) {
  KeyDecoder decoder;
  if (byteByByte) {
    for (char byte : bytes) decoder.Feed(std::string_view(&byte, 1));
  } else {
    decoder.Feed(bytes);
  }
  decoder.EscTimeout();
  std::deque<PcKey> out;
  decoder.TakeKeys(out);
  return Keys(out.begin(), out.end());
}

// Expected keys are PcKey values written as {scan, ch} or taken from keys::.
struct Case {
  const char* name;
  std::string_view bytes;
  Keys keys;
};

// Rows mix several terminals' forms of one key: CSI and SS3 cursor keys both give keys::Up, and
// modifiers on cursor and editing keys are dropped, while shifted, ctrl and alt F keys get scan
// codes of their own.
const Case kCases[] = {
    {"letters and digits", "aZ5", {{30, 'a'}, {44, 'Z'}, {6, '5'}}},
    {"punctuation and space", "? \\~", {{53, '?'}, {57, ' '}, {43, '\\'}, {41, '~'}}},
    {"enter as CR or LF", "\r\n", {keys::Enter, keys::Enter}},
    {"backspace as DEL or ^H", "\x7f\b", {keys::Backspace, keys::Backspace}},
    {"tab and shift+tab", "\t\x1b[Z", {keys::Tab, keys::ShiftTab}},
    {"ctrl+letters", "\x01\x19\x11", {{30, 1}, {21, 25}, {16, 17}}},
    {"ctrl+space and ctrl+\\ ] ^ _",
     std::string_view("\0\x1c\x1d\x1e\x1f", 5),
     {{3, 0}, {43, 28}, {27, 29}, {7, 30}, {12, 31}}},
    {"cursor keys CSI",
     "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F",
     {keys::Up, keys::Down, keys::Right, keys::Left, keys::Home, keys::End}},
    {"cursor keys SS3",
     "\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF",
     {keys::Up, keys::Down, keys::Right, keys::Left, keys::Home, keys::End}},
    {"cursor keys with modifiers",
     "\x1b[1;5A\x1b[1;2D\x1b[1;3H",
     {keys::Up, keys::Left, keys::Home}},
    {"editing keys VT220",
     "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
     {keys::Home, keys::Ins, keys::Del, keys::End, keys::PgUp, keys::PgDn, keys::Home, keys::End}},
    {"editing key with ctrl", "\x1b[3;5~", {keys::Del}},
    {"rxvt shifted and ctrl keys",
     "\x1b[a\x1bOd\x1b[2$\x1b[5^",
     {keys::Up, keys::Left, keys::Ins, keys::PgUp}},
    {"keypad enter and keypad centre", "\x1bOM\x1b[E", {keys::Enter, keys::Centre}},
    {"keypad in application mode",
     "\x1bOw\x1bOp\x1bOn\x1bOk",
     {{71, '7'}, {82, '0'}, {83, '.'}, {78, '+'}}},
    {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keys::F1, {60, 0}, keys::F3, {62, 0}}},
    {"F1-F12 CSI",
     "\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
     {keys::F1, {63, 0}, {64, 0}, {68, 0}, {133, 0}, {134, 0}}},
    {"F1-F5 linux console", "\x1b[[A\x1b[[E", {keys::F1, {63, 0}}},
    {"shifted, ctrl and alt F keys",
     "\x1b[1;2P\x1b[15;5~\x1b[24;3~\x1b[23;2~\x1bO2Q",
     {{84, 0}, {98, 0}, {140, 0}, {135, 0}, {85, 0}}},
    {"alt+letters", "\x1bx\x1bQ", {{45, 0}, {16, 0}}},
    {"alt+digits and alt+backspace",  // ESC 1, ESC 0, ESC =, ESC DEL
     "\x1b\x31\x1b\x30\x1b=\x1b\x7f",
     {{120, 0}, {129, 0}, {131, 0}, {14, 0}}},
    {"ESC before a control byte is Esc",
     "\x1b\x1b\x1b\r",
     {keys::Esc, keys::Esc, keys::Esc, keys::Enter}},
    {"UTF-8 to CP437", "\xc3\xa9\xe2\x94\x82\xc2\xa3", {{57, 130}, {57, 179}, {57, 156}}},
    {"UTF-8 CP437 lacks is dropped",
     "\xe2\x82\xac\x61\xf0\x9f\x98\x80",  // euro sign, a, emoji
     {{30, 'a'}}},
    {"malformed UTF-8 is dropped",
     "\xc3\x61\x80\xff\xc0\xaf\xed\xa0\x80\x62",  // cut, stray, invalid, overlong, surrogate
     {{30, 'a'}, {48, 'b'}}},
    {"mouse, query answers and private sequences dropped",
     "\x1b[<0;3;4M\x1b[?1;2c\x1b[200~x",
     {{45, 'x'}}},
    {"unknown final bytes dropped", "\x1b[99~\x1b[1;5X\x1bOz\x62", {{48, 'b'}}},
    {"sequence with intermediates dropped", "\x1b[1 qc", {{46, 'c'}}},
    {"stray control byte ends a sequence", "\x1b[12\r", {keys::Enter}},
};

// Each row is decoded twice, whole and byte by byte, so the same keys must come out however the
// bytes are split across Feed calls.
class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, WholeInput) { EXPECT_EQ(Decode(GetParam().bytes), GetParam().keys); }

TEST_P(KeyDecoderTable, ByteByByte) { EXPECT_EQ(Decode(GetParam().bytes, true), GetParam().keys); }

// Test names may hold only letters, digits and underscores, so every other character of a row's
// name becomes '_': "F1-F4 SS3" becomes F1_F4_SS3.
INSTANTIATE_TEST_SUITE_P(Bytes, KeyDecoderTable, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char ch : std::string_view(info.param.name)) {
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return name;
});

// A lone ESC could still start a sequence, so nothing is emitted and Waiting stays true until
// EscTimeout turns it into Esc.
TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  std::deque<PcKey> out;
  decoder.Feed("\x1b");
  decoder.TakeKeys(out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Waiting());
  decoder.EscTimeout();
  decoder.TakeKeys(out);
  EXPECT_EQ(out, (std::deque<PcKey>{keys::Esc}));
  EXPECT_FALSE(decoder.Waiting());
}

// The 'a' before the split comes out at once; the sequence finishes only when "4~" arrives, as the
// same key "\x1b[24~" gives in the table.
TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  std::deque<PcKey> out;
  decoder.Feed("a\x1b[");
  decoder.TakeKeys(out);
  EXPECT_EQ(out, (std::deque<PcKey>{PcKey{30, 'a'}}));
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("2");
  decoder.Feed("4~");
  decoder.TakeKeys(out);
  EXPECT_EQ(out, (std::deque<PcKey>{{30, 'a'}, {134, 0}}));
  EXPECT_FALSE(decoder.Waiting());
}

// What is waiting when the ESC delay ends.
TEST(KeyDecoder, EscTimeoutSettlesWhatIsWaiting) {
  // Each input leaves the decoder waiting; after the delay a bare ESC [ or ESC O becomes an Alt
  // key, a trailing lone ESC becomes Esc, and anything cut off further along is dropped.
  const struct {
    std::string_view bytes;
    Keys keys;
  } cases[] = {
      {"\x1b[", {{26, 0}}},  // Alt+[
      {"\x1bO", {{24, 0}}},  // Alt+O
      {"\x1b[1;", {}},       // cut off: dropped
      {"\x1bO5", {}},
      {"\x1b[[", {}},
      {"\xe2\x94", {}},  // half a character
      {"x\x1b", {{45, 'x'}, keys::Esc}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    std::deque<PcKey> out;
    decoder.Feed(c.bytes);
    EXPECT_TRUE(decoder.Waiting()) << ::testing::PrintToString(c.bytes);
    decoder.EscTimeout();
    decoder.TakeKeys(out);
    EXPECT_EQ(Keys(out.begin(), out.end()), c.keys) << ::testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoder.Waiting());
    decoder.Feed("a");  // the decoder goes on normally afterwards
    out.clear();
    decoder.TakeKeys(out);
    EXPECT_EQ(out, (std::deque<PcKey>{PcKey{30, 'a'}}));
  }
}

// Ctrl+C sets Interrupted instead of producing a key, and the 'a' fed before it is still
// delivered.
TEST(KeyDecoder, CtrlCIsAnInterruptNotAKey) {
  KeyDecoder decoder;
  decoder.Feed("a");
  EXPECT_FALSE(decoder.Interrupted());
  decoder.Feed("\x03");
  EXPECT_TRUE(decoder.Interrupted());
  std::deque<PcKey> out;
  decoder.TakeKeys(out);
  EXPECT_EQ(out, (std::deque<PcKey>{PcKey{30, 'a'}}));
}

TEST(KeyDecoder, CtrlZAsksForASuspendNotAKey) {
  KeyDecoder decoder;
  decoder.Feed("a\x1a");
  decoder.Feed("b");
  // TakeSuspend reports the request once and clears it, so the second call is false; the keys on
  // both sides of the byte are kept in order.
  EXPECT_TRUE(decoder.TakeSuspend());
  EXPECT_FALSE(decoder.TakeSuspend());
  std::deque<PcKey> out;
  decoder.TakeKeys(out);
  EXPECT_EQ(out, (std::deque<PcKey>{PcKey{30, 'a'}, PcKey{48, 'b'}}));
}

TEST(KeyDecoder, EndlessSequenceDoesNotGrowWithoutBound) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[");
  // About 20000 parameter bytes follow the CSI; the test checks only that the final 'z' still
  // comes out and nothing is left waiting, not what the long sequence became.
  for (int i = 0; i < 10000; ++i) decoder.Feed("1;");
  decoder.Feed("z");
  std::deque<PcKey> out;
  decoder.TakeKeys(out);
  EXPECT_FALSE(decoder.Waiting());
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), (PcKey{44, 'z'}));
}

TEST(KeyDecoder, OverlongSequenceGivesTheSameKeysHoweverItArrives) {
  const struct {
    std::string bytes;
    PcKey last;
  } cases[] = {
      {"\x1b[" + std::string(40, '1') + "~x", PcKey{45, 'x'}},
      // rxvt's Shift marker as the byte just past the longest sequence is a '$' typed, as when
      // the sequence had been dropped before it arrived.
      {"\x1b[" + std::string(30, '4') + "$", PcKey{5, '$'}},
  };
  for (const auto& c : cases) {
    const Keys keys = Decode(c.bytes);
    // Whole and byte-by-byte feeding must agree even when the sequence is longer than the decoder
    // keeps; only the last key is checked against the row.
    EXPECT_EQ(Decode(c.bytes, true), keys) << ::testing::PrintToString(c.bytes);
    ASSERT_FALSE(keys.empty()) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(keys.back(), c.last) << ::testing::PrintToString(c.bytes);
  }
}

// Every byte string decodes without crashing or waiting forever: a cheap deterministic fuzz.
TEST(KeyDecoder, ArbitraryBytesAlwaysSettle) {
  // A fixed-seed linear congruential generator, so every run tries the same 2000 strings; each
  // byte is taken from bits 16 to 23 of the state.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<char>((state >> 16) & 0xFF);
  };
  // Bytes that start or continue escape sequences, UTF-8 lead and continuation bytes, and Ctrl+C,
  // so random strings often hold partial sequences.
  constexpr std::string_view kInteresting = "\x1b[O;0123456789~$^@ABCDHFPQRSZ\xc3\xe2\x94\x82\x03";
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder decoder;
    std::string bytes;
    for (int i = 0; i < 24; ++i) {
      const char byte = next();
      // A byte with its low bit set is swapped for one from kInteresting, picked by its value
      // modulo the set's size; other bytes are kept as they are.
      bytes +=
          (byte & 1) ? kInteresting[static_cast<unsigned char>(byte) % kInteresting.size()] : byte;
    }
    decoder.Feed(bytes);
    decoder.EscTimeout();
    // After the delay nothing may stay waiting, whatever was fed.
    EXPECT_FALSE(decoder.Waiting()) << ::testing::PrintToString(bytes);
    std::deque<PcKey> out;
    decoder.TakeKeys(out);
    for (const PcKey& key : out) {
      // Every key emitted carries a scan code or a character, and the character fits in a byte.
      EXPECT_TRUE(key.scan != 0 || key.ch != 0);
      EXPECT_GE(key.ch, 0);
      EXPECT_LE(key.ch, 255);
    }
  }
}

}  // namespace
}  // namespace krx
