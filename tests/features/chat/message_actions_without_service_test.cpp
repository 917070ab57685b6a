#include "core/rooms/matrix_room_service.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "tests/support/next_signal.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// Before any session made the room service, nothing a user asks of a
// message passes in silence.
TEST(MessageActionsWithoutServiceTest, EachActionSaysItDidNotHappen)
{
    ASSERT_EQ(core::MatrixRoomService::existing(), nullptr);
    const struct {
        const char* action;
        std::function<void(MessageActionsController&)> run;
        const char* told;
        bool error;
    } cases[] = {
        {"recall", [](MessageActionsController& c) { c.operations()->recall(QStringLiteral("$e")); },
         "Lỗi thu hồi tin nhắn: chưa đăng nhập", true},
        {"report", [](MessageActionsController& c) { c.operations()->report(QStringLiteral("$e")); },
         "Không gửi được báo cáo: chưa đăng nhập", true},
        {"forward", [](MessageActionsController& c) { c.sharing()->forward(QStringLiteral("$e"), QStringLiteral("!t"), QStringLiteral("Đích")); },
         "Không thể chuyển tiếp tin nhắn", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        MessageActionsController actions;
        actions.setRoomId(QStringLiteral("!r"));
        QSignalSpy told(&actions, &MessageActionsController::told);
        c.run(actions);
        ASSERT_TRUE(told.count() == 1 || told.wait(tessaly::testing::kAwaitCeilingMs));
        EXPECT_EQ(told.at(0).at(0).toString(), QString::fromUtf8(c.told));
        EXPECT_EQ(told.at(0).at(1).toBool(), c.error);
    }
}

} // namespace
} // namespace tessaly::features::chat
