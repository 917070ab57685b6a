#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::chat {
namespace {

const char* const kScene = R"(
SnackBarHost {
    ThreadListScreen { objectName: "threadListScreen"; roomId: "!room:hs" }
    ThreadViewScreen { objectName: "threadViewScreen"; roomId: "!room:hs"; rootEventId: "$root" }
}
)";

class ThreadScreensViewTest : public QmlSceneFixture {
protected:
    // The screens are popups over the window: objects of the scene, their items in the overlay.
    QQuickItem* open(const char* name)
    {
        QObject* popup = scene_->findChild<QObject*>(QString::fromLatin1(name));
        EXPECT_NE(popup, nullptr) << name;
        if (!popup)
            return nullptr;
        QMetaObject::invokeMethod(popup, "open");
        settle();
        return popup->property("contentItem").value<QQuickItem*>();
    }
};

TEST_F(ThreadScreensViewTest, AFailedThreadPageShowsAnErrorLineWithARetryNotTheEmptyState)
{
    show(QString::fromUtf8(kScene));
    // Without a signed-in room service the first page fails.
    QQuickItem* list = open("threadListScreen");
    EXPECT_TRUE(shown(item("threadListFailed", list)));
    EXPECT_EQ(text("threadListFailedText", list), QStringLiteral("Không thể tải danh sách luồng thảo luận."));
    EXPECT_FALSE(item("threadListEmpty", list)->isVisible());
    EXPECT_FALSE(shown(item("threadListFilterBanner", list)));
    EXPECT_FALSE(shown(item("threadListMarkAll", list)));
    shoot(QStringLiteral("thread_list_failed"));
    click(item("threadListRetry", list));
    EXPECT_TRUE(shown(item("threadListFailed", list)));
}

TEST_F(ThreadScreensViewTest, AThreadWithoutItsRootOrRepliesSaysSo)
{
    show(QString::fromUtf8(kScene));
    QQuickItem* view = open("threadViewScreen");
    EXPECT_EQ(text("threadTitle", view), QStringLiteral("Luồng thảo luận"));
    EXPECT_TRUE(shown(item("threadRootLoading", view)));
    EXPECT_EQ(text("threadReplyCount", view), QStringLiteral("0 phản hồi"));
    EXPECT_TRUE(shown(item("threadNoReplies", view)));
    EXPECT_FALSE(shown(item("threadLoadOlder", view)));
    EXPECT_EQ(item("threadComposerField", view)->property("placeholderText").toString(),
              QStringLiteral("Trả lời trong luồng…"));
    EXPECT_FALSE(shown(item("threadReplyBanner", view)));
    shoot(QStringLiteral("thread_view_empty"));
}

} // namespace
} // namespace tessaly::features::chat
