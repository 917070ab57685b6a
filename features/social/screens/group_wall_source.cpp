/*
 * Connects the wall's screen to the running session: it answers the screen's questions from the
 * Matrix and social services and passes the user's actions on to them. facts() gathers one
 * snapshot from several services, the coroutines forward single actions, and watchRoom() reports
 * room state events so that the caller knows when to read again. The source has no fields of its
 * own, so what it returns depends on the services at the time of the call. A provider at the end
 * hands it out in a holder.
 */
#include "features/social/screens/group_wall_source.h"

#include "core/social/matrix_social_service.h"
#include "core/rooms/list/room_info.h"
#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::features::social {
namespace {

using core::MatrixSocialService;

// Callers see only GroupWallSource, so another implementation can take this one's place without a
// change to the controllers.
class SessionGroupWallSource final : public GroupWallSource {
public:
    // Fills what is available and leaves the rest at its defaults, so a partly filled result is
    // normal. The order matters for the user's own name and avatar: the session profile comes
    // first, and the social service's cache only fills gaps.
    GroupWallFacts facts(const QString& roomId) override
    {
        GroupWallFacts facts;
        core::MatrixService& session = core::MatrixService::instance();
        facts.ownUserId = session.userId().value_or(QString());
        if (const auto own = session.cachedCurrentUserProfile()) {
            facts.ownAvatarUrl = own->avatarUrl;
            facts.ownName = own->displayName;
        }
        // Without a room service the room and list fields keep their defaults, while the social
        // facts below are still read.
        if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing()) {
            if (const auto room = rooms->getRoomById(roomId))
                readRoom(*room, session, facts);
            // The room and its list entry are looked up separately, so roomKnown and listed can
            // differ. The search stops at the first entry with this id.
            for (const core::RoomInfo& entry : rooms->getRooms(core::RoomListFilter::all)) {
                if (entry.roomId != roomId)
                    continue;
                facts.listed = true;
                facts.listName = entry.name;
                facts.listAvatarUrl = entry.avatarUrl;
                facts.listMemberCount = entry.joinedMemberCount;
                break;
            }
        }
        facts.config = MatrixSocialService::getRoomSocialConfig(roomId);
        facts.pageRoom = MatrixSocialService::isSocialPageRoomId(roomId);
        facts.powerLevel = MatrixSocialService::getMyPowerLevelInRoom(roomId);
        facts.canPost = MatrixSocialService::canUserPostToSocialWall(roomId);
        MatrixSocialService& social = MatrixSocialService::instance();
        facts.members = social.getGroupRoomMembers(roomId);
        // The cache is looked up by user id, so without one there is nothing to ask for.
        if (!facts.ownUserId.isEmpty()) {
            if (!facts.ownAvatarUrl)
                facts.ownAvatarUrl = social.getCachedAvatarUrl(facts.ownUserId);
            if (!facts.ownName)
                facts.ownName = social.getCachedDisplayName(facts.ownUserId);
        }
        return facts;
    }

    int userPowerLevel(const QString& roomId, const QString& userId) override
    {
        return MatrixSocialService::getUserPowerLevelInRoom(roomId, userId);
    }

    QList<core::MatrixProfile> colleagues() override { return MatrixSocialService::instance().getKnownColleagues(); }

    // The context object bounds the connection: Qt drops it when that object is destroyed, so
    // onChange is not called after that.
    QMetaObject::Connection watchRoom(const QString& roomId, QObject* context, std::function<void()> onChange) override
    {
        platform::matrix::MatrixClient* client = core::MatrixService::instance().clientOrNull();
        // An empty connection tells the caller that nothing is being watched; it tests as false.
        if (!client)
            return {};
        // The signal covers all rooms, so the handler filters by id. The id is converted once, up
        // front, to the std::string form the signal carries.
        return QObject::connect(client, &platform::matrix::MatrixClient::roomStateEvent, context,
                                [room = roomId.toStdString(), onChange = std::move(onChange)](
                                    const std::string& changed, const platform::matrix::StoredEvent&) {
                                    if (changed == room)
                                        onChange();
                                });
    }

    // This and the following coroutines take their arguments by value, so the strings live in the
    // coroutine while it waits, and then move them on to the service.
    QCoro::Task<void> loadMembers(QString roomId) override
    {
        (void)co_await MatrixSocialService::instance().loadGroupRoomMembers(std::move(roomId));
    }
    QCoro::Task<bool> follow(QString roomId) override
    {
        co_return co_await MatrixSocialService::instance().followOrJoinSocialPage(std::move(roomId));
    }
    QCoro::Task<bool> leave(QString roomId) override
    {
        co_return co_await MatrixSocialService::instance().leaveSocialPage(std::move(roomId));
    }
    QCoro::Task<void> setRole(QString roomId, QString userId, int powerLevel) override
    {
        co_await MatrixSocialService::instance().setMemberSocialRole(std::move(roomId), std::move(userId), powerLevel);
    }
    QCoro::Task<int> invite(QString roomId, QStringList userIds) override
    {
        co_return co_await MatrixSocialService::instance().inviteMembersToSocialRoom(std::move(roomId), std::move(userIds));
    }
    QCoro::Task<void> saveSettings(core::SocialPageSettings settings) override
    {
        co_await MatrixSocialService::instance().updateSocialPageOrWallConfig(std::move(settings));
    }

private:
    // Called only when the room was found, which is what roomKnown records.
    static void readRoom(const platform::matrix::Room& room, core::MatrixService& session, GroupWallFacts& facts)
    {
        facts.roomKnown = true;
        // Membership other than "join", such as "invite" or "leave", counts as not joined.
        facts.joined = room.membership() == "join";
        facts.roomName = QString::fromStdString(room.displayName());
        facts.topic = QString::fromStdString(room.topic()).trimmed();
        // A summary without a count reads as 0, so 0 can also mean unknown.
        facts.summaryJoinedCount = static_cast<int>(room.summary().joinedMemberCount.value_or(0));
        // Event content is free-form JSON, so the object, the key and the string type are each
        // checked before the value is read. If one doesn't hold, roomAvatarUrl stays unset.
        if (const auto avatar = room.state("m.room.avatar"); avatar && avatar->content.is_object()) {
            const auto url = avatar->content.find("url");
            if (url != avatar->content.end() && url->is_string())
                facts.roomAvatarUrl = session.mxcToNullableHttpUrl(QString::fromStdString(url->get<std::string>()));
        }
    }
};

} // namespace

// The caller owns the returned source.
std::unique_ptr<GroupWallSource> makeSessionGroupWallSource()
{
    return std::make_unique<SessionGroupWallSource>();
}

// The container argument goes unused because the source reaches its services through their own
// static access points. The new source is handed over to the holder.
const platform::Provider<GroupWallSourceHolder> groupWallSourceProvider{
    QStringLiteral("groupWallSourceProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<GroupWallSourceHolder>(makeSessionGroupWallSource()); }};

} // namespace tessaly::features::social
