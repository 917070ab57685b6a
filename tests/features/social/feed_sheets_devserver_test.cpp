/*
 * Works the QML feed sheets by item name, as a user would, and then checks the result from the
 * other side by asking the devserver through nio what it holds. A test opens a sheet, presses its
 * controls and waits in until() for a signal or snack bar message before it reads the server,
 * because requests finish asynchronously. That wait is what makes the later single, unpolled
 * server reads valid. The expected values therefore cover both what the sheet reports and what was
 * stored.
 */
#include "tests/core/social/social_devserver_fixture.h"
#include "core/social/feed/feed_notifier.h"
#include "tests/core/social/social_peer_fixture.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/state/view_providers.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/features/social/feed_sheets_fixture.h"
#include "tests/support/png_bytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace tessaly::features::social {
namespace {

using Json = nlohmann::ordered_json;

// The sheets over the real services of our account on the devserver;
// matrix-nio reads back what the server holds.
class FeedSheetsDevserverTest : public FeedSheetsSceneOver<core::SocialPeerDevserverTest> {
protected:
    // Tall enough for the whole page form without scrolling.
    FeedSheetsDevserverTest() : FeedSheetsSceneOver({720, 1900}) {}

    // The story events of our story room as the server holds them, oldest first.
    std::vector<Json> serverStories()
    {
        std::vector<Json> stories;
        const std::string storyRoom = recorded("story_room_id");
        // EXPECT rather than ASSERT, since gtest's fatal macros return void and cannot be used in
        // a function that returns a vector.
        EXPECT_FALSE(storyRoom.empty());
        const Json events = nioAsMe({"dump", QString::fromStdString(storyRoom)});
        // A dump that is not an array counts as no events, so callers fail on their size check
        // instead of iterating over something else.
        for (const Json& event : events.is_array() ? events : Json::array()) {
            if (event.value("type", "") == "app.social.story")
                stories.push_back(event);
        }
        return stories;
    }
    const core::FeedNotifier& feed() { return platform::viewProviders()->read(core::feedProvider); }
};

TEST_F(FeedSheetsDevserverTest, APageCreatedFromTheSheetIsOnTheServer)
{
    openSheet(QStringLiteral("CreateSocialPageSheet"));
    // The spy needs a live sheet and must be listening before the press, so it sits between the
    // two. The string form of SIGNAL is used because sheet() is a plain QObject pointer; the
    // signature has to match the signal's exactly.
    QSignalSpy created(sheet(), SIGNAL(pageCreated(QString, QString)));
    // The outer spaces are deliberate: the snack bar and the stored room name are both expected
    // without them.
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
    // The fallback is the opposite of the expected value, so a missing key fails instead of
    // passing as "off". The -1 for the comment level below works the same way.
    EXPECT_EQ(config.value("allow_comments", true), false);
    const Json levels = state.value("m.room.power_levels|", Json::object());
    EXPECT_EQ(levels["events"].value("app.social.comment", -1), 50) << "comments were switched off";
    EXPECT_EQ(levels["users"].value(ownId(), 0), 100);
}

TEST_F(FeedSheetsDevserverTest, ATextStoryFromTheStudioArrivesAsAStoryEvent)
{
    openSheet(QStringLiteral("StoryStudioSheet"));
    press(QStringLiteral("studioTextMode"));
    // The swatch's number travels into the event: studioSwatch4 ends up as media_url "gradient:4".
    press(QStringLiteral("studioSwatch4"));
    type(QStringLiteral("studioCaption"), QStringLiteral("  Chúc cả nhà tuần mới vui vẻ "));
    press(QStringLiteral("studioPublish"));
    ASSERT_TRUE(until([&] { return snackBar() == QStringLiteral("✅ Đã chia sẻ lên Tin 24h của bạn!"); }))
        << snackBar().toStdString();
    // sheetGone() turns true when the QPointer clears, so this waits for the sheet to be destroyed
    // and not merely closed.
    EXPECT_TRUE(until([&] { return sheetGone(); }));

    const std::vector<Json> stories = serverStories();
    ASSERT_EQ(stories.size(), 1u);
    const Json& story = stories.front();
    // The feed shows it first in the bar.
    ASSERT_FALSE(feed().state().stories.isEmpty());
    // Comparing event ids ties the feed's entry to the very event the server returned, which equal
    // captions would not prove.
    EXPECT_EQ(feed().state().stories.first().id.toStdString(), story.value("event_id", ""));
    EXPECT_EQ(story["content"].value("body", ""), "[Story 24h] Chúc cả nhà tuần mới vui vẻ");
    EXPECT_EQ(story["content"].value("media_url", ""), "gradient:4");
    EXPECT_EQ(story["content"].value("media_type", ""), "m.text");
}

TEST_F(FeedSheetsDevserverTest, AColleaguesPublicPageIsDiscoveredAndJoinedFromTheDirectory)
{
    // value(0) yields an empty id when the peer returned nothing, which the assertion below
    // catches before the id is used in a row name.
    const QString pageId =
        peerPlays({}, Json::array({{{"create", "Câu lạc bộ Cờ vua"},
                                     {"creation_type", "app.social.page"},
                                     {"body", {{"preset", "public_chat"}, {"visibility", "public"}, {"topic", "[PAGE] Chơi cờ"}}}}}))
            .value(0);
    ASSERT_FALSE(pageId.isEmpty());
    openSheet(QStringLiteral("FeedDirectorySheet"), {{QStringLiteral("initialTab"), 1}});
    QSignalSpy walls(sheet(), SIGNAL(wallRequested(QString, QString, QString)));
    const QString row = QStringLiteral("pageRow_") + pageId;
    ASSERT_TRUE(until([&] { return tessaly::testing::findItem(view_.window().contentItem(), row) != nullptr; }))
        << "the directory's discovery lists the page";
    // Checked before the press, so that the membership found at the end can be put down to this
    // press.
    EXPECT_TRUE(item(QStringLiteral("rowBadge"), item(row))->isVisible()) << "not joined yet";
    press(row);
    ASSERT_TRUE(until([&] { return walls.count() == 1; }));
    EXPECT_EQ(walls[0][0].toString(), pageId);
    EXPECT_EQ(walls[0][1].toString(), QStringLiteral("Câu lạc bộ Cờ vua"));
    // The server has us in the page.
    const Json members = nioAsMe({"request", "GET", QStringLiteral("rooms/") + QString::fromUtf8(QUrl::toPercentEncoding(pageId))
                                                         + QStringLiteral("/joined_members")});
    EXPECT_TRUE(members.value("joined", Json::object()).contains(ownId())) << members.dump();
}

TEST_F(FeedSheetsDevserverTest, APickedPhotoIsUploadedUnderItsNameAndTheStoryPointsAtIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray png = tessaly::testing::pngBytes({6, 4}, Qt::darkCyan);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("team.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    // The answer is set before the picker is moved into the registry, as the pointer is null
    // afterwards.
    auto picker = std::make_unique<chat::ScriptedFileSelector>();
    picker->answer = {path};
    plugins::PluginRegistry registry;
    registry.registerPlugin(std::move(picker));
    plugins::PluginRegistry::install(&registry);
    // Declared after the registry, so it runs first on leaving the test, also when an ASSERT
    // returns early. The installed pointer never outlives the local registry.
    const auto uninstall = qScopeGuard([] { plugins::PluginRegistry::install(nullptr); });

    openSheet(QStringLiteral("StoryStudioSheet"));
    press(QStringLiteral("studioPickPhoto"));
    // Picking completes asynchronously; publishing waits until the controller reports that it has
    // the media.
    ASSERT_TRUE(until([&] { return controller("storyStudioController")->property("hasMedia").toBool(); }));
    type(QStringLiteral("studioCaption"), QStringLiteral("Cả đội"));
    press(QStringLiteral("studioPublish"));
    const bool shared = until([&] { return snackBar() == QStringLiteral("✅ Đã chia sẻ lên Tin 24h của bạn!"); });
    ASSERT_TRUE(shared) << snackBar().toStdString();

    const std::vector<Json> stories = serverStories();
    ASSERT_EQ(stories.size(), 1u);
    const Json content = stories.front()["content"];
    EXPECT_EQ(content.value("media_type", ""), "m.image");
    const QString url = QString::fromStdString(content.value("media_url", ""));
    const QString prefix = server_.url().toString() + QStringLiteral("/_matrix/media/r0/download/");
    ASSERT_TRUE(url.startsWith(prefix)) << url.toStdString();
    // The server holds the picture as it was picked.
    const testing::ProcessResult download =
        nio(ownLocalpart(), QString::fromLatin1(kPassword), {"download", QStringLiteral("mxc://") + url.mid(prefix.size())});
    ASSERT_TRUE(testing::nioPeerSucceeded(download));
    // The download command's output is compared as a hex SHA-256 digest, trimmed of its line
    // ending. A match means the stored bytes equal the PNG written to disk, with no re-encoding on
    // the way.
    EXPECT_EQ(download.standardOutput.trimmed(), QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex());
}

} // namespace
} // namespace tessaly::features::social
