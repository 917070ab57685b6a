#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/polls_tasks/create_task_controller.h"
#include "features/chat/polls_tasks/task_card_controller.h"
#include "features/chat/polls_tasks/tasks_dashboard_controller.h"
#include "platform/state/provider_container.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;

// The task dialog, card and dashboard over our account on the devserver,
// with a matrix-nio peer in the room who assigns tasks and reads ours.
class ChatTasksDevserverTest : public NioPeerDevserverTest {
protected:
    Json peerEvents(const QString& roomId, const std::string& type) const
    {
        Json found = Json::array();
        for (const Json& event : peerTimeline(roomId))
            if (event["content"].value("type", "") == type)
                found.push_back(event);
        return found;
    }
    template <class Controller>
    static QString told(Controller& controller, const std::function<void()>& action)
    {
        QSignalSpy feedback(&controller, &Controller::feedback);
        action();
        EXPECT_TRUE(!feedback.isEmpty() || feedback.wait(tessaly::testing::kAwaitCeilingMs));
        return feedback.value(0).value(0).toString();
    }
    static QVariantMap rowTitled(const TasksDashboardController& dashboard, const QString& title)
    {
        for (const QVariant& row : dashboard.rows())
            if (row.toMap().value(QStringLiteral("title")).toString() == title)
                return row.toMap();
        return {};
    }

    platform::ProviderContainer providers_;
};

TEST_F(ChatTasksDevserverTest, ATaskMadeInTheDialogReachesThePeerAndTheDashboardCompletesIt)
{
    const QString roomId = sharedRoom("Nhiệm vụ");
    CreateTaskController dialog;
    dialog.setProperty("roomId", roomId);
    dialog.setInitialText(QStringLiteral("Nộp báo cáo quý"));
    dialog.setAssignee(QStringLiteral("Cả nhóm"));
    dialog.setQuickDue(1);
    QSignalSpy sent(&dialog, &CreateTaskController::sent);
    dialog.submit();
    ASSERT_TRUE(sent.wait(tessaly::testing::kAwaitCeilingMs));

    Json tasks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(tasks = peerEvents(roomId, "task")).empty(); }, tessaly::testing::kAwaitCeilingMs));
    const Json task = tasks[0]["content"]["task"];
    EXPECT_EQ(task.value("title", ""), "Nộp báo cáo quý");
    EXPECT_EQ(task.value("assigneeName", ""), "Cả nhóm");
    EXPECT_EQ(task.value("reminderMinutesBefore", 0), 15);
    EXPECT_EQ(task.value("creatorId", ""), ownId().toStdString());
    EXPECT_TRUE(task["description"].is_null());

    // Ours for the whole group: in "Việc của tôi" and in "Tôi giao".
    TasksDashboardController dashboard(providers_);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        dashboard.refresh();
        return !rowTitled(dashboard, QStringLiteral("Nộp báo cáo quý")).isEmpty();
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(dashboard.tabLabels(),
              (QStringList{QStringLiteral("Việc của tôi (1)"), QStringLiteral("Được giao (0)"), QStringLiteral("Tôi giao (1)")}));
    const QString key = rowTitled(dashboard, QStringLiteral("Nộp báo cáo quý")).value(QStringLiteral("key")).toString();
    dashboard.toggleStatus(key);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return rowTitled(dashboard, QStringLiteral("Nộp báo cáo quý")).value(QStringLiteral("completed")).toBool();
    }, tessaly::testing::kAwaitCeilingMs));
    Json updates;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(updates = peerEvents(roomId, "task_update")).empty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(updates[0]["content"].value("status", ""), "completed");
    EXPECT_EQ(updates[0]["content"].value("task_id", ""), task.value("id", ""));
    EXPECT_EQ(updates[0]["content"].value("task_event_id", ""), tasks[0].value("event_id", ""));
}

