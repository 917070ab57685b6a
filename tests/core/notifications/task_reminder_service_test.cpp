/*
 * Drives a TaskReminderService with a clock that the tests set by hand and a fake system notifier
 * that writes down what it is asked to do. A reminder goes in through scheduleReminder or
 * schedulePersonalReminder, may be handed to the fake as well, and comes out as a published signal
 * of the in-app service once its timer fires. Tests listen for that signal before they arm a short
 * reminder, because it comes from the event loop. The history of fired reminders lives in the
 * temporary preferences, so a second service that calls loadFiredHistory before scheduling stands
 * for a restart of the app.
 */
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/task_reminder_rules.h"
#include "core/notifications/task_reminder_service.h"
#include "core/utils/debug_console.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;

// Local time, fixed so that due times and the notification ids built from them come out the same
// on each run.
const QDateTime kServiceNow(QDate(2024, 5, 6), QTime(9, 0));
// The preference that holds the fired history: a JSON array of identity strings, oldest first,
// such as "msg:old1@1".
const QString kFiredKey = QStringLiteral("veska_task_reminders_fired_v1");

// What the fake notifier was asked to do, plus one switch that tests set. It is kept apart from
// the fake because the service owns the fake and takes it down with it, while a test still wants
// to read the calls, also across a restart.
struct Recorded {
    std::vector<std::pair<SystemNotification, QDateTime>> scheduled;
    std::vector<SystemNotification> shown;
    std::vector<int> cancelled;
    int initializations = 0;
    // When false, initialize throws, which stands for a platform without a notification service.
    bool available = true;
};

class FakeSystemNotifications : public SystemNotificationService {
public:
    explicit FakeSystemNotifications(std::shared_ptr<Recorded> recorded) : recorded_(std::move(recorded)) {}
    void initialize() override
    {
        // Counted before the throw, so a failed start is recorded as an attempt too.
        ++recorded_->initializations;
        if (!recorded_->available)
            throw std::runtime_error("unavailable");
    }
    void show(const SystemNotification& n) override { recorded_->shown.push_back(n); }
    void schedule(const SystemNotification& n, const QDateTime& at) override { recorded_->scheduled.emplace_back(n, at); }
    void cancel(int id) override { recorded_->cancelled.push_back(id); }

private:
    std::shared_ptr<Recorded> recorded_;
};

class TaskReminderServiceTest : public ::testing::Test {
protected:
    // Builds a service on the shared fixture state. The clock lambda reads the member now at each
    // call, so a test moves the time by assigning now and needs no new service for it. The fired
    // history is not loaded here; a test that plays a restart calls loadFiredHistory itself.
    std::unique_ptr<TaskReminderService> makeService()
    {
        return std::make_unique<TaskReminderService>(inApp, std::make_unique<FakeSystemNotifications>(recorded),
                                                     [this] { return now; });
    }

    // A task whose due date is counted from kServiceNow and not from the movable clock, so the
    // same arguments give the same due date after now has been changed. A negative dueInMs gives a
    // task that is already overdue. The creator is @boss:hs, which matters to tests that pass a
    // user id.
    static MatrixTask task(const QString& id, qint64 dueInMs, int leadMinutes)
    {
        MatrixTask t;
        t.id = id;
        t.eventId = QStringLiteral("$") + id;
        t.title = QStringLiteral("Nộp báo cáo");
        t.dueDate = kServiceNow.addMSecs(dueInMs);
        t.reminderMinutesBefore = leadMinutes;
        t.creatorId = QStringLiteral("@boss:hs");
        return t;
    }

    static PersonalMessageReminder reminder(const QString& id, qint64 inMs)
    {
        return {id,       QStringLiteral("!room:hs"), QStringLiteral("$msg"), QStringLiteral("Lan"),
                QStringLiteral("Gọi lại nhé"), kServiceNow.addMSecs(inMs), kServiceNow};
    }

    // The order of these members matters. The preferences are swapped in before anything can read
    // them, and the service comes last because makeService uses inApp, recorded and now.
    // Destruction runs the other way, so the service and its timers go before the things they
    // refer to.
    testing::TemporaryPreferences prefs;
    InAppNotificationService inApp;
    std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
    QDateTime now = kServiceNow;
    std::unique_ptr<TaskReminderService> service = makeService();
};

