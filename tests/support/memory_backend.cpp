// The in-memory console backend used by tests: scripted keys and a virtual clock.
#include "tests/support/memory_backend.h"

#include <poll.h>

#include "console/keys.h"

namespace krx {

void MemoryBackend::ScriptText(std::string_view text) {
  for (unsigned char ch : text) Script(CharKey(ch));
}

void MemoryBackend::Present(const Screen& screen) {
  shown_ = screen;
  ++presents_;
}

void MemoryBackend::ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) {
  const bool typedAhead = !typedAhead_.empty();
  buffer.insert(buffer.end(), typedAhead_.begin(), typedAhead_.end());
  typedAhead_.clear();
  if (timeout >= Nanos(0)) {
    // A timed wait: time passes, and the user types nothing new meanwhile.
    now_ += timeout;
    return;
  }
  if (typedAhead) return;
  if (script_.empty()) throw ScriptExhausted{};
  buffer.push_back(script_.front());
  script_.pop_front();
  now_ += Nanos(1'000'000);
}

void MemoryBackend::ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int fd,
                                     short events) {
  pollfd device{fd, events, 0};
  const bool ready = fd >= 0 && poll(&device, 1, 0) > 0;
  ReadKeys(buffer, ready ? Nanos(0) : timeout);
}

}  // namespace krx
