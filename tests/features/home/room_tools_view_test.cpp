/*
 * Drives the room options menu and the message search results as real QML items in a window, with
 * fakes in place of the server. A test hands its operations or search source to the controllers
 * found in the scene, acts by clicks or invoked QML functions, and reads the result from item
 * properties, the snack bar and the list of operations done. The fake search answers only when
 * told to, so the states between a request and its reply can be checked. Much of the interface
 * changes through the event loop, so checks that depend on it wait up to a shared ceiling.
 */
#include "app/app_root.h"
#include "features/home/room_tools/message_search_results_controller.h"
#include "features/home/room_tools/room_options_menu_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/home/fake_message_search.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

// The tests set query and searchRoom on the root, and the bindings carry them to the search
// results. Opened hits are added with concat and assigned back, because changing a var array in
// place would not signal a change of the property.
const char* const kScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Home

SnackBarHost {
    objectName: "snackBarHost"
    property string query
    property string searchRoom
    property var opened: []
    RoomOptionsMenu {
        objectName: "roomOptionsMenu"
        anchors.fill: parent
    }
    MessageSearchResults {
        objectName: "messageSearchResults"
        anchors.fill: parent
        query: parent.query
        roomId: parent.searchRoom
        limit: 20
        onResult: hit => parent.opened = parent.opened.concat([hit.eventId])
    }
}
)";

// The room options menu and the search results in a window of their own,
// inside a snack bar host; any QML warning fails the test.
class RoomToolsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the component is created, so that whatever looks up the application root
        // during creation finds this one.
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/tests/RoomToolsScene.qml")));
        // create() returns null when the QML has errors. The cast passes the null on and the
        // assertion below prints the component's own error text.
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // An item created from a component is not drawn or clickable until it has a visual parent
        // in the window. Its size is copied once from the window, so positions in the tests can be
        // reckoned against 900 by 700.
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        // The controllers are found by object name among the scene's children, so the tests can
        // configure the very instances that the QML items use.
        menu_ = scene_->findChild<RoomOptionsMenuController*>(QStringLiteral("roomOptionsMenuController"));
        search_ = scene_->findChild<MessageSearchResultsController*>(QStringLiteral("messageSearchResultsController"));
        ASSERT_NE(menu_, nullptr);
        ASSERT_NE(search_, nullptr);
    }

    void TearDown() override
    {
        // Lets the popups' transitions end before the window goes.
        QTest::qWait(200);
        // Checked after the wait, so that warnings raised while popups close also fail the test.
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        // root_ is destroyed with the fixture after this method, so the global pointer is cleared
        // first and does not outlive it.
        app::AppRoot::setInstance(nullptr);
    }

    // A missing item is recorded as a failure and still returned as null. Use this for items that
    // must exist, and shown() for those that may be absent.
    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = testing::findItem(view_.window().contentItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) { return item(name)->property("text").toString(); }
    // Missing and hidden give the same answer, so a test need not know whether the QML hides an
    // item or does not create it.
    bool shown(const QString& name)
    {
        QQuickItem* found = testing::findItem(view_.window().contentItem(), name);
        return found && found->isVisible();
    }
    // A QML Popup is a QObject but not an Item, so it is not in the visual tree that item()
    // searches. It is looked for among the object children instead.
    QObject* popup(const QString& name) const { return scene_->findChild<QObject*>(name); }

    // Returns void because the fatal ASSERT macros need that. The checks on visibility and enabled
    // state come first, so that a click which could have no effect is reported under the item's
    // name.
    void click(const QString& name)
    {
        auto* target = item(name);
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
    }

    // A popup's opened property turns true only when its enter transition has ended, so clicks
    // that follow meet a card that has stopped moving.
    void waitOpened(const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup(name)->property("opened").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs))
            << name.toStdString();
    }
    // This reads visible and not opened: opened turns false as soon as closing starts, while
    // visible stays true until the exit transition has ended.
    void waitClosed(const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup(name)->property("visible").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs))
            << name.toStdString();
    }

    QString snackBarMessage() { return item(QStringLiteral("snackBarHost"))->property("message").toString(); }

    // A joined group that is not marked as a favourite. The menu's title, the sheet's preview text
    // and the missing moveToTop entry in the tests all follow from these values.
    core::RoomInfo group() const
    {
        core::RoomInfo info;
        info.roomId = QStringLiteral("!g:hs");
        info.explicitRoomName = QStringLiteral("Nhóm Kế toán");
        info.name = info.explicitRoomName;
        info.lastMessage = QStringLiteral("Báo cáo quý");
        info.membership = QStringLiteral("join");
        return info;
    }

    // Operations that succeed at once and note what was done.
    RoomOptionsOperations operations()
    {
        // Only muting and leaving write to done_. The other operations succeed silently, so a test
        // that compares the whole list sees just those two kinds of action.
        RoomOptionsOperations ops;
        ops.knowsRoom = [](const QString&) { return true; };
        // Reporting the room as unmuted is what makes the mute entry read "Tắt thông báo".
        ops.isMuted = [](const QString&) { return false; };
        ops.directPeerOf = [](const QString&) { return std::nullopt; };
        ops.ownUserId = [] { return std::optional<QString>(QStringLiteral("@me:hs")); };
        ops.sessionGeneration = [] { return 1; };
        // The coroutine operations take the room id by value, so that the coroutine's frame owns
        // its own copy and does not depend on the caller's string.
        ops.markRead = [](QString) -> QCoro::Task<bool> { co_return true; };
        ops.markUnread = [](QString) -> QCoro::Task<bool> { co_return true; };
        ops.toggleFavourite = [](QString) -> QCoro::Task<void> { co_return; };
        ops.moveToTop = [](QString) -> QCoro::Task<void> { co_return; };
        ops.setNotificationLevel = [this](QString, core::RoomPushRuleState) -> QCoro::Task<bool> {
            done_ << QStringLiteral("mute");
            co_return true;
        };
        ops.leave = [this](QString roomId) -> QCoro::Task<bool> {
            done_ << QStringLiteral("leave ") + roomId;
            co_return true;
        };
        ops.notify = [](const core::InAppNotification&) { return core::InAppDelivery::published; };
        ops.chatHeadsEnabled = [] { return true; };
        return ops;
    }

    // The order of these members matters. The temporary preferences come first so that they are in
    // place before the container and the root are built, and root_ needs providers_ to exist
    // already. Destruction runs the other way round, so the preferences go last.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 700)};
    QQuickItem* scene_ = nullptr;
    RoomOptionsMenuController* menu_ = nullptr;
    MessageSearchResultsController* search_ = nullptr;
    // Operations in the order they ran, as "mute" or as "leave " followed by the room id, for
    // example "leave !g:hs".
    QStringList done_;
};

