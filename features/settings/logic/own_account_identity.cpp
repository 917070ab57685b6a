/*
 * Works out the name and avatar of the signed-in account without ever leaving the name unset. The
 * service overload gathers the user id, the remembered identity and a lazy walk over the rooms,
 * then hands them to the overload that decides. That one stops at the first acceptable name and
 * otherwise falls back to the cleaned user id.
 */
#include "features/settings/logic/own_account_identity.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/matrix_client.h"

#include <exception>

namespace tessaly::features::settings {
namespace {

using core::DisplayNameSanitizer;

const QString kFallbackName = QStringLiteral("Tài khoản Doanh nghiệp");

// The dereference relies on isRawOrInvalid turning down an empty optional.
std::optional<QString> accepted(const std::optional<QString>& candidate)
{
    if (DisplayNameSanitizer::isRawOrInvalid(candidate))
        return std::nullopt;
    return candidate->trimmed();
}

QString fallbackName(const QString& userId)
{
    return DisplayNameSanitizer::cleanMatrixId(userId, kFallbackName);
}

// Empty text becomes no value, so an empty avatar address does not stop the search for one.
std::optional<QString> nonEmpty(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(QString::fromStdString(text));
}

} // namespace

QString resolveOwnDisplayName(const QString& userId, const QList<std::optional<QString>>& candidates)
{
    for (const auto& candidate : candidates) {
        if (auto name = accepted(candidate))
            return *name;
    }
    return fallbackName(userId);
}

OwnAccountIdentity readOwnAccountIdentity(const QString& userId, const std::optional<core::PeerIdentity>& remembered,
                                          const NextOwnRoomMember& nextRoomMember)
{
    OwnAccountIdentity identity{.userId = userId, .displayName = {}, .avatarUrl = {}};
    if (remembered) {
        // The avatar is kept even if the remembered name is refused; the walk then only has to
        // find a name.
        identity.avatarUrl = remembered->avatarUrl;
        if (auto name = accepted(remembered->displayName)) {
            identity.displayName = *name;
            // A remembered name ends the search at once, even without an avatar, and no room is
            // read.
            return identity;
        }
    }
    // The function may be empty, and calling an empty std::function throws.
    if (!userId.isEmpty() && nextRoomMember) {
        try {
            while (const auto member = nextRoomMember()) {
                // The first avatar found stays. If room one has only an avatar and room two a good
                // name, the result combines both.
                if (!identity.avatarUrl)
                    identity.avatarUrl = member->avatarUrl;
                if (auto name = accepted(member->displayName)) {
                    identity.displayName = *name;
                    return identity;
                }
            }
        } catch (const std::exception&) {
            // A room that cannot be read ends the walk; the fallback name follows.
        }
    }
    identity.displayName = fallbackName(userId);
    return identity;
}

OwnAccountIdentity readOwnAccountIdentity(const core::MatrixService& service)
{
    platform::matrix::MatrixClient* client = service.clientOrNull();
    const QString userId = client ? service.userId().value_or(QString()) : QString();
    if (userId.isEmpty())
        return readOwnAccountIdentity(userId, std::nullopt, {});
    std::vector<platform::matrix::Room> rooms;
    std::size_t next = 0;
    bool listed = false;
    const std::string ownId = userId.toStdString();
    auto nextMember = [&]() -> std::optional<OwnRoomMember> {
        // Rooms are fetched on the first call only, so a remembered name saves the listing.
        if (!listed) {
            rooms = client->rooms();
            listed = true;
        }
        if (next >= rooms.size())
            return std::nullopt;
        const platform::matrix::Room& room = rooms[next++];
        const auto event = room.memberState(ownId);
        // A room without usable member state gives an empty member, not nullopt, because nullopt
        // would end the walk before the remaining rooms.
        if (!event || !event->content.is_object())
            return OwnRoomMember{};
        const auto text = [&](const char* key) -> std::optional<QString> {
            const auto it = event->content.find(key);
            return it != event->content.end() && it->is_string() ? nonEmpty(it->get<std::string>()) : std::nullopt;
        };
        return OwnRoomMember{.displayName = text("displayname"), .avatarUrl = text("avatar_url")};
    };
    // nextMember refers to locals of this function, so it must not be kept beyond this call.
    return readOwnAccountIdentity(userId, core::ViewerPeerIdentityStore::instance().get(userId), nextMember);
}

} // namespace tessaly::features::settings
