#pragma once

namespace tessaly::host {

// Draws with Qt Quick's software renderer when the only OpenGL on offer is a
// software rasteriser: it starts faster and needs far less memory there.
// A backend the user chose (QT_QUICK_BACKEND) is left alone.
void chooseGraphicsBackend();

} // namespace tessaly::host