TEST_F(RoomToolsViewTest, TheContextMenuListsTheEntriesAtThePointerAndAnEntryReportsInTheOpenersSnackBar)
{
    // The operations go in before the room is opened, because the menu takes facts such as the
    // muted state from them.
    menu_->setOperations(operations());
    menu_->openFor(group());
    QQuickItem* menuItem = item(QStringLiteral("roomOptionsMenu"));
    // Functions written in QML take their parameters as QVariant, so the point has to be wrapped
    // for invokeMethod to find the function.
    ASSERT_TRUE(QMetaObject::invokeMethod(menuItem, "presentContextMenu", Q_ARG(QVariant, QPointF(800, 650))));
    waitOpened(QStringLiteral("roomOptionsContextMenu"));
    QObject* card = popup(QStringLiteral("roomOptionsContextMenu"));
    // The pointer at 800, 650 is near the bottom right corner of the 900 by 700 window, so the
    // card cannot open with its corner there. Its left edge must land at 900 - 268 - 8 = 624 and
    // its top at 350.
    EXPECT_EQ(card->property("x").toReal(), 900 - 268 - 8);
    EXPECT_EQ(card->property("y").toReal(), 350);
    EXPECT_EQ(text(QStringLiteral("roomOptionsTitle")), QStringLiteral("Nhóm Kế toán"));
    const struct {
        const char* key;
        const char* label;
    } rows[] = {
        {"roomOption_settings", "Cài đặt cuộc trò chuyện"},     {"roomOption_wall", "Xem Nhật ký & Tường nhóm"},
        {"roomOption_markRead", "Đánh dấu đã đọc"},             {"roomOption_markUnread", "Đánh dấu chưa đọc"},
        {"roomOption_pin", "Ghim cuộc trò chuyện lên đầu"},     {"roomOption_mute", "Tắt thông báo"},
        {"roomOption_chatHead", "Bật bong bóng chat nổi"},      {"roomOption_leave", "Rời khỏi nhóm trò chuyện"},
    };
    for (const auto& row : rows) {
        QQuickItem* entry = item(QString::fromLatin1(row.key));
        ASSERT_NE(entry, nullptr);
        // The label is searched for inside its own entry, because every row uses the same object
        // name for it.
        EXPECT_EQ(testing::findItem(entry, QStringLiteral("roomOptionLabel"))->property("text").toString(),
                  QString::fromUtf8(row.label));
    }
    // The room is not pinned, so there is no entry to move it to the top. findItem() is called
    // directly because item() would record the expected null as a failure.
    EXPECT_EQ(testing::findItem(view_.window().contentItem(), QStringLiteral("roomOption_moveToTop")), nullptr);

    click(QStringLiteral("roomOption_mute"));
    waitClosed(QStringLiteral("roomOptionsContextMenu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snackBarMessage().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("🔕 Đã tắt thông báo cho \"Nhóm Kế toán\""));
    // Comparing the whole list shows that muting ran exactly once and that the click did not also
    // leave the room.
    EXPECT_EQ(done_, QStringList{QStringLiteral("mute")});
}

