#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::features::social {

// Who a mention may name: the display name of a tagged user, and the first
// known colleague a search key finds.
struct MentionDirectory {
    std::function<QString(const QString& userId)> displayName;
    std::function<std::optional<QString>(const QString& key)> firstColleague;

    // Over the social service's caches and the client's rooms.
    static MentionDirectory social();
};

// One piece of a post's text, in order; the pieces put together are the text.
struct PostTextToken {
    enum class Kind { plain, hashtag, mention };
    Kind kind = Kind::plain;
    QString text;
    // The user a mention names, when it resolved while building.
    std::optional<QString> userId;
    bool operator==(const PostTextToken&) const = default;
};

// A full id as written; else the first tagged user whose name is, or starts
// with, the key or whose id holds it; else the first known colleague.
std::optional<QString> resolveMentionedUserId(const QString& mention, const QStringList& taggedUserIds,
                                              const MentionDirectory& directory);

// Mentions, hashtags and the plain text between them. A name mention that
// does not resolve whole is cut to its first word when it holds a space.
std::vector<PostTextToken> postTextTokens(const QString& text, const QStringList& taggedUserIds,
                                          const MentionDirectory& directory);

} // namespace tessaly::features::social
