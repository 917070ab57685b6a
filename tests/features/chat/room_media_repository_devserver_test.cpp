/*
 * Drives the room media gallery's repository against a running devserver with real accounts, rooms
 * and messages. Messages go out through the Matrix API, come back to the client by sync or by
 * paging, and are then read from the repository. The tests therefore wait on its change signal or
 * on the tasks it returns before they check its list. They cover ordering and redaction, paging
 * back through long stretches of text, and silence after disposal.
 */
#include "features/chat/media_viewer/room_media_repository.h"
#include "platform/matrix/timeline.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/devserver_client.h"

#include <QTemporaryDir>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using core::RoomServiceDevserverTest;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

class RoomMediaRepositoryDevserverTest : public RoomServiceDevserverTest {
protected:
    static std::string send(const QString& roomId, const Json& content, platform::matrix::MatrixApi& api)
    {
        // The counter is shared by all calls in the process, whichever client sends, so the ids
        // run media1, media2 and so on. A homeserver takes a repeated transaction id from the same
        // device as a retry and adds no new event.
        static int sent = 0;
        const std::string type = "m.room.message";
        const std::string txn = "media" + std::to_string(++sent);
        return awaitTask(api.sendMessageEvent(roomId.toStdString(), type, txn, content));
    }
    static Json image(const std::string& name)
    {
        return {{"msgtype", "m.image"}, {"body", name}, {"url", "mxc://example.org/" + name},
                {"info", {{"mimetype", "image/png"}}}};
    }
    static Json text(const std::string& body) { return {{"msgtype", "m.text"}, {"body", body}}; }

    // A room of another account holding the messages, joined only afterwards:
    // the client pages back for what its first sync did not bring.
    QString peerRoomWith(const std::vector<Json>& contents)
    {
        const std::string name = testing::uniqueLocalpart("peer");
        EXPECT_TRUE(testing::registerDevserverAccount(server_.url(), name, "pw-peer-123"));
        peer_ = testing::loggedInClient(server_.url(), peerDir_, name, "pw-peer-123", "peer");
        const Json body = {{"name", "Ảnh"}};
        const QString roomId = QString::fromStdString(awaitTask(peer_->api()->createRoom(body)));
        // Each send is awaited before the next, so the room's order is the order of the contents.
        for (const Json& content : contents)
            send(roomId, content, *peer_->api());
        // The room is created with just a name, so the other account needs an invite before it can
        // join.
        awaitTask(peer_->api()->invite(roomId.toStdString(), *client().userId()));
        awaitTask(client().api()->join(roomId.toStdString()));
        // The join request can be answered before a sync has brought the room to this client, so
        // the membership is polled on each sync.
        testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = rooms().getRoomById(roomId);
            return room && room->membership() == "join";
        });
        return roomId;
    }

    // The repository once the room's timeline finished its opening.
    std::unique_ptr<RoomMediaRepository> open(const QString& roomId)
    {
        // The repository is built before the timeline is opened here. If no timeline comes back,
        // the wait is skipped.
        auto repository = std::make_unique<RoomMediaRepository>(roomId, &rooms());
        if (auto* timeline = rooms().openTimeline(roomId))
            testing::waitUntil(timeline, &platform::matrix::Timeline::changed,
                               [timeline] { return !timeline->isLoadingOlder(); });
        return repository;
    }

    // Declared before the client so that it is destroyed after it: the directory outlives the
    // client that was given it.
    QTemporaryDir peerDir_;
    std::unique_ptr<platform::matrix::MatrixClient> peer_;
};

