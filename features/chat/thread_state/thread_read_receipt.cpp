/*
 * Formats a receipt as a single line of text, with its time in ISO form down to the millisecond.
 */
#include "features/chat/thread_state/thread_read_receipt.h"

namespace tessaly::features::chat {

QString ThreadReadReceipt::toString() const
{
    QString text = QStringLiteral("ThreadReadReceipt(eventId: ");
    text += eventId;
    text += QStringLiteral(", timestamp: ");
    text += timestamp.toString(Qt::ISODateWithMs);
    text += u')';
    return text;
}

} // namespace tessaly::features::chat
