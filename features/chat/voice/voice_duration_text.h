#pragma once

#include <QString>

namespace tessaly::features::chat {

// "mm:ss" of a recording or a voice message; hours are not shown.
QString voiceDurationText(qint64 milliseconds);

} // namespace tessaly::features::chat
