/*
 * Drives the friend list page through its controls and checks what it shows, where it leads and
 * what it asks of the repository. The fixture puts a fake repository and one fixed online presence
 * into the providers before the scene is set up; a test then shows the page, waits for the
 * controller's status and acts on items found by name. A second fixture adds a presence repository
 * of its own, to follow presence from the rows' requests to the online tab.
 */
#include "tests/features/contacts/fake_friends_repository.h"
#include "tests/features/contacts/friends_scene_fixture.h"

#include "app/app_router.h"
#include "core/rooms/people/presence/matrix_presence_repository.h"

namespace tessaly::features::contacts {
namespace {

using core::PresenceKind;
using core::PresencePresentation;

// The friend list page over friends the test lists, with one of them online.
class FriendListScreenTest : public FriendsSceneTest {
protected:
    // The overrides and the list have to be in place before the base SetUp runs, because the fake
    // must be installed before the first read. Tests may still change the fake afterwards, as long
    // as they do so before the read they mean to affect.
    void SetUp() override
    {
        fake_ = FakeFriendsRepository::install(providers_);
        // Only kOnline gets a fixed presence; the other two friends keep whatever the provider
        // gives for them. The second name carries markup on purpose, so that a label which
        // rendered it as rich text would be noticed.
        providers_.override(core::cachedUserPresencePresentationProvider(kOnline),
                            std::make_unique<platform::Computed<std::optional<PresencePresentation>>>(
                                [](platform::Ref&) { return PresencePresentation{PresenceKind::online}; }));
        fake_->friends = {FakeFriendsRepository::friendOf(QStringLiteral("@an:alpha.org"), QStringLiteral("An Nguyễn")),
                          FakeFriendsRepository::friendOf(kOnline, QStringLiteral("Bình <i>Trần</i>")),
                          FakeFriendsRepository::friendOf(QStringLiteral("@chi:gamma.org"), QStringLiteral("chi"))};
        ASSERT_NO_FATAL_FAILURE(FriendsSceneTest::SetUp());
    }
    // A failed ASSERT only leaves this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. Status 2 is the loaded list; a failed load ends in 1 and would time out here.
    void showList()
    {
        ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("FriendListScreen")));
        ASSERT_TRUE(awaitStatus(2));
    }
    bool awaitStatus(int status)
    {
        // The queue is settled on each try, since the status moves only as pending work runs. On
        // timeout the result is false, which the caller has to assert.
        return QTest::qWaitFor(
            [&] {
                settle();
                return controller()->property("status").toInt() == status;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    void search(const QString& text)
    {
        item(QStringLiteral("friendsSearch"))->setProperty("text", text);
        settle();
    }
    QStringList listed()
    {
        // Taken from the controller's matches rather than from the rows on screen, so the order
        // counts in a comparison and the selected tab does not matter.
        QStringList ids;
        for (const QVariant& row : controller()->property("matches").toList())
            ids << row.toMap().value(QStringLiteral("matrixId")).toString();
        return ids;
    }
    QQuickItem* onPage(const char* pageName, const QString& name)
    {
        // The search is limited to one page because both pages hold items of the same name, such
        // as friendsEmpty and friendsFindNow.
        return find(name, item(QString::fromLatin1(pageName)));
    }
    app::AppRouter& router() { return *view_.engine().singletonInstance<app::AppRouter*>(
                                   qmlTypeId("Tessaly.App", 1, 0, "AppRouter")); }

    static inline const QString kOnline = QStringLiteral("@binh:beta.org");
    std::shared_ptr<FakeFriendsRepository> fake_;
};

TEST_F(FriendListScreenTest, TheTitleCountsAllFriendsAndTheTabThoseMatchingTheSearch)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Bạn bè (3)"));
    EXPECT_EQ(text(QStringLiteral("friendsTabAll")), QStringLiteral("Tất cả (3)"));
    EXPECT_EQ(text(QStringLiteral("friendsTabOnline")), QStringLiteral("Đang online"));
    QQuickItem* name = find(QStringLiteral("friendName"), item(QStringLiteral("friend_") + kOnline));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Bình <i>Trần</i>"));
    // The text alone would be equal for a rich text label too; the format is what proves that the
    // tags are shown as typed.
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));

    struct Case {
        const char* query;
        QStringList matches;
    };
    // The first query finds "An Nguyễn" only if outer spaces, case and diacritics are all ignored.
    // It leaves one match, so the tab reads "Tất cả (1)" while the title keeps 3. The empty query
    // comes last and must bring back all three in their original order.
    for (const Case& c : {Case{"  NGUYEN ", {QStringLiteral("@an:alpha.org")}},
                          // Only the server part of the id.
                          Case{"gamma", {QStringLiteral("@chi:gamma.org")}},
                          Case{"", {QStringLiteral("@an:alpha.org"), kOnline, QStringLiteral("@chi:gamma.org")}}}) {
        search(QString::fromUtf8(c.query));
        EXPECT_EQ(listed(), c.matches) << c.query;
        EXPECT_EQ(text(QStringLiteral("friendsTabAll")), QStringLiteral("Tất cả (%1)").arg(c.matches.size())) << c.query;
        EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Bạn bè (3)")) << c.query;
    }
}