TEST_F(RoomToolsViewTest, TheContextMenusLeaveGoesToTheOpenerWhileTheSheetAsksItselfAndOnlyConfirmLeaves)
{
    menu_->setOperations(operations());
    menu_->openFor(group());
    QQuickItem* menuItem = item(QStringLiteral("roomOptionsMenu"));
    // The string form of SIGNAL finds the signal by name at run time, so it works on an item known
    // here only as a QQuickItem.
    QSignalSpy handedOver(menuItem, SIGNAL(leaveOrDelete()));
    ASSERT_TRUE(QMetaObject::invokeMethod(menuItem, "presentContextMenu", Q_ARG(QVariant, QPointF(10, 10))));
    waitOpened(QStringLiteral("roomOptionsContextMenu"));
    click(QStringLiteral("roomOption_leave"));
    EXPECT_EQ(handedOver.size(), 1);
    // From the context menu the entry only emits leaveOrDelete. The question is left to whoever
    // opened the menu, so the item's own dialog must stay closed.
    EXPECT_FALSE(popup(QStringLiteral("roomLeaveDialog"))->property("visible").toBool());
    waitClosed(QStringLiteral("roomOptionsContextMenu"));

    ASSERT_TRUE(QMetaObject::invokeMethod(menuItem, "presentBottomSheet"));
    waitOpened(QStringLiteral("roomOptionsSheet"));
    EXPECT_EQ(text(QStringLiteral("roomOptionsPreviewTitle")), QStringLiteral("Nhóm Kế toán"));
    EXPECT_EQ(text(QStringLiteral("roomOptionsPreviewText")), QStringLiteral("Báo cáo quý"));
    click(QStringLiteral("roomOption_leave"));
    waitOpened(QStringLiteral("roomLeaveDialog"));
    // Still 1 from the context menu: the sheet opens its own dialog and must not hand the decision
    // over as well.
    EXPECT_EQ(handedOver.size(), 1);
    EXPECT_EQ(text(QStringLiteral("roomLeaveTitle")), QStringLiteral("Rời khỏi nhóm?"));
    EXPECT_EQ(text(QStringLiteral("roomLeaveCancel")), QStringLiteral("Hủy"));
    EXPECT_EQ(text(QStringLiteral("roomLeaveConfirm")), QStringLiteral("Rời nhóm"));
    click(QStringLiteral("roomLeaveCancel"));
    waitClosed(QStringLiteral("roomLeaveDialog"));
    EXPECT_TRUE(done_.isEmpty()) << "cancel leaves nothing";

    // This opens the same dialog without a menu or a sheet, as an opener would after receiving
    // leaveOrDelete.
    ASSERT_TRUE(QMetaObject::invokeMethod(menuItem, "confirmLeaveOrDelete", Q_ARG(QVariant, QVariant())));
    waitOpened(QStringLiteral("roomLeaveDialog"));
    click(QStringLiteral("roomLeaveConfirm"));
    waitClosed(QStringLiteral("roomLeaveDialog"));
    // One entry only, although the dialog was opened twice: the cancelled round must add nothing.
    EXPECT_EQ(done_, QStringList{QStringLiteral("leave !g:hs")});
    // Waits for this exact text and not just for a message, so an earlier one still on show could
    // not satisfy it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBarMessage() == QStringLiteral("Đã rời khỏi nhóm"); },
                                tessaly::testing::kAwaitCeilingMs));
}

