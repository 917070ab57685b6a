/*
 * Flattens a post into the map of named values that a small card shows, choosing fallbacks for the
 * author's id and name and picking one picture from the media list.
 */
#include "features/social/models/post_card_row.h"

#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/ui/relative_time.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Returns the first address that is neither blank, video nor document, or an empty string when
// there is none.
QString firstPicture(const core::PostDto& post)
{
    for (qsizetype index = 0; index < post.mediaUrls().size(); ++index) {
        const QString& url = post.mediaUrls().at(index);
        // The type list may be shorter than the address list; an address without a type is then
        // judged with no type given.
        const std::optional<QString> type =
            index < post.mediaTypes().size() ? std::optional(post.mediaTypes().at(index)) : std::nullopt;
        if (!url.trimmed().isEmpty() && !core::MatrixSocialService::isVideoMediaUrl(url, type)
            && !core::MatrixSocialService::isDocumentMediaUrl(url, type))
            return url.trimmed();
    }
    return {};
}

} // namespace

QVariantMap postCardRow(const core::PostDto& post, const QDateTime& now)
{
    const core::PostAuthorDto& author = post.author();
    // The Matrix id wins over the plain id, and the chosen one also feeds the name fallback.
    const QString authorId = author.matrixId().isEmpty() ? author.id() : author.matrixId();
    // A display name of spaces alone counts as missing; the name is then derived from the id, with
    // a general word for a member handed over as the fallback.
    const QString name = author.displayName() && !author.displayName()->trimmed().isEmpty()
                             ? author.displayName()->trimmed()
                             : core::DisplayNameSanitizer::cleanMatrixId(authorId, u"Thành viên"_s);
    return {{u"id"_s, post.id()},
            {u"authorId"_s, authorId},
            {u"authorName"_s, name},
            {u"authorAvatar"_s, author.avatarUrl().value_or(QString())},
            {u"groupName"_s, post.groupName().value_or(QString()).trimmed()},
            {u"timeText"_s, platform::RelativeTime::format(post.createdAt().dateTime(), u"vi"_s, now)},
            {u"content"_s, post.content()},
            {u"picture"_s, firstPicture(post)},
            {u"likesCount"_s, post.likesCount()},
            {u"commentsCount"_s, post.commentsCount()},
            {u"sharesCount"_s, post.sharesCount()},
            {u"isLiked"_s, post.isLiked()}};
}

} // namespace tessaly::features::social
