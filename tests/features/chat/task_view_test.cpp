#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/polls_tasks/create_task_controller.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QJsonDocument>
#include <QScopeGuard>

namespace tessaly::features::chat {
namespace {

const char* const kTaskScene = R"(
SnackBarHost {
    id: host
    objectName: "snackBarHost"
    CreateTaskDialog { objectName: "longMessageDialog"; host: host }
    CreateTaskDialog { objectName: "plainDialog"; host: host }
    Row {
        x: 20
        y: 20
        spacing: 12
        TaskBubbleCard { objectName: "doneCard"; roomId: "!room:hs"; eventId: "$done" }
        TaskBubbleCard { objectName: "cancelledCard"; roomId: "!room:hs"; eventId: "$cancelled" }
    }
}
)";

QString taskJson(const char* status, int notes, std::optional<QString> assignee)
{
    QVariantList noteList;
    for (int i = 0; i < notes; ++i)
        noteList.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("n")},
                                    {QStringLiteral("authorId"), QStringLiteral("@an:hs")},
                                    {QStringLiteral("authorName"), QStringLiteral("An")},
                                    {QStringLiteral("text"), QStringLiteral("Đã xong phần 1")},
                                    {QStringLiteral("createdAt"), QStringLiteral("2026-05-01T09:00:00")}});
    QVariantMap task{{QStringLiteral("id"), QStringLiteral("task_1")},
                     {QStringLiteral("title"), QStringLiteral("Nộp báo cáo quý")},
                     {QStringLiteral("description"), QStringLiteral("   ")},
                     {QStringLiteral("dueDate"), QStringLiteral("2026-01-02T09:00:00")},
                     {QStringLiteral("priority"), QStringLiteral("high")},
                     {QStringLiteral("status"), QString::fromUtf8(status)},
                     {QStringLiteral("creatorId"), QStringLiteral("@an:hs")},
                     {QStringLiteral("creatorName"), QStringLiteral("An")},
                     {QStringLiteral("completedAt"), QStringLiteral("2026-01-02T08:15:00")},
                     {QStringLiteral("notes"), noteList}};
    if (assignee)
        task.insert(QStringLiteral("assigneeName"), *assignee);
    return QString::fromUtf8(QJsonDocument::fromVariant(task).toJson(QJsonDocument::Compact));
}

class TaskViewTest : public QmlSceneFixture {
protected:
    TaskViewTest() : QmlSceneFixture({1000, 900}) {}
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        show(QString::fromUtf8(kTaskScene));
        popup(QStringLiteral("longMessageDialog"))->setProperty("initialText", QString(61, u'x'));
        item("doneCard")->setProperty("taskJson", taskJson("completed", 1, QStringLiteral("Bình")));
        item("cancelledCard")->setProperty("taskJson", taskJson("cancelled", 0, QString()));
        settle();
    }
    QQuickItem* open(const char* name) { return openPopup(QString::fromLatin1(name)); }
};

