#pragma once

namespace tessaly::plugins {

// The process's resident memory in KiB; -1 where the system does not tell.
long residentMemoryKib();

} // namespace tessaly::plugins
