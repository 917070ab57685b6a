/*
 * Shows the social notifications page and the popover panel over a feed state written straight
 * into the FeedNotifier. The screens build their rows from that state, and marking or opening a
 * notice changes it again, so the tests check both the screen and the feed. Where a destination
 * matters, a test first sends the router to /feed, so that an earlier location can't be taken for
 * the result. The panel is created by hand, step by step, because it needs its button and its
 * window before it is complete.
 */
#include "app/router_provider.h"
#include "core/social/feed/feed_notifier.h"
#include "platform/router/router.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

namespace tessaly::features::notifications {
namespace {

using namespace Qt::StringLiterals;

// The sender, wall room and preview are fixed, so the tests can expect exact texts such as "Lan đã
// trả lời…". The time is ten minutes ago, and there is no group name unless one is given.
core::SocialNotificationItem notice(const QString& id, const QString& type, QString postId = u"$p"_s,
                                    std::optional<QString> groupName = std::nullopt)
{
    return core::SocialNotificationItem({.id = id, .postId = std::move(postId), .roomId = u"!wall:hs"_s,
                                         .groupName = std::move(groupName), .actorId = u"@lan:hs"_s,
                                         .actorName = u"Lan"_s, .type = type, .preview = u"Họp lúc 9 giờ"_s,
                                         .createdAt = QDateTime::currentDateTime().addSecs(-600)});
}

class SocialNotificationsViewTest : public chat::QmlSceneFixture {
protected:
    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    platform::router::Router& router() { return providers_.read(app::routerProvider); }

