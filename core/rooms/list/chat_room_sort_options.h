#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

enum class ChatRoomSortMode { latestActivity, unreadFirst, directFirst, managedGroupsFirst, alphabetical };

// What the sort panel shows for a mode.
struct ChatRoomSortModeTexts {
    QString label;
    QString shortLabel;
    QString description;
    QString icon;
};

const ChatRoomSortModeTexts& textsOf(ChatRoomSortMode mode);
// The mode's name as stored, "unreadFirst" for example.
QString nameOf(ChatRoomSortMode mode);

// The user's choice of room list order.
struct ChatRoomSortOptions {
    ChatRoomSortMode mode = ChatRoomSortMode::latestActivity;
    bool keepPinnedOrder = true;
    bool deprioritizeMuted = false;

    bool operator==(const ChatRoomSortOptions&) const = default;

    ChatRoomSortOptions copyWith(std::optional<ChatRoomSortMode> mode, std::optional<bool> keepPinnedOrder = std::nullopt,
                                 std::optional<bool> deprioritizeMuted = std::nullopt) const;
    nlohmann::ordered_json toJson() const;
    // Unknown or mistyped members take their defaults.
    static ChatRoomSortOptions fromJson(const nlohmann::ordered_json& json);
    // Without the "Sắp xếp: " prefix the list adds.
    QString activeBannerLabel() const;
};

} // namespace tessaly::core
