// The backward scans, driven by the CRs the byte channel finds block by block.
#include "view/backward_scans.h"

namespace krx::view {
namespace {

// CRs counted by the PgUp and End scans before they stop.
constexpr int kPageUpCrs = 25;
constexpr int kEndCrs = 24;

}  // namespace

int64_t PageUpScan(const ByteChannel& bytes, int64_t topPos) {
  const int64_t first = topPos - 3;
  int64_t result = 1;
  int64_t lastPair = 0;
  int count = 0;
  // A CR at b lies in the pair that starts at b, or at b - 1 when b is the pair's second byte;
  // the pairs start at first, first - 2, ... so the parity of first - b tells which.
  bytes.FindCrBackward(first + 1, [&](int64_t b) {
    const int64_t pair = b - ((first - b) & 1);
    if (pair < 1) return true;
    if (pair == lastPair) return false;
    lastPair = pair;
    if (++count < kPageUpCrs) return false;
    result = pair;
    return true;
  });
  return result;
}

int64_t LineUpScan(const ByteChannel& bytes, int64_t topPos) {
  return bytes.FindCrBackward(topPos - 3, [](int64_t) { return true; }).value_or(1);
}

std::optional<int64_t> EndScan(const ByteChannel& bytes, int64_t fileLength) {
  int count = 0;
  return bytes.FindCrBackward(fileLength - 1, [&](int64_t) { return ++count == kEndCrs; });
}

}  // namespace krx::view
