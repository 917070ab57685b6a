#pragma once

#include <QDateTime>
#include <QString>

namespace tessaly::features::chat {

// One reader's line in the read-receipts list. onThisMessage: the receipt
// was made on this message, not inferred from one on a later message.
QString readReceiptTimeLabel(const QDateTime& readAt, const QDateTime& messageTime, bool onThisMessage,
                             const QDateTime& now);

} // namespace tessaly::features::chat