// Due at 60 minutes with a lead of 15 gives 45 minutes from now, so the system is asked for
// kServiceNow plus 2700 seconds.
TEST_F(TaskReminderServiceTest, ATaskDueInAnHourIsRemindedFortyFiveMinutesAheadAlsoByTheSystem)
{
    const MatrixTask t = task(QStringLiteral("abc"), 3600 * 1000, 15);
    service->scheduleReminder(std::nullopt, QStringLiteral("@boss:hs"), QStringLiteral("!room:hs"), t);
    EXPECT_EQ(service->armedIdentity(QStringLiteral("abc")), task_reminder_rules::reminderIdentity(t));
    ASSERT_EQ(recorded->scheduled.size(), 1u);
    const auto& [notification, at] = recorded->scheduled.front();
    EXPECT_EQ(at, kServiceNow.addSecs(45 * 60).toUTC());
    // Comparing two QDateTime values compares the moment and not the time spec, so the check above
    // would also pass for a local time; UTC needs a check of its own.
    EXPECT_EQ(at.timeSpec(), Qt::UTC);
    // A literal rather than a call to notificationIdFor, so that a change in how ids are derived
    // shows up here.
    EXPECT_EQ(notification.id, 920502278);
    EXPECT_EQ(notification.title, QStringLiteral("⏰ Nhắc việc: Nộp báo cáo"));
    EXPECT_EQ(notification.payload, QStringLiteral(R"({"room_id":"!room:hs","event_id":"$abc"})"));
    EXPECT_EQ(notification.channelId, QStringLiteral("task_reminders_channel"));
}

// The identity decides whether a call does anything new: the same task with the same due date is
// left alone, while a changed due date gives another identity and replaces the armed reminder.
TEST_F(TaskReminderServiceTest, SchedulingTwiceKeepsOneTimerAndAMovedDueDateRearms)
{
    MatrixTask t = task(QStringLiteral("t"), 3600 * 1000, 15);
    service->scheduleReminder(std::nullopt, std::nullopt, QStringLiteral("!room:hs"), t);
    service->scheduleReminder(std::nullopt, std::nullopt, QStringLiteral("!room:hs"), t);
    EXPECT_EQ(recorded->scheduled.size(), 1u);
    // Ten minutes later is enough to change the identity, so the next call schedules with the
    // system a second time.
    t.dueDate = t.dueDate->addSecs(600);
    service->scheduleReminder(std::nullopt, std::nullopt, QStringLiteral("!room:hs"), t);
    EXPECT_EQ(recorded->scheduled.size(), 2u);
    EXPECT_EQ(service->armedIdentity(QStringLiteral("t")), task_reminder_rules::reminderIdentity(t));
}

TEST_F(TaskReminderServiceTest, ClosedTasksAndUninterestedUsersCancelTheReminder)
{
    const MatrixTask t = task(QStringLiteral("t"), 3600 * 1000, 15);
    MatrixTask done = t;
    done.status = TaskStatus::completed;
    MatrixTask forOther = t;
    forOther.assigneeName = QStringLiteral("Minh");
    // Each pass arms the open task for its creator and then passes in a version that must disarm
    // it: first a completed one, then one assigned to Minh while the user is Lan. Arming again
    // inside the loop is needed because the pass before cancelled the reminder.
    for (const MatrixTask& closing : {done, forOther}) {
        service->scheduleReminder(std::nullopt, QStringLiteral("@boss:hs"), QStringLiteral("!room:hs"), t);
        ASSERT_TRUE(service->armedIdentity(QStringLiteral("t")));
        service->scheduleReminder(QStringLiteral("Lan"), QStringLiteral("@lan:hs"), QStringLiteral("!room:hs"),
                                  closing);
        EXPECT_FALSE(service->armedIdentity(QStringLiteral("t")));
        // The list grows over both passes, so the last entry is the one this pass caused. The id
        // comes from the key with its "task:" prefix, although armedIdentity takes the bare task
        // id.
        EXPECT_EQ(recorded->cancelled.back(), task_reminder_rules::notificationIdFor(QStringLiteral("task:t")));
    }
}

