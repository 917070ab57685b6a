#include "tests/core/matrix/social/social_devserver_fixture.h"
#include "tests/features/social/feed_sheets_fixture.h"

namespace tessaly::features::social {
namespace {

using Json = nlohmann::ordered_json;

// The sheets over the real services of our account on the devserver;
// matrix-nio reads back what the server holds.
class FeedSheetsDevserverTest : public FeedSheetsSceneOver<core::SocialDevserverTest> {
protected:
    // Tall enough for the whole page form without scrolling.
    FeedSheetsDevserverTest() : FeedSheetsSceneOver({720, 1900}) {}
};

TEST_F(FeedSheetsDevserverTest, APageCreatedFromTheSheetIsOnTheServer)
{
    openSheet(QStringLiteral("CreateSocialPageSheet"));
    QSignalSpy created(sheet(), SIGNAL(pageCreated(QString, QString)));
    type(QStringLiteral("pageName"), QStringLiteral("  Bản tin Kỹ thuật "));
    type(QStringLiteral("pageDescription"), QStringLiteral("Tin của phòng kỹ thuật"));
    press(QStringLiteral("pageCategory_COMMUNITY"));
    press(QStringLiteral("pageComments"));
    press(QStringLiteral("pageCreate"));
    ASSERT_TRUE(until([&] { return created.count() == 1; })) << snackBar().toStdString();
    EXPECT_EQ(takeSnackBar(), QStringLiteral("🎉 Đã tạo Trang \"Bản tin Kỹ thuật\" thành công!"));
    const std::string roomId = created[0][0].toString().toStdString();

    const Json state = serverState(roomId);
    ASSERT_TRUE(state.is_object()) << state.dump();
    EXPECT_EQ(state.value("m.room.name|", Json::object()).value("name", ""), "Bản tin Kỹ thuật");
    EXPECT_EQ(state.value("m.room.topic|", Json::object()).value("topic", ""), "Tin của phòng kỹ thuật");
    const Json config = state.value("app.social.page.config|", Json::object());
    EXPECT_EQ(config.value("category", ""), "COMMUNITY");
    EXPECT_EQ(config.value("posting_mode", ""), "ALL_MEMBERS") << config.dump();
    EXPECT_EQ(config.value("allow_comments", true), false);
    const Json levels = state.value("m.room.power_levels|", Json::object());
    EXPECT_EQ(levels["events"].value("app.social.comment", -1), 50) << "comments were switched off";
    EXPECT_EQ(levels["users"].value(ownId(), 0), 100);
}

TEST_F(FeedSheetsDevserverTest, ATextStoryFromTheStudioArrivesAsAStoryEvent)
{
    openSheet(QStringLiteral("StoryStudioSheet"));
    press(QStringLiteral("studioTextMode"));
    press(QStringLiteral("studioSwatch4"));
    type(QStringLiteral("studioCaption"), QStringLiteral("  Chúc cả nhà tuần mới vui vẻ "));
    press(QStringLiteral("studioPublish"));
    ASSERT_TRUE(until([&] { return snackBar() == QStringLiteral("✅ Đã chia sẻ lên Tin 24h của bạn!"); }))
        << snackBar().toStdString();
    EXPECT_TRUE(until([&] { return sheetGone(); }));

    const std::string storyRoom = recorded("story_room_id");
    ASSERT_FALSE(storyRoom.empty());
    const Json events = nioAsMe({"dump", QString::fromStdString(storyRoom)});
    Json story;
    for (const Json& event : events.is_array() ? events : Json::array()) {
        if (event.value("type", "") == "app.social.story")
            story = event;
    }
    ASSERT_TRUE(story.is_object()) << events.dump();
    EXPECT_EQ(story["content"].value("body", ""), "[Story 24h] Chúc cả nhà tuần mới vui vẻ");
    EXPECT_EQ(story["content"].value("media_url", ""), "gradient:4");
    EXPECT_EQ(story["content"].value("media_type", ""), "m.text");
}

} // namespace
} // namespace tessaly::features::social
