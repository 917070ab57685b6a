/*
 * Loads the profile wall page against a live devserver and checks both what it draws and what the
 * server holds. Colleagues are accounts played from outside through matrix-nio, so their rooms,
 * joins and posts reach the page by way of the homeserver. A test prepares the server, loads the
 * page with showWall and then polls with until, because the controller fills in asynchronously.
 * Loading a page destroys the one before it, so items and the controller are looked up again
 * rather than kept. shootBoth leaves the window narrow, which the steps after it have to reckon
 * with.
 */
#include "core/social/feed/feed_notifier.h"
#include "core/rooms/matrix_room_service.h"
#include "features/profile/wall/social_profile_controller.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/cover_photo_server.h"
#include "tests/support/list_view_lines.h"
#include "tests/support/png_bytes.h"
#include "tests/support/quick_items.h"

#include <QQuickItem>
#include <QUrl>

#include <algorithm>

namespace tessaly::features::profile {
namespace {

using tessaly::testing::awaitTask;
using Json = nlohmann::ordered_json;

// The wall offscreen, signed in to the devserver with the feed and the
// social service of the app; a colleague's profile is set through matrix-nio.
class SocialProfileWallScene : public chat::QmlSceneFixtureOver<core::SocialDevserverTest> {
protected:
    SocialProfileWallScene() : chat::QmlSceneFixtureOver<core::SocialDevserverTest>(QSize(1100, 900)) {}

    // An empty userId stands for the signed-in account's own wall. It can be called again within a
    // test, after which pointers into the earlier page dangle.
    void showWall(const QString& userId)
    {
        // The old page goes first, so that a lookup of "page" cannot meet two of them. The pointer
        // is cleared because the size assertion below may return before show sets a new one.
        delete scene_;
        scene_ = nullptr;
        // An earlier shootBoth may have left the window 600 wide, where the desktop items the
        // tests look for would be missing.
        ASSERT_TRUE(view_.resizeAndWait(QSize(1100, 900)));
        show(QStringLiteral("import Tessaly.Profile\nSocialProfileScreen { objectName: \"page\"; anchors.fill: parent }"),
             {{QStringLiteral("userId"), userId}});
    }
    // Read from the page on each call, so it follows the page loaded last. It is null when the
    // property holds no controller.
    SocialProfileController* wall()
    {
        return item(QStringLiteral("page"))->property("wall").value<SocialProfileController*>();
    }
    // Both layouts, for a person to look at.
    void shootBoth(const QString& name)
    {
        ASSERT_TRUE(view_.resizeAndWait(QSize(1100, 900)));
        // The scene takes the window's new size explicitly, and settle lets the layout for that
        // width finish before the picture is taken.
        scene_->setSize(view_.window().size());
        settle();
        shoot(name + QStringLiteral("-wide"));
        // Narrow comes last and stays: the follow test afterwards looks for the card name without
        // the desktop part.
        ASSERT_TRUE(view_.resizeAndWait(QSize(600, 900)));
        scene_->setSize(view_.window().size());
        settle();
        shoot(name + QStringLiteral("-narrow"));
    }

