/*
 * Builds timeline items from event JSON and projects them against one synced room, with callbacks
 * that count calls in place of real services. itemOf() and messageEvent() make the input,
 * contextFor() gathers the shared caches, store and annotations behind pointers, and project() or
 * relayPass() runs a pass with them. What relayPass() records in annotations_ shows in a later
 * project(), since both contexts point at the same object. syncRoom() has to run before either,
 * which SetUp() does for an unencrypted room.
 */
#pragma once

#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "core/security/local_decrypted_message_store.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/core/rooms/viewer_fixture.h"

#include <memory>

namespace tessaly::testing {

inline const QString kOwnId = QStringLiteral("@me:x");
inline const std::string kRoomId = "!room:x";

// A timeline item from event JSON, with the client's decryption and its
// trust in the sender when given.
inline platform::matrix::TimelineItem itemOf(const Json& event, const Json& decrypted = nullptr,
                                             std::optional<platform::matrix::crypto::SenderTrust> trust = {})
{
    platform::matrix::TimelineItem item;
    item.event = platform::matrix::parseEvent(event);
    if (!decrypted.is_null()) {
        platform::matrix::DecryptedEvent clear;
        // Assigns through the StoredEvent base, so the fields that DecryptedEvent adds keep their
        // defaults until the trust is set below.
        static_cast<platform::matrix::StoredEvent&>(clear) = platform::matrix::parseEvent(decrypted);
        clear.senderTrust = trust;
        item.decrypted = std::move(clear);
    }
    return item;
}

inline Json messageEvent(const std::string& id, const std::string& sender, Json content, long long ts = 1000,
                         const std::string& type = "m.room.message")
{
    Json event = syncEvent(id, type, sender, std::move(content));
    event["origin_server_ts"] = ts;
    return event;
}

// One room with two named members, projected without a service.
class ProjectionTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        syncRoom(false);
    }

    void syncRoom(bool encrypted)
    {
        Json state = Json::array({memberEvent("$m1", "@me:x", {{"membership", "join"}, {"displayname", "Tôi"}}),
                                  memberEvent("$m2", "@an:x", {{"membership", "join"}, {"displayname", "An"}}),
                                  memberEvent("$m3", "@bo:x", {{"membership", "join"}, {"displayname", "Bơ"}})});
        if (encrypted)
            state.push_back(syncEvent("$enc", "m.room.encryption", "@me:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, ""));
        // Replacing room_ frees the old room, so context_ is rebuilt right after; a context made
        // before this would still point at the freed one.
        room_ = std::make_unique<platform::matrix::Room>(rooms_.sync(kRoomId, Json{{"state", {{"events", state}}}}));
        context_ = contextFor(QString::fromStdString(kRoomId), room_.get());
    }

    core::ProjectionContext contextFor(const QString& roomId, const platform::matrix::Room* room)
    {
        core::ProjectionContext context;
        context.ownUserId = kOwnId;
        context.roomId = roomId;
        context.room = room;
        context.client = &rooms_.client();
        context.caches = &caches_;
        context.decryptedStore = &store_;
        context.annotations = &annotations_;
        context.mediaUrl = [this](const QString& mxc) {
            ++mediaUrlCalls_;
            return std::optional(QStringLiteral("https://hs/_matrix/media/r0/download/") + mxc.mid(6));
        };
        context.reportDecryptionFailure = [this](const platform::matrix::StoredEvent&, const QString&) {
            ++reportedFailures_;
        };
        return context;
    }

    // Each call is a pass of its own, as each emission makes a new context.
    core::TimelineMessage project(const Json& event, const Json& decrypted = nullptr)
    {
        context_.memo = {};
        return core::eventToMessage(itemOf(event, decrypted), context_);
    }

    // Resets the memo of the context it is given, which may belong to another room, and leaves the
    // annotations of earlier passes in place.
    void relayPass(const std::vector<platform::matrix::TimelineItem>& items, core::ProjectionContext& context)
    {
        context.memo = {};
        core::processRelayMessages(items, context);
    }

    SyncedRooms rooms_;
    std::unique_ptr<platform::matrix::Room> room_;
    core::DecryptedEventCaches caches_;
    core::LocalDecryptedMessageStore store_{[] { return kOwnId; }};
    std::vector<QString> cancelledReminders_;
    core::TimelineAnnotations annotations_{[this](const QString& key) { cancelledReminders_.push_back(key); }};
    // Holds raw pointers to members declared above it, which therefore outlive it: members are
    // destroyed in reverse order.
    core::ProjectionContext context_;
    int mediaUrlCalls_ = 0;
    int reportedFailures_ = 0;
};

} // namespace tessaly::testing
