/*
 * Runs the right pane and its threads header as live QML scenes over fake controllers, then checks
 * what is visible and what was requested. A test writes properties on a fake found by its object
 * name, lets the scene settle, and reads texts and visibility by item name. Clicks travel through
 * the QML to the fakes, which append strings to the scene's "asked" list; reading that list also
 * empties it, so an expectation covers only what happened since the previous read. Member rows
 * come from a real PaneMemberListModel that the pane fixture owns and hands to the scene, and
 * member lines must be scrolled into sight before they can be looked up.
 */
#include "app/router_provider.h"
#include "core/l10n/locale_provider.h"
#include "core/providers/theme_provider.h"
#include "features/home/right_pane/pane_member_list_model.h"
#include "tests/features/home/right_pane_scene.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_task.h"

#include <QFont>
#include <QJSValue>

namespace tessaly::features::home {
namespace {

using namespace Qt::StringLiterals;

// The threads tab's header over a stand-in of the pane's PaneThreads.
const QString kThreadsHeaderScene = uR"qml(
import Tessaly.Home
Item {
    id: scene
    property var asked: []
    Rectangle { anchors.fill: parent; color: Theme.surface }
    QtObject {
        id: threads
        objectName: "fakeThreads"
        property string activeRootId: ""
        property QtObject list: QtObject {
            objectName: "fakeList"
            property string filter: "all"
            property int unreadCount: 0
            function selectFilter(value) { scene.asked = scene.asked.concat(["filter:" + value]) }
        }
        function back() { scene.asked = scene.asked.concat(["back"]) }
    }
    RightPaneThreadsHeader {
        width: 380
        threads: threads
        onMarkAllReadRequested: scene.asked = scene.asked.concat(["markAll"])
        onCloseRequested: scene.asked = scene.asked.concat(["close"])
    }
}
)qml"_s;

// What a scene asked, then forgets it.
QStringList takeAsked(QQuickItem* scene)
{
    // A QML var holding a script array reaches C++ as a QJSValue, while the QVariantList written
    // below may come back as a plain list. Both forms have to end up as strings.
    const QVariant value = scene->property("asked");
    const QStringList out = (value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value).toStringList();
    scene->setProperty("asked", QVariantList());
    return out;
}

class RightPaneThreadsHeaderViewTest : public chat::QmlSceneFixture {
protected:
    RightPaneThreadsHeaderViewTest() : chat::QmlSceneFixture({380, 200}) {}
    // The scene is loaded after the base fixture is ready, and set() and visible() rely on it
    // being there.
    void SetUp() override
    {
        chat::QmlSceneFixture::SetUp();
        show(kThreadsHeaderScene);
    }
    // The object name must exist in the scene. Settling before returning means the next
    // expectation reads the scene after its bindings have followed the change.
    void set(const char* object, const char* property, const QVariant& value)
    {
        scene_->findChild<QObject*>(QString::fromUtf8(object))->setProperty(property, value);
        settle();
    }
    // An item that was not created and one that is hidden, itself or through a parent, both count
    // as not visible. The search starts at the window's content item, above the scene's own root.
    bool visible(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible();
    }
};

class RightPaneViewTest : public chat::QmlSceneFixture {
protected:
    RightPaneViewTest() : chat::QmlSceneFixture({380, 1100}) {}

