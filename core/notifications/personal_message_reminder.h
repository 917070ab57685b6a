#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

namespace tessaly::core {

// A reminder the user set on one message.
struct PersonalMessageReminder {
    QString id;
    QString roomId;
    QString eventId;
    QString senderName;
    QString snippet;
    QDateTime remindAt;
    QDateTime createdAt;

    nlohmann::ordered_json toJson() const;
    // Throws when a text field holds another type; unreadable times become now.
    static PersonalMessageReminder fromJson(const nlohmann::ordered_json& json);
};

} // namespace tessaly::core
