// How long a test waits for what it waits for: one generous deadline, so that a busy machine makes
// a test slower, never red. Every wait ends as soon as its event comes.
#pragma once

#include <chrono>
#include <thread>

namespace testwait {

inline constexpr std::chrono::seconds Deadline{120};
// The same in milliseconds, for Qt's waits.
inline constexpr int DeadlineMs = static_cast<int>(std::chrono::milliseconds(Deadline).count());

// Checks `done` every few milliseconds until it holds or the deadline has passed; whether it held.
template <class TDone>
bool WaitUntil(TDone done, std::chrono::milliseconds deadline = Deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testwait
