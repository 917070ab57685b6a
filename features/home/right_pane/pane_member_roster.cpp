/*
 * Keeps the room's members in the form the list shows, so that a sync needn't read them all again.
 * reload fills the list from a snapshot and the room's state, and apply then re-reads only the
 * members named by a sync, or returns false to ask for a reload. Both build members through
 * MemberSource and store them with put, so a member looks the same whichever way it came in.
 */
#include "features/home/right_pane/pane_member_roster.h"

#include "core/utils/display_name_sanitizer.h"
#include "features/chat/room_header/room_member_entries.h"
#include "features/home/right_pane/pane_room.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <QSet>

namespace tessaly::features::home {
namespace {

const QString kUnknownMember = QStringLiteral("@unknown:unknown");

// Borrows the pane's room and the caller's optional, so it must not outlive the call that made it.
struct MemberSource {
    const PaneRoom& room;
    const std::optional<platform::matrix::Room>& live;
    QUrl homeserver;

    // The state may be null, and then the name falls back to the cleaned id and the avatar stays
    // empty.
    PaneMember member(const QString& userId, const QString& membership,
                      const platform::matrix::StoredEvent* state) const
    {
        const QString displayName =
            state ? QString::fromStdString(platform::matrix::crypto::textOf(state->content, "displayname")) : QString();
        // With a live room at hand its levels are read directly, which saves a room lookup per
        // member.
        return {userId, paneMemberName(displayName, userId), membership,
                live ? room.levelOf(userId, *live) : room.levelOf(userId),
                live && state ? chat::memberAvatarUrl(*state, homeserver) : QString()};
    }
};

} // namespace

QString paneMemberName(const QString& displayName, const QString& userId)
{
    return core::DisplayNameSanitizer::isRawOrInvalid(displayName) ? core::DisplayNameSanitizer::cleanMatrixId(userId)
                                                                   : displayName;
}

void PaneMemberRoster::clear()
{
    // The places are indexes into the members, so the two are emptied together.
    members_.clear();
    places_.clear();
    loaded_ = false;
}

void PaneMemberRoster::reload(const std::optional<core::RoomMembersSnapshot>& snapshot)
{
    clear();
    // Without a snapshot the roster stays empty and not loaded, and apply then leaves it so.
    if (!snapshot)
        return;
    loaded_ = true;
    const std::optional<platform::matrix::Room> live = room_.room();
    platform::matrix::MatrixClient* client = room_.client();
    chat::HeldMemberStates held;
    if (live && client)
        held = chat::heldMemberStates(*live, *client);
    // The held states can correct the snapshot only with both a room and a client; otherwise its
    // members are taken as they are.
    const std::vector<core::RoomMemberEntry> entries =
        live && client ? chat::currentMemberEntries(*snapshot, held) : snapshot->members;
    const MemberSource source{room_, live, client ? client->homeserver() : QUrl()};
    members_.reserve(entries.size());
    for (const core::RoomMemberEntry& entry : entries) {
        // Entries without an id share this one key, so put keeps only the last of them.
        const QString userId = entry.userId.isEmpty() ? kUnknownMember : entry.userId;
        // Looked up by the entry's own id, not by the placeholder.
        const auto state = held.byUserId.constFind(entry.userId);
        put(source.member(userId, entry.membership, state != held.byUserId.constEnd() ? &*state : nullptr));
    }
}

bool PaneMemberRoster::apply(const platform::matrix::RoomChanges& changes)
{
    // A set, so a member named by several events of one sync is read once.
    QSet<QString> named;
    for (const std::vector<platform::matrix::StoredEvent>* events : {&changes.state, &changes.timeline})
        for (const platform::matrix::StoredEvent& event : *events) {
            // Only state events have a state key; messages are passed over.
            if (!event.stateKey)
                continue;
            // One such event can change the level of each member, so reading single members isn't
            // enough.
            if (event.type == "m.room.power_levels")
                return false;
            if (event.type == "m.room.member")
                named.insert(QString::fromStdString(*event.stateKey));
        }
    // Without a snapshot there is no list to change.
    if (named.isEmpty() || !loaded_)
        return true;
    const std::optional<platform::matrix::Room> live = room_.room();
    platform::matrix::MatrixClient* client = room_.client();
    if (!live || !client)
        return false;
    const MemberSource source{room_, live, client->homeserver()};
    for (const QString& userId : named) {
        // As a reload reads it: the state's membership, also for a member the snapshot lacks.
        const std::optional<platform::matrix::StoredEvent> state = live->memberState(userId.toStdString());
        // No usable state in the store: the member keeps the entry it had, if there was one.
        if (!state || !state->content.is_object())
            continue;
        // Someone who left is kept with the membership "leave" and not removed; groupPaneMembers
        // leaves them out of the list.
        put(source.member(userId.isEmpty() ? kUnknownMember : userId,
                          QString::fromStdString(state->content.value("membership", std::string())), &*state));
    }
    return true;
}

// Replaces the member with the same id in place or appends a new one. Members are never removed
// singly, so the stored indexes stay right.
void PaneMemberRoster::put(PaneMember member)
{
    if (const auto place = places_.constFind(member.userId); place != places_.constEnd()) {
        members_[*place] = std::move(member);
        return;
    }
    // Must come before push_back: with 3 members held, the size 3 is the index the new one is
    // about to get.
    places_.insert(member.userId, members_.size());
    members_.push_back(std::move(member));
}

} // namespace tessaly::features::home
