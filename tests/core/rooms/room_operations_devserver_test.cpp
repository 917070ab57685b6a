/*
 * Runs the room service against a devserver on which a second account is registered through
 * matrix-nio, and checks what it did from several sides. The fixture's helpers wait on sync
 * signals until our client shows a result, while serverEvents and invitedTo ask the server
 * directly, so a local echo cannot pass for a sent event. The peer acts either through the nio
 * script or through peerApi, a plain API session signed in with the same account. The waits
 * matter: the service works from what the client has synced, so a test lets a change arrive before
 * making the call that depends on it.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/list/direct_chats.h"
#include "platform/crypto/secure_random.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/timeline.h"
#include "platform/plugins/geolocation_plugin.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/rooms/sending/send_failure_of.h"
#include "tests/platform/matrix/nio_peer_process.h"

#include <algorithm>

namespace tessaly::core {
namespace {

// The client's rooms but the social ones, which the first syncs make in the
// background whenever they come.
std::size_t chatRoomCount(platform::matrix::MatrixClient& client)
{
    // Equal counts before and after a call show that it left no extra chat room; with the social
    // rooms included, a background sync could change the number in between.
    const std::vector<platform::matrix::Room> all = client.rooms();
    return std::size_t(std::count_if(all.begin(), all.end(), [](const platform::matrix::Room& room) {
        return !MatrixSocialService::isSocialRoom(room);
    }));
}

using platform::matrix::Timeline;
using platform::matrix::TimelineItem;

// A position source set by hand. Both answers are read from public fields at the time of the call,
// so a registered instance can be changed between two sends.
class FixedGeolocation final : public plugins::GeolocationPlugin {
public:
    // Independent of position, so a source can be available and still have no position to give.
    bool available = true;
    std::optional<plugins::GeoPosition> position;
    bool isAvailable() const override { return available; }
    std::optional<plugins::GeoPosition> currentPosition() override { return position; }
};

// Our account and a matrix-nio peer on one devserver.
class RoomOperationsTest : public RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        // The peer is registered after the base set-up. A failed ASSERT here is fatal, and gtest
        // then skips the test body, so no test runs with an empty nioUserId_.
        RoomServiceDevserverTest::SetUp();
        nioUserId_ = testing::registerPeerAccount(url(), nioUser_, nioPassword_);
        ASSERT_FALSE(nioUserId_.isEmpty());
    }
    void TearDown() override
    {
        // The plug-in is set on the class, not on one service object, and a test registers the
        // address of a local variable. Clearing it here keeps that address from reaching the next
        // test, also when the test stopped at a failed ASSERT.
        MatrixRoomService::setGeolocationPlugin(nullptr);
        RoomServiceDevserverTest::TearDown();
    }

    QString url() const { return server_.url().toString(); }
    QString ownId() const { return session().userId().value_or(QString()); }

    testing::ProcessResult nio(QStringList arguments) const
    {
        // The command must come first in the list, as the account details go in right behind it:
        // {"join", roomId} becomes join, url, user, password, roomId.
        arguments.insert(1, url());
        arguments.insert(2, nioUser_);
        arguments.insert(3, nioPassword_);
        return testing::runNioPeer(arguments);
    }

    // Syncs until the client shows the room with that membership.
    std::optional<platform::matrix::Room> awaitMembership(const QString& roomId, const std::string& membership)
    {
        // The room is looked up anew in each check, so one the client does not know yet just
        // counts as not there. A timeout adds a non-fatal failure and gives nullopt; callers that
        // go on to use the room must ASSERT it first.
        if (testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
                const auto room = client().getRoomById(roomId.toStdString());
                return room && room->membership() == membership;
            }))
            return client().getRoomById(roomId.toStdString());
        ADD_FAILURE() << "the room never showed " << membership;
        return std::nullopt;
    }

    // Syncs until the client holds the room's state event.
    static std::optional<platform::matrix::StoredEvent> awaitState(const platform::matrix::Room& room, const char* type,
                                                                   const std::string& stateKey = {})
    {
        // The outcome of the wait is not reported here: if the event never came, the result is
        // empty and the caller has to check it. The same Room is asked again each time, so this
        // relies on it showing state synced after it was fetched.
        testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                           [&] { return room.state(type, stateKey).has_value(); });
        return room.state(type, stateKey);
    }

    Timeline& openTimeline(const QString& roomId)
    {
        // Retained before the timeline is asked for, and not released by any helper here, since
        // the returned reference stays in use for the rest of the test.
        rooms().retainRoomTimeline(roomId);
        Timeline* timeline = rooms().getOrCreateTimeline(roomId);
        EXPECT_TRUE(timeline);
        return *timeline;
    }

    static const TimelineItem* awaitItem(Timeline& timeline, const std::function<bool(const TimelineItem&)>& matches)
    {
        // Points into the timeline's own items, so read it before the timeline changes again.
        const TimelineItem* found = nullptr;
        if (testing::waitUntil(&timeline, &Timeline::changed, [&] {
                const auto& items = timeline.items();
                const auto match = std::find_if(items.begin(), items.end(), matches);
                found = match == items.end() ? nullptr : &*match;
                return found != nullptr;
            }))
            return found;
        ADD_FAILURE() << "the timeline never showed the item";
        return nullptr;
    }

    // The room's events as the server holds them, newest first.
    Json serverEvents(const QString& roomId) const
    {
        // One page of at most 50 events. Tests that compare its size before and after a call can
        // notice a new event only while the room holds fewer than 50.
        return awaitTask(client().api()->messages(roomId.toStdString(), std::nullopt,
                                                  platform::matrix::Direction::Backward, 50))["chunk"];
    }

    // The room's members with an open invite, as the server lists them.
    std::vector<std::string> invitedTo(const QString& roomId) const
    {
        // The tests use this to see which invites got through. Members who joined or left are
        // filtered out, and so is an entry without a membership, which reads as "".
        const Json members = awaitTask(client().api()->members(roomId.toStdString()));
        std::vector<std::string> invited;
        for (const Json& member : members["chunk"])
            if (member["content"].value("membership", "") == "invite")
                invited.push_back(member.value("state_key", ""));
        return invited;
    }

    // The peer's own requests, signed in apart from the nio script.
    platform::matrix::MatrixApi& peerApi()
    {
        // Signs in on first use and keeps the session, so later calls act with the same access
        // token and tests that never need it make no login.
        if (!peerApi_) {
            peerApi_ = std::make_unique<platform::matrix::MatrixApi>(peerHttp_, server_.url());
            const auto login = awaitTask(peerApi_->loginWithPassword(nioUser_.toStdString(), nioPassword_.toStdString()));
            peerApi_->setAccessToken(login.accessToken);
        }
        return *peerApi_;
    }

    // A one-to-one room of ours with the peer invited, recorded as direct.
    QString directRoomWithPeer(const char* name)
    {
        // Goes through the raw API because createDM would reuse an existing room, and the tests
        // need several with one peer. No m.direct is written here; the tests that call this set it
        // themselves afterwards.
        Json body = {{"name", name}, {"is_direct", true}, {"invite", Json::array({nioUserId_.toStdString()})}};
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        awaitMembership(roomId, "join");
        return roomId;
    }

    // Syncs until the room's newest event is that one.
    void awaitLatest(const QString& roomId, const QString& eventId)
    {
        // A room that is missing or has no events gives an empty list and keeps the wait going.
        // Tests call this before createDM, whose choice between equal rooms depends on the newest
        // event the client knows.
        const bool shown = testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(roomId.toStdString());
            const auto latest = room ? room->latestEvents(1) : std::vector<platform::matrix::StoredEvent>();
            return !latest.empty() && latest.front().eventId == eventId.toStdString();
        });
        if (!shown)
            ADD_FAILURE() << "the room never showed its newest event";
    }

    // Our image of those bytes in the room, as its message reads.
    TimelineMessage sentImage(const QString& roomId, const QByteArray& bytes)
    {
        // The message gets no mediaUrl, so a copy of it has to find the bytes through its event id
        // and source room. The bytes need not be a real image; 32 by 16 is merely the size stated
        // with them.
        const std::optional<QString> noCaption;
        TimelineMessage image;
        image.type = MessageType::image;
        image.senderName = QStringLiteral("Bình");
        image.filename = QStringLiteral("ảnh.png");
        image.mimetype = QStringLiteral("image/png");
        image.width = 32;
        image.height = 16;
        image.eventId = awaitTask(rooms().sendImage(bytes, noCaption, *image.filename, *image.mimetype, roomId, 32, 16));
        return image;
    }

    // Declared before peerApi_, which is built on it, so that it is destroyed after it.
    platform::http::HttpClient peerHttp_;
    std::unique_ptr<platform::matrix::MatrixApi> peerApi_;
    const QString nioUser_ = QString::fromStdString(testing::uniqueLocalpart("nio-ops"));
    const QString nioPassword_ = QStringLiteral("nio-pw-123456");
    // The full user id from the registration, as invites and m.direct need it; nioUser_ is just
    // the name used to sign in.
    QString nioUserId_;
};

bool isRedacted(const Json& content)
{
    // Redaction strips a message's content but leaves the object, so {} passes. The type check
    // keeps a null content from passing as well.
    return content.is_object() && !content.contains("body");
}

TEST_F(RoomOperationsTest, AnEditAndARedactionShowInOurTimelineAndAtTheNioPeer)
{
    // Created without an encryption event, so that the peer's dump and our timeline can be
    // compared as plain content.
    Json body = {{"name", "Sửa và xoá"}, {"invite", Json::array({nioUserId_.toStdString()})}};
    const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
    awaitMembership(roomId, "join");
    ASSERT_TRUE(testing::nioPeerSucceeded(nio({"join", roomId})));
    Timeline& timeline = openTimeline(roomId);

    const QString original = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Bản gốc")));
    // Counts the local echo callback, which must have run exactly once by the time the edit's task
    // is done.
    int echoes = 0;
    const QString edit =
        awaitTask(rooms().editMessage(roomId, original, QStringLiteral("Bản đã sửa"), [&] { ++echoes; }));
    EXPECT_EQ(echoes, 1);
    const QString doomed = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Sẽ xoá")));
    // deleteMessage takes the event id before the room id, the reverse of editMessage. Both are
    // plain strings, so the compiler does not notice a swap.
    EXPECT_TRUE(awaitTask(rooms().deleteMessage(doomed, roomId, QStringLiteral("User deleted message"))));
    // The redacted event stays in the timeline under its own id and only loses its body, so the
    // wait looks for both together.
    EXPECT_TRUE(awaitItem(timeline, [&](const TimelineItem& item) {
        return item.event.eventId == doomed.toStdString() && isRedacted(item.event.content);
    }));

    // The dump is taken once the redaction has come back to us through sync, so the server has
    // surely applied it by then.
    const testing::ProcessResult dumped = nio({"dump", roomId});
    ASSERT_TRUE(testing::nioPeerSucceeded(dumped));
    std::optional<Json> seenEdit;
    std::optional<Json> seenDoomed;
    for (const Json& event : Json::parse(dumped.standardOutput.toStdString())) {
        if (event.value("event_id", "") == edit.toStdString())
            seenEdit = event["content"];
        if (event.value("event_id", "") == doomed.toStdString())
            seenDoomed = event["content"];
    }
    ASSERT_TRUE(seenEdit);
    // The edit is an event of its own with its own id. It points at the original by event_id and
    // carries the replacement text in m.new_content.
    EXPECT_EQ((*seenEdit)["m.relates_to"].value("rel_type", ""), "m.replace");
    EXPECT_EQ((*seenEdit)["m.relates_to"].value("event_id", ""), original.toStdString());
    EXPECT_EQ((*seenEdit)["m.new_content"].value("body", ""), "Bản đã sửa");
    ASSERT_TRUE(seenDoomed);
    EXPECT_TRUE(isRedacted(*seenDoomed)) << seenDoomed->dump();

    // An event the room does not hold is left alone, and nothing claims it was recalled.
    EXPECT_FALSE(awaitTask(rooms().deleteMessage(QStringLiteral("$missing+event"), roomId)));
}

TEST_F(RoomOperationsTest, TheVaultIsTheEncryptedRoomWeCreatedAloneNeverARoomCalledSo)
{
    // Two decoys bear the vault's name: this room of the peer's, which we join, and a plain one of
    // our own. A lookup by name, or by name and creator, would pick one of them.
    const testing::ProcessResult created = nio({"create", QStringLiteral("Cloud của tôi"), ownId()});
    ASSERT_TRUE(testing::nioPeerSucceeded(created));
    const QString theirs = created.standardOutput.trimmed();
    awaitMembership(theirs, "invite");
    awaitTask(client().api()->join(theirs.toStdString()));
    awaitMembership(theirs, "join");
    const QString plainOfOurs = createRoom("Cloud của tôi");

    const QString vault = awaitTask(rooms().getOrCreateSelfChatRoom());
    EXPECT_NE(vault, theirs);
    EXPECT_NE(vault, plainOfOurs);
    const auto room = awaitMembership(vault, "join");
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->encryption());
    EXPECT_EQ(room->name(), "Cloud của tôi");
    // A second call must find the room the first one made, or saving twice would spread the
    // messages over two vaults.
    EXPECT_EQ(awaitTask(rooms().getOrCreateSelfChatRoom()), vault);

    TimelineMessage text;
    text.body = QStringLiteral("Ghi nhớ");
    EXPECT_EQ(awaitTask(rooms().saveMessageToPersonalVault(theirs, text)), vault);
    Timeline& timeline = openTimeline(vault);
    // The vault is encrypted, so the readable body is in the decrypted content once there is one.
    // The message has no senderName, which is why the header says "Tin nhắn" where a name would
    // stand.
    EXPECT_TRUE(awaitItem(timeline, [](const TimelineItem& item) {
        const Json& content = item.decrypted ? item.decrypted->content : item.event.content;
        return content.value("body", "") == "📌 [Lưu từ Tin nhắn]:\nGhi nhớ";
    }));

    // Media is never saved as a link in place of its bytes.
    TimelineMessage image;
    image.type = MessageType::image;
    image.body = QStringLiteral("ảnh.jpg");
    // There is a link but no event id to load the bytes from, so the save has to fail and not pass
    // the link on.
    image.mediaUrl = QStringLiteral("mxc://devserver/encrypted-without-key");
    const std::size_t before = serverEvents(vault).size();
    EXPECT_EQ(failureOf(rooms().saveMessageToPersonalVault(theirs, image)).code(),
              QStringLiteral("MEDIA_COPY_UNAVAILABLE"));
    EXPECT_EQ(serverEvents(vault).size(), before);
}

TEST_F(RoomOperationsTest, AnImageCopyIsItsBytesSentAgainAndBytesThatCannotLoadSendNothing)
{
    const QString source = createRoom("Nguồn");
    const QString target = createRoom("Đích");
    // Random bytes, so that an equal download further down can only be this very content.
    const QByteArray bytes = platform::crypto::randomBytes(4 * 1024);
    TimelineMessage image = sentImage(source, bytes);

    const QString forwarded = awaitTask(rooms().forwardMessage(source, target, image));
    const QString vault = awaitTask(rooms().saveMessageToPersonalVault(source, image));
    // An image without a caption gets the copy's header alone as its body, without the colon and
    // text that follow it in a text copy.
    const std::pair<QString, std::string> copies[] = {{target, "📌 [Chuyển tiếp từ Bình]"},
                                                      {vault, "📌 [Lưu từ Bình]"}};
    for (const auto& [roomId, caption] : copies) {
        SCOPED_TRACE(caption);
        Timeline& timeline = openTimeline(roomId);
        const TimelineItem* copy = awaitItem(timeline, [&](const TimelineItem& item) {
            const Json& content = item.decrypted ? item.decrypted->content : item.event.content;
            return content.value("msgtype", "") == "m.image" && content.value("body", "") == caption;
        });
        ASSERT_TRUE(copy);
        // Only forwardMessage returns the new event's id; saving returns the id of the vault room.
        if (roomId == target) {
            EXPECT_EQ(copy->event.eventId, forwarded.toStdString());
        }
        // Copied out of the item before the download is awaited, as a sync during that time may
        // change the list the pointer goes into.
        const QString copyId = QString::fromStdString(copy->event.eventId);
        EXPECT_EQ(awaitTask(rooms().downloadAttachmentBytes(roomId, copyId)), std::optional(bytes));
    }

    // An image whose upload is gone: the copy fails and no link goes in its place.
    const std::string lost = awaitTask(client().api()->uploadMedia(bytes, "image/png", "a.png")) + "-gone";
    const Json content = {{"msgtype", "m.image"}, {"body", "ảnh.png"}, {"url", lost}};
    // Only the event id moves to the broken event. Name, type and size stay those of the image
    // that copied well, so what fails is loading the bytes.
    image.eventId = QString::fromStdString(
        awaitTask(client().api()->sendMessageEvent(source.toStdString(), "m.room.message", "lost-image", content)));
    // The copy is held as a function because a QCoro task starts running as soon as it is called.
    // Built in the table, both copies would have run before the event counts were taken.
    struct Failure {
        QString roomId;
        std::function<QCoro::Task<QString>()> copy;
        QString message;
    };
    const std::vector<Failure> failures = {
        {target, [&] { return rooms().forwardMessage(source, target, image); },
         QStringLiteral("Không thể tải dữ liệu ảnh để chuyển tiếp")},
        {vault, [&] { return rooms().saveMessageToPersonalVault(source, image); },
         QStringLiteral("Không thể tải dữ liệu ảnh để lưu")},
    };
    for (const Failure& row : failures) {
        SCOPED_TRACE(row.message.toStdString());
        const std::size_t before = serverEvents(row.roomId).size();
        const MessageSendException failure = failureOf(row.copy());
        EXPECT_EQ(failure.message(), row.message);
        EXPECT_EQ(failure.code(), QStringLiteral("MEDIA_COPY_UNAVAILABLE"));
        EXPECT_EQ(serverEvents(row.roomId).size(), before);
    }
}

TEST_F(RoomOperationsTest, ALocationComesFromThePositionPluginOrTheSendIsRefused)
{
    const QString roomId = createRoom("Vị trí");
    openTimeline(roomId);
    FixedGeolocation geolocation;
    struct Case {
        const char* name;
        bool registered;
        bool available;
        std::optional<plugins::GeoPosition> position;
    };
    // The first row leaves a usable position in the unregistered source, so its refusal shows that
    // nothing but the registered plug-in is asked. The last row is available but empty, which must
    // be refused too and not sent as some default place.
    const std::vector<Case> refused = {
        {"no plug-in", false, true, plugins::GeoPosition{1, 2, 3}},
        {"a desktop without a position source", true, false, std::nullopt},
        {"no position now", true, true, std::nullopt},
    };
    for (const Case& row : refused) {
        geolocation.available = row.available;
        geolocation.position = row.position;
        MatrixRoomService::setGeolocationPlugin(row.registered ? &geolocation : nullptr);
        const MessageSendException failure =
            failureOf(rooms().sendLocation(QStringLiteral("Vị trí hiện tại"), roomId));
        EXPECT_EQ(failure.code(), QStringLiteral("LOCATION_UNAVAILABLE")) << row.name;
        EXPECT_EQ(failure.message(), QStringLiteral("Không xác định được vị trí của thiết bị. Vị trí chưa được gửi."))
            << row.name;
    }
    // The refusals must also hold on the server: no location event may have gone out before the
    // exception was raised.
    for (const Json& event : serverEvents(roomId))
        EXPECT_NE(event["content"].value("msgtype", ""), "m.location");

    geolocation.available = true;
    // Coordinates are written with six decimals, so 21.0285 becomes 21.028500 and 105.8542 becomes
    // 105.854200. The third value, 12, does not appear in the URI.
    geolocation.position = plugins::GeoPosition{21.0285, 105.8542, 12};
    MatrixRoomService::setGeolocationPlugin(&geolocation);
    const std::optional<QString> sent = awaitTask(rooms().sendLocation(QStringLiteral("Ở đây"), roomId));
    ASSERT_TRUE(sent);
    const Json content =
        awaitTask(client().api()->event(roomId.toStdString(), sent->toStdString()))["content"];
    EXPECT_EQ(content.value("msgtype", ""), "m.location");
    EXPECT_EQ(content.value("body", ""), "Ở đây");
    EXPECT_EQ(content.value("geo_uri", ""), "geo:21.028500,105.854200");
    // The position source still works here, so the empty result is due to the unknown room alone.
    // That case is reported by an empty optional, a missing position by an exception.
    EXPECT_FALSE(awaitTask(rooms().sendLocation(QStringLiteral("Ở đây"), QStringLiteral("!unknown:devserver"))));
}

TEST_F(RoomOperationsTest, ADirectRoomIsNeverWithOurselvesOrNobodyAndGoesIntoOurMDirect)
{
    // The last value is our own id behind a space: it has to be trimmed before the comparison, or
    // it would pass as somebody else.
    for (const QString& userId : {QString(), QStringLiteral("  "), ownId(), QStringLiteral(" ") + ownId()})
        EXPECT_THROW(awaitTask(rooms().createDM(userId)), std::invalid_argument) << userId.toStdString();

    const QString direct = awaitTask(rooms().createDM(nioUserId_));
    const auto room = awaitMembership(direct, "join");
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->encryption());
    // Read from the server, not from the client's synced copy. m.direct maps a user id to a list
    // of room ids.
    const Json recorded = awaitTask(client().api()->accountData(*client().userId(), "m.direct"));
    EXPECT_EQ(recorded.value(nioUserId_.toStdString(), Json::array()), Json::array({direct.toStdString()}));
    // The peer is merely invited and has not joined, yet the room is found again and no second one
    // is made.
    EXPECT_EQ(awaitTask(rooms().createDM(nioUserId_)), direct);
}

TEST_F(RoomOperationsTest, AnOldDirectRoomWeCannotJoinAgainGivesWayToANewOne)
{
    const QString old = awaitTask(rooms().createDM(nioUserId_));
    awaitMembership(old, "join");
    // Left through the raw API, behind the service's back, so m.direct still names the room. The
    // peer never joined, so nobody remains in it to invite us back.
    awaitTask(client().api()->leave(old.toStdString()));
    const auto left = awaitMembership(old, "leave");
    ASSERT_TRUE(left);
    // Still the direct room with the peer that the search finds first.
    ASSERT_TRUE(isDirectChatRoom(*left, {}, ownId()));
    ASSERT_EQ(getOtherUserIdInRoom(*left, ownId()), nioUserId_);

    const QString fresh = awaitTask(rooms().createDM(nioUserId_));
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(awaitMembership(fresh, "join"));
    const Json recorded = awaitTask(client().api()->accountData(*client().userId(), "m.direct"));
    // The new room is added behind the old one; the peer's existing entry is kept.
    EXPECT_EQ(recorded.value(nioUserId_.toStdString(), Json::array()),
              Json::array({old.toStdString(), fresh.toStdString()}));
}

TEST_F(RoomOperationsTest, AGroupAndASpaceAreCreatedWithTheirStateAndTheSpaceListsItsJoinedRooms)
{
    // One invite should survive: the peer appears twice, once with a leading space, and the rest
    // are an id without "@", ourselves and an empty string.
    const QStringList invites = {QStringLiteral(" ") + nioUserId_, nioUserId_, QStringLiteral("no-at:localhost"),
                                 ownId(), QString()};
    const QString group = awaitTask(rooms().createGroup(std::nullopt, std::nullopt, true, invites, false,
                                                        QStringLiteral("  Nhóm mới "), std::nullopt));
    const auto groupRoom = awaitMembership(group, "join");
    ASSERT_TRUE(groupRoom);
    EXPECT_EQ(groupRoom->name(), "Nhóm mới");
    EXPECT_TRUE(groupRoom->encryption());
    ASSERT_TRUE(groupRoom->state("im.veska.room_type"));
    EXPECT_EQ(groupRoom->state("im.veska.room_type")->content.value("type", ""), "group");
    // With one invited peer the group has two members, just like a direct room, and must still not
    // be taken for one.
    EXPECT_FALSE(isDirectChatRoom(*groupRoom, {}, ownId()));
    EXPECT_EQ(invitedTo(group), std::vector<std::string>({nioUserId_.toStdString()}));

    const QString space = awaitTask(rooms().createSpace(false, QStringLiteral("Không gian")));
    const auto spaceRoom = awaitMembership(space, "join");
    ASSERT_TRUE(spaceRoom);
    EXPECT_TRUE(isSpaceRoom(*spaceRoom));
    EXPECT_EQ(spaceRoom->joinRule(), "invite");
    // The fallback of -1 makes a missing key fail; with 0 as the fallback, an absent
    // events_default would look correct.
    const Json powers = spaceRoom->state("m.room.power_levels")->content;
    EXPECT_EQ(powers.value("events_default", -1), 0);
    EXPECT_EQ(powers.value("state_default", -1), 50);
    std::vector<QString> spaces;
    for (const RoomInfo& info : rooms().getSpaces())
        spaces.push_back(info.roomId);
    EXPECT_EQ(spaces, std::vector<QString>({space}));

    // Children: the group, a room we are only invited to and a nested space.
    const testing::ProcessResult created = nio({"create", QStringLiteral("Chỉ được mời"), ownId()});
    ASSERT_TRUE(testing::nioPeerSucceeded(created));
    const QString invitedOnly = created.standardOutput.trimmed();
    awaitMembership(invitedOnly, "invite");
    const QString nested = awaitTask(rooms().createSpace(false, QStringLiteral("Con")));
    for (const QString& child : {group, invitedOnly, nested}) {
        // A space child needs a via list of servers; without one the m.space.child event does not
        // count as a link.
        const Json via = {{"via", Json::array({"localhost"})}};
        awaitTask(client().api()->sendStateEvent(space.toStdString(), "m.space.child", child.toStdString(), via));
    }
    // The children are sent one after another with nested last, so once its event has synced the
    // two before it have as well.
    awaitState(*spaceRoom, "m.space.child", nested.toStdString());
    std::vector<QString> children;
    for (const RoomInfo& info : rooms().getRoomsInSpace(space))
        children.push_back(info.roomId);
    EXPECT_EQ(children, std::vector<QString>({group}));
}

TEST_F(RoomOperationsTest, AGroupWhoseBatchInviteIsRefusedInvitesOneByOneButADirectRoomIsNotRetried)
{
    // Nobody has registered this id, so an invite list that contains it is refused as a whole by
    // the server.
    const QString ghost = QStringLiteral("@ghost-nobody:localhost");
    const QString group = awaitTask(rooms().createGroup(QByteArray("avatar"), std::nullopt, false,
                                                        {ghost, nioUserId_}, false, QStringLiteral("Nhóm"),
                                                        QStringLiteral("Chủ đề")));
    const auto room = awaitMembership(group, "join");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->topic(), "Chủ đề");
    const auto avatar = awaitState(*room, "m.room.avatar");
    ASSERT_TRUE(avatar);
    EXPECT_TRUE(QString::fromStdString(avatar->content.value("url", "")).startsWith(QStringLiteral("mxc://")));
    // The peer shared the refused list with the ghost, so its invite shows that the ids were tried
    // again separately and that the ghost's failure did not stop the others.
    EXPECT_EQ(invitedTo(group), std::vector<std::string>({nioUserId_.toStdString()}));

    const std::size_t known = chatRoomCount(client());
    EXPECT_THROW(awaitTask(rooms().createDM(ghost)), platform::matrix::MatrixError);
    // The failed createDM must not leave an empty room behind, as a retry without the invite
    // would.
    EXPECT_EQ(chatRoomCount(client()), known);
}

TEST_F(RoomOperationsTest, ToADirectPeerWhoLeftNoMediaAndNoCopyOfOneIsSent)
{
    const QString source = createRoom("Nguồn");
    const QString direct = directRoomWithPeer("Riêng");
    Json directs = {{nioUserId_.toStdString(), Json::array({direct.toStdString()})}};
    awaitTask(client().api()->setAccountData(*client().userId(), "m.direct", std::move(directs)));
    // The peer has to join before leaving, so that it is a member who left and not one who never
    // answered.
    awaitTask(peerApi().join(direct.toStdString()));
    awaitTask(peerApi().leave(direct.toStdString()));
    // Waits until the service itself regards the peer as gone; a send made before that sync could
    // still go through.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return rooms().isDirectRoomPeerUnavailable(direct); }));

    const QByteArray bytes = platform::crypto::randomBytes(4 * 1024);
    const std::optional<QString> noCaption;
    const TimelineMessage image = sentImage(source, bytes);
    const std::size_t before = serverEvents(direct).size();
    // Functions again, not tasks, so that no send starts before its turn in the loop.
    const std::pair<const char*, std::function<QCoro::Task<QString>()>> sends[] = {
        {"image",
         [&] { return rooms().sendImage(bytes, noCaption, QStringLiteral("a.png"), QStringLiteral("image/png"), direct); }},
        {"video",
         [&] { return rooms().sendVideo(bytes, QStringLiteral("a.mp4"), QStringLiteral("video/mp4"), direct); }},
        {"file",
         [&] { return rooms().sendFile(bytes, QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), direct); }},
        {"audio", [&] { return rooms().sendAudio(bytes, QStringLiteral("a.m4a"), QStringLiteral("audio/m4a"), direct); }},
        // The copy's bytes load; its send is what is refused.
        {"forwarded image", [&] { return rooms().forwardMessage(source, direct, image); }},
    };
    for (const auto& [kind, send] : sends) {
        const MessageSendException failure = failureOf(send());
        EXPECT_EQ(failure.code(), QStringLiteral("PEER_INACTIVE")) << kind;
        EXPECT_EQ(failure.message(), QStringLiteral("Không thể gửi tin nhắn tới tài khoản không hoạt động.")) << kind;
    }
    EXPECT_EQ(serverEvents(direct).size(), before);
}

// Of several direct rooms with the peer, the one reused is a joined one
// before an invitation before a left one, and among equals the one with the
// newest event.
TEST_F(RoomOperationsTest, TheDirectRoomReusedIsJoinedBeforeInvitedBeforeLeftThenTheNewest)
{
    const QString first = directRoomWithPeer("Một");
    const QString second = directRoomWithPeer("Hai");
    // Made by the peer, so that we hold an open invitation in it and not a membership.
    Json body = {{"is_direct", true}, {"invite", Json::array({ownId().toStdString()})}};
    const QString invited = QString::fromStdString(awaitTask(peerApi().createRoom(body)));
    awaitMembership(invited, "invite");
    Json directs = {{nioUserId_.toStdString(), Json::array({first.toStdString(), second.toStdString(),
                                                             invited.toStdString()})}};
    awaitTask(client().api()->setAccountData(*client().userId(), "m.direct", std::move(directs)));
    // The order first, second, first rules out a choice by list position or by age of the room:
    // the pick has to move to second and back again with the newest message.
    for (const QString& newest : {first, second, first}) {
        const QString sent = awaitTask(rooms().sendTextMessage(newest, QStringLiteral("Mới nhất")));
        awaitLatest(newest, sent);
        EXPECT_EQ(awaitTask(rooms().createDM(nioUserId_)), newest);
    }

    // With both joined rooms left, the invitation competes with rooms that hold newer messages, so
    // membership has to weigh more than recency.
    for (const QString& roomId : {first, second}) {
        awaitTask(client().api()->leave(roomId.toStdString()));
        awaitMembership(roomId, "leave");
    }
    const std::size_t known = chatRoomCount(client());
    EXPECT_EQ(awaitTask(rooms().createDM(nioUserId_)), invited);
    EXPECT_TRUE(awaitMembership(invited, "join"));
    // The invitation was accepted and not answered with a new room, so the count stays the same.
    EXPECT_EQ(chatRoomCount(client()), known);
}

} // namespace
} // namespace tessaly::core
