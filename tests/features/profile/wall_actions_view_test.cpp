/*
 * Drives the wall's actions through their QML entry points and checks three things each time: the
 * calls that reached the fake backend, the snack bar text, and the state left on the fake wall or
 * in stored settings. The fake logs calls as text lines, and its refusals map makes a named
 * operation fail with a given message. Its state does not follow the calls, so tests set following
 * or diaryShared by hand to reach the opposite branch. Tests with several cases delete the scene
 * between them.
 */
#include "tests/features/profile/wall_actions_scene.h"

#include "features/profile/wall/actions/cover_photos.h"
#include "features/profile/wall/legacy_profile_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlListReference>
#include <QSignalSpy>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

// photos_ is built together with the test object, so the cover address is in the environment
// before a test body loads a scene.
class WallActionsViewTest : public WallActionsSceneOver<> {
protected:
    void SetUp() override
    {
        // A server that failed to start ends the set-up here, and googletest then skips the test
        // body.
        ASSERT_TRUE(photos_.started());
        // Installed before a test shows a scene, since the controller belongs to the QML component
        // created there and needs the fake from the start.
        WallActionsController::setBackendFactoryForTesting(fake_.factory());
        WallActionsSceneOver::SetUp();
    }
    void TearDown() override
    {
        // The scene goes first, while the fake's factory is still in place. The empty factory then
        // keeps later tests from reaching this test's fake, which dies with the test object.
        WallActionsSceneOver::TearDown();
        WallActionsController::setBackendFactoryForTesting({});
    }
    // Answers the diary dialog that the entry point opened.
    void confirmDiary(const QString& title, const QString& body)
    {
        // The dialog has to be open already, so call the entry point first. Texts are checked
        // before the click because confirming closes the dialog.
        QObject* dialog = actions()->property("diaryDialog").value<QObject*>();
        ASSERT_TRUE(dialog->property("visible").toBool());
        shoot(u"wall_diary_dialog"_s);
        QQuickItem* content = contentOf(dialog);
        EXPECT_EQ(text(u"wallDiaryDialogTitle"_s, content), title);
        EXPECT_EQ(text(u"wallDiaryDialogText"_s, content), body);
        click(item(u"wallDiaryDialogConfirm"_s, content));
        EXPECT_FALSE(dialog->property("visible").toBool()) << "closed before the change";
    }
    std::optional<QString> storedCover() const
    {
        // Reads the entry of "@me:hs", the fake wall's currentUserId. An empty optional means that
        // nothing is stored, which is how tests prove that a failed or removed cover left no
        // trace.
        return readLegacyProfileText(LegacyProfileText::cover, u"@me:hs"_s);
    }

    CoverPhotoServer photos_;
    FakeWallActions fake_;
};

TEST_F(WallActionsViewTest, FollowAndUnfollowSayWhatChangedAndAFailedWriteSaysNothing)
{
    showActions(false);
    call("toggleFollowUser", {u"Bình"_s});
    EXPECT_EQ(fake_.calls, QStringList{u"follow @binh:hs"_s});
    // Compared while the snack bar is still up, since takeSnack() on the next step hides it.
    EXPECT_EQ(page()->property("background").value<QColor>(), page()->property("primaryColour").value<QColor>());
    EXPECT_EQ(takeSnack(), u"➕ Đang theo dõi bài viết & bảng tin của Bình"_s);
    EXPECT_EQ(wall()->property("refreshes").toInt(), 1);

    // Putting the user on the fake's list makes the same entry point choose unfollow the second
    // time.
    fake_.following = {u"@binh:hs"_s};
    call("toggleFollowUser", {u"Bình"_s});
    EXPECT_EQ(fake_.calls.last(), u"unfollow @binh:hs"_s);
    EXPECT_EQ(takeSnack(), u"Đã bỏ theo dõi Bình"_s);

    // The refused attempt is still logged, which makes three calls, but it brings neither a snack
    // bar nor a refresh. The counter stays at 2: one for the follow and one for the unfollow that
    // succeeded.
    fake_.refusals.insert(u"unfollow"_s, u"account data refused"_s);
    call("toggleFollowUser", {u"Bình"_s});
    EXPECT_EQ(fake_.calls.size(), 3);
    EXPECT_EQ(snack(), QString()) << "the list was not written";
    EXPECT_EQ(wall()->property("refreshes").toInt(), 2);

    set("wall", "userId", QString());
    call("toggleFollowUser", {u"Bình"_s});
    EXPECT_EQ(fake_.calls.size(), 3) << "no user: nothing to follow";
}

