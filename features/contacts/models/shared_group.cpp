/*
 * Finds the group rooms that a viewer and another user have both joined. sharedGroupCandidates()
 * reads the rooms and records which of the two are in each; sharedGroupsFor() filters on those
 * recorded ids alone, so it must be given the same two users the candidates were built for.
 */
#include "features/contacts/models/shared_group.h"

#include "core/rooms/list/direct_chats.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

#include <algorithm>
#include <iterator>

namespace tessaly::features::contacts {
namespace {

bool hasJoined(const platform::matrix::Room& room, const QString& userId)
{
    // Without a member event, or with content that is no object, the user counts as not joined.
    // The object test has to come before value(), which throws on other JSON types.
    const auto state = room.memberState(userId.toStdString());
    return state && state->content.is_object() && state->content.value("membership", std::string()) == "join";
}

} // namespace

QString SharedGroup::safeTitle() const
{
    return core::DisplayNameSanitizer::isRawOrInvalid(title) ? QStringLiteral("Nhóm trò chuyện") : title.trimmed();
}

std::vector<SharedGroup> sharedGroupsFor(const std::vector<SharedGroup>& candidates, const QString& viewedUserId,
                                         const QString& viewerUserId)
{
    std::vector<SharedGroup> shared;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(shared), [&](const SharedGroup& group) {
        return group.joinedIds.contains(viewedUserId) && group.joinedIds.contains(viewerUserId);
    });
    return shared;
}

std::vector<SharedGroup> sharedGroupCandidates(const std::vector<platform::matrix::Room>& rooms,
                                               const QString& viewerUserId, const QString& viewedUserId)
{
    std::vector<SharedGroup> candidates;
    for (const platform::matrix::Room& room : rooms) {
        try {
            if (room.membership() != "join" || room.directPeer(viewerUserId.toStdString()))
                continue;
            SharedGroup group{QString::fromStdString(room.id()), core::groupRoomDisplayName(room, viewerUserId), {}};
            // A blank name falls back to the room's own display name; safeTitle() still replaces
            // an unusable one when the title is shown.
            if (group.title.trimmed().isEmpty())
                group.title = QString::fromStdString(room.displayName());
            // A candidate is kept even if the viewed user has not joined; sharedGroupsFor() drops
            // it later.
            for (const QString& id : {viewerUserId, viewedUserId})
                if (hasJoined(room, id))
                    group.joinedIds.insert(id);
            candidates.push_back(std::move(group));
        } catch (const std::exception&) {
            // A room whose state cannot be read is shared with nobody.
        }
    }
    return candidates;
}

} // namespace tessaly::features::contacts
