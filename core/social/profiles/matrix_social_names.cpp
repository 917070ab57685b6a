/*
 * Finds a name or avatar for a user id, trying cheap sources before costly ones: the session's own
 * profile, identityCache_, the identity remembered by the session's rooms, then the member state
 * of each room. A hit in the room state is stored in identityCache_, so the next lookup ends
 * early. The getCached methods return nullopt when nothing is found, whereas
 * resolveUserDisplayName goes on to a label made from the id and may start loading a room's
 * members in the background.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_room_events.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/session_rooms.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

// The test and the trimming go together, so callers can both check a name and return it through
// this one helper.
std::optional<QString> usable(const std::optional<QString>& name)
{
    if (!name || DisplayNameSanitizer::isRawOrInvalid(name))
        return std::nullopt;
    return name->trimmed();
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The session may have no rooms object; that counts as nothing remembered.
std::optional<PeerIdentity> remembered(const QString& userId)
{
    const SessionRooms* rooms = MatrixService::instance().rooms();
    return rooms ? rooms->rememberedIdentity(userId) : std::nullopt;
}

QString ownUserId()
{
    return MatrixService::instance().userId().value_or(QString());
}

// Reads the raw member event, so the text is whatever the member set, unchecked; a missing event,
// non-object content or a non-string value gives nullopt.
std::optional<QString> memberText(const platform::matrix::Room& room, const QString& userId, const char* key)
{
    const auto member = room.memberState(userId.toStdString());
    if (!member || !member->content.is_object())
        return std::nullopt;
    const auto value = member->content.find(key);
    if (value == member->content.end() || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

} // namespace

std::optional<QString> MatrixSocialService::getCachedDisplayName(const QString& userId)
{
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    auto& session = MatrixService::instance();
    // The own profile is preferred, but an unusable name there falls through to the sources used
    // for everybody else.
    if (id == ownUserId()) {
        if (const auto own = session.cachedCurrentUserProfile(); own && usable(own->displayName))
            return usable(own->displayName);
    }
    // Uses constFind because operator[] would insert an empty entry for every id merely looked up.
    if (const auto cached = identityCache_.constFind(id); cached != identityCache_.constEnd() && usable(cached->displayName))
        return usable(cached->displayName);
    if (const auto peer = remembered(id); peer && usable(peer->displayName))
        return usable(peer->displayName);
    auto* client = session.clientOrNull();
    if (!client)
        return std::nullopt;
    for (const platform::matrix::Room& room : client->rooms()) {
        if (const auto name = usable(memberText(room, id, "displayname"))) {
            // The first room with a usable name decides, and its answer is kept. A person may
            // carry different names in different rooms, so the room order matters.
            identityCache_[id].displayName = name;
            return name;
        }
    }
    return std::nullopt;
}

std::optional<QString> MatrixSocialService::getCachedAvatarUrl(const std::optional<QString>& userId)
{
    const QString id = userId.value_or(QString()).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    auto& session = MatrixService::instance();
    if (id == ownUserId()) {
        if (const auto own = session.cachedCurrentUserProfile(); own && nonEmpty(own->avatarUrl))
            return own->avatarUrl;
    }
    if (const auto cached = identityCache_.constFind(id); cached != identityCache_.constEnd() && nonEmpty(cached->avatarUrl))
        return cached->avatarUrl;
    if (const auto peer = remembered(id); peer && nonEmpty(peer->avatarUrl))
        return peer->avatarUrl;
    auto* client = session.clientOrNull();
    if (!client)
        return std::nullopt;
    for (const platform::matrix::Room& room : client->rooms()) {
        const auto avatar = memberText(room, id, "avatar_url");
        // An empty avatar in one room does not end the search; another room may have one.
        if (!avatar || avatar->trimmed().isEmpty())
            continue;
        // Only an mxc URI becomes an address, and only on the account's homeserver.
        if (const auto url = session.mxcToNullableHttpUrl(avatar->trimmed())) {
            identityCache_[id].avatarUrl = url;
            return url;
        }
    }
    return std::nullopt;
}

QString MatrixSocialService::resolveUserDisplayName(const QString& userId)
{
    const QString fallback = QStringLiteral("Thành viên");
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return fallback;
    if (const auto cached = getCachedDisplayName(id))
        return *cached;
    if (auto* client = MatrixService::instance().clientOrNull()) {
        for (const platform::matrix::Room& room : client->rooms()) {
            // The try sits inside the loop, so that a failure in one room still lets the next be
            // asked.
            try {
                if (!room.memberState(id.toStdString())) {
                    // A member built from the id alone has no name; the room is asked for him once.
                    const QString request = QString::fromStdString(room.id()) + u'|' + id;
                    if (platform::matrix::isValidUserId(id.toStdString()) && !memberRequests_.contains(request)) {
                        // Recorded before the load starts, so a repeated call for the same pair
                        // starts no second one.
                        memberRequests_.insert(request);
                        spawn(loadRoomMembersQuietly(client, room.id()));
                    }
                    // The load is not waited for: this call answers from the other rooms or the
                    // id, and a later call can use the loaded members.
                    continue;
                }
                const QString name = QString::fromStdString(room.memberDisplayName(id.toStdString())).trimmed();
                if (!name.isEmpty() && name != QStringLiteral("Tôi") && !DisplayNameSanitizer::isRawOrInvalid(name))
                    return name;
            } catch (const std::exception&) {
                // A room whose members cannot be read says nothing of this user.
            }
        }
    }
    // Reached when no room gave a usable name, so the caller still gets a text to show.
    return DisplayNameSanitizer::cleanMatrixId(id, fallback);
}

} // namespace tessaly::core
