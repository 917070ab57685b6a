/*
 * Checks that reminding of a declined call stores a reminder in the user's account data on the
 * devserver, and that the outcome text tells success or failure correctly. The tests run the
 * reminder function and then read the account data back through the client's API.
 */
#include "core/notifications/personal_message_reminder.h"
#include "features/calls/screens/call_reminder.h"
#include "tests/core/rooms/room_service_fixture.h"

namespace tessaly::features::calls {
namespace {

using tessaly::testing::awaitTask;

// A declined call's reminder over the signed-in room service on the devserver.
class CallReminderDevserverTest : public core::RoomServiceDevserverTest {
protected:
    // Asks the server rather than the room service, so a reminder held only in memory would not
    // pass. The call throws when nothing has been stored.
    core::Json storedReminders() const
    {
        return awaitTask(
            client().api()->accountData(session().userId()->toStdString(), "im.veska.personal_reminders"));
    }
};

TEST_F(CallReminderDevserverTest, TheReminderIsStoredOnTheInviteEventBeforeSuccessIsTold)
{
    const QString roomId = createRoom("Gọi An");
    // 15 · 60 = 900 seconds from now.
    const QDateTime at = QDateTime::currentDateTime().addSecs(15 * 60);
    const ReminderOutcome outcome = awaitTask(remindOfDeclinedCall(
        &rooms(), {roomId, QStringLiteral("$invite-1"), QStringLiteral("@an:hs"), QStringLiteral("An"), true}, at));
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.text, QStringLiteral("Đã từ chối và hẹn nhắc lại cuộc gọi từ An sau."));
    const core::Json reminders = storedReminders()["reminders"];
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].value("eventId", ""), "$invite-1");
    EXPECT_EQ(reminders[0].value("roomId", ""), roomId.toStdString());
    const auto stored = core::PersonalMessageReminder::fromJson(reminders[0]);
    // Compared in whole seconds, so a stored time without milliseconds still matches.
    EXPECT_EQ(stored.remindAt.toSecsSinceEpoch(), at.toSecsSinceEpoch());
}

TEST_F(CallReminderDevserverTest, WithoutAnInviteEventOrAServiceNoReminderIsSetAndTheFailureIsTold)
{
    const QString roomId = createRoom("Gọi Bình");
    const QDateTime at = QDateTime::currentDateTime().addSecs(15 * 60);
    // Every case lacks one thing: the invite event, the room id or the service. The other values
    // are usable, so the failure comes from the missing one.
    const std::vector<std::pair<core::MatrixRoomService*, DeclinedCall>> cases{
        {&rooms(), {roomId, std::nullopt, QStringLiteral("@binh:hs"), QStringLiteral("Bình"), false}},
        {&rooms(), {QString(), QStringLiteral("$invite-2"), QStringLiteral("@binh:hs"), QStringLiteral("Bình"), false}},
        {nullptr, {roomId, QStringLiteral("$invite-2"), QStringLiteral("@binh:hs"), QStringLiteral("Bình"), false}},
    };
    for (const auto& [service, call] : cases) {
        const ReminderOutcome outcome = awaitTask(remindOfDeclinedCall(service, call, at));
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.text, QStringLiteral("Đã từ chối cuộc gọi từ Bình nhưng không đặt được nhắc nhở."));
    }
    // Reading throws because the entry was never created, which covers all three cases at once.
    EXPECT_THROW(storedReminders(), std::exception) << "nothing was written to the account data";
}

} // namespace
} // namespace tessaly::features::calls