TEST_F(RoomToolsViewTest, SearchResultsShowTheHintThenTheHitsAndATapHandsTheHitOver)
{
    EXPECT_TRUE(shown(QStringLiteral("messageSearchHint")));
    EXPECT_EQ(text(QStringLiteral("messageSearchHint")), QStringLiteral("Nhập ít nhất 2 ký tự để tìm tin nhắn"));

    auto service = std::make_shared<FakeMessageSearch>();
    search_->setSource([service] { return service; });
    // The query goes in through the scene's property, so the binding to the search item is tested
    // too. "báo" has three characters and so passes the minimum of two that the hint names.
    scene_->setProperty("query", QStringLiteral("báo"));
    EXPECT_FALSE(shown(QStringLiteral("messageSearchHint")));
    EXPECT_TRUE(shown(QStringLiteral("messageSearchProgress")));
    EXPECT_TRUE(shown(QStringLiteral("messageSearchHeading")));
    // The progress above shows straight away, while the request itself may reach the service only
    // after the event loop has run. Call 0 has to exist before it can be answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->calls.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    core::MessageSearchResult result;
    core::MessageSearchHit hit;
    hit.roomId = QStringLiteral("!g:hs");
    hit.eventId = QStringLiteral("$e1");
    hit.senderName = QStringLiteral("Lan");
    hit.body = QStringLiteral("Gửi báo cáo");
    // 300 seconds ago, which the row must show as "5 phút".
    hit.timestamp = QDateTime::currentDateTime().addSecs(-300);
    hit.roomName = QStringLiteral("Nhóm Kế toán");
    result.hits = {hit};
    // Marks the result as incomplete, which brings up the note about data on the device that is
    // checked below.
    result.partial = true;
    service->answer(0, result);
    // A row's object name is built from the room id and the event id: "!g:hs" and "$e1" give
    // "search-!g:hs-$e1".
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("search-!g:hs-$e1")); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(shown(QStringLiteral("messageSearchProgress")));
    QQuickItem* row = item(QStringLiteral("search-!g:hs-$e1"));
    EXPECT_EQ(testing::findItem(row, QStringLiteral("messageSearchRowTitle"))->property("text").toString(),
              QStringLiteral("Nhóm Kế toán · Lan"));
    EXPECT_EQ(testing::findItem(row, QStringLiteral("messageSearchRowTime"))->property("text").toString(), QStringLiteral("5 phút"));
    EXPECT_EQ(text(QStringLiteral("messageSearchPartial")),
              QStringLiteral("Kết quả có thể chưa đầy đủ: chỉ tìm trong dữ liệu trên thiết bị."));
    EXPECT_FALSE(shown(QStringLiteral("messageSearchOlder")));
    click(QStringLiteral("search-!g:hs-$e1"));
    EXPECT_EQ(scene_->property("opened").toStringList(), QStringList{QStringLiteral("$e1")});
}

TEST_F(RoomToolsViewTest, AFailedRoomSearchOffersRetryAndThenOlderMessages)
{
    auto service = std::make_shared<FakeMessageSearch>();
    search_->setSource([service] { return service; });
    // The room is set while the query is still empty, so a single search starts once the query
    // arrives. The call indexes and counts below rely on that.
    scene_->setProperty("searchRoom", QStringLiteral("!g:hs"));
    scene_->setProperty("query", QStringLiteral("báo"));
    // The heading belongs to the search without a room, where the previous test expects it. Within
    // one room it stays away.
    EXPECT_FALSE(shown(QStringLiteral("messageSearchHeading")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->calls.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    service->fail(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("messageSearchFailure")); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("messageSearchRetry")), QStringLiteral("Thử lại"));
    click(QStringLiteral("messageSearchRetry"));
    // There is no wait here: the retry must reach the service with the click itself, unlike a
    // search started by a new query, which the tests wait for.
    ASSERT_EQ(service->calls.size(), 2);
    EXPECT_FALSE(shown(QStringLiteral("messageSearchFailure")));
    EXPECT_TRUE(shown(QStringLiteral("messageSearchProgress"))) << "a fresh retry shows that it runs";
    core::MessageSearchPage page;
    // A page without hits but with a token for the next batch. The view must then say that nothing
    // matched and still offer to look further back.
    page.nextBatch = QStringLiteral("t1");
    service->answer(1, page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("messageSearchOlder")); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(shown(QStringLiteral("messageSearchNoMatch")));
    EXPECT_EQ(text(QStringLiteral("messageSearchNoMatch")), QStringLiteral("Không tìm thấy tin nhắn phù hợp"));
    EXPECT_EQ(text(QStringLiteral("messageSearchOlder")), QStringLiteral("Tìm tin cũ hơn"));
    click(QStringLiteral("messageSearchOlder"));
    ASSERT_EQ(service->calls.size(), 3);
    // The token from the page before is passed on, so the third request continues where the second
    // one ended.
    EXPECT_EQ(service->calls[2]->endToken, QStringLiteral("t1"));
    EXPECT_FALSE(item(QStringLiteral("messageSearchOlder"))->isEnabled()) << "disabled while loading";
    // This page has no next batch, which means there is nothing older to fetch, so the button must
    // go.
    service->answer(2, core::MessageSearchPage{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("messageSearchOlder")); },
                                tessaly::testing::kAwaitCeilingMs));
}

} // namespace
} // namespace tessaly::features::home
