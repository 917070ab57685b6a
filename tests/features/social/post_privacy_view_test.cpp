/*
 * Runs the post privacy page offscreen on the app's router and checks how it answers the route
 * that pushed it. The first test pushes the route with a callback, shows the page in a scene of
 * its own, taps, leaves, then reads both the callback's answers and the router's stack. The second
 * compares the controller's choices with the expected values and texts, in order.
 */
#include "app/router_provider.h"
#include "platform/router/router.h"
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The privacy page pushed for an answer on the app's router, shown offscreen.
class PostPrivacyScreenTest : public chat::QmlSceneFixture {
protected:
    platform::router::Router& router() { return providers_.read(app::routerProvider); }
    // Looks for the mark inside the row of that value, so "PRIVATE" reads the privacyMark under
    // privacy_PRIVATE. The row has to exist, as the result is used unchecked.
    bool marked(const QString& value)
    {
        return item(u"privacyMark"_s, item(u"privacy_"_s + value))->property("checked").toBool();
    }
};

TEST_F(PostPrivacyScreenTest, DoneAnswersTheRouteWithTheChoiceAndBackWithNone)
{
    const struct {
        const char* tapped; // "": none
        const char* leaveBy;
        std::optional<QVariant> answer;
    } cases[] = {
        {"", "privacyDone", QVariant(u"PUBLIC"_s)},
        {"PRIVATE", "privacyDone", QVariant(u"PRIVATE"_s)},
        {"FRIENDS", "privacyBack", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tapped) + " " + c.leaveBy);
        // Leaves a single page on the stack, so a size of 1 after leaving shows that the pushed
        // page is gone.
        router().go(u"/feed"_s);
        // A list tells a callback that never ran (empty) from one that answered with nothing (one
        // nullopt), and would show a second answer too.
        QList<std::optional<QVariant>> answers;
        router().pushForAnswer(u"/post-privacy"_s, {}, [&](std::optional<QVariant> answer) { answers << answer; });
        // Drops the previous case's scene, whose page still holds the last choice.
        delete scene_;
        scene_ = nullptr;
        ASSERT_NO_FATAL_FAILURE(show(u"import Tessaly.Social\nPostPrivacyScreen { objectName: \"page\"; anchors.fill: parent }"_s));
        EXPECT_TRUE(marked(u"PUBLIC"_s)) << "public whenever it opens";
        if (*c.tapped) {
            click(item(u"privacy_"_s + QString::fromLatin1(c.tapped)));
            for (const char* value : {"PUBLIC", "FRIENDS", "PRIVATE"})
                EXPECT_EQ(marked(QString::fromLatin1(value)), qstrcmp(value, c.tapped) == 0) << value;
        }
        click(item(QString::fromLatin1(c.leaveBy)));
        EXPECT_EQ(router().stack().size(), 1);
        EXPECT_EQ(answers, QList<std::optional<QVariant>>{c.answer});
    }
}

TEST_F(PostPrivacyScreenTest, TheThreeChoicesInTheirOrderWithTheirTexts)
{
    ASSERT_NO_FATAL_FAILURE(show(u"import Tessaly.Social\nPostPrivacyScreen { objectName: \"page\"; anchors.fill: parent }"_s));
    const QVariantList choices = item(u"page"_s)->property("controller").value<QObject*>()->property("choices").toList();
    const struct {
        const char* value;
        QString title;
        QString description;
    } expected[] = {
        {"PUBLIC", u"Công khai (Doanh nghiệp Orvex)"_s,
         u"Tất cả nhân viên và thành viên trên hệ thống đều xem được bài viết này."_s},
        {"FRIENDS", u"Bạn bè & Đồng nghiệp"_s, u"Chỉ những người trong danh bạ và các phòng chat chung có thể xem."_s},
        {"PRIVATE", u"Chỉ mình tôi (Riêng tư)"_s,
         u"Chỉ lưu vào Nhật ký cá nhân của bạn, không phát sóng lên bảng tin chung."_s},
    };
    // Stops here on a wrong count, since the loop below indexes three rows.
    ASSERT_EQ(choices.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QVariantMap row = choices.at(i).toMap();
        EXPECT_EQ(row.value(u"value"_s).toString(), QString::fromLatin1(expected[i].value));
        EXPECT_EQ(row.value(u"title"_s).toString(), expected[i].title);
        EXPECT_EQ(row.value(u"description"_s).toString(), expected[i].description);
    }
}

} // namespace
} // namespace tessaly::features::social
