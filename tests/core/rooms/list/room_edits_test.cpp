/*
 * Checks which edits of a message are shown, depending on how well the sender of the edit is
 * proven compared with the sender of the message. Timeline items are built by hand, either in the
 * clear or as encrypted events with a decrypted part and a trust level, and passed to
 * collectLatestEdits. Its result has two sides that the tests read together: the newest accepted
 * edit for a message, and the mark that an edit was held back. Ids, senders and times are chosen
 * so that the original always comes first.
 */
#include "core/rooms/list/room_preview.h"
#include "platform/matrix/timeline.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::matrix::TimelineItem;
using platform::matrix::crypto::SenderTrust;

const std::string kAuthor = "@an:x";

// How an event arrived: in the clear, or decrypted with this trust in its sender.
using Arrival = std::optional<SenderTrust>;

// Builds the clear event first and uses it as it is when there is no trust. Otherwise it becomes
// the decrypted part, and the outer event only has its type and content replaced, so id, sender
// and time agree on both layers.
TimelineItem arrived(const std::string& eventId, nlohmann::ordered_json content, const Arrival& trust, qint64 ts,
                     const std::string& sender = kAuthor)
{
    platform::matrix::StoredEvent clear;
    clear.eventId = eventId;
    clear.sender = sender;
    clear.type = "m.room.message";
    clear.originServerTs = ts;
    clear.content = std::move(content);
    TimelineItem item;
    item.event = clear;
    // The decrypted part stays empty here, which is what marks an item as having arrived in the
    // clear.
    if (!trust)
        return item;
    item.event.type = "m.room.encrypted";
    item.event.content = {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "…"}};
    item.decrypted = platform::matrix::DecryptedEvent{clear, trust};
    return item;
}

TimelineItem original(const Arrival& trust)
{
    return arrived("$original", {{"msgtype", "m.text"}, {"body", "111-222"}}, trust, 1000);
}

TimelineItem edit(const std::string& eventId, const std::string& body, const Arrival& trust, qint64 ts,
                  const std::string& sender = kAuthor)
{
    return arrived(eventId,
                   {{"msgtype", "m.text"},
                    {"body", "* " + body},
                    {"m.new_content", {{"msgtype", "m.text"}, {"body", body}}},
                    {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$original"}}}},
                   trust, ts, sender);
}

const QString kOriginal = QStringLiteral("$original");

TEST(RoomEditsTest, AnEditAppliesOnlyWhenItsSenderIsProvenNoLessThanTheMessages)
{
    // The two levels are judged against each other. Unverified and verified replace one another
    // freely, and a message under a backup key accepts an edit under a backup key, but a verified
    // message does not. A clear edit is accepted only for a clear message, whereas an encrypted
    // edit may replace a clear one.
    const struct {
        const char* name;
        Arrival original;
        Arrival edit;
        bool applied;
    } cases[] = {
        {"both clear", std::nullopt, std::nullopt, true},
        {"both from devices of the sender", SenderTrust::unverified, SenderTrust::verified, true},
        {"verified message, edit from an unverified device", SenderTrust::verified, SenderTrust::unverified, true},
        {"edit under a key from the backup", SenderTrust::verified, SenderTrust::unauthenticated, false},
        {"edit from a device the sender does not list", SenderTrust::unverified, SenderTrust::unknownDevice, false},
        {"edit from a device the sender's identity does not sign", SenderTrust::verified,
         SenderTrust::unsignedDevice, false},
        {"message from such a device, edit from a signed one", SenderTrust::unsignedDevice, SenderTrust::unverified,
         true},
        {"edit from a device the sender does not list, message from an unsigned one", SenderTrust::unsignedDevice,
         SenderTrust::unknownDevice, false},
        {"edit written in the clear", SenderTrust::verified, std::nullopt, false},
        {"edit in the clear of a message under a backup key", SenderTrust::unauthenticated, std::nullopt, false},
        {"edit under another sender's key", SenderTrust::unauthenticated, SenderTrust::senderMismatch, false},
        {"both under keys from the backup", SenderTrust::unauthenticated, SenderTrust::unauthenticated, true},
        {"edit from a device of the sender, message under a backup key", SenderTrust::unauthenticated,
         SenderTrust::verified, true},
        {"encrypted edit of a clear message", std::nullopt, SenderTrust::unverified, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomEdits edits = collectLatestEdits({original(c.original), edit("$edit", "999-000", c.edit, 2000)});
        EXPECT_EQ(edits.latest.contains(kOriginal), c.applied);
        // A rejected edit is not dropped silently: the message is marked, so exactly one of the
        // two sides contains it.
        EXPECT_EQ(edits.unconfirmed.contains(kOriginal), !c.applied);
        // value() gives a default entry for a missing key, so a rejected edit reads as an empty
        // body.
        EXPECT_EQ(edits.latest.value(kOriginal).body, c.applied ? QStringLiteral("999-000") : QString());
    }
}

TEST(RoomEditsTest, AWeakerEditNeitherHidesNorReplacesTheConfirmedOnes)
{
    // Being later is not enough: the edit at 3000 under a backup key leaves the one from 2000 in
    // place and only sets the mark. An edit by another user is ignored without a mark, even when
    // verified, since it is no edit of this author's message. If the message itself is not loaded
    // there is nothing to judge against, and neither side gets an entry.
    const struct {
        const char* name;
        std::vector<TimelineItem> items;
        // Null means that no edit is expected to apply; fromUtf8 turns it into an empty string,
        // which matches the body of a missing entry.
        const char* shown;
        bool unconfirmed;
    } cases[] = {
        {"a later edit under a backup key",
         {original(SenderTrust::verified), edit("$real", "111-333", SenderTrust::verified, 2000),
          edit("$forged", "999-000", SenderTrust::unauthenticated, 3000)},
         "111-333", true},
        {"a later edit of another sender",
         {original(SenderTrust::verified), edit("$real", "111-333", SenderTrust::verified, 2000),
          edit("$other", "999-000", SenderTrust::verified, 3000, "@mallory:x")},
         "111-333", false},
        {"an edit of a message not loaded", {edit("$real", "111-333", SenderTrust::verified, 2000)}, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomEdits edits = collectLatestEdits(c.items);
        EXPECT_EQ(edits.latest.contains(kOriginal), c.shown != nullptr);
        EXPECT_EQ(edits.latest.value(kOriginal).body, QString::fromUtf8(c.shown));
        EXPECT_EQ(edits.unconfirmed.contains(kOriginal), c.unconfirmed);
    }
}

} // namespace
} // namespace tessaly::core
