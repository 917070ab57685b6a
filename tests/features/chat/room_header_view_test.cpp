/*
 * Loads the real QML of the room header, its sheets, dialogs, banner and member section into a
 * test window and drives them with clicks and property changes. A scene is put together from text:
 * shared fakes stand for the controllers, and the test's own snippet is placed beside them so that
 * it can reach them by id. Fakes record what the view asks of them in lists, which the tests read
 * back in order. The view is given time to settle after a change before it is checked. Any warning
 * collected by the window fails the test at teardown.
 */
#include "app/app_root.h"
#include "app/router_provider.h"
#include "features/chat/room_header/room_member_list_model.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QDir>
#include <QJSValue>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// Stand-ins for the header's controllers and the room screen, with the
// room's facts as properties the tests set; the screen's routes are real and
// note where they lead.
const char* const kFakes = R"qml(
    property bool embedded: false
    property var shownCalls: []
    property var routed: []
    Item {
        id: fakeScreen
        property string roomId: "!r:hs"
        property bool isEmbedded: scene.embedded
        property var controller: QtObject {
            property string chatName: "Nhóm Dự án"
            property int vaultFilter: 0
            property RoomRoutes routes: RoomRoutes { objectName: "fakeRoutes"; framed: scene.embedded }
        }
        function openAiTools() {}
        function closeRoom() {}
    }
    Connections {
        target: fakeScreen.controller.routes
        function onPaneRequested(pane) { scene.routed = scene.routed.concat(["pane " + pane]) }
        function onArchiveRequested(tab) { scene.routed = scene.routed.concat(["archive " + tab]) }
        function onThreadListRequested(filter) { scene.routed = scene.routed.concat(["threads " + filter]) }
    }
    QtObject {
        id: fakeHeader
        objectName: "fakeHeader"
        property string title: "Nhóm Dự án"
        property string avatarUrl: ""
        property bool isSelfChat: false
        property bool isGroup: true
        property bool kindKnown: true
        property bool isEncrypted: true
        property bool isPeerUnavailable: false
        property int availability: Availability.Active
        property string directPeerUserId: ""
        property string calleeUserId: ""
        property string ownUserId: "@me:hs"
        property bool hasPresence: false
        property int presenceKind: Presence.Unknown
        property string presenceLabel: "Không rõ trạng thái"
        property bool isOnline: false
        property string memberSubtitle: "2 trực tuyến · 5 thành viên"
        property int unreadThreadCount: 0
        signal feedback(string text)
        signal groupCallRequested(bool video)
        signal directCallRequested(string calleeUserId, bool video)
        function pressCall(video) { scene.shownCalls = scene.shownCalls.concat([video ? "video" : "voice"]) }
    }
    QtObject {
        id: fakeInfo
        objectName: "fakeInfo"
        property bool isSelfChat: false
        property bool isGroup: true
        property string subtitle: ""
        property string memberLabel: "5 thành viên"
        property int unreadThreadCount: 0
        property bool notificationsOn: true
        property bool roomKnown: true
        property var left: []
        signal feedback(string text, int durationMs)
        signal roomLeft()
        function capture(self, group, presence) { isSelfChat = self; isGroup = !self && group; subtitle = group ? "5 thành viên" : presence }
        function toggleNotifications() {}
        function markRead() {}
        function sessionGeneration() { return 7 }
        function leave(group, generation) { left = [group, generation] }
        function settingsAvailable() { return false }
    }
)qml";