TEST_F(FriendListScreenTest, TheOnlinePageShowsOnlyOnlineFriendsAndNoMatchShowsTheEmptyStateOnBothPages)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    EXPECT_TRUE(shown(onPage("friendsAllPage", QStringLiteral("friend_@an:alpha.org"))));
    click(item(QStringLiteral("friendsTabOnline")));
    EXPECT_TRUE(shown(onPage("friendsOnlinePage", QStringLiteral("onlineFriend_") + kOnline)));
    EXPECT_FALSE(shown(onPage("friendsOnlinePage", QStringLiteral("onlineFriend_@an:alpha.org"))));

    // Friends, none of them online: an empty area, not the empty state.
    search(QStringLiteral("chi"));
    // "chi" matches one friend, who is not online. The empty state depends on the matches of the
    // search, not on the rows left on the online page, so it stays hidden.
    EXPECT_FALSE(onPage("friendsOnlinePage", QStringLiteral("friendsEmpty"))->isVisible());
    EXPECT_FALSE(shown(onPage("friendsOnlinePage", QStringLiteral("onlineFriend_@chi:gamma.org"))));

    search(QStringLiteral("nobody"));
    for (const char* pageName : {"friendsAllPage", "friendsOnlinePage"}) {
        // Each page's own tab is opened first, because isVisible is also false for an item whose
        // parent is hidden.
        click(item(QString::fromLatin1(pageName) == u"friendsAllPage" ? QStringLiteral("friendsTabAll")
                                                                       : QStringLiteral("friendsTabOnline")));
        QQuickItem* empty = onPage(pageName, QStringLiteral("friendsEmpty"));
        ASSERT_NE(empty, nullptr) << pageName;
        EXPECT_TRUE(empty->isVisible()) << pageName;
        EXPECT_EQ(find(QStringLiteral("emptyText"), empty)->property("text").toString(),
                  QStringLiteral("Chưa có bạn bè nào"));
        EXPECT_EQ(find(QStringLiteral("friendsFindNow"), empty)->property("text").toString(),
                  QStringLiteral("Tìm bạn ngay"));
    }
    // The loop ended on the online tab, so this button is the one on show and can take the click.
    click(onPage("friendsOnlinePage", QStringLiteral("friendsFindNow")));
    EXPECT_EQ(router().location(), QStringLiteral("/add-friend"));
}

TEST_F(FriendListScreenTest, AFailedLoadShowsItsTextAndRetryLoadsAgain)
{
    // Set before the page is shown, as showing it starts the first read. showList is not used here
    // because it waits for status 2.
    fake_->friendsFailure = QStringLiteral("boom");
    ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("FriendListScreen")));
    ASSERT_TRUE(awaitStatus(1));
    // Without a loaded list the title carries no count, rather than a count of zero.
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Bạn bè"));
    EXPECT_EQ(text(QStringLiteral("friendsErrorText")), QStringLiteral("Lỗi tải danh sách: boom"));
    // Cleared before the click, or the retry would throw again. The fake counts failed reads, so
    // the two loads make friendReads 2.
    fake_->friendsFailure.clear();
    click(item(QStringLiteral("friendsRetry")));
    ASSERT_TRUE(awaitStatus(2));
    EXPECT_EQ(fake_->friendReads, 2);
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Bạn bè (3)"));
}

TEST_F(FriendListScreenTest, UnfriendingAsksFirstAndReadsTheListAgainOnlyAfterYes)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    QQuickItem* row = item(QStringLiteral("friend_") + kOnline);
    click(find(QStringLiteral("friendMore"), row));
    click(item(QStringLiteral("friendMenuUnfriend")));
    EXPECT_EQ(text(QStringLiteral("unfriendTitle")), QStringLiteral("Hủy kết nối bạn bè?"));
    EXPECT_EQ(text(QStringLiteral("unfriendText")),
              QStringLiteral("Bạn có chắc chắn muốn hủy kết nối với Bình <i>Trần</i>?"));
    // Cancelling must leave no trace: no id logged, and still only the read made when the page
    // opened.
    click(item(QStringLiteral("unfriendCancel")));
    EXPECT_TRUE(fake_->unfriended.isEmpty());
    EXPECT_EQ(fake_->friendReads, 1);

    click(find(QStringLiteral("friendMore"), item(QStringLiteral("friend_") + kOnline)));
    click(item(QStringLiteral("friendMenuUnfriend")));
    click(item(QStringLiteral("unfriendConfirm")));
    // The second read is the sign that the action went through and the list was loaded again. The
    // fake does not drop the friend, so the test looks at the counter and the logged id, not at a
    // shorter list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return fake_->friendReads == 2;
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(fake_->unfriended, QStringList{kOnline});
}

