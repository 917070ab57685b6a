/*
 * Finds a readable name for a user id from the member records of the signed-in client's rooms.
 * faceUserLabel walks the rooms in order through the FaceMemberRooms interface and returns the
 * first usable name. A room without a record only gets a background request, which does not change
 * the label being made now; a later call may profit from it.
 */
#include "features/ai/tag_suggestions/face_user_label.h"

#include "core/matrix/matrix_service.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/rooms/sender_identity.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/room.h"

#include <QPointer>

namespace tessaly::features::ai {
namespace {

// The room list is taken once at construction, while the client is held by a QPointer, because it
// can be destroyed before fetchMember is called.
class ClientMemberRooms final : public FaceMemberRooms {
public:
    explicit ClientMemberRooms(platform::matrix::MatrixClient* client) : client_(client), rooms_(client->rooms()) {}

    std::vector<QString> roomIds() const override
    {
        std::vector<QString> ids;
        ids.reserve(rooms_.size());
        for (const platform::matrix::Room& room : rooms_)
            ids.push_back(QString::fromStdString(room.id()));
        return ids;
    }

    std::optional<FaceMemberRecord> member(const QString& roomId, const QString& userId) const override
    {
        for (const platform::matrix::Room& room : rooms_) {
            if (room.id() != roomId.toStdString())
                continue;
            const auto state = room.memberState(userId.toStdString());
            if (!state)
                return std::nullopt;
            // A record without a membership gets an empty string, which differs from "join", so
            // faceUserLabel may use its previous name.
            return FaceMemberRecord{
                .membership = core::json_fields::stringMember(state->content, "membership").value_or(QString()),
                .displayName = core::json_fields::stringMember(state->content, "displayname"),
                .previousDisplayName = core::memberPrevValue(*state, "displayname")};
        }
        return std::nullopt;
    }

    // Loads the members of the whole room, so the user id is not needed.
    void fetchMember(const QString& roomId, const QString&) override
    {
        if (client_)
            core::spawn(core::loadRoomMembersQuietly(client_, roomId.toStdString()));
    }

private:
    QPointer<platform::matrix::MatrixClient> client_;
    std::vector<platform::matrix::Room> rooms_;
};

} // namespace

std::unique_ptr<FaceMemberRooms> signedInFaceMemberRooms()
{
    platform::matrix::MatrixClient* client = core::MatrixService::instance().clientOrNull();
    if (!client)
        return nullptr;
    return std::make_unique<ClientMemberRooms>(client);
}

QString faceUserLabel(FaceMemberRooms* rooms, const QString& userId)
{
    if (rooms) {
        const bool fetchable = platform::matrix::isValidUserId(userId.toStdString());
        for (const QString& roomId : rooms->roomIds()) {
            std::optional<FaceMemberRecord> record = rooms->member(roomId, userId);
            if (!record) {
                if (fetchable)
                    rooms->fetchMember(roomId, userId);
                continue;
            }
            std::optional<QString> name = record->displayName;
            // The previous name is used only when the current one is absent. A present but blank
            // name does not fall back to it; the loop moves on to the next room.
            if (!name && record->membership != QStringLiteral("join"))
                name = record->previousDisplayName;
            if (name && !name->trimmed().isEmpty())
                return name->trimmed();
        }
    }
    return core::DisplayNameSanitizer::cleanMatrixId(userId);
}

} // namespace tessaly::features::ai
