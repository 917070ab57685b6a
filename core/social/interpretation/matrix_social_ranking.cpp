/*
 * Orders posts for display and tells whether a room is a social page and whether that page is
 * public. sortPosts goes by date or, in ranked mode, by computePostRankScore with the date
 * breaking ties.
 */
#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <algorithm>

namespace tessaly::core {

double MatrixSocialService::computePostRankScore(const PostDto& post, const QDateTime& now)
{
    // Whole minutes are counted, and a post dated in the future has age 0. Three likes and two
    // comments after 90 minutes score 6 + 10 - 1.5 = 14.5.
    const qint64 minutes = std::max<qint64>(0, post.createdAt().dateTime().secsTo(now) / 60);
    return double(post.likesCount()) * 2 + double(post.commentsCount()) * 5 - double(minutes) / 60.0;
}

std::vector<PostDto> MatrixSocialService::sortPosts(std::vector<PostDto> posts, const QString& mode)
{
    const auto newer = [](const PostDto& a, const PostDto& b) {
        return a.createdAt().dateTime() > b.createdAt().dateTime();
    };
    if (mode != QLatin1String("RANKED")) {
        std::sort(posts.begin(), posts.end(), newer);
        return posts;
    }
    // One moment serves the whole sort; scores that moved between comparisons would break the
    // consistent order std::sort requires.
    const QDateTime now = QDateTime::currentDateTime();
    std::sort(posts.begin(), posts.end(), [&](const PostDto& a, const PostDto& b) {
        const double sa = computePostRankScore(a, now);
        const double sb = computePostRankScore(b, now);
        return sa != sb ? sa > sb : newer(a, b);
    });
    return posts;
}

bool MatrixSocialService::isSocialPageRoomId(const std::optional<QString>& roomId)
{
    const QString id = roomId.value_or(QString()).trimmed();
    if (id.isEmpty())
        return false;
    if (auto* client = MatrixService::instance().clientOrNull()) {
        if (const auto room = client->getRoomById(id.toStdString()); room && isSocialPageRoom(*room))
            return true;
    }
    // The saved page list also answers when there is no client or the room is not recognised as a
    // page.
    const QJsonValue pages =
        readAccountData("app.social.pages").value_or(QJsonObject()).value(QStringLiteral("pages"));
    return pages.toObject().contains(id);
}

bool MatrixSocialService::isPublicSocialPage(const QString& roomId)
{
    return isSocialPageRoomId(roomId) && getRoomSocialConfig(roomId).visibilityMode == QLatin1String("PUBLIC");
}

} // namespace tessaly::core