    void SetUp() override
    {
        chat::QmlSceneFixture::SetUp();
        show(kPaneScene);
        // The model is filled before the scene gets it, so the list starts with its first page of
        // 20 joined members.
        rows_.setRows(paneGroupRows(20), kPaneLeader);
        set("fakeMembers", "rows", QVariant::fromValue<QObject*>(&rows_));
    }
    // The list's lines brought into sight, at the model's row.
    void showRow(int row)
    {
        // ListView.Center
        QMetaObject::invokeMethod(item(u"roomInfoScroll"_s), "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        // The list makes lines only around the part in sight, so the row's items can be looked up
        // by name only after this.
        settle();
    }
    // The member lines the list has made, by user id.
    QMap<QString, QQuickItem*> madeTiles()
    {
        // Cutting the 11 characters of "memberTile_" leaves the user id: "memberTile_@m2:hs" is
        // stored under "@m2:hs".
        QMap<QString, QQuickItem*> tiles;
        auto* content = qvariant_cast<QQuickItem*>(item(u"roomInfoScroll"_s)->property("contentItem"));
        // Lines waiting in the pool for reuse are hidden.
        for (QQuickItem* line : content->childItems())
            if (line->isVisible())
                for (QQuickItem* made : line->findChildren<QQuickItem*>())
                    if (made->objectName().startsWith(u"memberTile_"_s))
                        tiles.insert(made->objectName().mid(11), made);
        return tiles;
    }
    // The options menus the made lines hold.
    int madeMenus()
    {
        // Counts over the visible lines only, so a menu held by a pooled line is not included.
        int menus = 0;
        for (QQuickItem* tile : madeTiles())
            menus += int(tile->findChildren<QObject*>(u"memberMenu"_s).size());
        return menus;
    }
    // Headings and other lines share the model with the members, so the kind is checked before the
    // id. Gives -1 when no member row has the id.
    int rowOf(const QString& userId) const
    {
        const std::vector<PaneMemberRow>& rows = rows_.rows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].kind == PaneMemberRow::Kind::Member && rows[i].member.userId == userId)
                return i;
        return -1;
    }
    // What the pane asked of its controller and the frame, then forgets it.
    QStringList asked() { return takeAsked(scene_); }
    // Scrolls the tab to the item, then clicks it.
    void tap(QQuickItem* target)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(target, nullptr);
        // A target outside the list, such as a dialog's button, or any target while the list is
        // hidden, is clicked without scrolling.
        if (QQuickItem* scroll = find(u"roomInfoScroll"_s, view_.window().contentItem()); scroll && scroll->isVisible()) {
            auto* content = qvariant_cast<QQuickItem*>(scroll->property("contentItem"));
            if (content && content->isAncestorOf(target)) {
                // Within the list's bounds, where it stays put for the click.
                const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
                // A ListView's content need not start at 0, so the limits are counted from
                // originY, in the same coordinates as the target's top.
                const qreal origin = scroll->property("originY").toReal();
                const qreal end = origin + scroll->property("contentHeight").toReal() - scroll->height();
                // Aims to leave 200 pixels above the target. With an origin of 0, a content height
                // of 3000 and a view of 1000, the end is 2000, so a top of 2500 asks for 2300 and
                // gets 2000. Content shorter than the view would put the end before the origin,
                // and std::clamp needs its limits in order; hence the std::max.
                scroll->setProperty("contentY", std::clamp(top - 200, origin, std::max(origin, end)));
                settle();
            }
        }
        click(target);
    }
    // The item is looked up before any scrolling, so a line's control must already have been made.
    void tap(const QString& name, QQuickItem* root = nullptr) { tap(item(name, root)); }
    bool visible(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible();
    }
    // Scrolls to the member on each call and looks the line up again, because a line may be pooled
    // and reused once it leaves sight. The user must be among the model's rows.
    QQuickItem* tile(const char* userId)
    {
        const QString id = QString::fromUtf8(userId);
        showRow(rowOf(id));
        return item(u"memberTile_"_s + id);
    }
    // Goes through the row's own options button, then picks the entry by its value. It returns
    // void because the fatal assertions inside need that.
    void chooseOption(const char* userId, const QString& value)
    {
        tap(item(u"memberOptions"_s, tile(userId)));
        // The menu exists only after its button was tapped, and the tap may have scrolled the
        // list, so the line is fetched afresh.
        QObject* menu = tile(userId)->findChild<QObject*>(u"memberMenu"_s);
        ASSERT_NE(menu, nullptr);
        QQuickItem* option = nullptr;
        for (QQuickItem* entry : menu->findChildren<QQuickItem*>())
            if (entry->objectName() == u"memberOption_"_s + value)
                option = entry;
        ASSERT_NE(option, nullptr) << value.toStdString();
        // Emits the entry's signal directly, so the result does not hang on where the popup is
        // placed or on its animation.
        QMetaObject::invokeMethod(option, "triggered");
        settle();
    }
    QString dialogText(const char* name) { return fake(name)->property("text").toString(); }

    // The scene holds a pointer to this one model, so a later setRows reaches the list without
    // setting the property again.
    PaneMemberListModel rows_;
    // The button carries the dialog's name plus "Confirm", so "roomInfoConfirm" leads to
    // "roomInfoConfirmConfirm".
    void confirm(const char* name)
    {
        QQuickItem* button = find(QString::fromUtf8(name) + u"Confirm"_s, view_.window().contentItem());
        ASSERT_NE(button, nullptr);
        click(button);
    }
};

