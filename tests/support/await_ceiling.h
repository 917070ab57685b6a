#pragma once

#include <chrono>

namespace tessaly::testing {

// How long a test awaits what it expects before it fails: a ceiling for a
// loaded machine, never a measure of how long the awaited thing takes.
inline constexpr std::chrono::milliseconds kAwaitCeiling = std::chrono::seconds(60);
// The same for Qt's waits that take a number of milliseconds.
inline constexpr int kAwaitCeilingMs = int(kAwaitCeiling.count());
// The same in seconds, for the timeouts the test peers' scripts take.
inline constexpr int kAwaitCeilingSeconds = int(std::chrono::duration_cast<std::chrono::seconds>(kAwaitCeiling).count());

} // namespace tessaly::testing
