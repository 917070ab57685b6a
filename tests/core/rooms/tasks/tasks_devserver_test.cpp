/*
 * Runs tasks, reminders, pins and stars through the room service against a development server.
 * Test data is mostly sent through the raw client API, and the tests then wait for syncs until the
 * service shows it, because a finished request does not mean that the client has seen the result.
 * The fixture supplies the reminder service's clock and records the published notifications. A
 * restart closes the client, moves that clock and starts the session again, so a gap of hours
 * takes no real waiting.
 */
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/matrix_permission_exception.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/rooms/tasks/ids_of.h"

#include <QUuid>
#include <algorithm>

namespace tessaly::core {
namespace {

using testing::idsOf;

// Tasks, reminders, stars and pins of the signed-in account, with the app
// closed and started again in between where a test needs it.
class TasksDevserverTest : public RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        // The lambda reads clock_ at each call, so moving the member is enough to move the
        // service's time.
        reminders().setClockForTesting([this] { return clock_; });
        QObject::connect(&InAppNotificationService::instance(), &InAppNotificationService::published, &context_,
                         [this](const InAppNotification& n) { published_.push_back(n); });
    }
    void TearDown() override
    {
        // The reminder service is a singleton that outlives the fixture, and the test clock holds
        // this. It has to be replaced before the fixture is gone, or a later call would read a
        // destroyed member.
        reminders().setClockForTesting([] { return QDateTime::currentDateTime(); });
        RoomServiceDevserverTest::TearDown();
    }

    static TaskReminderService& reminders() { return TaskReminderService::instance(); }

    // Returns when the server has accepted the event, which may be before a sync brings it back.
    // The new transaction id for each call keeps the server from taking a repeated text for a
    // resend of the same message.
    void sendText(const QString& roomId, const QString& body)
    {
        const Json content = {{"msgtype", "m.text"}, {"body", body.toStdString()}};
        awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), "m.room.message",
                                                   QUuid::createUuid().toString(QUuid::Id128).toStdString(), content));
    }

    // Replaces the whole content of the given type and bypasses the app's own list code, so a test
    // can store entries the app did not write.
    void setAccountData(const char* type, const Json& content)
    {
        awaitTask(client().api()->setAccountData(session().userId()->toStdString(), type, content));
    }

    // Syncs until the test holds; false when the ceiling passes first.
    template <class Test>
    bool afterSyncs(Test test)
    {
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, test);
    }

    // The app closes, what a new process would not have is gone, the clock
    // moves on by the gap and the app starts again on the stored session.
    void restartAfter(std::chrono::minutes gap)
    {
        // The order matters. The client is closed before the state is reset and the clock moved,
        // so the gap passes with no session running. The recorded notifications are cleared before
        // the session starts, because reminders that fell due in the gap fire during or after that
        // start and must be kept.
        awaitTask(session()._disposeCurrentClient());
        rooms().resetForNewAccount(false);
        clock_ = clock_.addSecs(std::chrono::duration_cast<std::chrono::seconds>(gap).count());
        published_.clear();
        awaitTask(session().initialize());
        ASSERT_TRUE(session().isLoggedIn());
    }

    // Compares only the start of the id. The underscore at the end of "task_reminder_report_"
    // keeps a task whose id merely begins with "report" from matching.
    bool publishedId(const QString& id) const
    {
        return std::any_of(published_.begin(), published_.end(),
                           [&id](const InAppNotification& n) { return n.notificationId.startsWith(id); });
    }

    // Waits for a notification whose id starts with the given text.
    bool awaitPublished(const QString& id)
    {
        return testing::waitUntil(&InAppNotificationService::instance(), &InAppNotificationService::published,
                                  [&] { return publishedId(id); });
    }

    // With zero minutes of notice the reminder falls exactly on the due time. The signed-in user
    // is the task's creator.
    static QString taskBody(const char* id, const QString& title, const QDateTime& due)
    {
        const Json task = {{"id", id},
                           {"title", title.toStdString()},
                           {"dueDate", due.toString(Qt::ISODateWithMs).toStdString()},
                           {"reminderMinutesBefore", 0},
                           {"creatorId", session().userId()->toStdString()}};
        return QStringLiteral("📋 [TASK_DATA]: ") + QString::fromStdString(Json{{"type", "task"}, {"task", task}}.dump());
    }

    // Written with the record's own toJson, so the field names are those the app uses.
    static Json reminderJson(const char* id, const QString& roomId, const QDateTime& at)
    {
        return PersonalMessageReminder{QString::fromLatin1(id), roomId, QStringLiteral("$msg"), QStringLiteral("Lan"),
                                       QStringLiteral("Gọi lại nhé"), at, at.addSecs(-60)}
            .toJson();
    }

    // Starts at the real time and then stands still; only restartAfter moves it.
    QDateTime clock_ = QDateTime::currentDateTime();
    QObject context_;
    std::vector<InAppNotification> published_;
};

