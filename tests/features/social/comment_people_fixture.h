/*
 * Answers lookups of names, pictures and colleagues from tables in memory, so a test decides each
 * answer beforehand and needs no server. An id missing from a table gives an empty optional, which
 * a caller can tell from a stored empty string. Colleague searches are also recorded in queries,
 * so a test can check what was asked.
 */
#pragma once

#include "features/social/widgets/comment_people.h"

#include <QHash>

namespace tessaly::features::social {

// Names, pictures and colleagues from tables the test fills.
class TablePeople : public CommentPeople {
public:
    using CommentPeople::CommentPeople;

    std::optional<QString> cachedDisplayName(const QString& userId) override
    {
        return names.contains(userId) ? std::optional(names.value(userId)) : std::nullopt;
    }
    std::optional<QString> cachedAvatarUrl(const QString& userId) override
    {
        return avatars.contains(userId) ? std::optional(avatars.value(userId)) : std::nullopt;
    }
    std::optional<QString> memberAvatarUrl(const QString& roomId, const QString& userId) override
    {
        const QString key = roomId + u' ' + userId;
        return memberAvatars.contains(key) ? std::optional(memberAvatars.value(key)) : std::nullopt;
    }
    std::optional<QString> mediaUrl(const QString& url) override
    {
        if (url.trimmed().isEmpty())
            return std::nullopt;
        return url.startsWith(QStringLiteral("mxc://")) ? QStringLiteral("https://hs/_matrix/media/r0/download/") + url.mid(6)
                                                        : url;
    }
    QList<core::MatrixProfile> knownColleagues(const QString& roomId, const QString& query) override
    {
        queries << roomId + u' ' + query;
        QList<core::MatrixProfile> found;
        for (const core::MatrixProfile& colleague : std::as_const(colleagues)) {
            // Case is ignored, and an empty query matches every colleague, since any string
            // contains the empty one.
            if (colleague.displayName.value_or(QString()).toLower().contains(query.toLower())
                || colleague.userId.toLower().contains(query.toLower()))
                found << colleague;
        }
        return found;
    }
    // Without a table entry the name is the three characters after the "@": "@minh:hs" gives
    // "min", which differs from the local part "minh".
    QString resolveUserDisplayName(const QString& userId) override { return names.value(userId, userId.mid(1, 3)); }

    QHash<QString, QString> names;
    QHash<QString, QString> avatars;
    QHash<QString, QString> memberAvatars; // "room user" → avatar
    QList<core::MatrixProfile> colleagues;
    QStringList queries;
};

} // namespace tessaly::features::social
