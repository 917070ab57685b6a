/*
 * Decides which social events deserve a notification and reads the user's post and comment indexes
 * from account data. shouldNotifySocialEvent works only on the parties passed to it and touches no
 * stored state. The two loaders share listIn, which gives an empty list when the data is missing,
 * and they skip single bad entries so the rest still loads.
 */
#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "core/veska/post_dto.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tessaly::core {
namespace {

QJsonArray listIn(const char* type, const char* key)
{
    return MatrixSocialService::readAccountData(type).value_or(QJsonObject()).value(QLatin1String(key)).toArray();
}

// The body must already be in lower case; only the name is lowered here. A blank name is refused,
// since a bare "@" would match nearly any text holding an address or mention.
bool mentions(const QString& lowerBody, const QString& name)
{
    const QString needle = name.trimmed().toLower();
    return !needle.isEmpty() && lowerBody.contains(u'@' + needle);
}

} // namespace

bool MatrixSocialService::shouldNotifySocialEvent(const SocialEventParties& p)
{
    // Nobody is notified of their own event. The empty ID has to stop here too, because contains()
    // with an empty string is true for every body.
    if (p.ownUserId.isEmpty() || p.ownUserId == p.senderId)
        return false;
    const QString lowerBody = p.bodyText.toLower();
    const QString localpart = p.myLocalpart.isEmpty() ? extractLocalpart(p.ownUserId) : p.myLocalpart;
    // A mention counts in any of four forms: the explicit list, the full ID in the text, or "@"
    // followed by the localpart or the display name.
    const bool mentioned = p.mentionedUserIds.contains(p.ownUserId) || p.bodyText.contains(p.ownUserId) ||
                           mentions(lowerBody, localpart) || mentions(lowerBody, p.myDisplayName);
    if (p.kind == QLatin1String("comment"))
        return p.targetAuthorId == p.ownUserId || p.replyToAuthorId == p.ownUserId || mentioned;
    if (p.kind == QLatin1String("reaction") || p.kind == QLatin1String("profile_like"))
        return p.targetAuthorId == p.ownUserId;
    // Posts notify only when they mention the user, and kinds not named above never do.
    return p.kind == QLatin1String("post") && mentioned;
}

bool MatrixSocialService::isControlReactionKey(const QString& key)
{
    // Only the prefix is tested, so "📊_opt_2" is a control key and "👍" is not.
    return key.startsWith(QStringLiteral("📊_opt_")) || key.startsWith(QStringLiteral("📅_rsvp_"));
}

std::vector<PostDto> MatrixSocialService::loadPersonalPostsFromAccountData()
{
    std::vector<PostDto> posts;
    for (const QJsonValue& entry : listIn("im.veska.social.my_posts", "posts")) {
        if (!entry.isObject())
            continue;
        // Account data arrives as Qt JSON while PostDto reads nlohmann JSON, so each entry is
        // written to text and parsed again.
        const QByteArray text = QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact);
        try {
            posts.push_back(PostDto::fromJson(nlohmann::ordered_json::parse(text.toStdString())));
        } catch (const std::exception&) {
            // A post the index cannot describe is not one of the user's posts.
        }
    }
    return posts;
}

std::vector<PostComment> MatrixSocialService::loadCommentsFromAccountData()
{
    std::vector<PostComment> comments;
    for (const QJsonValue& entry : listIn("im.veska.social.comments_index", "comments")) {
        const QJsonObject comment = entry.toObject();
        const QString id = comment.value(QStringLiteral("id")).toString();
        // A comment without an ID is left out. The author is taken from authorId, or from
        // author_id when the first is not a string, and may end up empty.
        if (!id.isEmpty())
            comments.push_back({id, comment.value(QStringLiteral("authorId"))
                                        .toString(comment.value(QStringLiteral("author_id")).toString())});
    }
    return comments;
}

} // namespace tessaly::core