TEST_F(TasksDevserverTest, TasksOfARoomNeverOpenedAreListedAndRemindersDueWhileClosedFireOnceAtTheNextStart)
{
    const QString roomId = createRoom("Dự án");
    // In minutes after this start, "slides" and "rem_gap" are due at 30, "report" at 60 and
    // "rem_later" at 150. The first restart lands at 120, when the first three are past, and the
    // second at 180, when "rem_later" is past too.
    const QDateTime start = clock_;
    sendText(roomId, taskBody("report", QStringLiteral("Nộp báo cáo"), start.addSecs(3600)));
    sendText(roomId, taskBody("slides", QStringLiteral("Làm slide"), start.addSecs(1800)));
    sendText(roomId, QStringLiteral("📋 [TASK_UPDATE]: ")
                         + QString::fromStdString(Json{{"type", "task_update"}, {"task_id", "slides"}, {"status", "done"}}.dump()));
    setAccountData("im.veska.personal_reminders",
                   {{"reminders", Json::array({reminderJson("rem_gap", roomId, start.addSecs(1800)),
                                               reminderJson("rem_later", roomId, start.addSecs(150 * 60))})}});
    ASSERT_TRUE(afterSyncs([&] { return rooms().getAllTasksAcrossRooms().size() == 2; }));
    // The app must have taken in the reminder before it closes, or the restart would not show one
    // that was armed and then missed.
    ASSERT_TRUE(afterSyncs([&] { return reminders().armedIdentity(QStringLiteral("msg:rem_gap")).has_value(); }));
    EXPECT_EQ(rooms().getPersonalReminders().size(), 2u);

    // Closed for two hours: the report and the first reminder fell due meanwhile.
    restartAfter(std::chrono::minutes(120));
    // No timeline is open for the room, so the tasks below must come from its stored messages.
    ASSERT_EQ(rooms().openTimeline(roomId), nullptr);
    const auto tasks = rooms().getAllTasksAcrossRooms();
    EXPECT_EQ(idsOf(tasks), (QStringList{"report", "slides"})) << "the completed one last";
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].roomId, roomId);
    EXPECT_EQ(tasks[1].status, TaskStatus::completed) << "its stored update";
    ASSERT_TRUE(awaitPublished(QStringLiteral("task_reminder_report_")));
    ASSERT_TRUE(awaitPublished(QStringLiteral("msg_reminder_rem_gap")));
    // The wait above has already found a match, so the iterator can be used without comparing it
    // to the end.
    const auto report = std::find_if(published_.begin(), published_.end(), [](const InAppNotification& n) {
        return n.notificationId.startsWith(QStringLiteral("task_reminder_report_"));
    });
    EXPECT_EQ(report->title, QStringLiteral("⏰ Nhắc việc: Nộp báo cáo"));
    EXPECT_EQ(report->roomId, roomId);
    // "slides" was due 90 minutes ago by now, so only its completed status keeps it quiet. These
    // two checks come after both expected notifications have arrived, when the overdue reminders
    // have had their chance to fire.
    EXPECT_FALSE(publishedId(QStringLiteral("task_reminder_slides"))) << "a completed task";
    EXPECT_FALSE(publishedId(QStringLiteral("msg_reminder_rem_later")));

    // Another hour closed: only the later reminder is new; what fired stays quiet.
    restartAfter(std::chrono::minutes(60));
    ASSERT_TRUE(awaitPublished(QStringLiteral("msg_reminder_rem_later")));
    // The restart emptied the record, so a match here would be a second firing. Both are still
    // past due, so being late is not enough to fire again.
    EXPECT_FALSE(publishedId(QStringLiteral("task_reminder_report_")));
    EXPECT_FALSE(publishedId(QStringLiteral("msg_reminder_rem_gap")));
}