TEST_F(TaskViewTest, ALongMessageLeavesTheTitleEmptyButOffersTheAi)
{
    QQuickItem* dialog = open("longMessageDialog");
    EXPECT_EQ(text("taskTitleField", dialog), QString());
    EXPECT_TRUE(shown(item("taskMessageBox", dialog)));
    EXPECT_TRUE(shown(item("taskAiButton", dialog)));
    EXPECT_EQ(text("composeDateText", dialog), QStringLiteral("Chọn ngày giờ hạn chót (chạm để chọn)..."));
    EXPECT_TRUE(item("taskReminder_15", dialog)->property("checked").toBool());
    EXPECT_TRUE(item("taskPriority_1", dialog)->property("checked").toBool());

    // The chosen chip stays the only one, also when tapped again.
    click(item("taskReminder_60", dialog));
    click(item("taskReminder_60", dialog));
    EXPECT_TRUE(item("taskReminder_60", dialog)->property("checked").toBool());
    EXPECT_FALSE(item("taskReminder_15", dialog)->property("checked").toBool());
    click(item("taskPriority_2", dialog));
    EXPECT_FALSE(item("taskPriority_1", dialog)->property("checked").toBool());
    auto* controller = popup(QStringLiteral("longMessageDialog"))->property("controller").value<CreateTaskController*>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->draft().reminderMinutes, 60);
    EXPECT_EQ(controller->draft().priority, core::TaskPriority::high);

    click(item("taskQuickDue_1", dialog));
    EXPECT_TRUE(shown(item("composeDateClear", dialog)));
    EXPECT_TRUE(text("composeDateText", dialog).startsWith(QStringLiteral("09:00 - ")));
    click(item("composeSubmit", dialog));
    EXPECT_EQ(text("snackBarMessage", dialog), QStringLiteral("Vui lòng nhập tiêu đề nhiệm vụ"));
    shoot(QStringLiteral("task_dialog"));
    click(item("composeDateClear", dialog));
    EXPECT_FALSE(controller->hasDueDate());
}

// A room the store does not know is treated as encrypted: the message goes
// to the AI only after the consent dialog, and to the configured provider only.
TEST_F(TaskViewTest, TheAiButtonFillsTheFieldsWithTheTaskTheAiFindsInTheMessage)
{
    tessaly::testing::FakeAiClient ai;
    const auto forget = qScopeGuard([] { MediaAiConsentStore::instance().clearSessionConsents(); });
    core::MatrixTask found;
    found.title = QStringLiteral("Họp dự án");
    found.priority = core::TaskPriority::high;
    found.assigneeName = QStringLiteral("Bình");
    ai.extractedTask = found;
    QQuickItem* dialog = open("longMessageDialog");
    QObject* consent = popup(QStringLiteral("mediaAiConsentModal"), popup(QStringLiteral("longMessageDialog")));
    ASSERT_NE(consent, nullptr);
    auto* controller = popup(QStringLiteral("longMessageDialog"))->property("controller").value<CreateTaskController*>();
    ASSERT_NE(controller, nullptr);
    for (const MediaAiConsentChoice choice : {MediaAiConsentChoice::cancel, MediaAiConsentChoice::oneTime}) {
        click(item("taskAiButton", dialog));
        ASSERT_TRUE(QTest::qWaitFor([&] { return consent->property("opened").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs));
        EXPECT_TRUE(controller->analyzing());
        shoot(QStringLiteral("task_dialog_consent"));
        QMetaObject::invokeMethod(consent, "choose", Q_ARG(QVariant, int(choice)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->analyzing(); }, tessaly::testing::kAwaitCeilingMs));
        if (choice == MediaAiConsentChoice::cancel) {
            EXPECT_TRUE(ai.extractions.empty()) << "refused: the message stays on the device";
            EXPECT_EQ(text("taskTitleField", dialog), QString());
        }
    }
    EXPECT_EQ(text("taskTitleField", dialog), found.title);
    ASSERT_EQ(ai.extractions.size(), 1U);
    EXPECT_EQ(ai.extractions[0].text, QString(61, u'x'));
    EXPECT_EQ(ai.extractions[0].chain, AiCandidateChain::configuredOnly);
    EXPECT_EQ(controller->draft().priority, core::TaskPriority::high);
    EXPECT_EQ(controller->draft().assignee, QStringLiteral("Bình"));
}

TEST_F(TaskViewTest, WithoutAMessageThereIsNoMessageBoxNorAiButton)
{
    QQuickItem* dialog = open("plainDialog");
    EXPECT_FALSE(shown(item("taskMessageBox", dialog)));
    EXPECT_FALSE(shown(item("taskAiButton", dialog)));
}