    // A colleague played by matrix-nio; what the server answered him.
    QString colleague(const char* name)
    {
        // The name is unique, so repeated runs against one server do not collide. Just the
        // localpart is returned; callers add the server name when they need the full id.
        const QString localpart = QString::fromStdString(tessaly::testing::uniqueLocalpart(name));
        // EXPECT rather than ASSERT, here and in the helpers that return a value: ASSERT leaves
        // the function with a bare return, which would not compile.
        EXPECT_FALSE(tessaly::testing::registerPeerAccount(server_.url().toString(), localpart, kColleaguePassword).isEmpty());
        return localpart;
    }
    Json asColleague(const QString& localpart, const QString& method, const QString& path, const Json& body)
    {
        const tessaly::testing::ProcessResult result =
            nio(localpart, kColleaguePassword,
                {QStringLiteral("request"), method, path, QStringLiteral("--body"), QString::fromStdString(body.dump())});
        // The peer's error output is added to the failure, since the parse below would hide the
        // reason. Output that is not JSON gives a discarded value instead of an exception, but
        // reading a field of that with value() does throw.
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(result)) << result.standardError.toStdString();
        return Json::parse(result.standardOutput.toStdString(), nullptr, false);
    }
    // His public wall, readable by anyone as walls are made.
    std::string wallOf(const QString& localpart)
    {
        // World-readable history is what lets an account outside the room read its posts. The
        // follow test relies on it to show the card before we join.
        const Json readable = {{"type", "m.room.history_visibility"}, {"state_key", ""},
                               {"content", {{"history_visibility", "world_readable"}}}};
        // The alias carries the localpart, so each colleague gets one of his own. Json::array is
        // spelled out because braces around a single JSON value can be taken as a copy of it
        // rather than a list. A refused request gives an empty id, which the caller asserts on.
        return asColleague(localpart, QStringLiteral("POST"), QStringLiteral("createRoom"),
                           {{"preset", "public_chat"}, {"name", "Tường"},
                            {"room_alias_name", "social_timeline_" + localpart.toStdString()},
                            {"creation_content", {{"type", "app.social.timeline"}}},
                            {"initial_state", Json::array({readable})}})
            .value("room_id", "");
    }
    void join(const QString& localpart, const std::string& roomId)
    {
        // A room id contains "!" and ":", so it is encoded to stay one path segment. The endpoint
        // still wants a body, hence the empty object.
        asColleague(localpart, QStringLiteral("POST"),
                    QStringLiteral("join/") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(roomId))),
                    Json::object());
    }
    QString postOn(const QString& localpart, const std::string& roomId, const std::string& text)
    {
        const QString room = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(roomId)));
        // The localpart doubles as the transaction id, by which Matrix recognises repeats, so this
        // suits one post per colleague and room. The two-argument arg fills both markers in one
        // pass, so the percent signs of the encoded room id are not read as markers.
        return QString::fromStdString(asColleague(localpart, QStringLiteral("PUT"),
                                                  QStringLiteral("rooms/%1/send/app.social.post/%2").arg(room, localpart),
                                                  {{"body", text}, {"content", text}})
                                          .value("event_id", ""));
    }
    bool joinedByUs(const std::string& roomId) const
    {
        // Asked of the server rather than of our client, so a room the page merely reads cannot
        // pass for a joined one.
        const Json rooms = nioAsMe({QStringLiteral("request"), QStringLiteral("GET"), QStringLiteral("joined_rooms")});
        const Json ids = rooms.value("joined_rooms", Json::array());
        return std::find(ids.begin(), ids.end(), roomId) != ids.end();
    }
    // The tiles share the inner names such as "statValue", so the part is looked up inside the
    // named tile.
    QString stat(const char* name, const char* part) { return text(QLatin1String(part), item(QLatin1String(name))); }

    static inline const QString kColleaguePassword = QStringLiteral("pw-peer");
    tessaly::testing::CoverPhotoServer covers_;
};

TEST_F(SocialProfileWallScene, TheOwnWallListsItsPostAndAColleaguesAvatarOpensFromTheHomeserver)
{
    // The chip checked below comes from this name: "Lê Văn An" stays the name, while "NV1 - Phòng
    // Kỹ thuật" is shown as "NV1 • Phòng Kỹ thuật".
    awaitTask(session().updateDisplayName(QStringLiteral("Lê Văn An - NV1 - Phòng Kỹ thuật")));
    core::FeedNotifier& feed = providers_.read(core::feedProvider);
    awaitTask(feed.createPost(QStringLiteral("Xin chào cả nhà từ tường cá nhân"), true));

    showWall(QString());
    // A count of exactly one makes first() below valid and leaves no doubt which post it is.
    ASSERT_TRUE(until([&] { return wall()->wallPostCount() == 1 && wall()->displayName().startsWith(u"Lê Văn An"); }));
    const QString postId = wall()->wallPostIds().first();
    EXPECT_TRUE(until([&] { return shown(find(QStringLiteral("profile_post_desktop_") + postId, scene_)); }));
    EXPECT_TRUE(shown(item(QStringLiteral("wallEmployeeChip"))));
    EXPECT_EQ(text(QStringLiteral("wallEmployeeChip")), QStringLiteral("NV1 • Phòng Kỹ thuật"));
    shootBoth(QStringLiteral("wall-own"));

    const std::string peerLocal = tessaly::testing::uniqueLocalpart("binh");
    const QString peer = tessaly::testing::registerPeerAccount(server_.url().toString(), QString::fromStdString(peerLocal),
                                                               QStringLiteral("pw-peer"));
    ASSERT_FALSE(peer.isEmpty());
    // Our own session uploads the picture and just its mxc address goes into the colleague's
    // profile, as media is not bound to the profile of its uploader.
    const QString mxc = awaitTask(session().uploadFile(tessaly::testing::pngBytes(QSize(64, 64), Qt::darkCyan),
                                                       QStringLiteral("avatar.png")));
    // Each field is a PUT of its own, with a body such as {"displayname": "Trần Bình"}. The body
    // is put together as text, so a value must not contain quotes or backslashes.
    for (const auto& [field, value] : {std::pair{"avatar_url", mxc}, std::pair{"displayname", QStringLiteral("Trần Bình")}}) {
        ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(tessaly::testing::runNioPeer(
            {QStringLiteral("request"), server_.url().toString(), QString::fromStdString(peerLocal), QStringLiteral("pw-peer"),
             QStringLiteral("PUT"), QStringLiteral("profile/{user_id}/") + QLatin1String(field), QStringLiteral("--body"),
             QStringLiteral("{\"%1\": \"%2\"}").arg(QLatin1String(field), value)})));
    }

    showWall(peer);
    // The profile gives the avatar as its download address at our homeserver.
    const QString download = session().mxcToHttpUrl(mxc);
    ASSERT_TRUE(until([&] { return wall()->displayName() == QStringLiteral("Trần Bình") && wall()->avatarUrl() == download; }))
        << wall()->displayName().toStdString() << " " << wall()->avatarUrl().toStdString();
    // The empty title means something only after loading has ended; before that, a wall without
    // posts proves nothing.
    EXPECT_TRUE(until([&] { return !wall()->feedLoading(); }));
    EXPECT_EQ(text(QStringLiteral("wallDesktopEmptyTitle")), QStringLiteral("Trần Bình chưa có bài viết công khai nào"));
    // The picture, once it has faded in over the initials.
    QQuickItem* initials = find(QStringLiteral("avatar-placeholder"), item(QStringLiteral("wallAvatar")));
    EXPECT_TRUE(until([&] { return item(QStringLiteral("wallAvatar"))->property("pictureShown").toBool() && initials->opacity() == 0; }));
    shootBoth(QStringLiteral("wall-other"));

    // A QML function with untyped parameters takes QVariant, so the address must be passed as one
    // for the call to find its method.
    QMetaObject::invokeMethod(item(QStringLiteral("page")), "openViewer", Q_ARG(QVariant, wall()->avatarUrl()));
    QObject* viewer = popup(QStringLiteral("wallImageViewer"));
    ASSERT_TRUE(until([&] { return viewer->property("shown").toBool(); })) << "the avatar is downloaded from the homeserver";
    EXPECT_EQ(viewer->property("source").toString(), download);
    // The address above was made by the session itself, so the host is checked separately: a wrong
    // conversion would otherwise agree with itself.
    EXPECT_TRUE(viewer->property("source").toString().startsWith(server_.url().toString()));
    shoot(QStringLiteral("wall-other-avatar-viewer"));
}