TEST_F(TasksDevserverTest, PinnedIdsFollowTheRoomStateStarsAreCutAndCappedAndRemindersAreStored)
{
    const QString roomId = createRoom("Ghim");
    std::vector<QStringList> pinned;
    // Ends with the test body, before the fixture's tear-down lets a late flush reach the list.
    QObject listening;
    rooms().pinnedEventIdsStream(roomId, &listening, [&pinned](const QStringList& ids) { pinned.push_back(ids); });
    // Subscribing delivers the current list at once, here an empty one, so the record starts with
    // one entry before anything changes.
    ASSERT_EQ(pinned, (std::vector<QStringList>{{}}));
    // Set up before the request, so that a change arriving while the request is still running is
    // not missed.
    auto changed = testing::nextEmission(&rooms(), &MatrixRoomService::pinnedEventIdsChanged);
    awaitTask(client().api()->sendStateEvent(roomId.toStdString(), "m.room.pinned_events", "",
                                             {{"pinned", Json::array({"$a", 5, "$b"})}}));
    ASSERT_TRUE(awaitTask(std::move(changed)));
    // The number between the two ids is left out, and the remaining ids keep their order.
    EXPECT_EQ(pinned.back(), (QStringList{"$a", "$b"}));
    EXPECT_TRUE(rooms().isMessagePinned(roomId, QStringLiteral("$b")));
    EXPECT_TRUE(rooms().getPinnedEventIds(QStringLiteral("!unknown:hs")).isEmpty());
    EXPECT_TRUE(awaitTask(rooms().unpinMessage(roomId, QStringLiteral("$a"))));
    // The stream is checked without a wait of its own, while the line after it waits until the
    // room state agrees. That way the next change starts from a settled list.
    EXPECT_EQ(pinned.back(), (QStringList{"$b"}));
    ASSERT_TRUE(afterSyncs([&] { return rooms().getPinnedEventIds(roomId) == QStringList{"$b"}; }));
    // The answer is the new state: true for pinned, false for unpinned, and empty when nothing was
    // written, as for the unknown room further down.
    EXPECT_EQ(awaitTask(rooms().togglePinMessage(roomId, QStringLiteral("$c"))), std::optional<bool>(true));
    EXPECT_EQ(pinned.back(), (QStringList{"$b", "$c"}));
    ASSERT_TRUE(afterSyncs([&] { return rooms().getPinnedEventIds(roomId) == QStringList{"$b", "$c"}; }));
    const std::size_t beforeRepeat = pinned.size();
    EXPECT_TRUE(awaitTask(rooms().pinMessage(roomId, QStringLiteral("$c"))));
    EXPECT_EQ(pinned.size(), beforeRepeat) << "already pinned: nothing sent";
    EXPECT_FALSE(awaitTask(rooms().pinMessage(QStringLiteral("!unknown:hs"), QStringLiteral("$c"))));
    EXPECT_EQ(awaitTask(rooms().togglePinMessage(QStringLiteral("!unknown:hs"), QStringLiteral("$c"))), std::nullopt)
        << "nothing written: no answer, not the unpinned state";
    // Once the room asks for more than the user has, nothing is written.
    awaitTask(client().api()->sendStateEvent(
        roomId.toStdString(), "m.room.power_levels", "",
        {{"users", {{session().userId()->toStdString(), 50}}}, {"events", {{"m.room.pinned_events", 100}}}}));
    // The user is now at 50 while pinning needs 100. The check for the right can only refuse once
    // these levels have reached the client's room state, hence the wait.
    ASSERT_TRUE(afterSyncs([&] {
        const auto levels = rooms().getRoomById(roomId)->state("m.room.power_levels");
        return levels && levels->content.value("users", Json::object()).value(*client().userId(), 0) == 50;
    }));
    EXPECT_FALSE(rooms().canPinMessages(roomId));
    const std::size_t shown = pinned.size();
    // "$d" is not pinned and "$b" is, so both calls would be real changes and neither can end
    // early as a repeat. The message differs for each direction.
    for (const bool pin : {true, false}) {
        try {
            const QString eventId = pin ? QStringLiteral("$d") : QStringLiteral("$b");
            awaitTask(pin ? rooms().pinMessage(roomId, eventId) : rooms().unpinMessage(roomId, eventId));
            ADD_FAILURE() << "a change without the right must fail";
        } catch (const MatrixPermissionException& refused) {
            EXPECT_EQ(refused.message(), pin ? QStringLiteral("Bạn không có quyền ghim tin nhắn trong phòng này.")
                                             : QStringLiteral("Bạn không có quyền bỏ ghim tin nhắn trong phòng này."));
        }
    }
    // A refused change must not show even briefly: the stream has had no new entry and the list is
    // as before.
    EXPECT_EQ(pinned.size(), shown);
    EXPECT_EQ(rooms().getPinnedEventIds(roomId), (QStringList{"$b", "$c"}));

    Json full = Json::array();
    // Fills the list to its limit with star times 0 to 199, which makes "$old199" the latest and
    // "$old0" the first to go.
    for (int i = 0; i < 200; ++i)
        full.push_back({{"event_id", "$old" + std::to_string(i)}, {"room_id", roomId.toStdString()}, {"starred_at", i}});
    setAccountData("im.veska.starred_messages", {{"messages", full}});
    ASSERT_TRUE(afterSyncs([&] { return rooms().getStarredMessages().size() == 200; }));
    EXPECT_EQ(rooms().getStarredMessages().front().eventId, QStringLiteral("$old199"));

    TimelineMessage message;
    message.eventId = message.id = QStringLiteral("$new");
    message.senderId = *session().userId();
    message.senderName = QStringLiteral("An");
    message.body = QString(600, u'x');
    message.type = MessageType::image;
    message.timestamp = QDateTime::currentDateTime();
    awaitTask(rooms().starMessage(roomId, message));
    const auto starred = rooms().getStarredMessages();
    ASSERT_EQ(starred.size(), 200u);
    EXPECT_EQ(starred.front().eventId, QStringLiteral("$new"));
    EXPECT_EQ(starred.front().body, QString(500, u'x') + QStringLiteral("…"));
    EXPECT_EQ(starred.front().roomName, QStringLiteral("Ghim"));
    // Read from the server, so this checks what was written and not just the list held in memory.
    const Json stored = awaitTask(client().api()->accountData(session().userId()->toStdString(),
                                                              "im.veska.starred_messages"));
    ASSERT_EQ(stored["messages"].size(), 200u);
    EXPECT_EQ(stored["messages"][0]["msgtype"], "image");
    // The new star takes index 0 and "$old199" to "$old1" fill 1 to 199, which leaves no place for
    // "$old0".
    EXPECT_EQ(stored["messages"][199]["event_id"], "$old1") << "the oldest star dropped";

    // Starring again leaves one entry, so the toggle that follows removes the message completely.
    // The count falls to 199, as the star dropped earlier does not come back.
    awaitTask(rooms().starMessage(roomId, message));
    EXPECT_EQ(rooms().getStarredMessagesInRoom(roomId).size(), 200u) << "starred once";
    EXPECT_EQ(awaitTask(rooms().toggleStarMessage(roomId, message)), std::optional<bool>(false));
    EXPECT_FALSE(rooms().isMessageStarred(QStringLiteral("$new")));
    const Json after = awaitTask(client().api()->accountData(session().userId()->toStdString(),
                                                             "im.veska.starred_messages"));
    EXPECT_EQ(after["messages"].size(), 199u);

    const auto added = awaitTask(rooms().addPersonalMessageReminder(message, clock_.addSecs(3600), roomId));
    ASSERT_TRUE(added);
    // The reminder is armed as soon as the call is done, without a restart or a wait for a sync.
    // Its key is "msg:" plus the reminder's id.
    EXPECT_TRUE(reminders().armedIdentity(QStringLiteral("msg:") + added->id));
    ASSERT_EQ(rooms().getPersonalReminders().size(), 1u);
    const Json remindersStored = awaitTask(client().api()->accountData(session().userId()->toStdString(),
                                                                       "im.veska.personal_reminders"));
    ASSERT_EQ(remindersStored["reminders"].size(), 1u);
    EXPECT_EQ(remindersStored["reminders"][0]["id"], added->id.toStdString());
    EXPECT_EQ(remindersStored["reminders"][0]["snippet"], (QString(87, u'x') + QStringLiteral("...")).toStdString());
}

