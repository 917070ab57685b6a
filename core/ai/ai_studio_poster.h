#pragma once

#include <QByteArray>
#include <QString>

namespace tessaly::core {

// A poster of the text on one of six gradients, drawn on the device: the
// illustration of last resort when no service gives one. The palette follows
// the seed and the text's length. Always PNG bytes.
QByteArray drawStudioPosterPng(int seed, const QString& text, int width, int height);

} // namespace tessaly::core