TEST_F(TaskViewTest, ACompletedTaskShowsDoneAndReopensACancelledOneCompletes)
{
    QQuickItem* done = item("doneCard");
    EXPECT_TRUE(shown(item("taskDoneBadge", done)));
    EXPECT_FALSE(shown(item("taskOverdueBadge", done)));
    EXPECT_EQ(done->property("border").value<QObject*>()->property("color").value<QColor>(), QColor("#10B981"));
    EXPECT_EQ(text("taskDeadline", done), QStringLiteral("Hạn chót: Đã xong lúc 08:15 02/01"));
    EXPECT_EQ(text("taskStatusButton", done), QStringLiteral("↻ Mở lại nhiệm vụ"));
    EXPECT_FALSE(shown(item("taskRemindButton", done)));
    EXPECT_EQ(text("taskAssignee", done), QStringLiteral("Thực hiện: Bình"));
    EXPECT_EQ(text("taskPriorityText", done), QStringLiteral("Quan trọng / Gấp"));
    EXPECT_EQ(text("taskCreator", done), QStringLiteral("Giao bởi An"));
    EXPECT_FALSE(shown(item("taskDescription", done)));
    EXPECT_EQ(text("taskNotesLabel", done), QStringLiteral("1 ghi chú tiến độ"));
    EXPECT_FALSE(shown(item("taskNotesBox", done)));
    click(item("taskNotesLabel", done));
    EXPECT_TRUE(shown(item("taskNotesBox", done)));

    QQuickItem* cancelled = item("cancelledCard");
    // Never overdue, nor done: no badge.
    EXPECT_FALSE(shown(item("taskDoneBadge", cancelled)));
    EXPECT_FALSE(shown(item("taskOverdueBadge", cancelled)));
    EXPECT_EQ(text("taskStatusButton", cancelled), QStringLiteral("✓ Đánh dấu đã hoàn thành"));
    EXPECT_TRUE(shown(item("taskRemindButton", cancelled)));
    EXPECT_EQ(text("taskAssignee", cancelled), QStringLiteral("Thực hiện: Cả nhóm"));
    EXPECT_FALSE(shown(item("taskNotesToggle", cancelled)));
    shoot(QStringLiteral("task_cards"));

    // A blank note keeps the dialog open.
    click(item("taskNoteButton", cancelled));
    QObject* noteDialog = popup(QStringLiteral("taskNoteDialog"), cancelled);
    QQuickItem* note = contentOf(noteDialog);
    click(item("taskNoteSave", note));
    EXPECT_TRUE(noteDialog->property("visible").toBool());
    click(item("taskNoteCancel", note));
    EXPECT_FALSE(noteDialog->property("visible").toBool());
}

const char* const kDashboardScene = R"(
TasksDashboardScreen { }
)";

class TasksDashboardViewTest : public QmlSceneFixture {
protected:
    TasksDashboardViewTest() : QmlSceneFixture({1000, 700}) {}
};

TEST_F(TasksDashboardViewTest, WithoutTasksEveryTabCountsNoneAndSaysSo)
{
    show(QString::fromUtf8(kDashboardScene));
    EXPECT_EQ(text("tasksTitle"), QStringLiteral("Quản lý Lịch & Nhiệm vụ"));
    EXPECT_EQ(text("tasksTab_0"), QStringLiteral("Việc của tôi (0)"));
    EXPECT_EQ(text("tasksTab_1"), QStringLiteral("Được giao (0)"));
    EXPECT_EQ(text("tasksTab_2"), QStringLiteral("Tôi giao (0)"));
    EXPECT_TRUE(shown(item("tasksEmpty_0")));
    click(item("tasksTab_2"));
    EXPECT_TRUE(shown(item("tasksEmpty_2")));
    click(item("tasksFilter_overdue"));
    EXPECT_EQ(scene_->property("controller").value<QObject*>()->property("statusFilter").toString(),
              QStringLiteral("overdue"));
    shoot(QStringLiteral("tasks_dashboard_empty"));
}

} // namespace
} // namespace tessaly::features::chat