TEST_F(TasksDevserverTest, StarsAndRemindersOfAnEncryptedRoomKeepNoTextOnTheServerAndShowTheDecryptedOne)
{
    // Encryption is part of the room's initial state, so it is in force before the first message.
    // The wait below makes sure the client knows this before it sends the text.
    const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    const Json body{{"name", "Bí mật"}, {"initial_state", {encryption}}};
    const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
    ASSERT_TRUE(afterSyncs([&] {
        const auto room = rooms().getRoomById(roomId);
        return room && room->state("m.room.encryption");
    }));
    const QString text = QStringLiteral("Mật khẩu kho là 4321");
    const QString eventId = awaitTask(rooms().sendTextMessage(roomId, text));
    std::optional<TimelineMessage> message;
    // Waits for the readable text and not just for the event, because the star and the reminder
    // are made from this message.
    ASSERT_TRUE(afterSyncs([&] {
        message = rooms().getMessageById(roomId, eventId);
        return message && message->body == text;
    }));

    awaitTask(rooms().starMessage(roomId, *message));
    awaitTask(rooms().addPersonalMessageReminder(*message, clock_.addSecs(3600), roomId));
    const std::string userId = session().userId()->toStdString();
    const Json stars = awaitTask(client().api()->accountData(userId, "im.veska.starred_messages"));
    const Json reminders = awaitTask(client().api()->accountData(userId, "im.veska.personal_reminders"));
    ASSERT_EQ(stars["messages"].size(), 1u);
    EXPECT_EQ(stars["messages"][0]["event_id"], eventId.toStdString());
    EXPECT_EQ(stars["messages"][0]["body"], "");
    EXPECT_EQ(reminders["reminders"][0]["snippet"], "");
    // Searches the whole stored JSON for the digits, so a copy of the text in a field other than
    // body or snippet would be found too.
    for (const Json& stored : {stars, reminders})
        EXPECT_EQ(stored.dump().find("4321"), std::string::npos) << stored.dump();

    // After a restart the lists come from the account data, their texts from the stored event.
    restartAfter(0min);
    // The gap was zero, so the reminder is still an hour ahead and counts as upcoming. The server
    // holds empty texts, so the text compared here cannot have come from the account data.
    ASSERT_EQ(rooms().getStarredMessages().size(), 1u);
    EXPECT_EQ(rooms().getStarredMessages().front().body, text);
    ASSERT_EQ(rooms().getPersonalReminders().size(), 1u);
    EXPECT_EQ(rooms().getPersonalReminders().front().snippet, text);
}

} // namespace
} // namespace tessaly::core
