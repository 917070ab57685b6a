/*
 * Decides whether a social event should notify the user, and recognises reaction keys that begin
 * with a control prefix.
 */
#include "core/social/matrix_social_service.h"

namespace tessaly::core {
namespace {

// The caller must pass the body already in lower case. An empty name matches nothing, so a missing
// display name does not turn a bare "@" into a mention.
bool mentions(const QString& lowerBody, const QString& name)
{
    const QString needle = name.trimmed().toLower();
    return !needle.isEmpty() && lowerBody.contains(u'@' + needle);
}

} // namespace

bool MatrixSocialService::shouldNotifySocialEvent(const SocialEventParties& p)
{
    // The user's own events never notify, nor does anything while the own id is unknown.
    if (p.ownUserId.isEmpty() || p.ownUserId == p.senderId)
        return false;
    const QString lowerBody = p.bodyText.toLower();
    const QString localpart = p.myLocalpart.isEmpty() ? extractLocalpart(p.ownUserId) : p.myLocalpart;
    const bool mentioned = p.mentionedUserIds.contains(p.ownUserId) || p.bodyText.contains(p.ownUserId) ||
                           mentions(lowerBody, localpart) || mentions(lowerBody, p.myDisplayName);
    if (p.kind == QLatin1String("comment"))
        return p.targetAuthorId == p.ownUserId || p.replyToAuthorId == p.ownUserId || mentioned;
    // Only the target's author hears of these; a mention makes no difference.
    if (p.kind == QLatin1String("reaction") || p.kind == QLatin1String("profile_like"))
        return p.targetAuthorId == p.ownUserId;
    return p.kind == QLatin1String("post") && mentioned;
}

bool MatrixSocialService::isControlReactionKey(const QString& key)
{
    return key.startsWith(QStringLiteral("📊_opt_")) || key.startsWith(QStringLiteral("📅_rsvp_"));
}

} // namespace tessaly::core
