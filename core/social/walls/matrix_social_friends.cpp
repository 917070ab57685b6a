/*
 * Starts and ends friendships and follows by combining room membership with two account data
 * records, the friends list and the following map. Accepting a friend invites him to the friends
 * room, records him and then starts a follow in the background; removing him clears the record,
 * kicks him and drops the room's outbound group session. A follow joins the user's public and
 * story rooms through their aliases and stores the room ids, which an unfollow later reads back to
 * leave those rooms. Record changes go through a mutator that turns the current content into the
 * new one. Because a coroutine can resume after a logout or account switch, client and account are
 * looked at again after many of the waits.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/crypto_machine.h"
#include "platform/matrix/matrix_client.h"

#include <QElapsedTimer>
#include <cctype>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;

// How long a removal waits for the kick to come back in a sync before it gives up on the new session.
constexpr int kKickSyncWaitMs = 10000;

// The text entries of the old list, in order and once each.
Json friendsWith(const std::optional<Json>& current, const QString& friendId, bool add)
{
    // A missing record, a record that is no object and a missing key all give an empty list, so
    // the first friend needs no special case.
    const Json old = current && current->is_object() ? current->value("accepted_friends", Json::array()) : Json::array();
    Json friends = Json::array();
    const std::string id = friendId.toStdString();
    for (const Json& entry : old.is_array() ? old : Json::array()) {
        // The friend's own id is dropped here even when adding, and line by line the list loses
        // non-text and repeated entries. With ["@a", "@b", "@a"] and "@b" to add, "@a" is kept
        // once, "@b" is skipped, and the push below gives ["@a", "@b"]. Accepting the same friend
        // twice therefore never doubles him, but moves him to the end.
        if (entry.is_string() && entry != id && std::find(friends.begin(), friends.end(), entry) == friends.end())
            friends.push_back(entry);
    }
    if (add)
        friends.push_back(id);
    return {{"accepted_friends", friends}, {"updated_at", socialTimestampText()}};
}

// Answers from the local store, so a change made on the server shows up here only once the store
// has it. A pending invitation counts as being in the room. An unknown room, a missing member
// event or a membership that is not text gives false.
bool inRoom(MatrixClient& client, const std::string& roomId, const std::string& userId)
{
    const auto room = client.getRoomById(roomId);
    const auto member = room ? room->memberState(userId) : std::nullopt;
    const Json membership = member && member->content.is_object() ? member->content.value("membership", Json()) : Json();
    return membership == "join" || membership == "invite";
}

// Strict: a "%" must start two hex digits and the bytes must be UTF-8.
QString urlDecoded(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // After a valid escape the loop simply walks on over its two digits, since neither of them
        // can be a "%".
        if (bytes[i] != '%')
            continue;
        // The length test comes first so that the two reads behind it stay inside the array: "%4"
        // has size 2, and 0 + 2 >= 2 throws, while "%41" has size 3 and passes. The casts matter
        // because isxdigit is undefined for negative char values.
        if (i + 2 >= bytes.size() || !isxdigit(static_cast<unsigned char>(bytes[i + 1])) ||
            !isxdigit(static_cast<unsigned char>(bytes[i + 2])))
            throw std::invalid_argument("the user id is not valid URL encoding");
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(bytes);
    const QString result = QString::fromUtf8(decoded);
    // fromUtf8 does not fail on bad bytes but puts a replacement character in their place, so only
    // the round trip reveals them. "%FF" decodes to the byte FF, becomes U+FFFD and encodes back
    // as EF BF BD, which differs and throws.
    if (result.toUtf8() != decoded)
        throw std::invalid_argument("the user id is not valid URL encoding");
    return result;
}

} // namespace

// Runs invitation, record and follow in that order and names a failed invitation or record in
// unfinishedSteps instead of throwing for it. A failed step ends the run, so nobody is recorded as
// a friend without an invitation or a membership in the room.
QCoro::Task<FriendSharingOutcome> MatrixSocialService::acceptFriendSharing(QString friendId)
{
    FriendSharingOutcome outcome;
    const auto account = currentAccount();
    const QString id = friendId.trimmed();
    // Signed out, an empty id and the user's own id all return before any request, with no step
    // listed.
    if (!_client() || !account || id.isEmpty() || id.toStdString() == account->userId)
        co_return outcome;
    // Only a friend who can read the friends timeline counts as one: the room comes first.
    const auto friendsRoom = co_await ensureMySocialRoom(true, QStringLiteral("friends"));
    // The wait above may have outlived the client, so the pointer is fetched again and the account
    // compared with the one from the start; otherwise the invitation could go out under another
    // login.
    auto* client = _client();
    if (!friendsRoom || !client || currentAccount() != account) {
        outcome.unfinishedSteps << QStringLiteral("invitation");
        co_return outcome;
    }
    try {
        const auto api = client->api();
        const std::string invitee = id.toStdString();
        co_await api->invite(*friendsRoom, invitee);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("acceptFriendSharing invite note: ") + QString::fromUtf8(error.what()));
        // Refused because he is already there: nothing is missing.
        client = _client();
        // A refused invitation is no failure if the store already has him as joined or invited. In
        // that case the run goes on to the record, which also lets a repeated accept complete one
        // that had stopped there.
        if (!client || !inRoom(*client, *friendsRoom, id.toStdString())) {
            outcome.unfinishedSteps << QStringLiteral("invitation");
            co_return outcome;
        }
    }
    try {
        // The id is captured by value, so the mutator does not depend on this coroutine's locals
        // when it is run.
        Mutator mutator = [id](const std::optional<Json>& current) {
            return friendsWith(current, id, true);
        };
        co_await _mutateAccountData("im.veska.social.friends", std::move(mutator));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("acceptFriendSharing record note: ") + QString::fromUtf8(error.what()));
        // The invitation stays in place here. Only the record is reported, and the follow is not
        // started.
        outcome.unfinishedSteps << QStringLiteral("record");
        co_return outcome;
    }
    // The lambda captures nothing and takes its data as parameters, because parameters are copied
    // into the coroutine frame while captures would die with the temporary lambda at the end of
    // this statement. The follow is not awaited and catches its own errors, so it cannot change
    // the outcome.
    spawn([](MatrixSocialService* self, QString user) -> QCoro::Task<void> {
        try {
            co_await self->followUser(user);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("acceptFriendSharing follow note: ") + QString::fromUtf8(error.what()));
        }
    }(this, id));
    debugConsole(QStringLiteral("acceptFriendSharing done for ") + id);
    co_return outcome;
}

// The order matters: record, kick, wait for the membership change, then the session. A failed
// record does not stop the later steps, but a friend still counted in the room does stop the
// session step.
QCoro::Task<FriendSharingOutcome> MatrixSocialService::removeFriendSharing(QString friendId)
{
    FriendSharingOutcome outcome;
    const auto account = currentAccount();
    const QString id = friendId.trimmed();
    if (!_client() || !account || id.isEmpty())
        co_return outcome;
    const std::string user = id.toStdString();
    try {
        Mutator mutator = [id](const std::optional<Json>& current) {
            return friendsWith(current, id, false);
        };
        co_await _mutateAccountData("im.veska.social.friends", std::move(mutator));
    } catch (const std::exception& error) {
        // The friend still goes from the room: the record is not what lets him read.
        debugConsole(QStringLiteral("removeFriendSharing record note: ") + QString::fromUtf8(error.what()));
        outcome.unfinishedSteps << QStringLiteral("record");
    }
    const auto friendsRoom = co_await ensureMySocialRoom(false, QStringLiteral("friends"));
    // A QPointer turns null when the client is destroyed, which the loop below relies on after
    // each of its waits.
    QPointer<MatrixClient> client(_client());
    if (!friendsRoom || !client || currentAccount() != account)
        co_return outcome;
    const std::string roomId = *friendsRoom;
    // A failed kick only skips the waiting. The membership test after the loop still decides, so a
    // friend who had already left does not block the session step.
    bool kicked = true;
    try {
        const auto api = client->api();
        co_await api->kick(roomId, user);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("removeFriendSharing kick note: ") + QString::fromUtf8(error.what()));
        kicked = false;
    }
    // The next session must go only to who is left: wait until the store no longer counts him.
    QElapsedTimer waited;
    waited.start();
    // A sync may arrive without the membership change, hence the loop. Each round waits only for
    // what is left of the limit: after 3000 ms the next wait is at most 7000 ms.
    while (kicked && client && inRoom(*client, roomId, user) && waited.elapsed() < kKickSyncWaitMs)
        co_await nextSyncWithin(client.data(), std::chrono::milliseconds(kKickSyncWaitMs - waited.elapsed()));
    // Both steps are listed together because the session is deliberately left alone while he still
    // counts as a member: a new one would be shared with him again.
    if (!client || currentAccount() != account || inRoom(*client, roomId, user)) {
        outcome.unfinishedSteps << QStringLiteral("kick") << QStringLiteral("outbound_session");
        co_return outcome;
    }
    try {
        // Without an encryption object there is no session to drop, and no step is reported.
        if (auto* encryption = client->encryption())
            encryption->machine().invalidateGroupSession(roomId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("removeFriendSharing outbound session note: ") + QString::fromUtf8(error.what()));
        outcome.unfinishedSteps << QStringLiteral("outbound_session");
    }
    debugConsole(QStringLiteral("removeFriendSharing done for ") + id);
    co_return outcome;
}

// Returns true once the following record is written, even if neither room could be joined; false
// means nothing was recorded. An error while writing the record reaches the caller.
QCoro::Task<bool> MatrixSocialService::followUser(QString userId)
{
    const auto account = currentAccount();
    auto* client = _client();
    const QString id = userId.trimmed();
    if (!client || !account || id.isEmpty() || id.toStdString() == account->userId)
        co_return false;
    // Both aliases are built with this server's name, whatever server name the user id carries.
    const QString domain = ownServerName();
    const QString publicAlias = publicTimelineFullAlias(id, domain);
    const QString storyAlias = storyRoomFullAlias(id, domain);
    std::vector<std::pair<const char*, std::string>> joined;
    const std::vector<std::pair<const char*, QString>> targets = {{"public_room_id", publicAlias},
                                                                   {"story_room_id", storyAlias}};
    const std::string owner = id.toStdString();
    for (const auto& target : targets) {
        const std::string alias = target.second.toStdString();
        const std::optional<std::string> roomId = co_await joinUsersRoom(alias, owner);
        if (roomId)
            joined.emplace_back(target.first, *roomId);
        else
            debugConsole(QStringLiteral("followUser: no room of theirs under ") + target.second);
    }
    // The joins may have taken long enough for an account switch, and the follow must not land in
    // another account's record.
    if (currentAccount() != account)
        co_return false;
    const std::string followed = id.toStdString();
    Mutator mutator = [=](const std::optional<Json>& current) {
        Json following = current && current->is_object() ? current->value("following", Json::object()) : Json::object();
        if (!following.is_object())
            following = Json::object();
        // The entry is built anew and replaces any earlier one for this user. If only the public
        // room was joined, it holds public_room_id, both aliases and followed_at, but no
        // story_room_id.
        Json entry = Json::object();
        for (const auto& [key, roomId] : joined)
            entry[key] = roomId;
        entry["public_alias"] = publicAlias.toStdString();
        entry["story_alias"] = storyAlias.toStdString();
        entry["followed_at"] = socialTimestampText();
        following[followed] = entry;
        return Json{{"following", following}, {"updated_at", socialTimestampText()}};
    };
    co_await _mutateAccountData("app.social.following", std::move(mutator));
    co_return true;
}

// Gives the room id only if the join worked and the room was made by the expected owner. Every
// other case gives nullopt, which followUser treats as "no such room".
QCoro::Task<std::optional<std::string>> MatrixSocialService::joinUsersRoom(std::string target, std::string ownerId)
{
    auto* client = _client();
    if (!client)
        co_return std::nullopt;
    const auto api = client->api();
    std::string roomId;
    try {
        roomId = co_await api->join(target);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    client = _client();
    if (!client)
        co_return std::nullopt;
    // Anyone may put a room under someone's alias: only his own counts as his wall.
    const std::optional<bool> madeByOwner = co_await peekRoomMadeBy(*client, roomId, ownerId);
    // The comparison with an optional also catches nullopt, so a room whose maker cannot be
    // determined is left just like one made by somebody else. A failed leave changes nothing in
    // the answer.
    if (madeByOwner != true) {
        try {
            co_await api->leave(roomId);
        } catch (const std::exception&) {
        }
        co_return std::nullopt;
    }
    const auto room = client->getRoomById(roomId);
    // Right after a join the store may not have the room yet. The settings are then skipped, and
    // the id is still returned.
    if (room)
        co_await _applySilentSocialRoomSettings(*room);
    co_return roomId;
}

// Leaves the recorded rooms first, since their ids are found only in the entry that the last step
// erases.
QCoro::Task<void> MatrixSocialService::unfollowUser(QString userId)
{
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account)
        co_return;
    // Unlike followUser, this takes the id URL-encoded. A malformed one throws here, before any
    // room is left or record changed.
    const QString id = urlDecoded(userId).trimmed();
    // This map is a copy, so the entry stays valid across the waits in the loop.
    const auto following = getFollowingMap();
    if (const auto entry = following.find(id); entry != following.end()) {
        static const char* const keys[] = {"public_room_id", "story_room_id"};
        for (const char* key : keys) {
            const std::string roomId = entry->second.value(QLatin1String(key)).toString().toStdString();
            client = _client();
            // Skips a room that was never joined during the follow, as its key is absent and reads
            // as empty text, and one the store does not know.
            if (roomId.empty() || !client || !client->getRoomById(roomId))
                continue;
            try {
                const auto api = client->api();
                co_await api->leave(roomId);
            } catch (const std::exception&) {
            }
        }
    }
    const std::string removed = id.toStdString();
    Mutator mutator = [removed](const std::optional<Json>& current) {
        Json following = current && current->is_object() ? current->value("following", Json::object()) : Json::object();
        if (!following.is_object())
            following = Json::object();
        // Erasing an id that is not there does nothing, so unfollowing twice is harmless. The
        // entry goes even if leaving a room failed above.
        following.erase(removed);
        return Json{{"following", following}, {"updated_at", socialTimestampText()}};
    };
    co_await _mutateAccountData("app.social.following", std::move(mutator));
}

} // namespace tessaly::core
