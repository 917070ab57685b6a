#pragma once

namespace tessaly::host {

// Draws with Qt Quick's software renderer when the only OpenGL on offer is a
// software rasteriser: it starts faster and needs far less memory there. The
// window system's OpenGL integration is then left out too, since it alone
// would load the software driver and its compiler (some 50 MB). A backend
// the user chose (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is left alone.
// Call before the application object.
void chooseGraphicsBackend();

} // namespace tessaly::host
