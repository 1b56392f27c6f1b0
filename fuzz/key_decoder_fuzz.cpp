// Fuzzes the terminal key decoder: any bytes, split across reads in any way, decode without
// fault into valid PC keys, with a bounded number of bytes held back.
//
// The first input byte chooses how the rest is split into reads and where the ESC delay runs
// out between them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

using krx::KeyDecoder;
using krx::PcKey;

// Far more than any key's sequence; a decoder holding more is hoarding garbage.
constexpr size_t kMostHeldBack = 64;

// Input no longer than the longest sequence the decoder waits for cannot hold garbage it gives
// up on part way, so how it arrives must not change the keys.
constexpr size_t kSplitInvariantLength = 32;

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckKeys(const std::deque<PcKey>& keys) {
  for (const PcKey& key : keys) {
    Require(key.scan >= 1 && key.scan <= 255);
    Require(key.ch >= 0 && key.ch <= 255);
  }
}

void FeedChecked(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes);
  Require(decoder.PendingBytes() <= kMostHeldBack);
  Require(decoder.Waiting() == (decoder.PendingBytes() > 0));
}

std::deque<PcKey> Finish(KeyDecoder& decoder) {
  decoder.EscTimeout();
  Require(!decoder.Waiting());
  std::deque<PcKey> keys;
  decoder.TakeKeys(keys);
  CheckKeys(keys);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t split = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool hasCtrlC = bytes.find('\x03') != std::string_view::npos;

  KeyDecoder whole;
  FeedChecked(whole, bytes);
  const std::deque<PcKey> wholeKeys = Finish(whole);
  Require(whole.Interrupted() == hasCtrlC);

  // The same bytes in reads of 1 to 8 bytes.
  KeyDecoder pieces;
  std::deque<PcKey> pieceKeys;
  for (size_t at = 0; at < bytes.size();) {
    split = split * 1103515245u + 12345u;
    const size_t length = 1 + (split >> 16) % 8;
    FeedChecked(pieces, bytes.substr(at, length));
    pieces.TakeKeys(pieceKeys);
    at += length;
  }
  const std::deque<PcKey> rest = Finish(pieces);
  pieceKeys.insert(pieceKeys.end(), rest.begin(), rest.end());
  CheckKeys(pieceKeys);
  Require(pieces.Interrupted() == hasCtrlC);
  if (bytes.size() <= kSplitInvariantLength) Require(pieceKeys == wholeKeys);

  // Byte by byte, with the ESC delay running out now and then: a user typing slowly.
  KeyDecoder slow;
  for (size_t at = 0; at < bytes.size(); ++at) {
    FeedChecked(slow, bytes.substr(at, 1));
    split = split * 1103515245u + 12345u;
    if ((split >> 16) % 4 == 0) {
      slow.EscTimeout();
      Require(!slow.Waiting());
    }
  }
  Finish(slow);
  Require(slow.Interrupted() == hasCtrlC);
  return 0;
}
