#pragma once

namespace tessaly::plugins {

// The process's resident memory in KiB; -1 where the system does not tell.
long residentMemoryKib();

// Hands the heap's free pages back to the system. The allocator keeps what
// was freed for reuse, so memory let go after a burst of short-lived objects
// stays resident without this; nothing where the allocator cannot.
void releaseFreedMemory();

// Blocks of 128 KiB and more (pictures' bytes and pixels) get pages of their
// own that go back to the system when freed. Otherwise the allocator raises
// that bar after the first such block and keeps the rest in its heap, where
// scrolling through pictures leaves them resident. Once, at start.
void keepLargeBlocksOutOfHeap();

} // namespace tessaly::plugins