TEST_F(WallActionsViewTest, DiarySharingAsksFirstAndReportsOnlyWhatTheServiceFinished)
{
    showActions(false);
    call("toggleFriendSharing", {u"Bình"_s});
    confirmDiary(u"Kết nối chia sẻ Nhật ký"_s,
                 u"Kết nối với Bình để hai bên có thể đón đọc bài viết nhật ký riêng của nhau?"_s);
    // The fake logs "connect" when asked and "connected" when done, so the pair shows that the
    // operation ran to its end before success was announced.
    EXPECT_EQ(fake_.calls, (QStringList{u"connect @binh:hs"_s, u"connected"_s}));
    EXPECT_EQ(takeSnack(), u"Đã kết nối chia sẻ nhật ký với Bình"_s);

    fake_.diaryShared = {u"@binh:hs"_s};
    call("toggleFriendSharing", {u"Bình"_s});
    confirmDiary(u"Ngắt kết nối Nhật ký?"_s, u"Bạn có chắc muốn ngắt chia sẻ nhật ký bạn bè với Bình không?"_s);
    EXPECT_EQ(fake_.calls.last(), u"disconnect @binh:hs"_s);
    EXPECT_EQ(takeSnack(), u"Đã ngắt chia sẻ nhật ký với Bình"_s);

    // The refusal text is passed through to the user behind "Lỗi: ", so a partly finished
    // disconnection is not reported as done.
    fake_.refusals.insert(u"disconnect"_s, u"Chia sẻ nhật ký chưa hoàn tất (rời phòng bạn bè)"_s);
    call("toggleFriendSharing", {u"Bình"_s});
    confirmDiary(u"Ngắt kết nối Nhật ký?"_s, u"Bạn có chắc muốn ngắt chia sẻ nhật ký bạn bè với Bình không?"_s);
    EXPECT_EQ(takeSnack(), u"Lỗi: Chia sẻ nhật ký chưa hoàn tất (rời phòng bạn bè)"_s);

    // "Để sau" changes nothing.
    fake_.diaryShared.clear();
    call("toggleFriendSharing", {u"Bình"_s});
    click(item(u"wallDiaryDialogCancel"_s, contentOf(actions()->property("diaryDialog").value<QObject*>())));
    // Four calls were logged before the cancel: connect, connected and two disconnects, the
    // refused one included. The count staying at 4 proves that cancelling asked nothing of the
    // backend.
    EXPECT_EQ(fake_.calls.size(), 4);
}

// Closing the wall must not cut a running connection short, nor may its late answer touch the
// deleted component.
TEST_F(WallActionsViewTest, AConnectionAnsweredAfterTheWallClosedStillFinishesAndTellsNobody)
{
    showActions(false);
    // A bare QObject acts as the gate: the fake holds its answer until this object's name changes,
    // which happens below only after the scene is gone.
    QObject answer;
    fake_.connectGate = &answer;
    call("toggleFriendSharing", {u"Bình"_s});
    confirmDiary(u"Kết nối chia sẻ Nhật ký"_s,
                 u"Kết nối với Bình để hai bên có thể đón đọc bài viết nhật ký riêng của nhau?"_s);
    delete scene_;
    // Cleared so that later code in the fixture does not use or delete the scene a second time.
    scene_ = nullptr;
    answer.setObjectName(u"answered"_s);
    settle();
    // "connected" appears although nobody is left to tell, so the work does not depend on the
    // scene's lifetime.
    EXPECT_EQ(fake_.calls, (QStringList{u"connect @binh:hs"_s, u"connected"_s}));
}

