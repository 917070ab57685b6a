/*
 * Checks the plain value type behind a timeline row: the defaults of a fresh message, and
 * copyWith(), which lays a set of optional changes over an existing message and returns the result
 * as a new one.
 */
#include "core/rooms/timeline/timeline_message.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Sets fields to values other than their defaults, such as the status sent where a fresh message
// has synced. A copy that lost a field would then differ visibly.
TimelineMessage threadReply()
{
    TimelineMessage message;
    message.id = message.eventId = QStringLiteral("$a");
    message.senderId = QStringLiteral("@an:hs");
    message.senderName = QStringLiteral("An");
    message.body = QStringLiteral("xin chào");
    message.timestamp = QDateTime::fromMSecsSinceEpoch(1000);
    message.threadRootId = QStringLiteral("$root");
    message.threadReplyCount = 3;
    message.reactions = {{QStringLiteral("👍"), 2}};
    message.myReactions = {QStringLiteral("👍")};
    message.status = MessageStatus::sent;
    return message;
}

TEST(TimelineMessageTest, BuiltWithoutOptionalFieldsHasTheDefaults)
{
    const TimelineMessage message;
    EXPECT_FALSE(message.isEncrypted || message.isRedacted || message.threadLatestReplyIsMine || message.isSystemNotice
                 || message.isVoiceMessage);
    EXPECT_EQ(message.threadReplyCount, 0);
    EXPECT_EQ(message.systemNoticeKind, SystemNoticeKind::other);
    // A row built without a status counts as confirmed by the server, so code that makes a local
    // echo has to set its status itself.
    EXPECT_EQ(message.status, MessageStatus::synced);
    EXPECT_TRUE(message.reactions.isEmpty() && message.myReactions.isEmpty() && message.reactionUsers.isEmpty());
    // These are optionals left empty, which keeps "not known" apart from an empty or zero value.
    EXPECT_FALSE(message.callHistory || message.decryptionFailureKind || message.senderAvatar || message.poll
                 || message.task || message.audioWaveform || message.mediaUrl);
}

TEST(TimelineMessageTest, CopyWithReplacesOnlyTheGivenFields)
{
    const TimelineMessage original = threadReply();
    TimelineMessageChanges changes;
    changes.body = QStringLiteral("đã sửa");
    changes.editedEventId = QStringLiteral("$edit");
    // The original has 3 replies, so a check for truth instead of presence would keep the 3 here.
    changes.threadReplyCount = 0;
    const TimelineMessage copy = original.copyWith(changes);
    EXPECT_EQ(copy.body, QStringLiteral("đã sửa"));
    EXPECT_EQ(copy.editedEventId, QStringLiteral("$edit"));
    // 0 is a value, not an absent one.
    EXPECT_EQ(copy.threadReplyCount, 0);
    // Absent changes keep the field: the thread root cannot be removed.
    EXPECT_EQ(copy.threadRootId, QStringLiteral("$root"));
    EXPECT_EQ(copy.status, MessageStatus::sent);
    EXPECT_EQ(copy.reactions, original.reactions);
    EXPECT_EQ(original.body, QStringLiteral("xin chào"));
}

} // namespace
} // namespace tessaly::core