TEST_F(RoomMediaRepositoryDevserverTest, TheGalleryListsTheRoomsMediaNewestFirstAndFollowsRedactions)
{
    const QString roomId = createRoom("Ảnh");
    auto& api = *client().api();
    const QString first = QString::fromStdString(send(roomId, image("a.png"), api));
    send(roomId, text("chào"), api);
    // This file has no mimetype, so its upper-case extension is the one hint of video. The voice
    // message below is the reverse case: a video mimetype together with a voice marker. The
    // expected total of three leaves room for just one of them beside the two images.
    send(roomId, {{"msgtype", "m.file"}, {"body", "CLIP.MP4"}, {"url", "mxc://example.org/clip"}}, api);
    send(roomId,
         {{"msgtype", "m.audio"}, {"body", "voice.ogg"}, {"url", "mxc://example.org/v"}, {"org.matrix.msc3245.voice", Json::object()},
          {"info", {{"mimetype", "video/ogg"}}}},
         api);
    const QString last = QString::fromStdString(send(roomId, image("b.png"), api));

    auto repository = open(roomId);
    // Waiting for at least three and then asserting exactly three makes a surplus entry fail on
    // the count instead of running into a timeout.
    ASSERT_TRUE(testing::waitUntil(repository.get(), &RoomMediaRepository::changed,
                                   [&] { return repository->mediaMessages().size() >= 3; }));
    const auto& media = repository->mediaMessages();
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media.front().eventId, last);
    EXPECT_EQ(media.back().eventId, first);
    EXPECT_EQ(repository->indexOfEvent(last), 0);
    EXPECT_EQ(repository->indexOfEvent(first), 2);
    EXPECT_EQ(repository->indexOfEvent(QStringLiteral("$unknown")), -1);

    int changes = 0;
    QObject counter;
    QObject::connect(repository.get(), &RoomMediaRepository::changed, &counter, [&] { ++changes; });
    // Requested before the redaction, because the change may arrive while the redact call is still
    // being awaited.
    auto removed = testing::nextEmission(repository.get(), &RoomMediaRepository::changed);
    awaitTask(api.redact(roomId.toStdString(), last.toStdString(), "redact1"));
    ASSERT_TRUE(awaitTask(std::move(removed)));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(repository->indexOfEvent(last), -1);
    EXPECT_EQ(repository->mediaMessages().size(), 2u);
}

TEST_F(RoomMediaRepositoryDevserverTest, PagesWithoutMediaDoNotEndTheGalleryUntilTheRoomsStartIsReached)
{
    std::vector<Json> contents;
    contents.push_back(image("old.png"));
    // The picture is sent first, so 300 newer texts, "tin 0" to "tin 299", lie between it and the
    // room's end.
    for (int i = 0; i < 300; ++i)
        contents.push_back(text("tin " + std::to_string(i)));
    const QString roomId = peerRoomWith(contents);
    auto repository = open(roomId);
    ASSERT_TRUE(repository->mediaMessages().empty()) << "the newest messages hold no media";
    repository->checkAndLoadMoreIfNeeded(0);
    EXPECT_FALSE(repository->isLoadingMore()) << "an empty gallery loads nothing by itself";

    // Two callers during one load share it: a second load would be refused by the room service.
    auto a = repository->loadMore();
    auto b = repository->loadMore();
    EXPECT_TRUE(repository->isLoadingMore());
    EXPECT_TRUE(awaitTask(std::move(a)));
    EXPECT_TRUE(awaitTask(std::move(b)));
    ASSERT_EQ(repository->mediaMessages().size(), 1u) << "paging went on past the pages of only text";
    EXPECT_EQ(repository->mediaMessages().front().body, QStringLiteral("old.png"));
    EXPECT_FALSE(repository->isLoadingMore());

    // The limit of 50 pages ends the loop even if hasMore() stays true; the check after it then
    // fails instead of the test hanging.
    for (int page = 0; page < 50 && repository->hasMore(); ++page)
        awaitTask(repository->loadMore());
    EXPECT_FALSE(repository->hasMore());
    EXPECT_FALSE(rooms().canRequestHistory(roomId));
    EXPECT_FALSE(awaitTask(repository->loadMore())) << "no page is asked once the start was reached";
}

TEST_F(RoomMediaRepositoryDevserverTest, AfterDisposalNothingChangesThatListenersSee)
{
    const QString roomId = createRoom("Đóng");
    auto repository = open(roomId);
    repository->dispose();
    int changes = 0;
    QObject counter;
    QObject::connect(repository.get(), &RoomMediaRepository::changed, &counter, [&] { ++changes; });
    send(roomId, image("late.png"), *client().api());
    // False here means two seconds passed without a signal, so a passing run waits the full time.
    EXPECT_FALSE(awaitTask(testing::nextEmission(repository.get(), &RoomMediaRepository::changed, 2s)));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(repository->mediaMessages().empty());
    // After disposal the task must still finish, with false, so that a caller awaiting it is not
    // left hanging.
    EXPECT_FALSE(awaitTask(repository->loadMore()));
}

} // namespace
} // namespace tessaly::features::chat