TEST_F(WallActionsViewTest, ChatCallsAndBlockGoThroughTheDirectRoomOrSayWhyNot)
{
    showActions(false);
    // Both spies attach before the first call, so signals emitted while it runs are counted.
    QSignalSpy chats(controller(), &WallActionsController::chatOpened);
    QSignalSpy calls(controller(), &WallActionsController::callReady);
    call("startDirectChat");
    ASSERT_EQ(chats.size(), 1);
    // The room id "!dm:hs" is percent-encoded for the route: "!" becomes %21 and ":" becomes %3A.
    EXPECT_EQ(chats.front().front().toString(), u"/chats/%21dm%3Ahs"_s);

    // Chat, voice and video all need the direct room, so one refused createDM makes all three
    // fail, each with its own wording around the same reason.
    fake_.refusals.insert(u"createDM"_s, u"boom"_s);
    struct Case {
        const char* entry;
        QVariantList arguments;
        QString shown;
    };
    const Case failures[] = {
        {"startDirectChat", {}, u"Không thể mở cuộc trò chuyện: boom"_s},
        {"startVoiceCall", {u"Bình"_s, u"mxc://hs/a"_s}, u"Không thể gọi thoại: boom"_s},
        {"startVideoCall", {u"Bình"_s, u"mxc://hs/a"_s}, u"Không thể gọi video: boom"_s},
    };
    for (const Case& c : failures) {
        call(c.entry, c.arguments);
        EXPECT_EQ(takeSnack(), c.shown) << c.entry;
    }
    // Still the one chat from the successful start, and no call: a failed room never emits its
    // signal.
    EXPECT_EQ(chats.size(), 1);
    EXPECT_EQ(calls.size(), 0);

    // The createDM refusal is still set here, so the empty snack bar shows that the action stopped
    // before asking for a room, not that the request succeeded.
    fake_.roomService = false;
    const qsizetype before = fake_.calls.size();
    call("startVideoCall", {u"Bình"_s, u"mxc://hs/a"_s});
    EXPECT_EQ(fake_.calls.size(), before) << "no room service yet: nothing happens";
    EXPECT_EQ(snack(), QString());

    fake_.refusals.insert(u"block"_s, u"M_FORBIDDEN"_s);
    openSheet("moreSheet");
    click(item(u"wallMoreBlock"_s));
    EXPECT_EQ(takeSnack(), u"Không thể chặn người dùng: M_FORBIDDEN"_s);
    fake_.refusals.remove(u"block"_s);
    openSheet("moreSheet");
    click(item(u"wallMoreBlock"_s));
    // The sheet must have closed by itself. The refused block earlier is retried by opening it
    // again, so both outcomes start from the same state.
    EXPECT_FALSE(actions()->property("moreSheet").value<QObject*>()->property("visible").toBool());
    EXPECT_EQ(takeSnack(), u"Đã chặn người dùng"_s);
    EXPECT_EQ(fake_.calls.last(), u"block @binh:hs"_s);
}

