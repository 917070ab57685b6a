#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

// One reader of one message, as the views show it.
struct ReadReceiptInfo {
    QString userId;
    // The member's name in the room, else the readable form of the id.
    QString displayName;
    std::optional<QString> avatarUrl;
    QDateTime readAt;
    // False when inferred from a receipt on a later message.
    bool isExact = false;
    bool operator==(const ReadReceiptInfo&) const = default;
};

} // namespace tessaly::core