// Owns the window, the app root and the current scene for one test. A test calls show or
// showHeader first, because the lookups through object and the fakes start from the scene.
class RoomHeaderViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instance is set before the window is shown and before a scene is loaded, so QML that
        // asks for the app root finds it. Teardown clears it last, after the scene is gone.
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The scene goes before the warnings are read, so that warnings raised while its bindings
        // are torn down count too. Deleting is harmless when a test made no scene, since the
        // pointer starts as null.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // Wraps the body in a root item with the id "scene" and puts the fakes in front of it. The
    // body therefore shares one QML document with them and can name fakeScreen, fakeHeader and
    // fakeInfo directly.
    void show(const QString& body)
    {
        QQmlComponent component(&view_.engine());
        const QString scene = QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Tessaly.Widgets\nimport Tessaly.Chat\nItem {\n"
                                             "id: scene\n") +
                              QString::fromUtf8(kFakes) + body + QStringLiteral("\n}\n");
        // The text is compiled from memory; the address is what relative references and error
        // messages go by.
        component.setData(scene.toUtf8(), QUrl(QStringLiteral("qrc:/tests/RoomHeaderScene.qml")));
        // The caller owns what create returns, and the parent item set below governs only where it
        // is drawn. That is why teardown deletes the scene by hand.
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        settle();
    }
    void showHeader() { show(QStringLiteral("RoomHeader { width: parent.width; screen: fakeScreen; header: fakeHeader }")); }
    // Runs the event loop and draws a frame three times. Drawing makes the items lay themselves
    // out, which can queue further changes, such as a list making its lines, and the next round
    // picks those up.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            view_.window().grabWindow();
        }
    }
    QObject* fake(const char* name) { return object(name); }
    // Popups are objects, not items of the tree.
    // The sheet, made as its first use would make it.
    QObject* infoSheet()
    {
        QMetaObject::invokeMethod(object("roomInfoSheetSlot"), "get");
        return object("roomInfoSheet");
    }
    // Searches the object tree by objectName, which also reaches popups and plain QtObjects. A
    // missing name is recorded as a failure and null is returned, so the caller must be able to
    // cope with null.
    QObject* object(const char* name)
    {
        QObject* found = scene_->findChild<QObject*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Where the screen's routes led, in order.
    QStringList routed()
    {
        // A list kept in a QML var property can come back as a wrapped JavaScript value. It has to
        // be unwrapped first, because the wrapper itself does not turn into a string list.
        const QVariant value = scene_->property("routed");
        return (value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value).toStringList();
    }
    // A JavaScript value of a QML property as a plain variant.
    QVariant plain(const char* object, const char* property)
    {
        const QVariant value = fake(object)->property(property);
        return value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    }
    // The name must be one the fake declares: for an unknown name setProperty would just attach a
    // dynamic property that no binding reads. Settling afterwards lets the bindings catch up
    // before the next check.
    void set(const char* object, const char* property, const QVariant& value)
    {
        ASSERT_TRUE(fake(object)) << object;
        fake(object)->setProperty(property, value);
        settle();
    }
    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = view_.findItem(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Falls back to an empty string when the item is missing, so the test reports the failed
    // lookup and the failed comparison instead of crashing.
    QString text(const QString& name)
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    QString tip(const QString& name)
    {
        QQuickItem* found = item(name);
        return found ? found->property("tip").toString() : QString();
    }
    // Looks the item up without recording a failure, so an item that was never made counts as not
    // visible. Checks for hidden parts rely on this, since a part may be either hidden or absent.
    bool visible(const QString& name)
    {
        QQuickItem* found = view_.findItem(name);
        return found && found->isVisible();
    }
    // Insists on a visible target, so a test cannot pass by pressing something a user could not
    // see.
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
        tessaly::testing::clickQuickItem(view_.window(), target);
        settle();
    }
    // With TESSALY_VIEW_SHOTS set, the window as a user sees it, for a look.
    void shoot(const char* name)
    {
        // With the variable unset this does nothing, so ordinary tests can call it freely. The
        // folder has to exist already, as saving an image does not create it.
        const QString folder = qEnvironmentVariable("TESSALY_VIEW_SHOTS");
        if (!folder.isEmpty())
            view_.window().grabWindow().save(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }

    // The order of these members matters. The app root takes the provider container by reference,
    // so the container must come first, and destruction runs backwards: the window goes before the
    // root and the root before the container.
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_{QSize(420, 760)};
    QQuickItem* scene_ = nullptr;
};

TEST_F(RoomHeaderViewTest, AFullScreenDirectRoomWithAnUnavailablePeerShowsItAndStillTakesTheCallPress)
{
    showHeader();
    set("fakeHeader", "isGroup", false);
    set("fakeHeader", "isPeerUnavailable", true);
    set("fakeHeader", "availability", 2);
    // The scene starts with embedded false, which is the full-screen layout: back and menu are
    // there, and the pane buttons are not. The embedded test below expects the reverse.
    const QStringList shown{"headerBack", "headerAvatar", "headerVoiceCall", "headerVideoCall", "headerMenu"};
    for (const QString& name : shown)
        EXPECT_TRUE(visible(name)) << name.toStdString();
    for (const char* hidden : {"headerAi", "headerSocialWall", "headerCallHistory", "headerTasks", "headerPinned",
                               "headerThreads", "headerSearch", "headerRoomInfo"})
        EXPECT_FALSE(visible(QString::fromUtf8(hidden))) << hidden;
    EXPECT_EQ(text("headerStatus"), QStringLiteral("Không hoạt động"));
    EXPECT_TRUE(visible("headerAvailability"));
    EXPECT_EQ(tip("headerVoiceCall"), QStringLiteral("Không hoạt động"));
    EXPECT_EQ(tip("headerVideoCall"), QStringLiteral("Không hoạt động"));
    // Faint is a look and not a disabled state. The press must still reach pressCall, which the
    // fake notes as "video"; whether the call is refused is not for the button to decide.
    EXPECT_TRUE(item("headerVideoCall")->property("faint").toBool());
    EXPECT_FALSE(visible("veska-avatar-presence-dot"));
    click("headerVideoCall");
    const QVariant calls = scene_->property("shownCalls");
    EXPECT_EQ((calls.canConvert<QJSValue>() ? calls.value<QJSValue>().toVariant() : calls).toStringList(),
              QStringList{"video"});
}

TEST_F(RoomHeaderViewTest, AnEmbeddedGroupCountsUnreadThreadsAndLeadsItsPaneButtonsToTheFrame)
{
    showHeader();
    // The scene's root has no objectName, so it is set directly and not through the helper. This
    // one property feeds both the screen's isEmbedded and the routes' framed flag, which keeps the
    // two in step.
    scene_->setProperty("embedded", true);
    set("fakeHeader", "unreadThreadCount", 0);
    settle();
    // With a count of 0 the tip shows the plain title and the badge is hidden; with 3 the number
    // enters the tip and the badge appears.
    EXPECT_EQ(tip("headerThreads"), QStringLiteral("Luồng trò chuyện (Threads)"));
    EXPECT_FALSE(visible("headerThreadsBadge"));
    set("fakeHeader", "unreadThreadCount", 3);
    EXPECT_EQ(tip("headerThreads"), QStringLiteral("Luồng trò chuyện (3 mới)"));
    EXPECT_TRUE(visible("headerThreadsBadge"));
    EXPECT_FALSE(visible("headerCallHistory"));
    EXPECT_FALSE(visible("headerBack"));
    EXPECT_FALSE(visible("headerMenu"));
    EXPECT_EQ(tip("headerSocialWall"), QStringLiteral("Nhật ký & Tường nhóm"));
    // The order of these presses is the order expected below. The tasks button is the odd one: it
    // leads to tab 4 of the archive, while the others ask for a pane by name.
    for (const char* button : {"headerPinned", "headerThreads", "headerSearch", "headerRoomInfo", "headerTasks"})
        click(QString::fromUtf8(button));
    // A tap on the group opens the frame's room pane.
    click("headerAvatar");
    EXPECT_EQ(routed(),
              (QStringList{"pane pinned", "pane threads", "pane search", "pane roomInfo", "archive 4", "pane roomInfo"}));
    // Searched directly, because the object helper would record a failure for the very absence
    // that is wanted here. The sheet is made on first use, so pressing the avatar in the frame
    // must not have touched it.
    EXPECT_EQ(scene_->findChild<QObject*>(QStringLiteral("roomInfoSheet")), nullptr) << "never made in the frame";
    EXPECT_EQ(text("headerStatus"), QStringLiteral("2 trực tuyến · 5 thành viên"));
    EXPECT_TRUE(visible("headerLock"));
    EXPECT_EQ(tip("headerVoiceCall"), QStringLiteral("Gọi thoại"));
}

TEST_F(RoomHeaderViewTest, TheEmbeddedTitleEndsBeforeTheFirstButtonAndNoButtonCoversAnother)
{
    showHeader();
    scene_->setProperty("embedded", true);
    set("fakeHeader", "isGroup", false);
    // Listed from left to right as they stand in the header, which the loop below depends on. The
    // room is made direct because a group hides the call history button, and then the row has all
    // ten.
    const char* const buttons[] = {"headerAi",    "headerSocialWall", "headerCallHistory", "headerVoiceCall",
                                   "headerVideoCall", "headerTasks",  "headerPinned",      "headerThreads",
                                   "headerSearch", "headerRoomInfo"};
    // The header's width in the desktop frame: beside the open side pane of a
    // 1280 and a 1920 px wide window, and alone in a 760 px wide one.
    for (const int width : {467, 1107, 760}) {
        // The scene's size is set once and not bound to the window, so it has to follow after each
        // resize.
        ASSERT_TRUE(view_.resizeAndWait(QSize(width, 760)));
        scene_->setSize(view_.window().size());
        settle();
        QQuickItem* title = item(QStringLiteral("chatHeaderTitle"));
        ASSERT_TRUE(title);
        // What the title draws: its laid-out text, which a text too narrow for it does not cut.
        const QRectF drawn = tessaly::testing::drawnSceneRect(
            title, QRectF(0, 0, title->property("contentWidth").toReal(), title->height()));
        // Overlap alone would not catch a title squeezed to nothing, hence the lower bound of 60
        // pixels on what is drawn.
        EXPECT_GE(drawn.width(), 60) << width << ": the title keeps room for a name";
        // A null rectangle marks the first round, in which the button is compared with the title.
        // Later rounds compare with the button before, and as the list runs from left to right,
        // checking neighbours is enough to rule out any overlap in the row.
        QRectF previous;
        for (const char* name : buttons) {
            QQuickItem* button = item(QString::fromUtf8(name));
            ASSERT_TRUE(button && button->isVisible()) << name;
            // Mapped to scene coordinates, since the title and the buttons may have different
            // parents and their own positions could not be compared.
            const QRectF rect = button->mapRectToScene(button->boundingRect());
            if (previous.isNull())
                EXPECT_LE(drawn.right(), rect.left()) << width << ": the title reaches under " << name;
            else
                EXPECT_LE(previous.right(), rect.left()) << width << ": " << name << " covers the button before it";
            EXPECT_LE(rect.right(), width) << width << ": " << name;
            previous = rect;
        }
    }
}

TEST_F(RoomHeaderViewTest, WithoutTheFrameTheGroupOpensItsSheetAndTheSheetLeadsToTheScreensViews)
{
    showHeader();
    // Without the frame's room pane, a tap on the group opens the sheet.
    click("headerAvatar");
    EXPECT_TRUE(object("roomInfoSheet")->property("visible").toBool());
    // Untyped parameters of a QML function are seen from C++ as QVariant, so the argument must be
    // passed as one or the call finds no match.
    QMetaObject::invokeMethod(object("roomInfoSheet"), "openArchive", Q_ARG(QVariant, 1));
    QMetaObject::invokeMethod(object("roomInfoSheet"), "openThreads", Q_ARG(QVariant, true));
    // The sheet passes through the screen's own routes: tab 1 arrives as "archive 1", and the flag
    // true becomes the filter name "unread".
    EXPECT_EQ(routed(), (QStringList{"archive 1", "threads unread"}));
}

TEST_F(RoomHeaderViewTest, TheSheetOfAGroupListsItsRowsAndLeavesOnlyAfterTheConfirmation)
{
    showHeader();
    QObject* sheet = infoSheet();
    // The fake has to be in place before the sheet opens. Opening calls its capture function, and
    // that is what fills the subtitle checked below, which is empty until then.
    sheet->setProperty("info", QVariant::fromValue(fake("fakeInfo")));
    set("fakeInfo", "unreadThreadCount", 2);
    QMetaObject::invokeMethod(sheet, "openSheet");
    settle();
    EXPECT_EQ(text("roomInfoName"), QStringLiteral("Nhóm Dự án"));
    EXPECT_EQ(text("roomInfoSubtitle"), QStringLiteral("5 thành viên"));
    EXPECT_TRUE(visible("infoActionAdd"));
    EXPECT_FALSE(visible("infoActionHistory"));
    EXPECT_EQ(text("infoActionNotificationsLabel"), QStringLiteral("Thông báo"));
    set("fakeInfo", "notificationsOn", false);
    EXPECT_EQ(text("infoActionNotificationsLabel"), QStringLiteral("Đã tắt"));
    EXPECT_TRUE(visible("groupThreadsRowPill"));
    // The row's pill carries the count of 2 with its word, and its visibility was checked just
    // above. The count was set before opening.
    EXPECT_EQ(item("groupThreadsRow")->property("pill").toString(), QStringLiteral("2 mới"));
    EXPECT_EQ(text("roomInfoMemberLabel"), QStringLiteral("5 thành viên"));
    EXPECT_EQ(item("roomInfoLeave")->property("title").toString(), QStringLiteral("Rời khỏi nhóm"));
    shoot("room_info_sheet_group");

    // Emits the row's own signal, so the row need not be scrolled into view for a mouse click.
    QMetaObject::invokeMethod(item("roomInfoLeave"), "activated");
    settle();
    EXPECT_EQ(text("leaveRoomDialogTitle"), QStringLiteral("Rời khỏi nhóm?"));
    // Nothing may have been left yet: the row only opens the question, and the fake's record stays
    // empty until the confirm button is pressed.
    EXPECT_TRUE(plain("fakeInfo", "left").toList().isEmpty());
    click("leaveRoomDialogConfirm");
    // The values are the group flag and the session generation, which the fake gives as 7. The
    // generation has to come along with the request, so that leaving is tied to the session in
    // which it was asked.
    EXPECT_EQ(plain("fakeInfo", "left").toList(), (QVariantList{true, 7}));
}

TEST_F(RoomHeaderViewTest, TheSheetsOfADirectRoomAndOfThePersonalCloud)
{
    showHeader();
    set("fakeHeader", "isGroup", false);
    set("fakeHeader", "presenceLabel", QStringLiteral("Hoạt động 5 phút trước"));
    QObject* sheet = infoSheet();
    sheet->setProperty("info", QVariant::fromValue(fake("fakeInfo")));
    set("fakeInfo", "unreadThreadCount", 2);
    QMetaObject::invokeMethod(sheet, "openSheet");
    settle();
    // In a direct room the captured subtitle is the presence text. The same capture function gives
    // the member count for a group.
    EXPECT_EQ(text("roomInfoSubtitle"), QStringLiteral("Hoạt động 5 phút trước"));
    // Captured: a later presence does not reach the open sheet.
    set("fakeHeader", "presenceLabel", QStringLiteral("Trực tuyến"));
    EXPECT_EQ(text("roomInfoSubtitle"), QStringLiteral("Hoạt động 5 phút trước"));
    EXPECT_TRUE(visible("infoActionHistory"));
    EXPECT_FALSE(visible("infoActionAdd"));
    EXPECT_TRUE(visible("roomInfoDirectList"));
    EXPECT_EQ(item("directThreadsRow")->property("pill").toString(), QStringLiteral("2 mới"));
    EXPECT_EQ(item("roomInfoLeave")->property("title").toString(), QStringLiteral("Xóa cuộc trò chuyện"));
    shoot("room_info_sheet_direct");
    // The sheet is closed and opened again because the kind of room is captured on opening too;
    // changing the header's flag under an open sheet would not be enough.
    QMetaObject::invokeMethod(sheet, "close");
    settle();

    set("fakeHeader", "isSelfChat", true);
    QMetaObject::invokeMethod(sheet, "openSheet");
    settle();
    EXPECT_TRUE(visible("roomInfoSelfList"));
    // The personal cloud is neither a group nor a direct room, so both of those lists are gone
    // along with the actions that need another person. The self list is the one that stays.
    for (const char* hidden : {"infoActionNotifications", "infoActionWall", "infoActionAdd", "infoActionHistory",
                               "roomInfoMarkRead", "roomInfoLeave", "roomInfoGroupList", "roomInfoDirectList"})
        EXPECT_FALSE(visible(QString::fromUtf8(hidden))) << hidden;
}

// The calls stand-in forgets its rows when the sheet stops following, as the
// real controller drops the room's timeline.
TEST_F(RoomHeaderViewTest, CallAgainInTheHistorySheetPlacesACallOfTheRowsKind)
{
    show(QStringLiteral(R"qml(
        QtObject {
            id: fakeCalls
            objectName: "fakeCalls"
            property bool following: false
            property var historyRows: following ? [
                {id: "$video", title: "Gọi video · Gọi đến", detail: "Đã kết thúc", time: "01/02 10:00",
                 kind: "video", missed: false, outgoing: false},
                {id: "$voice", title: "Gọi thoại · Gọi đi", detail: "Đã hủy", time: "01/02 09:00",
                 kind: "voice", missed: false, outgoing: true}] : []
            property bool historyHasMore: false
            property bool historyLoading: false
            property bool historyLoadFailed: false
            function followHistory(open) { following = open }
            function loadMoreHistory() {}
            function callAgainKind(rowId, isGroup) {
                if (!following || isGroup)
                    return -1
                return rowId === "$video" ? 1 : rowId === "$voice" ? 0 : -1
            }
        }
        RoomHeader { id: header; objectName: "header"; width: parent.width; screen: fakeScreen; header: fakeHeader
                     calls: fakeCalls })qml"));
    set("fakeHeader", "isGroup", false);
    set("fakeHeader", "directPeerUserId", QStringLiteral("@binh:hs"));
    struct Case {
        const char* rowId;
        QStringList placed;
    };
    // The record of presses is not cleared between rounds, so the second case expects both calls.
    // The fake answers 1 for the video row and 0 for the voice row, which must turn into the
    // matching kind of press.
    for (const Case& test : {Case{"$video", {"video"}}, Case{"$voice", {"video", "voice"}}}) {
        SCOPED_TRACE(test.rowId);
        // Opening the sheet starts the following, and the fake has rows only while it is followed.
        // The second round therefore also shows that the rows come back after the first round
        // stopped it.
        QMetaObject::invokeMethod(object("header"), "showCallHistory");
        settle();
        // The row's card in the item tree, where the sheet's rows lie.
        QQuickItem* callBack = nullptr;
        // The cards share one objectName, so a search by name could give the wrong row. The walk
        // goes through the visual tree and picks the visible card whose call has the wanted id,
        // then looks for the button inside that card alone.
        const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (item->objectName() == u"callHistoryCard" && item->isVisible()
                && item->property("call").toMap().value("id").toString() == QLatin1String(test.rowId))
                callBack = view_.findItem(QStringLiteral("callHistoryCallBack"), item);
            for (QQuickItem* child : item->childItems())
                look(child);
        };
        look(view_.window().contentItem());
        ASSERT_TRUE(callBack && callBack->isVisible());
        tessaly::testing::clickQuickItem(view_.window(), callBack);
        settle();
        EXPECT_FALSE(object("callHistorySheet")->property("visible").toBool());
        // The rows are gone by the time the question is shown, and callAgainKind answers -1 once
        // the following has ended. The kind must therefore be taken before the sheet closes, and
        // the placed call below proves that it was.
        EXPECT_FALSE(fake("fakeCalls")->property("following").toBool()) << "the sheet stopped following";
        ASSERT_TRUE(object("callAgainDialog")->property("visible").toBool());
        click(QStringLiteral("callAgainDialogConfirm"));
        const QVariant calls = scene_->property("shownCalls");
        EXPECT_EQ((calls.canConvert<QJSValue>() ? calls.value<QJSValue>().toVariant() : calls).toStringList(),
                  test.placed);
    }
}

TEST_F(RoomHeaderViewTest, TheGroupCallDialogShowsTheMeetingWithoutASecureClaimAndSendsOnce)
{
    show(QStringLiteral(R"qml(
        QtObject {
            id: fakeCalls
            objectName: "fakeCalls"
            property bool meetingVideo: false
            property string meetingLink: "https://meet.example.org/veska_0a1b"
            property string meetingText: "Cuộc họp trực tuyến dành cho nhóm \"Nhóm Dự án\" trên hệ thống Orvex Meet (meet.example.org)."
            property bool sendingLink: false
            property int sends: 0
            signal feedback(string text)
            function prepareMeeting(video) { meetingVideo = video; return true }
            function sendMeetingLinkAndJoin() { sends += 1 }
        }
        GroupCallDialog { objectName: "groupCallDialog"; calls: fakeCalls }
    )qml"));
    // Passing false asks for a voice call. The fake's prepareMeeting returns true, and the dialog
    // is then expected to be open with the link ready to read before anything is sent.
    QMetaObject::invokeMethod(object("groupCallDialog"), "ask", Q_ARG(QVariant, false));
    settle();
    EXPECT_EQ(text("groupCallTitle"), QStringLiteral("Cuộc gọi thoại nhóm"));
    EXPECT_EQ(text("groupCallLink"), QStringLiteral("https://meet.example.org/veska_0a1b"));
    // The text must not promise that the meeting is "bảo mật", that is, secure, since it runs on
    // an outside service.
    EXPECT_FALSE(text("groupCallText").contains(QStringLiteral("bảo mật")));
    click("groupCallSend");
    // One press gives one send, and the dialog closes at once, which leaves nothing to press a
    // second time.
    EXPECT_EQ(fake("fakeCalls")->property("sends").toInt(), 1);
    EXPECT_FALSE(object("groupCallDialog")->property("visible").toBool());
}

TEST_F(RoomHeaderViewTest, ThePinnedBannerShowsTheLatestAndJumpsToIt)
{
    show(QStringLiteral(R"qml(
        property string jumped
        QtObject {
            id: fakePinned
            objectName: "fakePinned"
            property int count: 2
            property string label: "Đã ghim (2)"
            property string senderName: "Bình"
            property string preview: "📊 [Bình chọn] Ăn trưa ở đâu?"
            property string eventId: "$later"
            property string listTooltip: "Xem tất cả tin nhắn ghim (2)"
        }
        PinnedMessagesBanner { width: parent.width; pinned: fakePinned; onJumpRequested: id => scene.jumped = id }
    )qml"));
    // The banner shows the label and the preview as the fake words them and adds a bullet before
    // the sender's name.
    EXPECT_EQ(text("pinnedLabel"), QStringLiteral("Đã ghim (2)"));
    EXPECT_EQ(text("pinnedSender"), QStringLiteral("• Bình"));
    EXPECT_EQ(text("pinnedPreview"), QStringLiteral("📊 [Bình chọn] Ăn trưa ở đâu?"));
    click("pinnedPreview");
    // The id in the jump is the fake's current eventId, passed through the banner's signal to the
    // scene.
    EXPECT_EQ(scene_->property("jumped").toString(), QStringLiteral("$later"));
    set("fakePinned", "count", 0);
    // A count of 0 takes the whole banner away, although the label and the preview still hold
    // their old texts.
    EXPECT_FALSE(visible("pinnedBanner"));
}

TEST_F(RoomHeaderViewTest, TheMemberSectionGroupsMembersAndConfirmsRemovalButNotUnbanning)
{
    show(QStringLiteral(R"qml(
        QtObject {
            id: fakeMembers
            objectName: "fakeMembers"
            property var joinedRows: [
                {userId: "@me:hs", name: "An", avatarUrl: "", isMe: true, membership: "join", roleKind: "owner",
                 roleLabel: "👑 Trưởng nhóm", chip: "👑 Trưởng nhóm", entries: [{value: "view_profile", label: "Xem thông tin", divided: false}]},
                {userId: "@nio:hs", name: "Nio", avatarUrl: "", isMe: false, membership: "join", roleKind: "member",
                 roleLabel: "Thành viên", chip: "", entries: [{value: "kick", label: "Xóa khỏi nhóm", divided: true}]}]
            property var invitedRows: [{userId: "@c:hs", name: "Chi", avatarUrl: "", isMe: false, membership: "invite",
                 roleKind: "invited", roleLabel: "Đã mời — chờ tham gia", chip: "", entries: []}]
            property var bannedRows: [{userId: "@d:hs", name: "Dũng", avatarUrl: "", isMe: false, membership: "ban",
                 roleKind: "banned", roleLabel: "Đã bị chặn khỏi nhóm", chip: "", entries: []}]
            property string loadState: "loading"
            property string loadText: "Đang tải danh sách thành viên (12/?)…"
            property var acted: []
            signal toast(string text)
            signal profileRequested(string userId)
            signal roomOpenRequested(string location)
            function act(value, userId) { acted = acted.concat([value + " " + userId]) }
            function memberName(userId) { return userId === "@nio:hs" ? "Nio" : userId }
            function loadFullMembers() {}
        }
        RoomMemberSection { width: parent.width; members: fakeMembers }
    )qml"));
    // While loading, the progress text is shown without a reload button; the button is offered
    // once the state is "failed".
    EXPECT_EQ(text("memberLoadText"), QStringLiteral("Đang tải danh sách thành viên (12/?)…"));
    EXPECT_FALSE(visible("memberReload"));
    set("fakeMembers", "loadState", QStringLiteral("failed"));
    EXPECT_TRUE(visible("memberReload"));

    QQuickItem* section = item("memberSection");
    // Calls the section's choice handler directly, which skips the menu and tests what follows
    // from a chosen value.
    QMetaObject::invokeMethod(section, "choose", Q_ARG(QVariant, QStringLiteral("kick")),
                              Q_ARG(QVariant, QStringLiteral("@nio:hs")));
    settle();
    // The dialog names the person through memberName, which maps the id to "Nio". The action
    // itself must wait, so the record is still empty at this point.
    EXPECT_EQ(text("memberConfirmDialogTitle"), QStringLiteral("Xóa Nio khỏi nhóm?"));
    EXPECT_TRUE(plain("fakeMembers", "acted").toList().isEmpty());
    click("memberConfirmDialogConfirm");
    QMetaObject::invokeMethod(section, "choose", Q_ARG(QVariant, QStringLiteral("unban")),
                              Q_ARG(QVariant, QStringLiteral("@d:hs")));
    settle();
    // The removal got through after its confirmation and the unbanning without any, and the ids
    // show that the target was kept correctly while the dialog was open.
    EXPECT_EQ(plain("fakeMembers", "acted").toStringList(), (QStringList{"kick @nio:hs", "unban @d:hs"}));
}

// A big group's sheet makes the member lines in sight only, each with its
// menu once it is opened, and a sync keeps the lines it did not change.
TEST_F(RoomHeaderViewTest, TheSheetOfABigGroupMakesOnlyTheMemberLinesInSight)
{
    show(QStringLiteral(R"qml(
        RoomHeader { width: parent.width; screen: fakeScreen; header: fakeHeader }
        QtObject {
            id: bigGroup
            objectName: "bigGroup"
            property var rows: null
            property var joinedRows: []
            property var invitedRows: [{userId: "@i:hs"}]
            property var bannedRows: []
            property string loadState: ""
            property string loadText: ""
            property var acted: []
            signal toast(string text)
            function act(value, userId) { acted = acted.concat([value + " " + userId]) }
            function memberName(userId) { return userId }
            function loadFullMembers() {}
        }
    )qml"));
    // Makes a member row in the shape the section reads. The name is the part of the id between
    // "@" and ":": in "@m600:hs" the colon is at position 5, so four characters are taken and the
    // name is "m600".
    auto row = [](const QString& id, const QString& membership, const QString& chip) {
        return QVariantMap{{"userId", id},           {"name", id.mid(1, id.indexOf(u':') - 1)},
                           {"avatarUrl", QString()}, {"isMe", false},
                           {"membership", membership}, {"roleKind", QStringLiteral("member")},
                           {"roleLabel", QStringLiteral("Thành viên")}, {"chip", chip},
                           {"entries", QVariantList{QVariantMap{{"value", "copy_id"}, {"label", "Sao chép ID"},
                                                                {"divided", false}}}}};
    };
    QVariantList joined;
    for (int i = 0; i < 2001; ++i)
        joined << row(QStringLiteral("@m%1:hs").arg(i), QStringLiteral("join"), QString());
    const QVariantList invited{row(QStringLiteral("@i:hs"), QStringLiteral("invite"), QString())};
    const QVariantList banned{row(QStringLiteral("@b:hs"), QStringLiteral("ban"), QString())};
    // Gone with the scene, after the list that shows it.
    auto* lines = new RoomMemberListModel(scene_);
    // Joined members come first, then the invited and the banned under their headings. A joined
    // member's number is thus also its index in the list.
    lines->setLines(roomMemberLines(joined, invited, banned));

    QObject* sheet = infoSheet();
    sheet->setProperty("info", QVariant::fromValue(fake("fakeInfo")));
    QMetaObject::invokeMethod(sheet, "openSheet");
    // The member section is part of the sheet's list, so the sheet has to be open and settled
    // before the section can be found and given its members.
    settle();
    set("bigGroup", "rows", QVariant::fromValue<QObject*>(lines));
    // The group is handed over after its rows were set, so the section meets a filled list from
    // the start.
    item("memberSection")->setProperty("members", QVariant::fromValue(fake("bigGroup")));
    settle();
    QQuickItem* list = item("roomInfoList");
    ASSERT_TRUE(list);
    // That is 2001 joined members, one invited and one banned, with a heading for each of the last
    // two groups.
    ASSERT_EQ(list->property("count").toInt(), 2005);
    // The member lines the list holds in sight; lines pooled for reuse are hidden.
    auto madeRows = [&] {
        // Maps user ids to the row items made so far. The prefix "memberRow_" is 10 characters
        // long, and what follows it in the objectName is the id. The map is built anew on each
        // call, so two calls can be compared.
        QMap<QString, QQuickItem*> made;
        auto* content = qvariant_cast<QQuickItem*>(list->property("contentItem"));
        for (QQuickItem* line : content->childItems())
            if (line->isVisible())
                for (QQuickItem* child : line->findChildren<QQuickItem*>())
                    if (child->objectName().startsWith(QStringLiteral("memberRow_")))
                        made.insert(child->objectName().mid(10), child);
        return made;
    };
    auto madeMenus = [&] {
        // Counts menu objects below the visible rows. They are searched as plain objects, because
        // a menu is a popup and not an item.
        qsizetype menus = 0;
        for (QQuickItem* shown : madeRows())
            menus += shown->findChildren<QObject*>(QStringLiteral("memberMenu")).size();
        return menus;
    };
    // ListView.Center
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 600), Q_ARG(int, 1));
    settle();
    const QMap<QString, QQuickItem*> made = madeRows();
    ASSERT_TRUE(made.contains(QStringLiteral("@m600:hs")));
    // The bound is loose on purpose: the exact number depends on the row height and on how far the
    // list prepares ahead, but it has to stay far below 2005.
    EXPECT_LT(made.size(), 60) << "lines out of sight are not made";
    EXPECT_EQ(madeMenus(), 0) << "no menu before it is opened";

    // A sync that changes one member far away keeps the lines in sight.
    QVariantList renamed = joined;
    // The copy leaves the first list as it was, and just the line of member 1900 gets a new chip.
    // It lies far from member 600, which is in the middle of the view.
    renamed[1900] = row(QStringLiteral("@m1900:hs"), QStringLiteral("join"), QStringLiteral("🔑 Phó nhóm"));
    lines->setLines(roomMemberLines(renamed, invited, banned));
    settle();
    const QMap<QString, QQuickItem*> after = madeRows();
    // Pointers are compared and not contents: the same item must still be there. If the model
    // announced a full reset the lines would be made again, and an open menu or the scroll
    // position could be lost.
    for (auto [userId, shown] : made.asKeyValueRange())
        EXPECT_EQ(after.value(userId), shown) << userId.toStdString();

    QQuickItem* options = made.value(QStringLiteral("@m600:hs"))->findChild<QQuickItem*>(QStringLiteral("memberOptions"));
    ASSERT_TRUE(options);
    QMetaObject::invokeMethod(options, "clicked");
    settle();
    // Pressing the options button makes the menu for that row and for no other one in sight.
    EXPECT_EQ(madeMenus(), 1);
    click(QStringLiteral("memberOption_copy_id"));
    // The action arrives with the id of the row whose menu was opened, so the menu made late is
    // still bound to the right member.
    EXPECT_EQ(plain("bigGroup", "acted").toStringList(), (QStringList{"copy_id @m600:hs"}));

    // The other groups under their headings, then the sheet's own rows.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // Scrolling to the end brings the last groups into being, as their lines were not made before.
    // The leave row lies below them in the same scrolling list.
    settle();
    EXPECT_EQ(text("invitedHeading"), QStringLiteral("ĐANG CHỜ THAM GIA (1)"));
    EXPECT_TRUE(visible("bannedHeading"));
    EXPECT_TRUE(madeRows().contains(QStringLiteral("@b:hs")));
    EXPECT_TRUE(visible("roomInfoLeave"));
}

// A direct call covers the whole window: the outgoing call page goes onto
// the outermost navigator, not the one the header sits in.
TEST_F(RoomHeaderViewTest, ADirectCallPushesTheOutgoingCallPageOnTheRootNavigator)
{
    // Two navigators are nested, with the header in the inner one. A push that went to the nearest
    // navigator would leave the outer one at depth 1 and fail the check below.
    show(QStringLiteral("StackView { id: root; objectName: \"rootNavigator\"; anchors.fill: parent\n"
                        "initialItem: StackView { objectName: \"innerNavigator\"\n"
                        "initialItem: RoomHeader { objectName: \"header\"; screen: fakeScreen; header: fakeHeader } } }"));
    auto* root = qobject_cast<QQuickItem*>(object("rootNavigator"));
    ASSERT_NE(root, nullptr);
    // The signal declares typed parameters, so the arguments go in as QString and bool, unlike the
    // untyped QML functions elsewhere in these tests.
    QMetaObject::invokeMethod(fake("fakeHeader"), "directCallRequested", Q_ARG(QString, QStringLiteral("@binh:hs")),
                              Q_ARG(bool, true));
    // Looked at before the page starts its call, which fails here without a session.
    ASSERT_EQ(root->property("depth").toInt(), 2);
    auto* page = root->property("currentItem").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("outgoingCallScreen"));
    EXPECT_EQ(page->property("roomId").toString(), QStringLiteral("!r:hs"));
    EXPECT_EQ(page->property("calleeUserId").toString(), QStringLiteral("@binh:hs"));
    // The name is the header's title, which the fake leaves at the group's name; the room id comes
    // from the screen and the callee from the signal.
    EXPECT_EQ(page->property("calleeName").toString(), QStringLiteral("Nhóm Dự án"));
    EXPECT_TRUE(page->property("isVideo").toBool());
    // Waits until the failed page has left the navigator, so that it is not still at work when the
    // scene is deleted.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return root->property("depth").toInt() == 1; }, tessaly::testing::kAwaitCeilingMs));
}

TEST_F(RoomHeaderViewTest, AGroupsWallOpensAsTheWallRouteMarkedAsOpenedFromTheChat)
{
    showHeader();
    scene_->setProperty("embedded", true);
    settle();
    click(QStringLiteral("headerSocialWall"));
    // Read from the same container the app root was built with, so this is the router the button
    // really used.
    const platform::router::RouterState& state = providers_.read(app::routerProvider).current();
    EXPECT_EQ(state.name, QStringLiteral("group-wall"));
    // The room id is part of the route's path, while the name and the mark "1" for coming from the
    // chat travel as query parameters.
    EXPECT_EQ(state.pathParameter(QStringLiteral("roomId")), QStringLiteral("!r:hs"));
    EXPECT_EQ(state.queryParameter(QStringLiteral("name")), std::optional(QStringLiteral("Nhóm Dự án")));
    EXPECT_EQ(state.queryParameter(QStringLiteral("fromChat")), std::optional(QStringLiteral("1")));
    // The press must lead to a real route; the dialog for a screen that is not available would
    // mean that it led nowhere.
    EXPECT_EQ(scene_->findChild<QObject*>(QStringLiteral("screenUnavailableDialog")), nullptr);
}

TEST_F(RoomHeaderViewTest, HeaderScreenshots)
{
    // Skipped before any scene is made, so an ordinary run spends no time on it and shows it as
    // skipped rather than passed.
    if (qEnvironmentVariable("TESSALY_VIEW_SHOTS").isEmpty())
        GTEST_SKIP() << "set TESSALY_VIEW_SHOTS to a folder to look at the header";
    // Stacks a group header above a direct one so that both looks fit in one picture. The second
    // needs its own fake, since the shared one describes a group, and it must declare what the
    // header reads, or the warnings would fail the test at teardown.
    show(QStringLiteral("Column { width: parent.width; spacing: 12\n"
                        "RoomHeader { width: parent.width; screen: fakeScreen; header: fakeHeader }\n"
                        "RoomHeader { width: parent.width; screen: fakeScreen; header: directHeader }\n}\n"
                        "QtObject { id: directHeader; property string title: \"Bình\"; property string avatarUrl: \"\"; "
                        "property bool isSelfChat: false; property bool isGroup: false; property bool kindKnown: true; "
                        "property bool isEncrypted: true; property bool isPeerUnavailable: false; property int availability: 0; "
                        "property string directPeerUserId: \"@binh:hs\"; property string calleeUserId: \"@binh:hs\"; "
                        "property string ownUserId: \"@me:hs\"; property bool hasPresence: true; property int presenceKind: 0; "
                        "property string presenceLabel: \"Trực tuyến\"; property bool isOnline: true; "
                        "property string memberSubtitle: \"\"; property int unreadThreadCount: 2; "
                        "signal feedback(string text); signal groupCallRequested(bool video); "
                        "signal directCallRequested(string calleeUserId, bool video); function pressCall(video) {} }"));
    shoot("room_headers");
}

} // namespace
} // namespace tessaly::features::chat