TEST_F(ChatTasksDevserverTest, AChangedSearchOrFilterReadsTheTasksAgain)
{
    const QString roomId = sharedRoom("Đọc lại");
    // Both made before the task exists: they hold no task until they read again.
    TasksDashboardController searched(providers_);
    TasksDashboardController filtered(providers_);
    CreateTaskController dialog;
    dialog.setProperty("roomId", roomId);
    dialog.setInitialText(QStringLiteral("Gửi hợp đồng"));
    dialog.setAssignee(QStringLiteral("Cả nhóm"));
    QSignalSpy sent(&dialog, &CreateTaskController::sent);
    dialog.submit();
    ASSERT_TRUE(sent.wait(tessaly::testing::kAwaitCeilingMs));
    const QString own = QString::fromStdString(client().userId().value_or(std::string()));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<core::MatrixTask> tasks = rooms().getAllTasksAcrossRooms();
        return std::any_of(tasks.cbegin(), tasks.cend(), [&](const core::MatrixTask& task) {
            return task.title == QStringLiteral("Gửi hợp đồng") && task.creatorId == own;
        });
    }, tessaly::testing::kAwaitCeilingMs));

    searched.setSearchQuery(QStringLiteral("hợp đồng"));
    EXPECT_FALSE(rowTitled(searched, QStringLiteral("Gửi hợp đồng")).isEmpty());
    EXPECT_EQ(searched.tabLabels().value(0), QStringLiteral("Việc của tôi (1)"));
    filtered.setStatusFilter(QStringLiteral("pending"));
    EXPECT_FALSE(rowTitled(filtered, QStringLiteral("Gửi hợp đồng")).isEmpty());
}

TEST_F(ChatTasksDevserverTest, APeersTaskForTheWholeGroupShowsAsAssignedAndTheCardAnnotatesIt)
{
    const QString roomId = sharedRoom("Được giao");
    Json taskObject = {{"id", "task-nio"},
                       {"title", "Chuẩn bị phòng họp"},
                       {"creatorId", nioUserId_.toStdString()},
                       {"creatorName", "Nio"},
                       {"assigneeName", "Cả nhóm"},
                       {"priority", "low"},
                       {"createdAt", "2026-05-01T09:00:00"}};
    Json data = {{"type", "task"}, {"task", taskObject}};
    const tessaly::testing::ProcessResult sent = nio(
        {"send", roomId, QStringLiteral("m.room.message"),
         QString::fromStdString(Json({{"msgtype", "m.text"},
                                      {"body", "📋 [NHIỆM VỤ]: Chuẩn bị phòng họp\n[TASK_DATA]: " + data.dump()},
                                      {"type", "task"},
                                      {"task", taskObject}})
                                    .dump())});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(sent));
    const QString eventId = sent.standardOutput.trimmed();

    TasksDashboardController dashboard(providers_);
    dashboard.setCurrentTab(1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        dashboard.refresh();
        return !rowTitled(dashboard, QStringLiteral("Chuẩn bị phòng họp")).isEmpty();
    }, tessaly::testing::kAwaitCeilingMs));
    const QVariantMap row = rowTitled(dashboard, QStringLiteral("Chuẩn bị phòng họp"));
    EXPECT_EQ(row.value(QStringLiteral("priorityLabel")).toString(), QStringLiteral("Thấp"));
    EXPECT_EQ(row.value(QStringLiteral("roomId")).toString(), roomId);
    EXPECT_EQ(dashboard.tabLabels().value(0), QStringLiteral("Việc của tôi (0)"));

    // The card's note goes out and comes back on the task.
    rooms().refreshTimeline(roomId);
    const std::optional<core::TimelineMessage> message = rooms().getMessageById(roomId, eventId);
    ASSERT_TRUE(message && message->task);
    TaskCardController card;
    card.setProperty("roomId", roomId);
    card.setProperty("eventId", eventId);
    card.setTaskJson(QString::fromStdString(message->task->toJson().dump()));
    EXPECT_FALSE(card.saveNote(QStringLiteral("   ")));
    EXPECT_EQ(told(card, [&] { EXPECT_TRUE(card.saveNote(QStringLiteral("Đã đặt phòng A"))); }),
              QStringLiteral("Đã cập nhật ghi chú tiến độ!"));
    Json notes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(notes = peerEvents(roomId, "task_update")).empty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(notes[0]["content"]["note"].value("text", ""), "Đã đặt phòng A");
    EXPECT_EQ(told(card, [&] { card.remind(); }), QStringLiteral("🔔 Đã gửi tin nhắn nhắc nhở vào phòng chat!"));
}

