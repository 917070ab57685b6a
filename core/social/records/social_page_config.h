#pragma once

#include "core/veska/model_json.h"

#include <QString>

#include <optional>

namespace tessaly::core {

// Who may post and comment on a social page or group wall, and how it shows.
struct SocialPageConfig {
    QString category = QStringLiteral("COMMUNITY"); // COMPANY, ANNOUNCEMENT, PROJECT, COMMUNITY
    QString visibilityMode = QStringLiteral("PUBLIC"); // PUBLIC, PRIVATE
    QString postingMode = QStringLiteral("ALL_MEMBERS"); // ALL_MEMBERS, ADMINS_ONLY
    bool allowComments = true;
    std::optional<QString> coverUrl;
    bool isStandalonePage = false; // a social page rather than a group wall

    // The content of "app.social.page.config"; "cover_url" only when there is one.
    ModelJson toJson() const;
    // Keys of another kind, or missing, keep the defaults.
    static SocialPageConfig fromJson(const ModelJson& json);

    bool operator==(const SocialPageConfig&) const = default;
};

} // namespace tessaly::core
