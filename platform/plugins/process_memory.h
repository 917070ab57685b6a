#pragma once

namespace tessaly::plugins {

// The process's resident memory in KiB; -1 where the system does not tell.
long residentMemoryKib();

// Hands the heap's free pages back to the system. The allocator keeps what
// was freed for reuse, so memory let go after a burst of short-lived objects
// stays resident without this; nothing where the allocator cannot.
void releaseFreedMemory();

} // namespace tessaly::plugins
