#pragma once

#include "core/notifications/in_app_notification_service.h"
#include "core/matrix/room_push_rule_state.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::features::home {

// What the room options ask of the room service and the session; the app's
// services unless a test gives its own. Without a room service every room
// test answers no and every operation answers nothing.
struct RoomOptionsOperations {
    std::function<bool(const QString& roomId)> knowsRoom;
    std::function<bool(const QString& roomId)> isMuted;
    // The live room's direct-chat peer.
    std::function<std::optional<QString>(const QString& roomId)> directPeerOf;
    std::function<std::optional<QString>()> ownUserId;
    std::function<int()> sessionGeneration;

    // False when the room was not marked read on the server.
    std::function<QCoro::Task<bool>(QString roomId)> markRead;
    std::function<QCoro::Task<bool>(QString roomId)> markUnread;
    // These two throw when the server refused.
    std::function<QCoro::Task<void>(QString roomId)> toggleFavourite;
    std::function<QCoro::Task<void>(QString roomId)> moveToTop;
    std::function<QCoro::Task<bool>(QString roomId, core::RoomPushRuleState state)> setNotificationLevel;
    std::function<QCoro::Task<bool>(QString roomId)> leave;
    std::function<core::InAppDelivery(const core::InAppNotification& item)> notify;
    // Whether the user has the floating chat head on.
    std::function<bool()> chatHeadsEnabled;

    static RoomOptionsOperations app();
};

} // namespace tessaly::features::home