TEST_F(WallActionsViewTest, TheMoreSheetHasThreeEntriesOnTheOwnWallFourElseAndOpensTheProfileOrCopies)
{
    const struct {
        bool isMe;
        QStringList entries;
    } cases[] = {
        {true, {u"wallMoreDetails"_s, u"wallMoreCopyId"_s, u"wallMoreShare"_s}},
        {false, {u"wallMoreDetails"_s, u"wallMoreCopyId"_s, u"wallMoreShare"_s, u"wallMoreBlock"_s}},
    };
    // Each case gets a fresh scene, so entries of the own wall cannot linger in the other one.
    // Blocking is the single entry that differs, as nobody blocks themselves.
    for (const auto& c : cases) {
        showActions(c.isMe);
        call("showMoreOptions", {u"Bình"_s, QString()});
        EXPECT_EQ(shownEntries("moreSheet"), c.entries) << c.isMe;
        shoot(c.isMe ? u"wall_more_sheet_own"_s : u"wall_more_sheet_other"_s);
        delete scene_;
        scene_ = nullptr;
    }

    showActions(false);
    // The opener's presenter is replaced by a fake that keeps what it was asked to show, so the
    // test can read the user id, name and avatar instead of opening a real profile.
    item(u"userProfileOpener"_s)->setProperty("presenter", QVariant::fromValue(fake("presenter")));
    call("showMoreOptions", {u"Bình"_s, u"mxc://hs/binh"_s});
    click(item(u"wallMoreDetails"_s));
    const QVariantMap shown = fake("presenter")->property("shown").toMap();
    EXPECT_EQ(shown.value(u"userId"_s).toString(), u"@binh:hs"_s);
    EXPECT_EQ(shown.value(u"displayName"_s).toString(), u"Bình"_s);
    EXPECT_EQ(shown.value(u"avatarUrl"_s).toString(), u"mxc://hs/binh"_s);
    // The sheet is opened again before each entry because choosing one ends that round.
    call("showMoreOptions", {u"Bình"_s, QString()});
    click(item(u"wallMoreCopyId"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"@binh:hs"_s);
    EXPECT_EQ(takeSnack(), u"Đã sao chép Matrix ID"_s);
    call("showMoreOptions", {u"Bình"_s, QString()});
    click(item(u"wallMoreShare"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://matrix.to/#/@binh:hs"_s);
    EXPECT_EQ(takeSnack(), u"Đã sao chép liên kết trang cá nhân"_s);
}

TEST_F(WallActionsViewTest, TheAvatarIsPickedAtQuality80AndItsOutcomeShown)
{
    showActions(true);
    call("changeAvatar");
    // No picture is set on the fake yet, which stands for a cancelled picker. The 80 in the logged
    // line is the requested quality; covers ask for 85.
    EXPECT_EQ(fake_.calls, QStringList{u"pick files 80"_s}) << "cancelled: nothing else";
    EXPECT_EQ(snack(), QString());

    fake_.picture = PickedPicture{.bytes = "png", .fileName = u"an.png"_s};
    call("changeAvatar");
    EXPECT_EQ(fake_.calls.last(), u"avatar an.png"_s);
    EXPECT_EQ(takeSnack(), u"✅ Đã cập nhật ảnh đại diện Matrix thành công!"_s);
    EXPECT_EQ(wall()->property("refreshes").toInt(), 1);

    fake_.refusals.insert(u"avatar"_s, u"Mất kết nối, hãy thử lại"_s);
    call("changeAvatar");
    EXPECT_EQ(takeSnack(), u"Không thể cập nhật ảnh đại diện: Mất kết nối, hãy thử lại"_s);
    // Still 1 from the successful change: a refused avatar does not refresh the wall.
    EXPECT_EQ(wall()->property("refreshes").toInt(), 1);
}

TEST_F(WallActionsViewTest, TheCoverSheetOffersViewAndRemovalOnlyForACoverOfTheWallsOwn)
{
    const struct {
        QString cover;
        QStringList entries;
    } cases[] = {
        {QString(), {u"wallCoverCamera"_s, u"wallCoverUpload"_s, u"wallCoverPresets"_s}},
        {u"http://hs/c.jpg"_s,
         {u"wallCoverView"_s, u"wallCoverCamera"_s, u"wallCoverUpload"_s, u"wallCoverPresets"_s, u"wallCoverRemove"_s}},
    };
    for (const auto& c : cases) {
        showActions(true, c.cover);
        call("changeCoverPhoto");
        EXPECT_EQ(text(u"sheetTitle"_s, contentOf(actions()->property("coverSheet").value<QObject*>())),
                  u"Ảnh bìa trang cá nhân"_s);
        EXPECT_EQ(shownEntries("coverSheet"), c.entries) << c.cover.toStdString();
        shoot(c.cover.isEmpty() ? u"wall_cover_sheet_none"_s : u"wall_cover_sheet"_s);
        delete scene_;
        scene_ = nullptr;
    }
}

// A new cover takes three steps: pick, upload, then publish the address. The test fails the
// second, then the third, then neither, and the shown and stored covers may change only in the
// last round.
TEST_F(WallActionsViewTest, AnUploadedCoverIsStoredAndShownAFailedOneNeverIs)
{
    showActions(true, u"http://hs/old.jpg"_s);
    fake_.picture = PickedPicture{.bytes = "jpeg", .fileName = u"bien.jpg"_s};
    fake_.refusals.insert(u"upload"_s, u"Mất kết nối, hãy thử lại"_s);
    call("changeCoverPhoto");
    click(item(u"wallCoverUpload"_s));
    EXPECT_EQ(takeSnack(), u"Lỗi cập nhật ảnh bìa: Mất kết nối, hãy thử lại"_s);
    // No "saveCover" follows the refused upload, so an address is not published for a picture the
    // server does not have.
    EXPECT_EQ(fake_.calls, (QStringList{u"pick files 85"_s, u"upload bien.jpg"_s})) << "nothing published";
    EXPECT_EQ(wall()->property("localCoverUrl").toString(), u"http://hs/old.jpg"_s);
    EXPECT_FALSE(storedCover());

    // Assigning a whole new map drops the upload refusal as well, so this round gets through the
    // upload and fails at publishing.
    fake_.refusals = {{u"saveCover"_s, u"M_LIMIT_EXCEEDED"_s}};
    call("changeCoverPhoto");
    click(item(u"wallCoverUpload"_s));
    EXPECT_EQ(takeSnack(), u"Lỗi: M_LIMIT_EXCEEDED"_s);
    EXPECT_EQ(wall()->property("localCoverUrl").toString(), u"http://hs/old.jpg"_s);
    EXPECT_FALSE(storedCover());

    fake_.refusals.clear();
    call("changeCoverPhoto");
    click(item(u"wallCoverCamera"_s));
    // The successful round adds three calls, pick, upload and saveCover, so the pick sits third
    // from the end.
    EXPECT_EQ(fake_.calls.at(fake_.calls.size() - 3), u"pick camera 85"_s);
    const QString uploaded = u"http://hs/_matrix/media/v3/download/hs/bien.jpg"_s;
    EXPECT_EQ(fake_.calls.last(), u"saveCover "_s + uploaded);
    EXPECT_EQ(takeSnack(), u"✅ Đã cập nhật ảnh bìa thành công!"_s);
    EXPECT_EQ(wall()->property("localCoverUrl").toString(), uploaded);
    EXPECT_EQ(storedCover(), uploaded);

    call("changeCoverPhoto");
    click(item(u"wallCoverRemove"_s));
    // Removal goes through the same save operation without an address, hence the bare "saveCover"
    // line.
    EXPECT_EQ(fake_.calls.last(), u"saveCover"_s);
    EXPECT_EQ(takeSnack(), u"Đã gỡ ảnh bìa"_s);
    EXPECT_EQ(wall()->property("localCoverUrl").toString(), QString());
    // The stored entry is gone altogether, not kept as an empty text.
    EXPECT_FALSE(storedCover());
}

TEST_F(WallActionsViewTest, APresetIsStoredByItsAddressUnderTheConfiguredBaseAndNamedInTheSnackBar)
{
    showActions(true);
    call("changeCoverPhoto");
    click(item(u"wallCoverPresets"_s));
    // This content item is looked up once and used again after the sheet is reopened below, so it
    // has to outlive a close.
    QQuickItem* sheet = contentOf(actions()->property("presetsSheet").value<QObject*>());
    ASSERT_NE(sheet, nullptr);
    const QStringList labels = {u"Không gian Orvex Hiện đại"_s, u"Bình minh Công nghệ"_s, u"Hệ sinh thái Số"_s,
                                u"Kiến trúc Tối giản"_s, u"Vũ trụ Tương lai"_s, u"Gradient Sắc màu"_s};
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(text(u"wallPresetLabel"_s, item(u"wallPreset"_s + QString::number(i), sheet)), labels[i]);
    // Status 1 is Image.Ready in QML. Loading over HTTP is asynchronous, so the check polls
    // instead of reading once.
    EXPECT_TRUE(until([&] { return item(u"wallPreset5"_s, sheet)->childItems().front()->property("status").toInt() == 1; }))
        << "the preset photo loads from the configured base";
    shoot(u"wall_preset_covers"_s);
    // Items count from 0 and files from 1, so wallPreset5 is preset-6.jpg. Python's server ignores
    // the query when it looks up the file, so the size and quality parameters do no harm here.
    const QString url = photos_.base() + u"/preset-6.jpg?w=1200&fit=crop&auto=format&q=80"_s;
    click(item(u"wallPreset5"_s, sheet));
    // A single call: a preset is published by address, with nothing picked or uploaded.
    EXPECT_EQ(fake_.calls, QStringList{u"saveCover "_s + url});
    EXPECT_EQ(takeSnack(), u"✅ Đã chọn ảnh bìa \"Gradient Sắc màu\"!"_s);
    EXPECT_EQ(wall()->property("localCoverUrl").toString(), url);
    EXPECT_EQ(storedCover(), url);

    fake_.refusals.insert(u"saveCover"_s, u"M_UNKNOWN"_s);
    call("changeCoverPhoto");
    click(item(u"wallCoverPresets"_s));
    click(item(u"wallPreset0"_s, sheet));
    EXPECT_EQ(takeSnack(), u"Lỗi: M_UNKNOWN"_s);
    // After the refusal the wall keeps the preset chosen earlier, as the address changes only once
    // the save succeeds.
    EXPECT_EQ(wall()->property("localCoverUrl").toString(), url);
}

TEST_F(WallActionsViewTest, TheDefaultCoverIsAGradientFromThePrimaryColourToSkyBlueUnderTheDefaultPhoto)
{
    show(u"import Tessaly.Profile\nItem { objectName: \"covers\"; property color primaryColour: Theme.primary\n"
         u" DefaultCover { objectName: \"plain\"; width: 300; height: 100 }\n"
         u" DefaultCover { objectName: \"withPhoto\"; photo: true; y: 100; width: 300; height: 100 } }"_s);
    const QColor primary = item(u"covers"_s)->property("primaryColour").value<QColor>();
    for (const QString& name : {u"plain"_s, u"withPhoto"_s}) {
        // The gradient arrives wrapped in a QJSValue, so it is unwrapped to its QObject before its
        // list of stops can be read from C++.
        QQmlListReference list(item(name)->property("gradient").value<QJSValue>().toQObject(), "stops");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.at(0)->property("color").value<QColor>(), primary);
        EXPECT_EQ(list.at(1)->property("color").value<QColor>(), QColor(0x38, 0xBD, 0xF8));
    }
    // Without photo set, the photo item exists but stays hidden, leaving the bare gradient.
    EXPECT_FALSE(item(u"defaultCoverPhoto"_s, item(u"plain"_s))->isVisible());
    // The photo becomes visible only some time after the request, so this waits. ASSERT ends the
    // test if it never does.
    ASSERT_TRUE(until([&] { return item(u"defaultCoverPhoto"_s, item(u"withPhoto"_s))->isVisible(); }))
        << "the default photo from the configured base";
    EXPECT_EQ(item(u"defaultCoverPhoto"_s, item(u"withPhoto"_s))->property("source").toUrl().toString(),
              photos_.base() + u"/default.jpg?w=1200&fit=crop&auto=format&q=80"_s);

    // With no configured address the gradient is all there is: nothing is fetched.
    qunsetenv("TESSALY_COVER_PHOTOS_URL");
    // The address is read from the environment at this call, so unsetting the variable just before
    // is enough. EXPECT lets the test go on after a failure, so the next line still restores the
    // variable.
    EXPECT_TRUE(CoverPhotoSettings::deployed().defaultPhotoUrl().isEmpty());
    qputenv("TESSALY_COVER_PHOTOS_URL", photos_.base().toUtf8());
}

} // namespace
} // namespace tessaly::features::profile
