/*
 * Holds what the session has learnt about social administration and decides who may change it.
 * Knowledge comes from account data, from the config state of the legacy feed room and from
 * administration events, and is written through ownGovernance(), while reads that must not change
 * anything use governance(). Both tie the state to the signed-in user, so one account never sees
 * what was learnt for another. isAuthorizedSocialAdmin guards the room config and other people's
 * actions, and its answer depends on what has been merged so far.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/governance/matrix_social_event_rights.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

#include <QDateTime>
#include <QJsonArray>

namespace tessaly::core {
namespace {

using platform::matrix::Room;
using platform::matrix::StoredEvent;

constexpr auto kAdminActionKey = "app.social.admin.action";

// A missing key and a value that isn't a string both give an empty string, so callers test for
// empty only.
QString payloadText(const QJsonObject& payload, const char* key)
{
    const QJsonValue value = payload.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A key that is missing or holds no array counts as an empty list.
bool listsUser(const QJsonObject& record, const char* key, const QString& userId)
{
    for (const QJsonValue& value : record.value(QLatin1String(key)).toArray()) {
        if (value.isString() && value.toString() == userId)
            return true;
    }
    return false;
}

// The layer wins: {a:1, b:2} under {b:3} gives {a:1, b:3}. A nested object is replaced whole, not
// merged.
QJsonObject laidOver(QJsonObject base, const QJsonObject& layer)
{
    for (auto it = layer.begin(); it != layer.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QString signedInUser()
{
    return MatrixService::instance().userId().value_or(QString());
}

} // namespace

const SocialGovernanceState& MatrixSocialService::governance() const
{
    // Handed out when the held state belongs to another user. This method is const and can't clear
    // it; ownGovernance() does so at its next call.
    static const SocialGovernanceState nothingLearnt;
    return governanceOwner_ && *governanceOwner_ == signedInUser() ? governance_ : nothingLearnt;
}

SocialGovernanceState& MatrixSocialService::ownGovernance()
{
    // Clears before anything is written, so two users' records never mix. An owner not yet set
    // also differs from user, so the first call starts empty too. Callers here ask for the
    // reference anew each time, since it is right only for the user of that moment.
    if (const QString user = signedInUser(); governanceOwner_ != user) {
        governance_ = {};
        governanceOwner_ = user;
    }
    return governance_;
}

bool MatrixSocialService::isLegacyFeedRoom(const Room& room)
{
    // An alias is anyone's to take: only the room the deployment names is the organisation's.
    const std::string legacyId = settings().legacyFeedRoomId.toStdString();
    // With no id configured, no room counts as the legacy feed room.
    return !legacyId.empty() && room.id() == legacyId;
}

std::optional<StoredEvent> MatrixSocialService::trustedAdminConfig(const Room& room) const
{
    if (!isLegacyFeedRoom(room))
        return std::nullopt;
    auto config = room.state("app.social.admin.config");
    // The sender needs both the room's power level for this state and the administrator's role.
    // With the level alone, a room moderator could name administrators by writing the config.
    if (!config || !config->content.is_object() ||
        !maySendSocialState(room, config->sender, "app.social.admin.config") ||
        !isAuthorizedSocialAdmin(QString::fromStdString(config->sender)))
        return std::nullopt;
    return config;
}

bool MatrixSocialService::isAuthorizedSocialAdmin(const QString& userId) const
{
    const QString id = userId.trimmed();
    // A revocation goes before everything else, even before the root administrators tested next.
    if (id.isEmpty() || governance().revokedAdmins.contains(id))
        return false;
    if (isRootAdminEmployee(id) || governance().systemAdmins.contains(id))
        return true;
    // Asked only when memory doesn't settle the matter. The order is the same: an id in both lists
    // is refused.
    const QJsonObject own = readAccountData("im.veska.social.admin_governance").value_or(QJsonObject());
    if (listsUser(own, "revoked_admins", id))
        return false;
    return listsUser(own, "system_admins", id);
}

void MatrixSocialService::_applyAdminActionPayload(const QJsonObject& payload, bool trustActor)
{
    const QString actor = payloadText(payload, "actor_id");
    const QString action = payloadText(payload, "action");
    const QString targetUser = payloadText(payload, "target_user_id").trimmed();
    // Without trust, only an administrator's action or a user's update of his own profile passes.
    // actor_id is taken at its word here, so applyAdminActionEvent first compares it with the
    // event's sender.
    if (!trustActor) {
        const bool selfProfileUpdate = action == QLatin1String("update_user_profile") && actor == targetUser;
        if (actor.isEmpty() || (!selfProfileUpdate && !isAuthorizedSocialAdmin(actor)))
            return;
    }
    if (action != QLatin1String("update_user_profile")) {
        ownGovernance().applyAction(payload);
        return;
    }
    if (targetUser.isEmpty())
        return;
    // The fields may come nested under "profile" or directly in the payload; both forms are
    // accepted.
    const QJsonValue given = payload.value(QLatin1String("profile"));
    const QJsonObject update = given.isObject() ? given.toObject() : payload;
    QJsonObject profile =
        normalizeExtendedProfileFields(laidOver(ownGovernance().userExtendedProfiles.value(targetUser), update));
    // The record's own time is preferred, so reading an old event again doesn't make the profile
    // look newly changed.
    const QString stamp = payloadText(payload, "timestamp");
    profile.insert(QStringLiteral("updated_at"),
                   stamp.isEmpty() ? QDateTime::currentDateTime().toString(Qt::ISODate) : stamp);
    ownGovernance().userExtendedProfiles.insert(targetUser, profile);
    // Cached fields that the governance profile lacks survive; where both have one, the updated
    // value wins.
    extendedProfiles_.insert(targetUser, normalizeExtendedProfileFields(laidOver(extendedProfiles_.value(targetUser), profile)));
    const QString name = profile.value(QLatin1String("displayname")).toString().trimmed();
    if (!name.isEmpty() && !DisplayNameSanitizer::isRawOrInvalid(name))
        identityCache_[targetUser].displayName = name;
}

void MatrixSocialService::mergeGovernanceStoredForm(const QJsonObject& stored)
{
    ownGovernance().mergeStoredForm(stored);
}

void MatrixSocialService::mergeGovernanceFromAccountData()
{
    // Either record may be absent, and then that part of the state stays as it was.
    if (const auto record = readAccountData("im.veska.social.admin_governance"))
        ownGovernance().mergeStoredForm(*record);
    if (const auto metadata = readAccountData("im.veska.user_metadata")) {
        if (const QJsonValue users = metadata->value(QLatin1String("users")); users.isObject())
            ownGovernance().mergeUserProfiles(users.toObject());
    }
}

QStringList MatrixSocialService::mergeLegacyFeedGovernance(const Room& room)
{
    const auto config = trustedAdminConfig(room);
    if (!config)
        return {};
    const QJsonObject stored = socialJsonToQt(config->content);
    ownGovernance().mergeStoredForm(stored);
    // The ids go back to the caller; empty entries and those that aren't strings are left out.
    QStringList takedowns;
    for (const QJsonValue& id : stored.value(QLatin1String("takedown_ids")).toArray()) {
        if (id.isString() && !id.toString().isEmpty())
            takedowns << id.toString();
    }
    return takedowns;
}

// The result says whether this was an administration event, not whether it took effect: a redacted
// one, or one whose actor isn't the sender, also gives true.
bool MatrixSocialService::applyAdminActionEvent(const StoredEvent& event)
{
    const bool nested = event.content.is_object() && event.content.contains(kAdminActionKey);
    if (event.type != kAdminActionKey && !nested)
        return false;
    if (isRedactedEvent(event))
        return true;
    const auto carried = nested ? event.content.at(kAdminActionKey) : nlohmann::ordered_json();
    // The nested record is used if it is an object; otherwise the event's whole content stands in
    // for it.
    QJsonObject payload = socialJsonToQt(carried.is_object() ? carried : event.content);
    const QString sender = QString::fromStdString(event.sender);
    // Actor and time missing from the payload are taken from the event, so an event without
    // actor_id passes the comparison with the sender below.
    if (!payload.contains(QLatin1String("actor_id")))
        payload.insert(QStringLiteral("actor_id"), sender);
    if (!payload.contains(QLatin1String("timestamp")))
        payload.insert(QStringLiteral("timestamp"),
                       QDateTime::fromMSecsSinceEpoch(event.originServerTs).toString(Qt::ISODate));
    // Anyone may write an administrator's id into his own event.
    if (payload.value(QLatin1String("actor_id")).toString() == sender)
        _applyAdminActionPayload(payload);
    return true;
}

} // namespace tessaly::core
