/*
 * Formats milliseconds as padded minutes and seconds, with minutes wrapping at the hour: 3,725,000
 * ms is 3725 s, giving "02:05".
 */
#include "features/chat/voice/voice_duration_text.h"

namespace tessaly::features::chat {

QString voiceDurationText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tessaly::features::chat