TEST_F(RightPaneThreadsHeaderViewTest, ItFollowsTheUnreadCountTheFilterAndTheOpenThread)
{
    // With no unread threads and none open, the title stands alone, and the badge, the mark-all
    // button and the back button are hidden.
    EXPECT_EQ(text(u"rightPaneTitle"_s), u"Threads"_s);
    EXPECT_FALSE(visible(u"threadsUnreadBadge"_s));
    EXPECT_FALSE(visible(u"threadsMarkAllRead"_s));
    EXPECT_FALSE(visible(u"threadsBack"_s));
    EXPECT_TRUE(visible(u"threadsFilter"_s));
    EXPECT_EQ(item(u"threadsFilter"_s)->property("currentText").toString(), u"All threads"_s);
    EXPECT_EQ(item(u"rightPaneClose"_s)->property("tooltip").toString(), u"Đóng"_s);

    set("fakeList", "unreadCount", 3);
    EXPECT_EQ(text(u"rightPaneTitle"_s), u"Threads · 3 mới"_s);
    EXPECT_TRUE(visible(u"threadsUnreadBadge"_s));
    click(item(u"threadsMarkAllRead"_s));
    EXPECT_EQ(takeAsked(scene_), QStringList{u"markAll"_s});
    // Index 2 of the filter box stands for "my". The fake only records the choice, so its filter
    // stays "all" until the test sets it below.
    QMetaObject::invokeMethod(item(u"threadsFilter"_s), "activated", Q_ARG(int, 2));
    EXPECT_EQ(takeAsked(scene_), QStringList{u"filter:my"_s});
    set("fakeList", "filter", u"unread"_s);
    EXPECT_EQ(item(u"threadsFilter"_s)->property("currentText").toString(), u"Unread (đã tải)"_s);
    shoot(u"right_pane_threads_header"_s);

    set("fakeThreads", "activeRootId", u"$root"_s);
    EXPECT_EQ(text(u"rightPaneTitle"_s), u"Thread"_s);
    // The unread count is still 3 here; it is the open thread that hides the button.
    EXPECT_FALSE(visible(u"threadsMarkAllRead"_s));
    EXPECT_FALSE(visible(u"threadsFilterRow"_s));
    EXPECT_EQ(item(u"threadsBack"_s)->property("tooltip").toString(), u"Trở lại danh sách luồng"_s);
    click(item(u"threadsBack"_s));
    click(item(u"rightPaneClose"_s));
    // Both clicks are read together, which checks their order as well.
    EXPECT_EQ(takeAsked(scene_), (QStringList{u"back"_s, u"close"_s}));
}

TEST_F(RightPaneViewTest, EachTabShowsItsHeaderAndItsContent)
{
    struct Case {
        QString tab;
        QString title;
        QString icon;
    };
    const Case cases[] = {{u"roomInfo"_s, u"Thông tin phòng & Thành viên"_s, u"info_outline"_s},
                          {u"pinned"_s, u"Tin nhắn đã ghim"_s, u"push_pin"_s},
                          {u"search"_s, u"Tìm kiếm trong phòng"_s, u"search"_s}};
    // Each pass also checks that the other two tabs' contents are hidden, as each visibility is
    // compared with the current tab.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab.toStdString());
        scene_->setProperty("paneTab", c.tab);
        settle();
        EXPECT_EQ(text(u"rightPaneTitle"_s), c.title);
        EXPECT_EQ(item(u"rightPaneTabIcon"_s)->property("name").toString(), c.icon);
        EXPECT_EQ(item(u"rightPaneClose"_s)->property("tooltip").toString(), u"Đóng bảng chi tiết"_s);
        EXPECT_EQ(visible(u"roomInfoTab"_s), c.tab == u"roomInfo"_s);
        EXPECT_EQ(visible(u"panePinnedTab"_s), c.tab == u"pinned"_s);
        EXPECT_EQ(visible(u"paneSearchTab"_s), c.tab == u"search"_s);
    }
    scene_->setProperty("paneTab", u"threads"_s);
    settle();
    EXPECT_TRUE(visible(u"paneThreadsTab"_s));
    EXPECT_EQ(text(u"paneThreadsNoRoom"_s), u"Không tìm thấy phòng"_s) << "the pane's own threads over its room";
    click(item(u"rightPaneClose"_s));
    // One click gives two entries, since both the controller and the frame are told.
    EXPECT_EQ(asked(), (QStringList{u"close"_s, u"paneClose"_s}));
    scene_->setProperty("paneTab", u"roomInfo"_s);
    set("fake", "roomInfoTitle", u"Thông tin cuộc trò chuyện"_s);
    EXPECT_EQ(text(u"rightPaneTitle"_s), u"Thông tin cuộc trò chuyện"_s);
}

