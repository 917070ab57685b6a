#pragma once

namespace tessaly::plugins {

// Milliseconds since the system started this process (to the kernel's tick,
// 10 ms), so that a time measured inside the process includes the loading of
// its libraries; -1 where the system does not tell.
long long processAgeMs();

} // namespace tessaly::plugins
