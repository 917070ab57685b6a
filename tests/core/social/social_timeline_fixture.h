/*
 * Runs the social sync's per-room steps on hand-made rooms and events, without a homeserver. room
 * and wall put state into a local store through a made-up sync answer, the event builders shape
 * timeline entries, and read takes them through redactions, interpretation and assembly. Results
 * of all reads in a test gather in the same run, so the order in which rooms are read is part of
 * the test. The service is the shared instance, while store and run are new for each test.
 */
#pragma once

#include "core/social/matrix_social_service.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tessaly::core {

// Rooms held by a store of their own, and events handed to the sync's per-room steps as a timeline would.
class SocialTimelineFixture : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    static constexpr const char* kMe = "@me:example.org";
    static constexpr const char* kOwner = "@owner:example.org";
    static constexpr const char* kPeer = "@peer:example.org";
    static constexpr long long kBaseTs = 1'700'000'000'000;

    void SetUp() override
    {
        run_.userId = QString::fromLatin1(kMe);
        // The run takes place one hour after the base time, so events up to 3600 seconds after the
        // base lie in its past. The latest one placed by a builder must stay below that.
        run_.now = QDateTime::fromMSecsSinceEpoch(kBaseTs + 3'600'000);
    }

    static Json stateEvent(const std::string& type, Json content, const std::string& key = {},
                           const std::string& sender = kOwner)
    {
        return Json{{"event_id", "$state-" + type + key}, {"type", type}, {"sender", sender},
                    {"state_key", key}, {"origin_server_ts", 1}, {"content", std::move(content)}};
    }

    // A joined room with that state, created by the owner.
    platform::matrix::Room room(const std::string& id, std::vector<Json> state = {})
    {
        state.insert(state.begin(), stateEvent("m.room.create", {{"creator", kOwner}}));
        // The counter gives every sync its own token, s1, s2 and so on. The state is stored first,
        // because the Room returned reads from that store.
        const Json sync{{"next_batch", "s" + std::to_string(++batch_)},
                        {"rooms", {{"join", {{id, {{"state", {{"events", state}}}}}}}}}};
        store_.applySync(platform::matrix::SyncChanges::parse(sync));
        return platform::matrix::Room(store_, id);
    }

    // A personal wall: only its owner posts.
    platform::matrix::Room wall(const std::string& id, const std::string& partition = "public")
    {
        return room(id, {stateEvent("m.room.power_levels", MatrixSocialService::buildTimelinePowerLevels(false, kOwner)),
                         stateEvent("app.social.partition", {{"partition", partition}, {"owner", kOwner}})});
    }

    static SocialRoomEvent event(const std::string& id, const std::string& type, const std::string& sender,
                                 long long secondsAfterBase, Json content)
    {
        SocialRoomEvent entry;
        entry.event.eventId = id;
        entry.event.type = type;
        entry.event.sender = sender;
        entry.event.originServerTs = kBaseTs + secondsAfterBase * 1000;
        entry.event.content = std::move(content);
        return entry;
    }

    static SocialRoomEvent post(const std::string& id, const std::string& sender, long long at, Json fields = Json::object())
    {
        Json content{{"msgtype", "m.text"}, {"body", "post " + id}};
        // emplace leaves an existing key alone, so a content given by the caller wins over the
        // default text.
        fields.emplace("content", "post " + id);
        content["im.veska.post"] = fields;
        return event(id, "app.social.post", sender, at, content);
    }

    static SocialRoomEvent reaction(const std::string& id, const std::string& sender, long long at,
                                    const std::string& target, const std::string& key, Json extra = Json::object())
    {
        extra["m.relates_to"] = {{"rel_type", "m.annotation"}, {"event_id", target}, {"key", key}};
        return event(id, "m.reaction", sender, at, extra);
    }

    // Interprets and assembles the room as the sync does; the events are given oldest first.
    bool read(const platform::matrix::Room& target, std::vector<SocialRoomEvent> oldestFirst, bool socialRoom = true)
    {
        // The scan expects the newest event first, while tests are easier to read oldest first.
        std::reverse(oldestFirst.begin(), oldestFirst.end());
        SocialRoomScan scan(target, std::move(oldestFirst), socialRoom);
        // Redactions are read before interpretation. Assembly follows only when the room proved to
        // be social, and the caller learns which it was.
        MatrixSocialService::readRedactions(scan, run_);
        const bool social = social_.interpretSocialRoom(scan, run_);
        if (social)
            social_.assembleSocialRoom(scan, run_);
        return social;
    }

    // The pointer leads into the run's own list, so use it before another read changes that list.
    // An unknown id gives nullptr.
    const PostDto* postById(const QString& id) const
    {
        for (const PostDto& p : run_.result.posts) {
            if (p.id() == id)
                return &p;
        }
        return nullptr;
    }

    QStringList postIds() const
    {
        QStringList ids;
        for (const PostDto& p : run_.result.posts)
            ids << p.id();
        return ids;
    }

    QStringList notificationKinds() const
    {
        QStringList kinds;
        for (const SocialNotificationItem& n : run_.result.notifications)
            kinds << n.type() + u':' + n.id();
        return kinds;
    }

    QTemporaryDir dir_;
    // Declared after dir_, whose path it needs, and therefore destroyed before the directory is
    // removed.
    platform::matrix::MatrixStore store_{dir_.filePath("account.db").toStdString()};
    MatrixSocialService& social_ = MatrixSocialService::instance();
    SocialTimelineRun run_;
    int batch_ = 0;
};

} // namespace tessaly::core
