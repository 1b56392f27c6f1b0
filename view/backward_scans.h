// The three backward scans of the moves, giving the positions a byte-by-byte scan gives.
#pragma once

#include <cstdint>
#include <optional>

#include "view/byte_channel.h"

namespace krx::view {

// PgUp: byte pairs (p, p + 1) from p = topPos - 3 down in steps of 2; the 25th pair holding a
// CR (a pair with two counts once) stops the scan at its p. Gives that p, or 1 when the scan ran
// past the start of the file.
int64_t PageUpScan(const ByteChannel& bytes, int64_t topPos);

// Up arrow: the first CR at or below topPos - 3, or 1 when there is none.
int64_t LineUpScan(const ByteChannel& bytes, int64_t topPos);

// End: the 24th CR counted down from fileLength - 1; nullopt when fewer lie there.
std::optional<int64_t> EndScan(const ByteChannel& bytes, int64_t fileLength);

}  // namespace krx::view