TEST_F(SocialProfileWallScene, AColleaguesWallCountsHisFollowersAndFollowsAndOnlyTheFollowButtonAddsUs)
{
    const QString binh = colleague("binh");
    const QString minh = colleague("minh");
    const QString binhId = QStringLiteral("@%1:%2").arg(binh, QString::fromStdString(serverName()));
    const QString minhId = QStringLiteral("@%1:%2").arg(minh, QString::fromStdString(serverName()));
    const std::string binhWall = wallOf(binh);
    const std::string minhWall = wallOf(minh);
    const std::string ownWall = ensureRoom("public");
    // An empty id means a room was not made, and the joins below would then be sent to a path
    // without a room.
    ASSERT_FALSE(binhWall.empty() || minhWall.empty() || ownWall.empty());
    const QString binhPost = postOn(binh, binhWall, "Bình chia sẻ với cả công ty");
    ASSERT_FALSE(binhPost.isEmpty());
    // Minh follows Binh; Binh follows Minh and us; we follow only Minh.
    join(minh, binhWall);
    join(binh, minhWall);
    join(binh, ownWall);
    // We follow through the app's own service, while the colleagues follow by plainly joining the
    // wall room.
    ASSERT_TRUE(awaitTask(social().followUser(minhId)));
    // The joins were made by other accounts and arrive here by sync. The page is loaded once our
    // client sees Binh joined in both rooms, so it does not start from older state.
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        for (const std::string& id : {minhWall, ownWall}) {
            const auto room = client().getRoomById(id);
            // A room or member our client has not heard of yet counts as not joined, and the wait
            // goes on with the next sync.
            const auto member = room ? room->memberState(binhId.toStdString()) : std::nullopt;
            if (!member || member->content.value("membership", "") != "join")
                return false;
        }
        return core::MatrixSocialService::isFollowingUser(minhId);
    }));

    showWall(binhId);
    // Minh, whom looking did not join; and whom Binh follows, Minh and us, not our own one.
    const auto counted = [&](const char* followers, const char* follows) {
        // Compares the drawn text, not the controller's numbers. The fourth tile holds the follows
        // on a colleague's wall, which its label confirms below.
        return stat("statFollowers", "statValue") == QLatin1String(followers) &&
               stat("statFourth", "statValue") == QLatin1String(follows);
    };
    // Binh's wall has two members, himself and Minh, which makes 1 follower without the owner. He
    // is in three walls, his own, Minh's and ours, which makes 2 follows.
    ASSERT_TRUE(until([&] { return counted("1", "2"); }))
        << stat("statFollowers", "statValue").toStdString() << " " << stat("statFourth", "statValue").toStdString();
    EXPECT_EQ(stat("statFourth", "statLabel"), QStringLiteral("Đang theo dõi"));
    EXPECT_EQ(item(QStringLiteral("wallFollow"))->property("text").toString(), QStringLiteral("Theo dõi"));
    // His public post, read from his wall without joining it.
    const QString card = QStringLiteral("profile_post_desktop_") + binhPost;
    EXPECT_TRUE(until([&] { return shown(find(card, scene_)); }));
    EXPECT_EQ(text(QStringLiteral("postText"), find(card, scene_)), QStringLiteral("Bình chia sẻ với cả công ty"));
    // Checked before the click, so that the membership found afterwards can be put down to the
    // button.
    EXPECT_FALSE(joinedByUs(binhWall)) << "his wall is read, not joined";
    shootBoth(QStringLiteral("wall-other-counts"));

    click(item(QStringLiteral("wallFollow")));
    // Our join raises the followers from 1 to 2, while the people Binh follows stay 2. The button
    // changes from "Theo dõi" to "Đang theo dõi".
    ASSERT_TRUE(until([&] {
        return counted("2", "2") && item(QStringLiteral("wallFollow"))->property("text").toString() == u"Đang theo dõi";
    })) << stat("statFollowers", "statValue").toStdString();
    EXPECT_TRUE(joinedByUs(binhWall)) << "following joins his wall";
    const auto inFeed = [&] {
        const QList<core::PostDto>& posts = providers_.read(core::feedProvider).state().posts;
        return std::any_of(posts.begin(), posts.end(), [&](const core::PostDto& post) { return post.id() == binhPost; });
    };
    EXPECT_TRUE(until(inFeed)) << "the joined wall brings it to the feed";
    // The post now has two ways in, the earlier read without joining and the joined room. Merging
    // them without matching ids would give 2.
    EXPECT_EQ(wall()->wallPostIds().count(binhPost), 1) << "one copy once the wall is joined";
    // The narrow layout the screenshots left.
    EXPECT_TRUE(until([&] { return shown(find(QStringLiteral("profile_post_") + binhPost, scene_)); }));
}

