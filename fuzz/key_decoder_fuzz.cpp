// Fuzzes the terminal key decoder: any bytes decode without fault into valid PC keys, the same
// keys however they are split across reads, with a bounded number of bytes held back, and Ctrl+C
// is never swallowed by a sequence.
//
// The first input byte chooses how the rest is split into reads and where the ESC delay runs
// out between them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "terminal/key_decoder.h"

namespace krx::fuzz {
namespace {

// Far more than any key's sequence; a decoder holding more is hoarding garbage.
constexpr size_t kMostHeldBack = 64;

void CheckKeys(const std::deque<PcKey>& keys) {
  for (const PcKey& key : keys) {
    Require(key.scan >= 1 && key.scan <= 255, "a key without a scan code");
    Require(key.ch >= 0 && key.ch <= 255, "a character code outside a byte");
  }
}

void FeedChecked(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes);
  Require(decoder.PendingBytes() <= kMostHeldBack, "too many bytes held back");
  Require(decoder.Waiting() == (decoder.PendingBytes() > 0), "waiting with nothing held back");
}

std::deque<PcKey> Finish(KeyDecoder& decoder, bool ctrlCTyped) {
  decoder.EscTimeout();
  Require(!decoder.Waiting(), "still waiting after the ESC delay");
  Require(decoder.Interrupted() == ctrlCTyped, "Ctrl+C taken or lost");
  std::deque<PcKey> keys;
  decoder.TakeKeys(keys);
  CheckKeys(keys);
  return keys;
}

}  // namespace
}  // namespace krx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krx;
  using namespace krx::fuzz;
  if (size == 0) return 0;
  uint32_t split = data[0];
  const std::string_view bytes = AsText(data + 1, size - 1);
  const bool ctrlCTyped = bytes.find('\x03') != std::string_view::npos;
  const auto nextRandom = [&split] {
    split = split * 1103515245u + 12345u;
    return split >> 16;
  };

  KeyDecoder whole;
  FeedChecked(whole, bytes);
  const std::deque<PcKey> wholeKeys = Finish(whole, ctrlCTyped);

  // The same bytes in reads of 1 to 8 bytes.
  KeyDecoder pieces;
  std::deque<PcKey> pieceKeys;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = 1 + nextRandom() % 8;
    FeedChecked(pieces, bytes.substr(at, length));
    pieces.TakeKeys(pieceKeys);
    at += length;
  }
  const std::deque<PcKey> rest = Finish(pieces, ctrlCTyped);
  pieceKeys.insert(pieceKeys.end(), rest.begin(), rest.end());
  CheckKeys(pieceKeys);
  Require(pieceKeys == wholeKeys, "the keys depend on how the bytes arrived");

  // Byte by byte, with the ESC delay running out now and then: a user typing slowly.
  KeyDecoder slow;
  for (size_t at = 0; at < bytes.size(); ++at) {
    FeedChecked(slow, bytes.substr(at, 1));
    if (nextRandom() % 4 == 0) {
      slow.EscTimeout();
      Require(!slow.Waiting(), "still waiting after the ESC delay");
    }
  }
  Finish(slow, ctrlCTyped);
  return 0;
}