TEST_F(RightPaneViewTest, TheRoleDecidesTheEditControlsTheAdministrationAndTheInviteButtons)
{
    struct Case {
        int level;
        QString chip;
        bool edits;
        bool invites;
    };
    // Levels 100 and 50 may edit, level 0 may only invite, and -1 may do neither although its chip
    // reads the same as that of level 0.
    const Case cases[] = {{100, u"👑 Bạn là Trưởng nhóm"_s, true, true},
                          {50, u"⭐ Bạn là Phó nhóm"_s, true, true},
                          {0, u"Thành viên"_s, false, true},
                          {-1, u"Thành viên"_s, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        set("fakeInfo", "ownPowerLevel", c.level);
        EXPECT_EQ(text(u"roomRoleLabel"_s), c.chip);
        EXPECT_EQ(visible(u"roomAvatarChange"_s), c.edits);
        EXPECT_EQ(visible(u"roomRename"_s), c.edits);
        EXPECT_EQ(visible(u"roomTopicEdit"_s), c.edits);
        EXPECT_EQ(visible(u"roomAdminBox"_s), c.edits);
        EXPECT_EQ(visible(u"quickActionInvite"_s), c.invites);
        EXPECT_EQ(visible(u"membersInvite"_s), c.invites);
    }
    set("fakeInfo", "topic", QString());
    // The level is still -1 from the loop's last case, and the topic has just been emptied.
    EXPECT_FALSE(visible(u"roomTopicAdd"_s)) << "a member without rights gets no add-topic button";
    set("fakeInfo", "ownPowerLevel", 50);
    EXPECT_EQ(text(u"roomTopicAddLabel"_s), u"Thêm mô tả / chủ đề phòng"_s);
    // Level 50 has the administration box but not this tile in it; level 100 gets both.
    EXPECT_FALSE(visible(u"adminTile_roles"_s)) << "roles need the power-levels right";
    set("fakeInfo", "ownPowerLevel", 100);
    EXPECT_TRUE(visible(u"adminTile_roles"_s));
}

TEST_F(RightPaneViewTest, ADirectChatShowsItsQuickActionsWithoutAdministrationOrMembers)
{
    set("fakeInfo", "isDirect", true);
    // The scene's default role is the group leader, yet the chip names the chat type and the
    // administration is hidden: being direct outranks the role.
    EXPECT_EQ(text(u"roomRoleLabel"_s), u"💬 Trò chuyện 1-1"_s);
    EXPECT_EQ(text(u"quickActionWallLabel"_s), u"Nhật ký"_s);
    EXPECT_FALSE(visible(u"quickActionPolls"_s));
    EXPECT_FALSE(visible(u"quickActionInvite"_s));
    EXPECT_FALSE(visible(u"roomAdminBox"_s));
    EXPECT_FALSE(visible(u"roomInfoMembers"_s));
    EXPECT_EQ(text(u"leaveRoomLabel"_s), u"Xóa cuộc trò chuyện"_s);
    tap(u"leaveRoom"_s);
    EXPECT_EQ(dialogText("roomInfoConfirm"),
              u"Bạn có chắc chắn muốn xóa cuộc trò chuyện này? Cuộc trò chuyện sẽ được xóa khỏi danh sách của bạn."_s);
    confirm("roomInfoConfirm");
    // The flag after the colon marks a direct chat; leaving a group asks "leave:false".
    EXPECT_EQ(asked(), QStringList{u"leave:true"_s});
}

TEST_F(RightPaneViewTest, AGroupsWallActionOpensTheWallRoute)
{
    tap(u"quickActionWall"_s);
    // This action shows in the router's state, not in the asked list, so the state is read after
    // the tap.
    const platform::router::RouterState& state = providers_.read(app::routerProvider).current();
    EXPECT_EQ(state.name, u"group-wall"_s);
    EXPECT_EQ(state.pathParameter(u"roomId"_s), u"!r:hs"_s);
    // The parameter has to be absent altogether; an empty value would not equal nullopt.
    EXPECT_EQ(state.queryParameter(u"fromChat"_s), std::nullopt) << "the pane is not the room's own chat";
}

TEST_F(RightPaneViewTest, TheMemberListGroupsItsRowsAndPagesTwentyAtATime)
{
    // The heading counts all 45 joined members, while the model holds only the first 20 of them.
    EXPECT_EQ(text(u"membersHeader"_s), u"THÀNH VIÊN (45)"_s);
    // The headings after the joined members are lines of the list too, and exist only once its end
    // is in sight.
    showRow(int(rows_.rows().size()) - 1);
    // 45 members less the 20 already listed leaves 25.
    EXPECT_EQ(text(u"membersShowMoreLabel"_s), u"Xem thêm 25 thành viên"_s);
    EXPECT_EQ(text(u"membersInvitedHeading"_s), u"ĐANG CHỜ THAM GIA (2)"_s);
    EXPECT_EQ(text(u"membersBannedHeading"_s), u"ĐÃ BỊ CHẶN KHỎI NHÓM (1)"_s);
    EXPECT_EQ(text(u"memberNote"_s, tile("@b1:hs")), u"Đã bị chặn khỏi nhóm"_s);
    EXPECT_TRUE(item(u"memberName"_s, tile("@b1:hs"))->property("font").value<QFont>().strikeOut());
    EXPECT_FALSE(visible(u"membersEmpty"_s));
    tap(u"membersShowMore"_s);
    // The tap only asks for more; the fake adds no rows, so the model is unchanged for the steps
    // below.
    EXPECT_EQ(asked(), QStringList{u"more"_s});

    // Each key filters the rows; the field keeps the keyboard while they change.
    QQuickItem* search = item(u"memberSearch"_s);
    // Key events go to the item with the focus, so the field must have it before the first key.
    search->forceActiveFocus();
    for (const char key : std::string("Binh")) {
        QTest::keyClick(&view_.window(), key);
        // Every other row stays, the first one gone: the list's current row changes.
        std::vector<PaneMemberRow> kept;
        // Keeps the odd positions: of rows 0 to 5, rows 1, 3 and 5 remain. The rows are halved
        // again after each of the four keys.
        for (std::size_t i = 1; i < rows_.rows().size(); i += 2)
            kept.push_back(rows_.rows()[i]);
        rows_.setRows(std::move(kept), kPaneLeader);
        settle();
        EXPECT_TRUE(search->hasActiveFocus()) << "after " << key;
    }
    EXPECT_EQ(search->property("text").toString(), u"Binh"_s);
    // Only the last request is compared, as typing may ask more than once. The field keeps the
    // capital letter, while the query is sent in lower case.
    EXPECT_EQ(asked().last(), u"search:binh"_s);
    tap(u"memberSearchClear"_s);
    // Clearing asks for an empty query, hence nothing after the colon.
    EXPECT_EQ(asked(), QStringList{u"search:"_s});

    set("fakeMembers", "showsSearch", false);
    EXPECT_FALSE(visible(u"memberSearch"_s));
    rows_.setRows({}, kPaneLeader);
    set("fakeMembers", "emptyText", u"Không tìm thấy thành viên phù hợp"_s);
    EXPECT_EQ(text(u"membersEmpty"_s), u"Không tìm thấy thành viên phù hợp"_s);
}

TEST_F(RightPaneViewTest, ALongListMakesTheLinesInSightAndAPageKeepsTheMadeOnes)
{
    rows_.setRows(paneGroupRows(500, 2001), kPaneLeader);
    settle();
    showRow(rowOf(u"@m300:hs"_s));
    // Holds plain pointers to the live lines; they are compared further down, not used after the
    // lines might have gone.
    const QMap<QString, QQuickItem*> made = madeTiles();
    ASSERT_TRUE(made.contains(u"@m300:hs"_s));
    // A loose bound, well below the 500 joined rows, so the window's height or a line's height may
    // change without failing the test.
    EXPECT_LT(made.size(), 100) << "lines out of sight are not made";
    EXPECT_EQ(madeMenus(), 0) << "no menu before it is opened";

    // One more page: the lines in sight stay the same objects.
    rows_.setRows(paneGroupRows(520, 2001), kPaneLeader);
    settle();
    const QMap<QString, QQuickItem*> after = madeTiles();
    // Compares the pointers themselves: a model that reset itself for a new page would have its
    // lines rebuilt or handed to other members.
    for (auto [userId, tile] : made.asKeyValueRange())
        EXPECT_EQ(after.value(userId), tile) << userId.toStdString();

    chooseOption("@m301:hs", u"ban"_s);
    EXPECT_EQ(dialogText("roomInfoConfirm"),
              u"Thành viên \"Thành viên 301\" sẽ bị cấm tham gia lại phòng này vĩnh viễn cho đến khi được bỏ chặn."_s);
    EXPECT_EQ(madeMenus(), 1) << "only the opened row made its menu";
    // Closes the dialog without acting; the empty asked list at the end of the test relies on it.
    click(item(u"roomInfoConfirmCancel"_s));

    // The list's end is reached with the lines after the joined ones.
    showRow(rowOf(u"@b1:hs"_s));
    EXPECT_EQ(text(u"memberNote"_s, item(u"memberTile_@b1:hs"_s)), u"Đã bị chặn khỏi nhóm"_s);
    EXPECT_TRUE(asked().isEmpty());
}

TEST_F(RightPaneViewTest, JoinedMembersShowTheirPresenceAndTheOwnRowItsMarkInTheAppLanguage)
{
    // Signed out, no presence is known.
    QQuickItem* joined = item(u"memberPresence"_s, tile("@m2:hs"));
    EXPECT_TRUE(joined->isVisible());
    EXPECT_EQ(text(u"presence-indicator-label"_s, joined), u"Không rõ trạng thái"_s);
    // The dot does exist, but stays hidden while the status is unknown.
    EXPECT_FALSE(find(u"presence-indicator-dot"_s, joined)->isVisible());
    EXPECT_FALSE(item(u"memberPresence"_s, tile("@b1:hs"))->isVisible()) << "the membership stands instead";
    EXPECT_TRUE(item(u"memberNote"_s, tile("@b1:hs"))->isVisible());
    // An invited member shows no presence either; only joined ones do.
    EXPECT_FALSE(item(u"memberPresence"_s, tile("@i1:hs"))->isVisible());

    // Khmer is left out: laying it out needs a font for its script that this machine need not have.
    EXPECT_EQ(text(u"memberOwnMark"_s, tile("@me:hs")), u"(Bạn)"_s);
    // Vietnamese comes last, so the app is back in the language it had at the start of the test.
    for (const auto& [code, mark] : {std::pair{u"en"_s, u"(You)"_s}, std::pair{u"zh"_s, u"(您)"_s},
                                     std::pair{u"vi"_s, u"(Bạn)"_s}}) {
        // Setting the locale is asynchronous, so the task has to finish before the text is read.
        testing::awaitTask(providers_.read(core::localeProvider).setLocale(code));
        settle();
        EXPECT_EQ(text(u"memberOwnMark"_s, tile("@me:hs")), mark) << code.toStdString();
    }
}

TEST_F(RightPaneViewTest, MemberOptionsAreConfirmedBeforeTheyChangeTheRoom)
{
    chooseOption("@m2:hs", u"kick"_s);
    EXPECT_EQ(dialogText("roomInfoConfirm"),
              u"Bạn có chắc chắn muốn mời \"Thành viên 2\" ra khỏi phòng trò chuyện không?"_s);
    // Reading the list here also proves that the entry found after the confirmation was caused by
    // the confirmation.
    EXPECT_TRUE(asked().isEmpty()) << "nothing before the confirmation";
    confirm("roomInfoConfirm");
    // The entry is action, user id and display name; the id "@m2:hs" has a colon of its own, so
    // the string cannot simply be split at colons.
    EXPECT_EQ(asked(), QStringList{u"kick:@m2:hs:Thành viên 2"_s});

    chooseOption("@m3:hs", u"ban"_s);
    EXPECT_EQ(fake("roomInfoConfirm")->property("title").toString(), u"Chặn thành viên"_s);
    EXPECT_EQ(dialogText("roomInfoConfirm"),
              u"Thành viên \"Thành viên 3\" sẽ bị cấm tham gia lại phòng này vĩnh viễn cho đến khi được bỏ chặn."_s);
    // Takes the other way out of the dialog, which must leave no trace in the asked list.
    click(item(u"roomInfoConfirmCancel"_s));
    EXPECT_TRUE(asked().isEmpty()) << "cancelling changes nothing";

    chooseOption("@m4:hs", u"promote_mod"_s);
    EXPECT_EQ(dialogText("roomInfoConfirm"),
              u"Bạn có chắc chắn muốn đặt vai trò của \"Thành viên 4\" thành \"Phó nhóm\"?"_s);
    confirm("roomInfoConfirm");
    // The option's value is turned into level 50 and the role's label before the controller is
    // asked.
    EXPECT_EQ(asked(), QStringList{u"level:@m4:hs:50:Phó nhóm"_s});

    tap(u"leaveRoom"_s);
    // A leader gets a special warning, so only its beginning is compared.
    EXPECT_TRUE(dialogText("roomInfoConfirm").startsWith(u"Bạn là Trưởng nhóm của phòng này."_s));
    confirm("roomInfoConfirm");
    EXPECT_EQ(asked(), QStringList{u"leave:false"_s});
}

TEST_F(RightPaneViewTest, ABlankNameIsNotSentAndTheDialogStaysOpen)
{
    tap(u"roomRename"_s);
    QObject* dialog = fake("roomNameDialog");
    // A popup counts as opened only once its enter transition is over, while visible is true from
    // the start, so either will do.
    ASSERT_TRUE(dialog->property("opened").toBool() || dialog->property("visible").toBool());
    QQuickItem* field = item(u"roomNameDialogField"_s);
    // The field starts with the room's current name, so renaming begins from it.
    EXPECT_EQ(field->property("text").toString(), u"Nhóm Dự án Alpha"_s);
    field->setProperty("text", u"   "_s);
    click(item(u"roomNameDialogConfirm"_s));
    EXPECT_TRUE(dialog->property("visible").toBool());
    field->setProperty("text", u"Nhóm Beta"_s);
    click(item(u"roomNameDialogConfirm"_s));
    // Both confirmations reach the controller, the blank one with its three spaces untrimmed; the
    // dialog closes only after the second.
    EXPECT_EQ(asked(), (QStringList{u"rename:   "_s, u"rename:Nhóm Beta"_s}));
    settle();
    // The opened property turns false as soon as the closing begins, so the exit transition need
    // not be waited for.
    EXPECT_FALSE(dialog->property("opened").toBool());

    tap(u"quickActionNotifications"_s);
    click(item(u"roomNotificationLevel2"_s));
    tap(u"quickActionSearch"_s);
    tap(u"quickActionPinned"_s);
    tap(u"roomCopyLink"_s);
    // Search and pinned each give two entries, first the controller's and then the frame's; the
    // notification level and the link give one.
    EXPECT_EQ(asked(), (QStringList{u"notify:2"_s, u"tab:search"_s, u"paneTab:search"_s, u"tab:pinned"_s,
                                    u"paneTab:pinned"_s, u"copyLink"_s}))
        << "the quick actions ask the frame for the tab";
}

TEST_F(RightPaneViewTest, TheEncryptionRowTellsTheRoomsRealState)
{
    EXPECT_EQ(text(u"encryptionState"_s), u"Bật"_s);
    set("fakeInfo", "isEncrypted", false);
    // Only the flag was changed, so the text must follow it and not a fixed label.
    EXPECT_EQ(text(u"encryptionState"_s), u"Tắt"_s);
    set("fakeInfo", "known", false);
    // For an unknown room a notice takes the place of the whole list, so the encryption row goes
    // with it.
    EXPECT_TRUE(visible(u"roomInfoUnknown"_s));
    EXPECT_FALSE(visible(u"roomInfoScroll"_s));
}

TEST_F(RightPaneViewTest, RoomInfoScreenshotsInBothThemes)
{
    auto& modes = providers_.read(core::themeModeProvider);
    for (const auto& [mode, name] : {std::pair{core::ThemeMode::light, u"right_pane_room_info_light"_s},
                                     std::pair{core::ThemeMode::dark, u"right_pane_room_info_dark"_s}}) {
        // The mode is stored through an asynchronous task; the wait for the colours starts only
        // once that has finished.
        testing::awaitTask(modes.setThemeMode(mode));
        // The colours ease over to the new theme.
        QTest::qWait(600);
        settle();
        // Taken after the wait, since an earlier picture would catch colours halfway between the
        // two themes.
        shoot(name);
    }
    // The loop ends on dark, so the mode is set back to light before the test finishes.
    testing::awaitTask(modes.setThemeMode(core::ThemeMode::light));
}

} // namespace
} // namespace tessaly::features::home