// The two times lie on either side of the limit: 3000 ms gets an in-app timer and nothing more,
// 6000 ms gets the system notification as well. Personal reminders are looked up under "msg:" plus
// their id.
TEST_F(TaskReminderServiceTest, OnlyRemindersMoreThanFiveSecondsAheadAreScheduledWithTheSystem)
{
    service->schedulePersonalReminder(reminder(QStringLiteral("near"), 3000));
    EXPECT_TRUE(service->armedIdentity(QStringLiteral("msg:near")));
    EXPECT_TRUE(recorded->scheduled.empty());
    service->schedulePersonalReminder(reminder(QStringLiteral("far"), 6000));
    ASSERT_EQ(recorded->scheduled.size(), 1u);
    EXPECT_EQ(recorded->scheduled.front().first.id, task_reminder_rules::notificationIdFor(QStringLiteral("msg:far")));
    EXPECT_EQ(recorded->scheduled.front().first.title, QStringLiteral("⏰ Nhắc hẹn tin nhắn từ Lan"));
}

TEST_F(TaskReminderServiceTest, AFiredReminderNotifiesInAppAndNeverFiresAgainAfterARestart)
{
    auto fired = testing::nextValue<InAppNotification>(&inApp, &InAppNotificationService::published);
    // The test clock stands still, so it is 30 ms of real timer time that makes this fire. That is
    // below the five second limit, so the system notification checked below is shown at firing and
    // not scheduled ahead.
    service->schedulePersonalReminder(reminder(QStringLiteral("r1"), 30));
    const auto notification = testing::awaitTask(std::move(fired));
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->title, QStringLiteral("⏰ Nhắc hẹn: Lan"));
    EXPECT_EQ(notification->notificationId, QStringLiteral("msg_reminder_r1"));
    EXPECT_EQ(notification->type, QStringLiteral("system"));
    EXPECT_TRUE(notification->forceShow);
    ASSERT_EQ(recorded->shown.size(), 1u);
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("msg:r1")));

    // The new service shares the preferences with the old one but starts with no timers. Without
    // loadFiredHistory it would not know that r1 has fired and would have nothing to turn the same
    // identity away with.
    service = makeService();
    service->loadFiredHistory();
    service->schedulePersonalReminder(reminder(QStringLiteral("r1"), 30));
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("msg:r1")));
}

// Tells a reminder missed between two starts from one that was already past when this device first
// saw it. The first kind fires late and once, the second stays silent at every start, as do
// completed tasks and reminders without a valid time.
TEST_F(TaskReminderServiceTest, RemindersThatFellDueWhileTheAppWasClosedFireOnceAtTheNextStart)
{
    MatrixTask due = task(QStringLiteral("due"), 3600 * 1000, 0);
    MatrixTask done = task(QStringLiteral("done"), 3600 * 1000, 0);
    done.status = TaskStatus::completed;
    const PersonalMessageReminder message = reminder(QStringLiteral("r1"), 1800 * 1000);
    PersonalMessageReminder timeless = reminder(QStringLiteral("timeless"), 0);
    timeless.remindAt = QDateTime();
    // Already past at the first start on this device: never missed here, so never fired.
    const MatrixTask stale = task(QStringLiteral("stale"), -3600 * 1000, 0);
    const PersonalMessageReminder past = reminder(QStringLiteral("past"), -600 * 1000);
    std::vector<QString> published;
    QObject::connect(&inApp, &InAppNotificationService::published,
                     [&published](const InAppNotification& n) { published.push_back(n.notificationId); });
    // A fresh service at the given time after kServiceNow, given the same reminders.
    const auto start = [&](qint64 afterMs) {
        // The old service goes before the clock moves and the list is emptied, so none of its
        // timers can add to what the new start publishes.
        service.reset();
        now = kServiceNow.addMSecs(afterMs);
        published.clear();
        service = makeService();
        service->loadFiredHistory();
        for (const MatrixTask& t : {due, done, stale})
            service->scheduleReminder(std::nullopt, QStringLiteral("@boss:hs"), QStringLiteral("!room:hs"), t);
        for (const PersonalMessageReminder& r : {message, timeless, past})
            service->schedulePersonalReminder(r);
        // Due ones fire on the next turns of the event loop.
        while (published.size() < 2
               && testing::awaitTask(testing::nextEmission(&inApp, &InAppNotificationService::published, 300ms))) {
        }
    };

    // Nothing is due yet, so the wait inside start ends after one quiet window of 300 ms. This
    // start is still needed: it is the one at which the service first sees the two reminders that
    // are missed later.
    start(0);
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(service->armedIdentity(QStringLiteral("due")));
    // Closed for two hours: both fell due meanwhile.
    start(2 * 3600 * 1000);
    ASSERT_TRUE(testing::waitUntil(&inApp, &InAppNotificationService::published, [&] { return published.size() >= 2; }));
    // The order in which two overdue reminders fire is left open, so the ids are sorted before
    // they are compared.
    std::sort(published.begin(), published.end());
    // An exact match, so it also proves that the stale, past, completed and timeless ones stayed
    // silent. The task's id ends with the clock time at firing, two hours after kServiceNow, and
    // not with its due date of one hour; the message's id carries no time.
    EXPECT_EQ(published, (std::vector<QString>{QStringLiteral("msg_reminder_r1"),
                                               QStringLiteral("task_reminder_due_")
                                                   + QString::number(kServiceNow.addSecs(2 * 3600).toMSecsSinceEpoch())}));
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("done")));
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("msg:timeless")));
    start(3 * 3600 * 1000);
    EXPECT_TRUE(published.empty()) << "they fired at the start before";
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("due")));
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("msg:r1")));
}

