#pragma once

class QQuickWindow;

namespace tessaly::host {

// When TESSALY_FIRST_FRAME_REPORT is set, prints one line at the first drawn
// frame: the wall-clock time in milliseconds since the epoch and the resident
// memory in KiB ("first-frame epoch-ms=… rss-kib=…"). Used by the start-up
// benchmark.
void reportFirstFrameIfAsked(QQuickWindow* window);

} // namespace tessaly::host
