/*
 * Finds a name and avatar for a sender from a list of sources in order of preference.
 * resolveSenderIdentity starts with the room's member event, then tries inferred earlier content,
 * the caller's fallbacks, the remembered identity, social profiles and at last the sender's other
 * rooms. The collector fills name and avatar separately, so the two may come from different
 * sources. A name found this way is remembered for later calls, so resolving also writes to shared
 * state.
 */
#include "core/rooms/sender_identity.h"

#include "core/social/matrix_social_service.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QJsonObject>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

std::optional<QString> prevContentText(const Json& holder, const char* key)
{
    if (!holder.is_object())
        return std::nullopt;
    const auto it = holder.find("prev_content");
    return it == holder.end() ? std::nullopt : json_fields::nonEmptyText(*it, key);
}

// The first acceptable name and avatar win; later sources only fill what is missing.
class IdentityCollector {
public:
    bool complete() const { return name_ && avatar_; }
    const std::optional<QString>& name() const { return name_; }
    const std::optional<QString>& avatar() const { return avatar_; }

    void offerName(const std::optional<QString>& name)
    {
        // isRawOrInvalid has to reject an absent name, because the next line dereferences it.
        if (!name_ && !DisplayNameSanitizer::isRawOrInvalid(name))
            name_ = name->trimmed();
    }
    void offerAvatar(const std::optional<QString>& avatar)
    {
        if (!avatar_ && avatar && !avatar->trimmed().isEmpty())
            avatar_ = avatar->trimmed();
    }
    // Current values are offered before previous ones, so prev_content counts when the content
    // lacks a value: a leave event without displayname whose prev_content says "An" still gives
    // "An".
    void offerMemberState(const StoredEvent& member)
    {
        offerName(json_fields::stringMember(member.content, "displayname"));
        offerName(memberPrevValue(member, "displayname"));
        offerAvatar(json_fields::stringMember(member.content, "avatar_url"));
        offerAvatar(memberPrevValue(member, "avatar_url"));
    }
    void offerSocialProfile(const QJsonObject& profile)
    {
        // The order of the keys is the order of preference, since the first accepted name stays.
        for (const char* key : {"display_name", "displayname", "full_name", "name"})
            if (profile.value(QLatin1String(key)).isString())
                offerName(profile.value(QLatin1String(key)).toString());
        if (profile.value(QStringLiteral("avatar_url")).isString())
            offerAvatar(profile.value(QStringLiteral("avatar_url")).toString());
    }

private:
    std::optional<QString> name_;
    std::optional<QString> avatar_;
};

void offerOtherRooms(IdentityCollector& identity, const std::string& senderId, const SenderIdentityInputs& inputs)
{
    try {
        for (const auto& [roomId, member] : inputs.client->database().memberStates(senderId)) {
            // Checked before each room, so the search ends once both values are known. Values
            // collected before a read fails are kept.
            if (identity.complete())
                return;
            if (roomId != inputs.room->id())
                identity.offerMemberState(member);
        }
    } catch (const std::exception&) {
        // A store that cannot be read leaves the other rooms unsearched.
    }
}

} // namespace

// Unsigned data comes before the content, and a value it does not yield is still looked up in the
// content.
std::optional<QString> memberPrevValue(const StoredEvent& memberEvent, const char* key)
{
    // Only a timeline event carries unsigned data; any member state may carry prev_content in its content.
    if (!memberEvent.eventId.empty())
        if (auto value = prevContentText(memberEvent.unsignedData, key))
            return value;
    return prevContentText(memberEvent.content, key);
}

SenderIdentity resolveSenderIdentity(const QString& senderId, const SenderIdentityInputs& inputs)
{
    const QString id = senderId.trimmed();
    // Without an id nothing can be looked up or remembered, so the caller's fallbacks are returned
    // as given, without the name filter.
    if (id.isEmpty())
        return {inputs.fallbackAvatar, inputs.fallbackName.value_or(QStringLiteral("Thành viên"))};
    const std::string stdId = id.toStdString();
    IdentityCollector identity;
    const std::optional<StoredEvent> member = inputs.room ? inputs.room->memberState(stdId) : std::nullopt;
    if (member) {
        identity.offerMemberState(*member);
        // Inferred content is keyed by event id, so a member event without an id cannot have any.
        if (!member->eventId.empty() && inputs.inferredPrevContent) {
            const auto inferred = inputs.inferredPrevContent->constFind(QString::fromStdString(member->eventId));
            if (inferred != inputs.inferredPrevContent->constEnd()) {
                identity.offerName(json_fields::stringMember(*inferred, "displayname"));
                identity.offerAvatar(json_fields::stringMember(*inferred, "avatar_url"));
            }
        }
    }
    identity.offerName(inputs.fallbackName);
    identity.offerAvatar(inputs.fallbackAvatar);
    if (const auto remembered = ViewerPeerIdentityStore::instance().get(id)) {
        identity.offerName(remembered->displayName);
        identity.offerAvatar(remembered->avatarUrl);
    }
    const auto& social = MatrixSocialService::instance();
    // The deactivated user's details are asked for only when there is no extended profile.
    if (auto profile = social.extendedProfile(id); profile || (profile = social.deactivatedUserDetails(id)))
        identity.offerSocialProfile(*profile);
    // The database search comes last and runs only while a value is missing; it needs the room as
    // well, to leave out the one already read.
    if (!identity.complete() && inputs.room && inputs.client)
        offerOtherRooms(identity, stdId, inputs);
    // Only a found name is remembered, with or without an avatar. The cleaned id below is not:
    // stored as a name, it could be offered next time ahead of the social profiles and other
    // rooms.
    if (identity.name())
        ViewerPeerIdentityStore::instance().remember(identity.avatar(), *identity.name(), id);
    return {identity.avatar(), identity.name().value_or(DisplayNameSanitizer::cleanMatrixId(id))};
}

} // namespace tessaly::core
