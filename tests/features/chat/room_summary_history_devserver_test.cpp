/*
 * Runs a room summary from the chat to the stored history against the development server, with a
 * fake AI client giving the answer. Two messages are sent and must reach the local cache before
 * summarize is called. The produced summary is then compared with the record loaded for the
 * signed-in user.
 */
#include "core/ai/ai_summary_history_service.h"
#include "features/chat/ai_tools/chat_ai_tools_controller.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/features/chat/fake_ai_client.h"

#include <QSignalSpy>

namespace tessaly::features::chat {
namespace {

using core::awaitTask;

class RoomSummaryHistoryDevserverTest : public core::RoomServiceDevserverTest {
protected:
    void say(const QString& roomId, const std::string& body)
    {
        const core::Json content = {{"msgtype", "m.text"}, {"body", body}};
        // The counter gives "sum1", "sum2" and so on as transaction ids. A Matrix server takes a
        // repeated id for a resend and would not create a second event.
        awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), "m.room.message",
                                                   "sum" + std::to_string(++sent_), content));
    }

    testing::FakeAiClient ai_;
    int sent_ = 0;
};

TEST_F(RoomSummaryHistoryDevserverTest, ARoomSummaryIsKeptInTheSignedInUsersHistory)
{
    const QString roomId = createRoom("Phòng Kinh doanh");
    say(roomId, "Báo cáo quý gửi trước thứ sáu");
    say(roomId, "Đã nhận, mình sẽ tổng hợp");
    ASSERT_NE(rooms().getOrCreateTimeline(roomId), nullptr);
    ASSERT_TRUE(testing::runUntil([&] { return rooms().getCachedMessages(roomId).size() >= 2; }));

    // The answer comes in two pieces with loose whitespace at both ends. The stored text is the
    // pieces joined and then trimmed.
    ai_.answer = QStringList{QStringLiteral("  Chốt báo cáo quý "), QStringLiteral("trước thứ sáu.\n")};
    ChatAiToolsController tools;
    tools.setRoomId(roomId);
    QSignalSpy produced(&tools, &ChatAiToolsController::summaryProduced);
    // Both spies exist before the summary starts. Since wait looks for a further signal, the
    // checks below first ask whether one has already come.
    QSignalSpy kept(&core::AISummaryHistoryService::instance(), &core::AISummaryHistoryService::changes);
    tools.summarize();
    ASSERT_TRUE(!produced.isEmpty() || produced.wait(tessaly::testing::kAwaitCeilingMs));

    const QString userId = QString::fromStdString(client().userId().value_or(std::string()));
    ASSERT_TRUE(!kept.isEmpty() || kept.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(kept[0][0].toString(), userId);
    const QList<core::AISummaryRecord> records = awaitTask(core::AISummaryHistoryService::instance().load(userId));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].roomId, roomId);
    EXPECT_EQ(records[0].roomName, QStringLiteral("Phòng Kinh doanh"));
    EXPECT_EQ(records[0].count, produced[0][1].toInt());
    EXPECT_EQ(records[0].content, QStringLiteral("Chốt báo cáo quý trước thứ sáu."));
}

} // namespace
} // namespace tessaly::features::chat
