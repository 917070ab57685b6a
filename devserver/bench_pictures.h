#pragma once

#include <QByteArray>

namespace tessaly::devserver {

// A photo-sized PNG (1280 x 960, RGB) of its own for each variant: a diagonal
// gradient under soft stripes, written without an image library so that the
// server stays free of the GUI module.
QByteArray benchPicturePng(int variant);

} // namespace tessaly::devserver