TEST_F(FriendListScreenTest, TheHeaderLeadsToAddingFriendsAndToTheRequests)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    // The location changes but the page stays in the scene, so the second header button can be
    // clicked right after the first.
    click(item(QStringLiteral("friendsRequests")));
    EXPECT_EQ(router().location(), QStringLiteral("/friend-requests"));
    click(item(QStringLiteral("friendsAdd")));
    EXPECT_EQ(router().location(), QStringLiteral("/add-friend"));
}

TEST_F(FriendListScreenTest, AHeaderButtonsTipIsMadeWhileThePointerIsOverItAndGoesWithThePage)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    struct Case {
        const char* button;
        const char* tip;
    };
    for (const Case& c : {Case{"friendsAdd", "Thêm bạn mới"}, Case{"friendsRequests", "Lời mời kết bạn"}}) {
        QQuickItem* button = item(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        // No tip may exist before the pointer arrives. After the hover the wait asks for exactly
        // one tip that is already open, so neither a duplicate nor one still opening passes.
        EXPECT_TRUE(tessaly::testing::toolTipsOf(button).isEmpty()) << c.button;
        tessaly::testing::hoverQuickItem(view_.window(), button);
        ASSERT_TRUE(until([&] {
            const QList<QObject*> tips = tessaly::testing::toolTipsOf(button);
            return tips.size() == 1 && tips.front()->property("opened").toBool();
        })) << c.button;
        EXPECT_EQ(tessaly::testing::toolTipsOf(button).front()->property("text").toString(), QString::fromUtf8(c.tip));
    }
    // The page goes while the last tip is still open.
    delete scene_;
    // Cleared at once, so that nothing using scene_ later, the fixture included, touches or
    // deletes the destroyed page again.
    scene_ = nullptr;
    settle();
}

TEST_F(FriendListScreenTest, AChatThatCannotBeOpenedSaysWhyAndTheListStays)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    // This fixture sets up no Matrix client, so opening the chat fails; the reason has to reach
    // the snack bar while the route stays "/" and all three friends stay listed.
    click(find(QStringLiteral("friendChat"), item(QStringLiteral("friend_@chi:gamma.org"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !snackBar().isEmpty();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBar(), QStringLiteral("Không thể mở cuộc trò chuyện: Matrix client not initialized"));
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    EXPECT_EQ(listed().size(), 3);
}

// The same page over a session's presence cache: the list has no visibility
// probe, so each row's own reading asks the server for its friend.
class FriendListPresenceTest : public FriendListScreenTest {
protected:
    void SetUp() override
    {
        // Overridden before the parent SetUp for the same reason as the fake. The provider hands
        // out a plain pointer and does not own the repository, which is a member of this fixture.
        providers_.override(core::matrixPresenceRepositoryProvider,
                            std::make_unique<platform::Computed<core::MatrixPresenceRepository*>>(
                                [this](platform::Ref&) { return &presence_; }));
        ASSERT_NO_FATAL_FAILURE(FriendListScreenTest::SetUp());
    }

    // Declared before presence_, whose callback writes to it: members are built in this order and
    // destroyed in reverse, so the list exists for as long as the repository does.
    QStringList asked_;
    // Every request is logged and answered with offline, so asking alone never puts a friend on
    // the online tab; only a later ingest does.
    core::MatrixPresenceRepository presence_{
        [this](QString userId) -> QCoro::Task<PresencePresentation> {
            asked_ << userId;
            co_return PresencePresentation{PresenceKind::offline, std::nullopt, std::nullopt};
        },
        [] { return true; }};
};

TEST_F(FriendListPresenceTest, RowsAskForTheirFriendsPresenceAndFollowItsChanges)
{
    ASSERT_NO_FATAL_FAILURE(showList());
    // kOnline is left out of the wait because its presence is still the fixed one from the parent
    // fixture. The ids collected so far are printed if the wait fails.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return asked_.contains(QStringLiteral("@an:alpha.org")) && asked_.contains(QStringLiteral("@chi:gamma.org"));
        },
        tessaly::testing::kAwaitCeilingMs))
        << asked_.join(u',').toStdString();
    click(item(QStringLiteral("friendsTabOnline")));
    const QString an = QStringLiteral("onlineFriend_@an:alpha.org");
    EXPECT_FALSE(shown(onPage("friendsOnlinePage", an)));

    // Pushed straight into the repository, without a new request. The row has to appear on the
    // open tab beside kOnline, which shows that the page follows the cache and not just its first
    // answer.
    presence_.ingest(QStringLiteral("@an:alpha.org"), PresencePresentation{PresenceKind::online, std::nullopt, std::nullopt});
    settle();
    EXPECT_TRUE(shown(onPage("friendsOnlinePage", an)));
    EXPECT_TRUE(shown(onPage("friendsOnlinePage", QStringLiteral("onlineFriend_") + kOnline)));

    // The way back counts as well: a friend who goes offline must leave the tab without a reload.
    presence_.ingest(QStringLiteral("@an:alpha.org"), PresencePresentation{PresenceKind::offline, std::nullopt, std::nullopt});
    settle();
    EXPECT_FALSE(shown(onPage("friendsOnlinePage", an)));
}

} // namespace
} // namespace tessaly::features::contacts
