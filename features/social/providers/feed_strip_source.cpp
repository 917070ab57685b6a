/*
 * Answers the feed strips' questions about joined pages and group walls by asking the social
 * service on each call, without keeping a copy. Pages are passed on as they come, while group
 * rooms are reduced to the few fields a card needs.
 */
#include "features/social/providers/feed_strip_source.h"

#include "core/social/matrix_social_service.h"

namespace tessaly::features::social {

std::vector<core::SocialPageSummary> FeedStripSource::joinedPages()
{
    return core::MatrixSocialService::instance().getJoinedSocialPages();
}

std::vector<FeedGroupEntry> FeedStripSource::joinedGroups()
{
    std::vector<FeedGroupEntry> groups;
    for (const platform::matrix::Room& room : core::MatrixSocialService::instance().getJoinedGroupRooms()) {
        QString avatar;
        const auto state = room.state("m.room.avatar");
        // The type is checked before the conversion because get<std::string>() throws on another
        // type; a room without a usable address keeps an empty avatar.
        if (state && state->content.is_object() && state->content.contains("url") && state->content["url"].is_string())
            avatar = QString::fromStdString(state->content["url"].get<std::string>());
        // An unknown member count is shown as 0.
        groups.push_back({.roomId = QString::fromStdString(room.id()),
                          .name = QString::fromStdString(room.displayName()),
                          .avatarUrl = avatar,
                          .memberCount = int(room.summary().joinedMemberCount.value_or(0))});
    }
    return groups;
}

const platform::Provider<FeedStripSource> feedStripSourceProvider{
    QStringLiteral("feedStripSourceProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<FeedStripSource>(); }};

} // namespace tessaly::features::social
