#pragma once

#include "core/social/records/social_page_config.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaly::core {

// A social page or group wall as lists and pickers show it.
struct SocialPageSummary {
    QString roomId;
    QString name;
    std::optional<QString> topic;
    std::optional<QString> avatarUrl;
    int memberCount = 0;
    bool isJoined = false;
    SocialPageConfig config;
    int myPowerLevel = 0;

    bool canPost() const
    {
        return isJoined && (config.postingMode == QLatin1String("ALL_MEMBERS") || myPowerLevel >= 50);
    }
};

// What a new social page is made with.
struct SocialPageRequest {
    QString name;
    QString topic;
    QString category = QStringLiteral("COMPANY");
    QString visibilityMode = QStringLiteral("PUBLIC");
    QString postingMode = QStringLiteral("ALL_MEMBERS");
    bool allowComments = true;
    QStringList editorIds;
    QStringList memberIds;
};

// A settings change of a page or wall; the category stays when absent.
struct SocialPageSettings {
    QString roomId;
    QString name;
    QString topic;
    std::optional<QString> category;
    QString visibilityMode = QStringLiteral("PUBLIC");
    QString postingMode = QStringLiteral("ALL_MEMBERS");
    bool allowComments = true;
};

// The steps of a friend change that did not finish ("record", "invitation", "kick", "outbound_session");
// a removal with any left may still let the former friend read the friends timeline.
struct FriendSharingOutcome {
    QStringList unfinishedSteps;
    bool complete() const { return unfinishedSteps.isEmpty(); }
};

} // namespace tessaly::core
