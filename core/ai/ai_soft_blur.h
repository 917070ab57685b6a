#pragma once

#include <QImage>

namespace tessaly::core {

// The layer blurred like a Gaussian of the sigma (three box passes over a
// copy scaled down for wide sigmas); same size and premultiplied format.
QImage softBlurred(const QImage& layer, double sigma);

} // namespace tessaly::core
