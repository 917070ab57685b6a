/*
 * Gathers candidates, filters them as the user types and invites the picked ones to one room.
 * reload() fills known_ and roomMembers_, search() derives shown_ from known_ and the typed text,
 * and picks are copied into selected_, which inviteSelected() works through. setRoomId() gathers
 * nothing itself, so reload() has to follow it before the rows fit the new room. The directory
 * search and the invitations are coroutines that may outlive the controller, so they reach it
 * through a QPointer and check that after waiting.
 */
#include "features/chat/room_tools/smart_add_member_controller.h"

#include "core/matrix/own_server_name.h"
#include "core/rooms/matrix_room_service.h"
#include "core/utils/error_type_name.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace tessaly::features::chat {
namespace {

// A one-letter query filters only the known people; from two letters on, the server's directory is
// asked too.
constexpr int kMinDirectoryQuery = 2;

// Null while there is no room service or it has no client, so callers have to check the result.
platform::matrix::MatrixClient* memberDialogClient()
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms ? rooms->clientOrNull() : nullptr;
}

// The "selected" key is not set here; shownRows() adds it, as the rows of selectedRows() don't
// need it.
QVariantMap memberCandidateRow(const MemberCandidate& candidate)
{
    return {{QStringLiteral("userId"), candidate.userId},
            {QStringLiteral("name"), candidate.displayName},
            {QStringLiteral("avatarUrl"), candidate.avatarUrl},
            {QStringLiteral("member"), candidate.alreadyMember}};
}

} // namespace

SmartAddMemberController::SmartAddMemberController(QObject* parent) : QObject(parent) {}

void SmartAddMemberController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

// Both lists are emptied first, so without a client the dialog shows nobody instead of the people
// of an earlier load. The typed text and the picks stay, and the closing search() applies that
// text to the new list and emits changed().
void SmartAddMemberController::reload()
{
    known_.clear();
    roomMembers_.clear();
    platform::matrix::MatrixClient* client = memberDialogClient();
    if (client) {
        if (const auto room = client->getRoomById(roomId_.toStdString()))
            for (const platform::matrix::RoomMember& member : room->participants())
                roomMembers_.insert(QString::fromStdString(member.userId));
        // roomMembers_ has to be filled by now, since the candidates are built against it.
        known_ = knownMemberCandidates(client->rooms(), roomMembers_,
                                       QString::fromStdString(client->userId().value_or(std::string())));
    }
    search();
}

void SmartAddMemberController::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    search();
}

// Works in two stages: the local hits show at once, and the directory's hits are appended when the
// answer arrives. A blank text shows all known people and asks nobody.
void SmartAddMemberController::search()
{
    const QString query = searchText_.trimmed().toLower();
    if (query.isEmpty()) {
        shown_ = known_;
        Q_EMIT changed();
        return;
    }
    std::vector<MemberCandidate> local = localMemberHits(known_, query);
    shown_ = local;
    Q_EMIT changed();
    platform::matrix::MatrixClient* client = memberDialogClient();
    if (!client || query.size() < kMinDirectoryQuery)
        return;
    // No debounce: every change asks, and only the answer to the text still typed shows.
    [](QPointer<SmartAddMemberController> self, std::shared_ptr<platform::matrix::MatrixApi> api, QString ownId,
       QString query, std::vector<MemberCandidate> local) -> QCoro::Task<void> {
        // The lambda captures nothing on purpose: its parameters live in the coroutine frame,
        // while captures would die with the lambda object at the first suspension.
        nlohmann::ordered_json answer;
        try {
            answer = co_await api->searchUsers(query.toStdString(), kDirectoryLimit);
        } catch (const std::exception& error) {
            // A failed search leaves the local hits, already shown, as they are.
            qDebug().noquote() << QStringLiteral("Matrix user directory search error: ") + core::errorText(error);
            co_return;
        }
        // Compares the text in the same trimmed, lower-case form as the query. If "an" was asked
        // and "anh" is typed by now, the answer is dropped; a mere change to "An " still accepts
        // it.
        if (!self || self->searchText_.trimmed().toLower() != query)
            co_return;
        std::vector<MemberCandidate> directory = directoryMemberHits(answer, local, self->roomMembers_, ownId);
        local.insert(local.end(), directory.begin(), directory.end());
        self->shown_ = std::move(local);
        Q_EMIT self->changed();
    }(this, client->api(), QString::fromStdString(client->userId().value_or(std::string())), query, std::move(local));
}

