/*
 * Copies walls the user has not joined into a separate in-memory store and turns that store into
 * posts for a timeline run. One method pages a room backward from the server and writes it to
 * _readWalls; the other reads the rooms listed in _peekedWallFollowers from there and adds their
 * surviving posts to the joined run's readWallPosts. The store is made with the first wall saved,
 * so before that the reading method returns at once.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/interpretation/matrix_social_timeline_reading.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

// As much of a wall as opening a followed one loads.
constexpr int kReadWallPages = 4;
constexpr int kReadWallPageSize = 80;

// The events of a server answer; one that is no event is left out.
std::vector<StoredEvent> parsedEvents(const Json& list)
{
    std::vector<StoredEvent> events;
    // Anything that is not an array counts as an empty list, so an answer without a chunk ends the
    // paging below instead of failing.
    for (const Json& event : list.is_array() ? list : Json::array()) {
        try {
            events.push_back(platform::matrix::parseEvent(event));
        } catch (const std::exception&) {
        }
    }
    return events;
}

} // namespace

// The account is noted before the first request and compared after the last, so a wall fetched
// under one account is not stored under the next. A request that throws leaves the store as it
// was.
QCoro::Task<void> MatrixSocialService::storeWallReadWithoutJoining(std::shared_ptr<platform::matrix::MatrixApi> api,
                                                                   std::string roomId, Json state)
{
    const auto account = currentAccount();
    std::vector<StoredEvent> newestFirst;
    std::optional<std::string> from;
    for (int page = 0; page < kReadWallPages; ++page) {
        const Json answer = co_await api->messages(roomId, from, platform::matrix::Direction::Backward, kReadWallPageSize);
        const std::vector<StoredEvent> events = parsedEvents(answer.value("chunk", Json()));
        newestFirst.insert(newestFirst.end(), events.begin(), events.end());
        const Json end = answer.value("end", Json());
        if (events.empty() || !end.is_string())
            break;
        from = end.get<std::string>();
    }
    if (!account || currentAccount() != account)
        co_return;
    if (!_readWalls)
        _readWalls = std::make_shared<platform::matrix::MatrixStore>(":memory:");
    // The whole room again: what the server no longer gives is gone here too.
    platform::matrix::RoomChanges room{.roomId = roomId,
                                       .membership = "leave",
                                       .state = parsedEvents(state),
                                       .timeline = {newestFirst.rbegin(), newestFirst.rend()},
                                       .limited = true};
    // Pages arrive newest first while the store is handed its timeline oldest first, hence the
    // reversed iterators above.
    _readWalls->applySync({.rooms = {std::move(room)}});
}

void MatrixSocialService::readWallsReadWithoutJoining(SocialTimelineRun& joined)
{
    auto* client = _client();
    if (!client || !_readWalls)
        return;
    // Its own run: what these rooms hold neither notifies nor counts in the joined rooms.
    SocialTimelineRun run;
    run.userId = joined.userId;
    run.now = joined.now;
    // Deletions and senders come from the joined run, so they count here only if the joined rooms
    // were read before this call.
    run.deletedIds = joined.deletedIds;
    run.itemSenders = joined.itemSenders;
    run.storedSender = joined.storedSender;
    const auto api = client->api();
    for (const QHash<QString, QSet<QString>>& walls : std::as_const(_peekedWallFollowers)) {
        for (auto wall = walls.begin(); wall != walls.end(); ++wall) {
            const std::string roomId = wall.key().toStdString();
            // Once joined, the room is read with the others.
            if (const auto held = client->getRoomById(roomId); held && held->membership() == "join")
                continue;
            const platform::matrix::Room room(*_readWalls, roomId);
            platform::matrix::Timeline timeline(*api, *_readWalls, roomId);
            timeline.load(kReadWallPages * kReadWallPageSize);
            SocialRoomScan scan(room, confirmedEvents(timeline), isSocialRoom(room));
            readRedactions(scan, run);
            if (interpretSocialRoom(scan, run))
                assembleSocialRoom(scan, run);
        }
    }
    QList<PostDto>& posts = joined.result.readWallPosts;
    for (const PostDto& post : run.result.posts) {
        // Tested after the last wall is read, so a deletion the run learned from a later room also
        // drops a post assembled from an earlier one.
        if (!run.isDeleted(post.id(), QString(), post.author().matrixId()) && !joined.postIndexById.contains(post.id()))
            posts.append(post);
    }
}

} // namespace tessaly::core