// A clear room's message may go down the whole fallback chain; an encrypted
// room's only with the room's consent, and only to the configured provider.
TEST_F(ChatTasksDevserverTest, TheAiFillInFollowsTheRoomsEncryptionAndConsent)
{
    tessaly::testing::FakeAiClient ai;
    const auto forget = qScopeGuard([] { MediaAiConsentStore::instance().clearSessionConsents(); });
    core::MatrixTask found;
    found.title = QStringLiteral("Họp dự án");
    ai.extractedTask = found;
    const QString message = QStringLiteral("Mai 9h họp dự án nhé");
    struct Row {
        const char* room;
        bool encrypted;
        bool consented;
        std::optional<AiCandidateChain> asked;
    };
    const Row rows[] = {
        {"Phòng thường", false, false, AiCandidateChain::withBackups},
        {"Phòng mã hoá", true, false, std::nullopt},
        {"Phòng mã hoá đã đồng ý", true, true, AiCandidateChain::configuredOnly},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.room);
        ai.extractions.clear();
        const QString roomId = createRoom(row.room, row.encrypted);
        if (row.consented)
            MediaAiConsentStore::instance().recordConsent(MediaAiConsentChoice::oneTime, roomId);
        CreateTaskController dialog;
        dialog.setProperty("roomId", roomId);
        dialog.setInitialText(message);

        dialog.analyzeWithAi();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.analyzing(); }, tessaly::testing::kAwaitCeilingMs));

        if (!row.asked) {
            EXPECT_TRUE(ai.extractions.empty());
            EXPECT_EQ(dialog.title(), message);
            continue;
        }
        ASSERT_EQ(ai.extractions.size(), 1U);
        EXPECT_EQ(ai.extractions[0].chain, *row.asked);
        EXPECT_EQ(ai.extractions[0].userId, ownId());
        EXPECT_EQ(dialog.title(), found.title);
    }
}

TEST_F(ChatTasksDevserverTest, ATaskOrItsActionsForARoomWeAreNotInAreErrors)
{
    const tessaly::testing::ProcessResult created = nio({"create", QStringLiteral("Chưa vào"), ownId()});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(created));
    const QString invited = created.standardOutput.trimmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(invited).has_value(); }, tessaly::testing::kAwaitCeilingMs));

    CreateTaskController dialog;
    dialog.setProperty("roomId", invited);
    dialog.setTitle(QStringLiteral("Không gửi được"));
    EXPECT_EQ(told(dialog, [&] { dialog.submit(); }), QStringLiteral("Lỗi tạo nhiệm vụ: Bạn không ở trong phòng chat này."));
    EXPECT_FALSE(dialog.submitting());

    TaskCardController card;
    card.setProperty("roomId", invited);
    card.setProperty("eventId", QStringLiteral("$task"));
    card.setTaskJson(QStringLiteral(R"({"id":"t1","title":"Việc"})"));
    EXPECT_EQ(told(card, [&] { card.toggleStatus(); }),
              QStringLiteral("Không thể cập nhật trạng thái: Bạn không ở trong phòng chat này."));
    EXPECT_FALSE(card.updating());
    EXPECT_EQ(told(card, [&] { card.saveNote(QStringLiteral("ghi chú")); }),
              QStringLiteral("Không thể lưu ghi chú: Bạn không ở trong phòng chat này."));
    EXPECT_EQ(told(card, [&] { card.remind(); }), QStringLiteral("Lỗi: Bạn không ở trong phòng chat này."));
    EXPECT_TRUE(peerEvents(invited, "task").empty());
}

} // namespace
} // namespace tessaly::features::chat
