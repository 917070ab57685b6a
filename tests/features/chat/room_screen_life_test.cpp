/*
 * Tests the path from a keyboard shortcut to a request on the room screen, and the choice of the
 * message to edit. Events go onto the bus and ChatRoomShortcuts turns those meant for its room
 * into signals. Delivery is queued, so the queue must run before signals are counted.
 * lastOwnEditableMessage is checked directly on lists of messages.
 */
#include "features/chat/room_shell/chat_room_shortcuts.h"
#include "platform/state/provider_container.h"
#include "tests/support/next_turn.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::ChatShortcutAction;
using core::MessageType;
using core::TimelineMessage;

TimelineMessage message(const char* id, bool isMe, MessageType type = MessageType::text, bool redacted = false)
{
    TimelineMessage m;
    m.eventId = QString::fromUtf8(id);
    m.isMe = isMe;
    m.type = type;
    m.isRedacted = redacted;
    return m;
}

TEST(ChatRoomShortcutsTest, EventsForThisRoomOrForAnyRoomBecomeTheScreensRequests)
{
    platform::ProviderContainer providers;
    ChatRoomShortcuts shortcuts(providers);
    shortcuts.setRoomId(QStringLiteral("!here:hs"));
    QSignalSpy focus(&shortcuts, &ChatRoomShortcuts::focusComposerRequested);
    QSignalSpy upload(&shortcuts, &ChatRoomShortcuts::uploadFileRequested);
    QSignalSpy voice(&shortcuts, &ChatRoomShortcuts::voiceMessageRequested);
    QSignalSpy edit(&shortcuts, &ChatRoomShortcuts::editLastMessageRequested);
    QSignalSpy search(&shortcuts, &ChatRoomShortcuts::searchRequested);
    QSignalSpy capture(&shortcuts, &ChatRoomShortcuts::screenCaptureRequested);

    // Read from the container that was given to the shortcuts object, so both work on the same
    // bus.
    core::ChatShortcutBus& bus = providers.read(core::chatShortcutBusProvider);
    const QString here = QStringLiteral("!here:hs");
    bus.dispatch(ChatShortcutAction::focusComposer, here);
    // An event without a room id is for whichever room is open.
    bus.dispatch(ChatShortcutAction::uploadFile);
    bus.dispatch(ChatShortcutAction::startVoiceMessage, QStringLiteral("!elsewhere:hs"));
    bus.dispatch(ChatShortcutAction::editLastMessage, here);
    bus.dispatch(ChatShortcutAction::focusRoomSearch);
    // Both snip actions end in the same signal, which is why two captures are expected below.
    bus.dispatch(ChatShortcutAction::snipWithApp, here);
    bus.dispatch(ChatShortcutAction::snipWithoutApp);
    // Without a room service, marking read does nothing and asks nothing of the screen.
    bus.dispatch(ChatShortcutAction::markRoomRead, here);
    // Without this the zero for the voice message would prove nothing, as no event might have
    // arrived yet.
    tessaly::testing::runQueuedCalls();

    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(upload.count(), 1);
    EXPECT_EQ(voice.count(), 0) << "meant for another room";
    EXPECT_EQ(edit.count(), 1);
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(capture.count(), 2);

    // A screen without a room yet hears nothing.
    shortcuts.setRoomId(QString());
    bus.dispatch(ChatShortcutAction::focusComposer);
    tessaly::testing::runQueuedCalls();
    // Still the one request from the first round.
    EXPECT_EQ(focus.count(), 1);
}

TEST(ChatRoomShortcutsTest, TheLastMessageToEditIsTheNewestOwnTextNotRecalled)
{
    EXPECT_FALSE(lastOwnEditableMessage({}));
    // The search runs from the newest on. It passes over another person's message, a recalled one
    // and a picture, then stops at "$mine". "$older" would qualify too and shows that the first
    // match wins.
    const std::vector<TimelineMessage> newestFirst = {
        message("$theirs", false),
        message("$recalled", true, MessageType::text, true),
        message("$picture", true, MessageType::image),
        message("$mine", true),
        message("$older", true),
    };
    const auto found = lastOwnEditableMessage(newestFirst);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->eventId, QStringLiteral("$mine"));
    // An own notice is not editable, so the result is empty even though the user wrote something.
    EXPECT_FALSE(lastOwnEditableMessage({message("$theirs", false), message("$notice", true, MessageType::notice)}));
}

} // namespace
} // namespace tessaly::features::chat
