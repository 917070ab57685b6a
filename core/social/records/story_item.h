#pragma once

#include "core/veska/micro_date_time.h"
#include "core/veska/model_json.h"

#include <QString>

#include <optional>

namespace tessaly::core {

// One 24-hour story.
struct StoryItem {
    QString id; // the origin story id, the event id, or a local id while publishing
    QString authorId;
    QString authorName;
    std::optional<QString> authorAvatar;
    std::optional<QString> mediaUrl; // picture, video ("#video") or "gradient:" text card
    std::optional<QString> caption;
    MicroDateTime createdAt;
    bool isMe = false;
    bool isViewed = false;

    // Throws ModelJsonError when a present value has the wrong kind.
    static StoryItem fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const StoryItem&) const = default;
};

} // namespace tessaly::core