TEST_F(TaskReminderServiceTest, AFiredTaskPublishesItsTitleBodyAndRoom)
{
    // Placeholders in a task id stay as they are.
    for (const QString& id : {QStringLiteral("t"), QStringLiteral("%1"), QStringLiteral("a%2%1")}) {
        SCOPED_TRACE(id.toStdString());
        auto fired = testing::nextValue<InAppNotification>(&inApp, &InAppNotificationService::published);
        service->scheduleReminder(std::nullopt, std::nullopt, QStringLiteral("!room:hs"), task(id, 10, 0));
        const auto notification = testing::awaitTask(std::move(fired));
        ASSERT_TRUE(notification);
        EXPECT_EQ(notification->title, QStringLiteral("⏰ Nhắc việc: Nộp báo cáo"));
        EXPECT_TRUE(notification->body.startsWith(QStringLiteral("Hạn: ")));
        EXPECT_EQ(notification->roomId, QStringLiteral("!room:hs"));
        // The last part is the clock at firing. The clock has not moved, so it is kServiceNow,
        // although the task was due 10 ms after it. An id built with chained QString::arg calls
        // would have its own "%1" filled in, which the second and third ids would reveal.
        EXPECT_EQ(notification->notificationId,
                  QStringLiteral("task_reminder_") + id + u'_' + QString::number(kServiceNow.toMSecsSinceEpoch()));
    }
}

TEST_F(TaskReminderServiceTest, AReminderBeyondTheTimerRangeWaitsForItsTimeAndFiresOnce)
{
    // The 5 ms in the last argument let the service notice a moved clock quickly. The test depends
    // on that, since it changes now and then just waits.
    service = std::make_unique<TaskReminderService>(inApp, std::make_unique<FakeSystemNotifications>(recorded),
                                                    [this] { return now; }, 5ms);
    // About 50 days: a plain int timer wraps this round to 20 ms.
    const qint64 farMs = (qint64(1) << 32) + 20;
    service->schedulePersonalReminder(reminder(QStringLiteral("far"), farMs));
    // Whether the reminder fires within the window once the clock reads kServiceNow
    // plus the given time: one that must fire gets the ceiling, one that must not a moment.
    const auto firesAt = [&](qint64 inMs, std::chrono::milliseconds window = 300ms) {
        // The armed service reads this same member through its clock lambda, so nothing is
        // scheduled again between the calls.
        now = kServiceNow.addMSecs(inMs);
        return testing::awaitTask(
                   testing::nextValue<InAppNotification>(&inApp, &InAppNotificationService::published, window))
            .has_value();
    };
    // The window of 300 ms is well past the 20 ms that a wrapped delay would take, so a wrong
    // early firing would be caught here.
    EXPECT_FALSE(firesAt(0));
    EXPECT_FALSE(firesAt(farMs - 3600 * 1000));
    // The reminder is due as soon as the clock equals its time, not a moment later.
    EXPECT_TRUE(firesAt(farMs, testing::kAwaitCeiling));
    EXPECT_FALSE(firesAt(farMs + 60000)) << "it fires once";
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("msg:far")));
}

