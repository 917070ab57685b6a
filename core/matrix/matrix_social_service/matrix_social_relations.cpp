#include "core/matrix/matrix_social_service/matrix_social_service.h"

#include <QJsonArray>

namespace tessaly::core {
namespace {

QJsonArray listIn(const char* type, const char* key)
{
    return MatrixSocialService::readAccountData(type).value_or(QJsonObject()).value(QLatin1String(key)).toArray();
}

bool mentions(const QString& lowerBody, const QString& name)
{
    const QString needle = name.trimmed().toLower();
    return !needle.isEmpty() && lowerBody.contains(u'@' + needle);
}

} // namespace

bool MatrixSocialService::shouldNotifySocialEvent(const SocialEventParties& p)
{
    if (p.ownUserId.isEmpty() || p.ownUserId == p.senderId)
        return false;
    const QString lowerBody = p.bodyText.toLower();
    const QString localpart = p.myLocalpart.isEmpty() ? extractLocalpart(p.ownUserId) : p.myLocalpart;
    const bool mentioned = p.mentionedUserIds.contains(p.ownUserId) || p.bodyText.contains(p.ownUserId) ||
                           mentions(lowerBody, localpart) || mentions(lowerBody, p.myDisplayName);
    if (p.kind == QLatin1String("comment"))
        return p.targetAuthorId == p.ownUserId || p.replyToAuthorId == p.ownUserId || mentioned;
    if (p.kind == QLatin1String("reaction") || p.kind == QLatin1String("profile_like"))
        return p.targetAuthorId == p.ownUserId;
    return p.kind == QLatin1String("post") && mentioned;
}

bool MatrixSocialService::isControlReactionKey(const QString& key)
{
    return key.startsWith(QStringLiteral("📊_opt_")) || key.startsWith(QStringLiteral("📅_rsvp_"));
}

QJsonValue MatrixSocialService::getPreference(const QString& key, const QJsonValue& defaultValue)
{
    const auto preferences = readAccountData("im.veska.social.preferences");
    const QJsonValue value = preferences ? preferences->value(key) : QJsonValue(QJsonValue::Undefined);
    return value.isUndefined() || value.isNull() ? defaultValue : value;
}

bool MatrixSocialService::isFollowingUser(const QString& userId)
{
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return false;
    const auto following = readAccountData("app.social.following").value_or(QJsonObject());
    return following.value(QStringLiteral("following")).toObject().contains(id) ||
           listIn("im.veska.social.friends", "accepted_friends").contains(QJsonValue(id));
}

} // namespace tessaly::core
