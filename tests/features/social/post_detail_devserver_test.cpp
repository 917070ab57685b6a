#include "core/feed/feed_notifier.h"
#include "platform/state/view_providers.h"
#include "tests/core/matrix/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/comments_sheet_fixture.h"
#include "tests/support/png_bytes.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Signed in through a relay the test cuts while the devserver holds an upload back.
class HeldUploadRelayTest : public core::SocialRelayTest {
protected:
    HeldUploadRelayTest() : SocialRelayTest({u"--media-upload-delay-ms"_s, u"3000"_s}) {}
};

// The post's own screen over our session's feed on the devserver.
class PostDetailRelayTest : public CommentsSheetDriver<chat::QmlSceneFixtureOver<HeldUploadRelayTest>> {
protected:
    PostDetailRelayTest() : CommentsSheetDriver({900, 900}) {}

    QObject* composerHost() override { return item(u"page"_s); }
    QString messagesName() const override { return u"postDetailMessages"_s; }
    core::FeedNotifier& feed() { return platform::viewProviders()->read(core::feedProvider); }

    int commentEventsOnServer(const QString& roomId)
    {
        int count = 0;
        const Json events = nioAsMe({u"dump"_s, roomId});
        for (const Json& event : events.is_array() ? events : Json::array())
            count += event.value("type", "") == "app.social.comment";
        return count;
    }
};

TEST_F(PostDetailRelayTest, AnUploadCutOffPublishesNoCommentAndKeepsTheDraft)
{
    const QString roomId = createRoom("Nhóm dự án");
    tessaly::testing::awaitTask(
        feed().createPost(u"Ảnh đi chơi"_s, true, {.targetGroupName = u"Nhóm dự án"_s, .targetGroupRoomId = roomId}));
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const QString postId = feed().state().posts.front().id();
    ASSERT_TRUE(postId.startsWith(u'$'));
    show(u"import Tessaly.Social\nPostDetailScreen { objectName: \"page\"; anchors.fill: parent }"_s,
         {{u"postId"_s, postId}, {u"roomId"_s, roomId}});
    QObject* detail = item(u"page"_s)->property("controller").value<QObject*>();
    ASSERT_TRUE(until([&] { return detail->property("body").toString() == u"post"_s; }));

    attach(tessaly::testing::pngBytes({10, 10}, Qt::blue), u"/home/an/Ảnh/chuyến đi.png"_s);
    typeIntoField(u"Cả đoàn"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return composer()->property("uploadProgress").toDouble() >= 0; }));
    relay_->setCut(true);

    ASSERT_TRUE(awaitSheetMessage(u"Lỗi gửi bình luận: Mất kết nối, hãy thử lại"_s)) << sheetMessage().toStdString();
    EXPECT_EQ(fieldText(), u"Cả đoàn"_s);
    EXPECT_TRUE(composer()->property("hasImage").toBool());
    EXPECT_TRUE(composer()->property("canSend").toBool());
    EXPECT_TRUE(feed().state().commentsByPost.value(postId).isEmpty()) << "nothing was shown as sent";
    relay_->setCut(false);
    EXPECT_EQ(commentEventsOnServer(roomId), 0) << "matrix-nio, signed in as us, finds no comment";
}

} // namespace
} // namespace tessaly::features::social