TEST_F(TaskReminderServiceTest, TheStoredHistoryKeepsTheLastFiveHundredIdentities)
{
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    // Fills the history to its limit, so one more identity makes 501 and the oldest, old0, has to
    // go.
    for (int i = 0; i < 500; ++i)
        stored.push_back("msg:old" + std::to_string(i) + "@1");
    prefs.store().setString(kFiredKey, QString::fromStdString(stored.dump()));
    service->loadFiredHistory();

    auto fired = testing::nextValue<InAppNotification>(&inApp, &InAppNotificationService::published);
    service->schedulePersonalReminder(reminder(QStringLiteral("new"), 10));
    ASSERT_TRUE(testing::awaitTask(std::move(fired)));
    // Read as soon as the wait returns, so the history has to be in the store by then. The new
    // identity is "msg:new@" plus the reminder's own time in milliseconds, 10 ms after
    // kServiceNow, and it goes to the end of the array.
    const auto written = nlohmann::ordered_json::parse(prefs.store().getString(kFiredKey)->toStdString());
    ASSERT_EQ(written.size(), 500u);
    EXPECT_EQ(written.front(), "msg:old1@1");
    EXPECT_EQ(written.back(), "msg:new@" + std::to_string(kServiceNow.addMSecs(10).toMSecsSinceEpoch()));
}

TEST_F(TaskReminderServiceTest, WithoutTheSystemServiceRemindersStayInAppAndEachCallTriesAgain)
{
    // Makes initialize throw. The service has to catch that, log it and keep its own timers; the
    // failure is not remembered, so two reminders lead to two attempts.
    recorded->available = false;
    const DebugConsoleCapture console;
    service->schedulePersonalReminder(reminder(QStringLiteral("a"), 60000));
    service->schedulePersonalReminder(reminder(QStringLiteral("b"), 60000));
    EXPECT_TRUE(recorded->scheduled.empty());
    EXPECT_EQ(recorded->initializations, 2);
    EXPECT_TRUE(console.contains(
        QStringLiteral("ℹ️ [TaskReminder] Local notifications OS scheduler không khả dụng trên môi trường này: unavailable")));
    EXPECT_TRUE(service->armedIdentity(QStringLiteral("msg:b")));
    // Cancelling still has to work for the in-app timer, but must not reach a system service that
    // did not start.
    service->cancelReminder(QStringLiteral("msg:b"));
    EXPECT_TRUE(recorded->cancelled.empty()) << "the system service never started";
}

TEST_F(TaskReminderServiceTest, DisposeStopsEveryTimer)
{
    service->schedulePersonalReminder(reminder(QStringLiteral("a"), 60000));
    service->scheduleReminder(std::nullopt, std::nullopt, QStringLiteral("!r:hs"), task(QStringLiteral("t"), 3600000, 5));
    // Both kinds of reminder have to be forgotten, not just stopped, so that armedIdentity no
    // longer finds them.
    service->dispose();
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("msg:a")));
    EXPECT_FALSE(service->armedIdentity(QStringLiteral("t")));
}

TEST(PersonalMessageReminderTest, RoundTripsAndFallsBackForUnreadableTimes)
{
    const PersonalMessageReminder original{QStringLiteral("r"), QStringLiteral("!r:hs"), QStringLiteral("$e"),
                                           QStringLiteral("Lan"), QStringLiteral("hi"),
                                           QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), QTimeZone::utc()),
                                           QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc())};
    const auto json = original.toJson();
    EXPECT_EQ(json.begin().key(), "id");
    const auto back = PersonalMessageReminder::fromJson(json);
    EXPECT_EQ(back.remindAt, original.remindAt);
    EXPECT_EQ(back.senderName, original.senderName);

    // Taken before parsing, so the fallback for an unreadable date can be checked without knowing
    // it exactly: it must not lie before this moment.
    const QDateTime before = QDateTime::currentDateTime();
    const auto unreadable = PersonalMessageReminder::fromJson({{"id", "x"}, {"remindAt", "not a date"}});
    EXPECT_GE(unreadable.remindAt, before);
    EXPECT_TRUE(unreadable.roomId.isEmpty());
    // A missing field falls back to an empty value, as roomId shows, but a field of the wrong type
    // is refused.
    EXPECT_THROW(PersonalMessageReminder::fromJson({{"id", 5}}), std::invalid_argument);
}

} // namespace
} // namespace tessaly::core