// Picks are matched by user id, because shown_ and selected_ hold separate copies. A pick
// therefore survives a new search and is ticked again when the person reappears.
QVariantList SmartAddMemberController::shownRows() const
{
    QVariantList rows;
    for (const MemberCandidate& candidate : shown_) {
        QVariantMap row = memberCandidateRow(candidate);
        row.insert(QStringLiteral("selected"),
                   std::any_of(selected_.begin(), selected_.end(),
                               [&candidate](const MemberCandidate& picked) { return picked.userId == candidate.userId; }));
        rows.append(row);
    }
    return rows;
}

QVariantList SmartAddMemberController::selectedRows() const
{
    QVariantList rows;
    for (const MemberCandidate& candidate : selected_)
        rows.append(memberCandidateRow(candidate));
    return rows;
}

// Compares whole user ids, ignoring case. A typed part of an id or a display name therefore still
// counts as an unlisted account, even when it matches a shown row.
bool SmartAddMemberController::offersTypedAccount() const
{
    const QString typed = searchText_.trimmed();
    return !typed.isEmpty() && std::none_of(shown_.begin(), shown_.end(), [&typed](const MemberCandidate& candidate) {
        return candidate.userId.compare(typed, Qt::CaseInsensitive) == 0;
    });
}

void SmartAddMemberController::toggle(const QString& userId)
{
    const auto candidate = std::find_if(shown_.begin(), shown_.end(),
                                        [&userId](const MemberCandidate& shown) { return shown.userId == userId; });
    // Only a person in the current rows can be toggled; people already in the room and clicks
    // during the invitations are ignored.
    if (candidate == shown_.end() || candidate->alreadyMember || inviting_)
        return;
    const auto picked = [&userId](const MemberCandidate& entry) { return entry.userId == userId; };
    if (std::any_of(selected_.begin(), selected_.end(), picked))
        selected_.erase(std::remove_if(selected_.begin(), selected_.end(), picked), selected_.end());
    else
        selected_.push_back(*candidate);
    Q_EMIT changed();
}

// Looks in selected_ rather than shown_, so a pick can be removed even when the current search
// hides it.
void SmartAddMemberController::removeSelected(const QString& userId)
{
    if (inviting_)
        return;
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                                   [&userId](const MemberCandidate& entry) { return entry.userId == userId; }),
                    selected_.end());
    Q_EMIT changed();
}

void SmartAddMemberController::selectTypedAccount()
{
    const QString typed = searchText_.trimmed();
    if (typed.isEmpty() || inviting_)
        return;
    const QString userId = typedInviteUserId(typed, core::ownServerName());
    selected_.push_back({.userId = userId, .displayName = typedInviteName(userId)});
    Q_EMIT searchCleared();
    // The text is not empty here, so this always runs search() and brings back the full list of
    // known people.
    setSearchText(QString());
    Q_EMIT changed();
}

void SmartAddMemberController::inviteSelected()
{
    if (selected_.empty() || inviting_)
        return;
    platform::matrix::MatrixClient* client = memberDialogClient();
    // Must be set before the coroutine starts, since a QCoro task runs at once up to its first
    // suspension. Without a client it finishes inside this call, and setting the flag afterwards
    // would leave it true for good.
    inviting_ = true;
    Q_EMIT changed();
    [](QPointer<SmartAddMemberController> self, std::shared_ptr<platform::matrix::MatrixApi> api, QString roomId,
       std::vector<MemberCandidate> people) -> QCoro::Task<void> {
        int succeeded = 0;
        QStringList failed;
        for (const MemberCandidate& person : people) {
            try {
                // A missing client takes the same path as a refused invitation, so everybody
                // picked ends up in the failed names.
                if (!api)
                    throw std::runtime_error("Matrix client not initialized");
                co_await api->invite(roomId.toStdString(), person.userId.toStdString());
                ++succeeded;
            } catch (const std::exception&) {
                // One failure doesn't stop the rest: with three people and the second refused, the
                // result is 2 succeeded and one name.
                failed.append(person.displayName);
            }
        }
        // Checked only after the loop: the invitations go on when the controller is gone, and just
        // the report is dropped.
        if (!self)
            co_return;
        // Reset before the signals, so a receiver of invited() can already change the selection or
        // invite again.
        self->inviting_ = false;
        Q_EMIT self->changed();
        Q_EMIT self->invited(succeeded, failed);
    }(this, client ? client->api() : nullptr, roomId_, selected_);
}

} // namespace tessaly::features::chat