// Hundreds of direct chats: the own wall's friends tab makes the lines in
// sight only and scrolls down to the last friend.
TEST_F(SocialProfileWallScene, HundredsOfFriendsMakeOnlyTheLinesInSight)
{
    // Twice the bound of 100 made lines used below, so a list that builds all its lines fails.
    constexpr int kFriends = 200;
    for (int i = 0; i < kFriends; ++i) {
        const QString peer = tessaly::testing::registerPeerAccount(
            server_.url().toString(), QString::fromStdString(tessaly::testing::uniqueLocalpart("ban")), kColleaguePassword);
        ASSERT_FALSE(peer.isEmpty());
        // The invited accounts never join; an open invitation is enough for the chat to count as a
        // friend.
        awaitTask(client().api()->createRoom(Json{{"is_direct", true},
                                                  {"preset", "trusted_private_chat"},
                                                  {"invite", Json::array({peer.toStdString()})}}));
    }
    // The chats the wall reads its friends from, as the app holds them.
    core::MatrixRoomService::instance(core::MatrixService::instance());
    showWall(QString());
    click(item(QStringLiteral("wallTab2")));
    ASSERT_TRUE(until([&] { return wall()->friends().size() == kFriends; })) << wall()->friends().size();
    settle();
    QQuickItem* list = item(QStringLiteral("wallList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), kFriends);
    // The count property above is the size of the model; this is the number of lines that exist as
    // items.
    EXPECT_LT(tessaly::testing::madeLineCount(list), 100);
    EXPECT_FALSE(shown(find(QStringLiteral("wallNoFriends"), scene_)));

    ASSERT_TRUE(tessaly::testing::scrollToEnd(list));
    settle();
    // The last friend is taken from the controller's list, so the row is found by user id and not
    // by its position on screen.
    const QVariantMap last = wall()->friends().constLast().toMap();
    QQuickItem* row = tessaly::testing::madeLines(list, QStringLiteral("wallFriend_")).value(last.value("userId").toString());
    ASSERT_NE(row, nullptr);
    // A line can exist just outside the view, so being made is not enough: it must also be what
    // the window draws there.
    EXPECT_TRUE(tessaly::testing::drawnOnTop(view_.window(), row));
    // Checked again after the scroll, which fails if the lines passed on the way were kept.
    EXPECT_LT(tessaly::testing::madeLineCount(list), 100);
}

} // namespace
} // namespace tessaly::features::profile