    // Takes the ids that count as read; by default everything is unread.
    void showPage(QList<core::SocialNotificationItem> items, QStringList read = {})
    {
        // Read state is held twice, as a flag on the item and as a list of ids in the feed. Both
        // are set from the same list so that they agree, and this has to happen before the list is
        // moved away below.
        for (core::SocialNotificationItem& each : items)
            each = each.copyWith(read.contains(each.id()));
        feed().setState({.notifications = std::move(items), .readNotificationIds = std::move(read)});
        show(u"import Tessaly.Notifications\nSocialNotificationsScreen { anchors.fill: parent }"_s);
    }
    // Both pills hold a label with the same object name, so the search starts inside the named
    // pill.
    QString pill(const char* name) { return text(u"notificationPillLabel"_s, item(QString::fromLatin1(name))); }
};

TEST_F(SocialNotificationsViewTest, WithoutNotificationsThePillsCountNothingAndTheEmptyMessageShows)
{
    showPage({});
    EXPECT_EQ(pill("notificationsAllPill"), u"Tất cả (0)"_s);
    EXPECT_EQ(pill("notificationsUnreadPill"), u"Chưa đọc (0)"_s);
    // With nothing unread there is neither a "new" mark nor anything for the read-all button to
    // do, so both are hidden.
    EXPECT_FALSE(item(u"socialNotificationsNewPill"_s)->isVisible());
    EXPECT_FALSE(item(u"socialNotificationsReadAll"_s)->isVisible());
    EXPECT_EQ(text(u"emptyNotificationsTitle"_s), u"Chưa có thông báo tương tác nào"_s);
}

TEST_F(SocialNotificationsViewTest, TheUnreadFilterAndMarkingReadFollowTheFeedAtOnce)
{
    // Rows keep the order given: socialNotification_0 is n1, which is read, and
    // socialNotification_1 is n2, which is unread. Hence 2 in all and 1 unread.
    showPage({notice(u"n1"_s, u"comment"_s), notice(u"n2"_s, u"reply"_s, u"$p"_s, u"Nhóm dự án"_s)}, {u"n1"_s});
    EXPECT_EQ(pill("notificationsAllPill"), u"Tất cả (2)"_s);
    EXPECT_EQ(pill("notificationsUnreadPill"), u"Chưa đọc (1)"_s);
    EXPECT_TRUE(item(u"socialNotificationsNewPill"_s)->isVisible());
    QQuickItem* second = item(u"socialNotification_1"_s);
    EXPECT_EQ(text(u"notificationText"_s, second), u"Lan đã trả lời bình luận của bạn"_s);
    // The quotation marks are added by the row; the notice holds the bare text.
    EXPECT_EQ(text(u"notificationPreview"_s, second), u"\"Họp lúc 9 giờ\""_s);
    EXPECT_EQ(text(u"notificationGroup"_s, second), u"Nhóm dự án"_s);
    EXPECT_TRUE(item(u"notificationUnreadDot"_s, second)->isVisible());
    EXPECT_FALSE(item(u"notificationUnreadDot"_s, item(u"socialNotification_0"_s))->isVisible());

    QObject* model = fake("socialNotificationsModel");
    // Sets the filter on the model directly, without a click on the pill.
    model->setProperty("unreadOnly", true);
    settle();
    EXPECT_EQ(model->property("rows").toList().size(), 1);
    // Emits the button's signal in place of a mouse click, so its position on the screen plays no
    // part.
    QMetaObject::invokeMethod(item(u"socialNotificationsReadAll"_s), "clicked");
    settle();
    EXPECT_EQ(model->property("rows").toList().size(), 0) << "the read row leaves the unread list";
    // The same title item as in the empty feed, but with another text: the feed still holds two
    // notices, and it is the filter that leaves none.
    EXPECT_EQ(text(u"emptyNotificationsTitle"_s), u"Bạn đã đọc hết thông báo mới!"_s);
    EXPECT_EQ(pill("notificationsUnreadPill"), u"Chưa đọc (0)"_s);
}

TEST_F(SocialNotificationsViewTest, OpeningMarksReadAndGoesToThePostOrForALikeToTheSendersWall)
{
    // In the first case the room id is percent-encoded in the query, so "!wall:hs" becomes
    // "%21wall%3Ahs", while "$p" stays as it is in the path. The profile like also has post id
    // "$p" but goes to the wall because of its type; the reaction goes there because of its
    // "profile:" id.
    const struct {
        const char* what;
        core::SocialNotificationItem item;
        QString location;
    } cases[] = {
        {"a comment on a group wall", notice(u"n1"_s, u"comment"_s), u"/posts/$p?roomId=%21wall%3Ahs"_s},
        {"a profile like", notice(u"n2"_s, u"profile_like"_s), u"/user/@lan:hs"_s},
        {"a profile id", notice(u"n3"_s, u"reaction"_s, u"profile:@lan:hs"_s), u"/user/@lan:hs"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router().go(u"/feed"_s);
        showPage({c.item});
        QObject* model = fake("socialNotificationsModel");
        // open() returns the location and marks the notice read on the way. Without a row it is
        // not called, and the empty string then fails the comparison below.
        const QString location = model->property("rows").toList().isEmpty() ? QString() : [&] {
            QString opened;
            QMetaObject::invokeMethod(model, "open", Q_RETURN_ARG(QString, opened), Q_ARG(QString, c.item.id()));
            return opened;
        }();
        EXPECT_EQ(location, c.location);
        // The mark has to reach the feed state itself, not just the model's rows.
        EXPECT_TRUE(feed().state().notifications.front().isRead());
    }
}

TEST_F(SocialNotificationsViewTest, ThePanelStandsUnderTheBellAndItsFullPageLinkClosesIt)
{
    feed().setState({.notifications = {notice(u"n1"_s, u"mention"_s)}});
    // A stand-alone bell: it starts 80 px from the right edge and is 40 px wide, which leaves 40
    // px beside it.
    show(u"import QtQuick\nItem { anchors.fill: parent\n"
         "Item { objectName: \"bell\"; x: parent.width - 80; y: 20; width: 40; height: 40 } }"_s);
    QQmlComponent component(&view_.engine(), QUrl(u"qrc:/qt/qml/Tessaly/Notifications/screens/SocialNotificationsPopover.qml"_s));
    ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
    // Made inside the window as the feed's bell makes it.
    QObject* popover = component.beginCreate(view_.engine().rootContext());
    ASSERT_NE(popover, nullptr);
    // Done before completeCreate, so that the popover already has a place in the window when it is
    // completed.
    popover->setParent(view_.window().contentItem());
    // Initial properties go in between beginCreate and completeCreate; bindings that use the
    // button then find it at their first evaluation.
    component.setInitialProperties(popover, {{u"button"_s, QVariant::fromValue(item(u"bell"_s))}});
    component.completeCreate();
    // QML's destroy() refuses an object that C++ owns. Handing over the ownership lets the panel
    // be destroyed from QML after it closes, which the last check waits for.
    QQmlEngine::setObjectOwnership(popover, QQmlEngine::JavaScriptOwnership);
    QMetaObject::invokeMethod(popover, "open");
    ASSERT_TRUE(until([&] { return popover->property("opened").toBool(); }));
    // The bell 40 px from the right edge, at y 20: top 66, right inset 40, width 416.
    EXPECT_DOUBLE_EQ(popover->property("y").toDouble(), 66);
    EXPECT_DOUBLE_EQ(popover->property("width").toDouble(), 416);
    // The right edge of the panel lines up with that of the bell: 40 px of inset and 416 px of
    // panel, taken from the window's width.
    EXPECT_DOUBLE_EQ(popover->property("x").toDouble(), view_.window().width() - 40 - 416);
    QQuickItem* panel = contentOf(popover);
    EXPECT_EQ(text(u"notificationText"_s, panel), u"Lan đã gắn thẻ bạn trong một bài viết"_s);
    EXPECT_TRUE(item(u"socialNotificationsPanelCount"_s, panel)->isVisible());
    router().go(u"/feed"_s);
    // QPointer turns null when its object is destroyed. After the click below, popover and panel
    // may dangle and must not be used.
    QPointer<QObject> watched(popover);
    QMetaObject::invokeMethod(item(u"socialNotificationsPanelSeeAll"_s, panel), "clicked");
    EXPECT_TRUE(until([&] { return router().current().location.text == u"/notifications/social"_s; }));
    EXPECT_TRUE(until([&] { return watched.isNull(); })) << "the panel closes and goes";
}

} // namespace
} // namespace tessaly::features::notifications
