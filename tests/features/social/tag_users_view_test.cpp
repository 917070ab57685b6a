/*
 * Drives the tag page with presses and typing and checks which candidates it lists and what it
 * hands back to whoever opened it. The fixture signs in, fills the gateway with three colleagues
 * and pushes the page on the app's router, so that Done and Back end up as entries in answers_.
 * Directory searches and member loads stay pending until a test answers them, which lets a test
 * look at the page before, between and after the answers. The last test builds the screen from the
 * route's own description; the others build it as a plain scene through open().
 */
#include "app/router_provider.h"
#include "core/providers/session_providers.h"
#include "platform/router/router.h"
#include "platform/state/computed.h"
#include "tests/features/social/composer_pickers_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The tag page over colleagues and a directory the test answers, pushed on
// the app's router for an answer as an opener pushes it.
class TagUsersTest : public ComposerPickersTest {
protected:
    // Sign-in and people are in place before a test calls open(), so the page finds both when it
    // is pushed and built.
    void SetUp() override
    {
        ComposerPickersTest::SetUp();
        // Signed in, so the router lets the page through.
        providers_.override(core::matrixCurrentStateProvider,
                            std::make_unique<platform::Computed<core::MatrixServiceState>>(
                                [](platform::Ref&) { return core::MatrixServiceState::loggedIn; }));
        // The search tests count on these names: "an" matches the first two and "anh" only the
        // second. With no text typed the rows keep this order, so tagCandidate2 is Bình.
        gateway_.colleagues = {profile("@an:hs.test", u"An Nguyễn"_s), profile("@anh:hs.test", u"Anh Trần"_s),
                               profile("@binh:hs.test", u"Bình Lê"_s)};
        // Zed has a name here but is no colleague, so he can be tagged without being among the
        // candidates.
        gateway_.names = {{u"@an:hs.test"_s, u"An Nguyễn"_s}, {u"@anh:hs.test"_s, u"Anh Trần"_s}, {u"@zed:hs.test"_s, u"Zed"_s}};
    }
    platform::router::Router& router() { return providers_.read(app::routerProvider); }
    // Pushes the page for an answer, collected in answers_, and shows it.
    void open(const QStringList& tagged, const QString& group = QString())
    {
        // Going to the feed answers a page still open from before with none.
        router().go(u"/feed"_s);
        // Cleared after go(), not before: leaving a page that is still open adds its empty answer
        // to the list.
        answers_.clear();
        // The callback only appends, so a page that answered twice would leave two entries and
        // fail the size checks.
        router().pushForAnswer(u"/tag-users"_s, {}, [this](std::optional<QVariant> answer) { answers_ << answer; });
        // The page shown before goes, as a popped page does.
        delete scene_;
        // Reset before showScene(), so that nothing reaches the deleted item through the old
        // pointer.
        scene_ = nullptr;
        // The screen is made here directly, while the router holds only the pushed entry that
        // takes the answer. An empty group string stands for a page opened without a group.
        showScene(uR"(Item {
            id: root
            property var initial: []
            property string group
            TagUsersScreen {
                anchors.fill: parent
                initialSelectedUsers: root.initial
                groupRoomId: root.group
            }
        })"_s,
                  {{u"initial"_s, tagged}, {u"group"_s, group}});
    }
    // Reads the controller's results in their order, not the drawn rows, so the check does not
    // depend on which rows the view has created.
    QStringList candidateIds()
    {
        QStringList ids;
        for (const QVariant& row : fake("tagUsersController")->property("results").toList())
            ids << row.toMap().value(u"userId"_s).toString();
        return ids;
    }
    bool loading() { return fake("tagUsersController")->property("isLoading").toBool(); }
    // The index counts searches from the start of the test, including those whose text has since
    // changed. settle() lets the answer reach the page before the caller checks it.
    void answerSearch(size_t index, QList<core::MatrixProfile> found)
    {
        gateway_.userSearches.at(index).answer->answer(std::move(found));
        settle();
    }

    // One entry for each answer received: a value when Done gave ids, nullopt when the page closed
    // without any. An empty list means that no answer has come yet.
    QList<std::optional<QVariant>> answers_;
};

TEST_F(TagUsersTest, DoneGivesTheTaggedIdsInOrderAndGoingBackGivesNothing)
{
    // Zed is given twice and must count once: two chips, and 2 on the Done button.
    open({u"@zed:hs.test"_s, u"@an:hs.test"_s, u"@zed:hs.test"_s});
    EXPECT_EQ(text(u"tagTitle"_s), u"Gắn thẻ đồng nghiệp / bạn bè"_s);
    EXPECT_EQ(text(u"tagDone"_s), u"Xong (2)"_s);
    EXPECT_FALSE(shownNamed(u"tagGroupChips"_s));
    // A tagged user outside the candidates keeps his chip.
    EXPECT_EQ(text(u"tagChip0"_s), u"@Zed"_s);
    EXPECT_EQ(text(u"tagChip1"_s), u"@An Nguyễn"_s);
    // Zed is tagged but does not join the candidates, and An keeps his row although he is tagged.
    EXPECT_EQ(candidateIds(), (QStringList{u"@an:hs.test"_s, u"@anh:hs.test"_s, u"@binh:hs.test"_s}));
    EXPECT_TRUE(item(u"tagCandidateCheck0"_s)->property("checked").toBool());
    EXPECT_EQ(text(u"tagCandidateSubtitle0"_s), u"@an:hs.test"_s);
    shoot(u"tag_users_tagged"_s);

    // Tagging Bình makes three and removing the first chip, Zed, makes two again, so the button's
    // count is the same as before while the ids behind it differ.
    press(u"tagCandidate2"_s);
    press(u"tagChipRemove0"_s);
    EXPECT_EQ(text(u"tagDone"_s), u"Xong (2)"_s);
    press(u"tagDone"_s);
    ASSERT_EQ(answers_.size(), 1);
    ASSERT_TRUE(answers_.at(0).has_value());
    EXPECT_EQ(answers_.at(0)->toStringList(), (QStringList{u"@an:hs.test"_s, u"@binh:hs.test"_s}));
    // Only the feed is left on the stack, so Done has popped the page as well as answered.
    EXPECT_EQ(router().stack().size(), 1);

    // Anh is tagged before going back, so the empty answer shows that a changed selection is
    // dropped, not handed over.
    open({u"@an:hs.test"_s});
    press(u"tagCandidate1"_s);
    press(u"tagBack"_s);
    EXPECT_EQ(answers_, QList<std::optional<QVariant>>{std::nullopt});
    EXPECT_EQ(router().stack().size(), 1);
}

TEST_F(TagUsersTest, ATypedQueryShowsLocalMatchesAtOnceThenTheDirectoryAfterThemWithoutTheOwnUser)
{
    open({});
    type(u"tagSearch"_s, u"an"_s);
    // These two come from the colleagues alone, as the directory search is still unanswered.
    EXPECT_EQ(candidateIds(), (QStringList{u"@an:hs.test"_s, u"@anh:hs.test"_s}));
    EXPECT_TRUE(loading());
    ASSERT_EQ(gateway_.userSearches.size(), 1u);
    EXPECT_EQ(gateway_.userSearches.at(0).argument, u"an"_s);
    // Each of the three results tests one rule: the own user is left out, Anh is already listed
    // and is not added again, and Lan is new and goes after the local matches.
    answerSearch(0, {profile("@me:hs.test", u"Tôi"_s), profile("@anh:hs.test", u"Anh (thư mục)"_s),
                     profile("@lan:hs.test", u"Lan Phạm"_s)});
    EXPECT_EQ(candidateIds(), (QStringList{u"@an:hs.test"_s, u"@anh:hs.test"_s, u"@lan:hs.test"_s}));
    EXPECT_FALSE(loading());
    // A colleague found both ways keeps the local entry.
    EXPECT_EQ(text(u"tagCandidateName1"_s), u"Anh Trần"_s);
    shoot(u"tag_users_search"_s);

    press(u"tagClearSearch"_s);
    EXPECT_EQ(text(u"tagSearch"_s), QString());
    EXPECT_EQ(candidateIds(), (QStringList{u"@an:hs.test"_s, u"@anh:hs.test"_s, u"@binh:hs.test"_s}));
    // Still one search: emptying the text brings back the colleagues without asking the directory.
    EXPECT_EQ(gateway_.userSearches.size(), 1u);
}

TEST_F(TagUsersTest, OnlyTheAnswerForTheCurrentTextIsShownAndAFailureOnlyStopsTheSpinner)
{
    open({});
    type(u"tagSearch"_s, u"a"_s);
    type(u"tagSearch"_s, u"an"_s);
    type(u"tagSearch"_s, u"anh"_s);
    // Each text has sent its own search, so three answers are open at once and can be given in any
    // order.
    ASSERT_EQ(gateway_.userSearches.size(), 3u);
    answerSearch(0, {profile("@old1:hs.test", u"Cũ"_s)});
    answerSearch(1, {profile("@old2:hs.test", u"Cũ hơn"_s)});
    // Neither outdated answer adds a row or ends the loading state; both wait for search 2, the
    // one for "anh".
    EXPECT_EQ(candidateIds(), (QStringList{u"@anh:hs.test"_s}));
    EXPECT_TRUE(loading());
    answerSearch(2, {profile("@anh2:hs.test", u"Anh Hai"_s)});
    EXPECT_EQ(candidateIds(), (QStringList{u"@anh:hs.test"_s, u"@anh2:hs.test"_s}));
    EXPECT_FALSE(loading());

    type(u"tagSearch"_s, u"bình"_s);
    ASSERT_EQ(gateway_.userSearches.size(), 4u);
    // Answered directly because answerSearch() can only pass a list, and a failed search is
    // nullopt.
    gateway_.userSearches.at(3).answer->answer(std::nullopt);
    settle();
    EXPECT_FALSE(loading());
    EXPECT_FALSE(shownNamed(u"tagSpinner"_s));
}

TEST_F(TagUsersTest, AGroupStartsWithItsMembersAndSearchesTheDirectoryOnlyForAllColleagues)
{
    // Set before open(), as the page asks for the group's people when it starts.
    gateway_.roomMembers = {u"@anh:hs.test"_s, u"@binh:hs.test"_s};
    open({}, u"!wall:hs.test"_s);
    EXPECT_TRUE(shownNamed(u"tagSpinner"_s));
    ASSERT_EQ(gateway_.memberLoads.size(), 1u);
    EXPECT_EQ(gateway_.memberLoads.at(0).argument, u"!wall:hs.test"_s);
    // The load returns three members including the own user, yet the chip below counts 2.
    gateway_.memberLoads.at(0).answer->answer(
        QList<core::MatrixProfile>{profile("@anh:hs.test"), profile("@binh:hs.test"), profile("@me:hs.test")});
    settle();
    EXPECT_EQ(text(u"tagOnlyGroup"_s), u"Trong nhóm (2)"_s);
    EXPECT_EQ(text(u"tagAllColleagues"_s), u"Tất cả đồng nghiệp"_s);
    EXPECT_TRUE(item(u"tagOnlyGroup"_s)->property("checked").toBool());
    EXPECT_EQ(candidateIds(), (QStringList{u"@anh:hs.test"_s, u"@binh:hs.test"_s}));
    EXPECT_EQ(text(u"tagCandidateSubtitle0"_s), u"@anh:hs.test • Thành viên nhóm"_s);
    // This refers into the gateway's recorded list, so it is read before the next press, which may
    // add a query.
    const ColleagueQuery& asked = gateway_.colleagueQueries.back();
    EXPECT_EQ(asked.prioritizeRoomId, std::optional(u"!wall:hs.test"_s));
    EXPECT_TRUE(asked.onlyFromRoom);
    press(u"tagCandidate0"_s);
    shoot(u"tag_users_group"_s);
    press(u"tagCandidate0"_s);

    type(u"tagSearch"_s, u"anh"_s);
    EXPECT_EQ(candidateIds(), (QStringList{u"@anh:hs.test"_s}));
    // While only the group is shown, typed text filters its members and sends no directory search.
    EXPECT_TRUE(gateway_.userSearches.empty());

    // The text "anh" is still in the field, so switching to all colleagues must search for it at
    // once, without further typing.
    press(u"tagAllColleagues"_s);
    EXPECT_FALSE(gateway_.colleagueQueries.back().onlyFromRoom);
    ASSERT_EQ(gateway_.userSearches.size(), 1u);
    answerSearch(0, {profile("@anh3:hs.test", u"Anh Ba"_s)});
    EXPECT_EQ(candidateIds(), (QStringList{u"@anh:hs.test"_s, u"@anh3:hs.test"_s}));
    // Found through the directory and not in the group, so the subtitle is the bare id without the
    // member note.
    EXPECT_EQ(text(u"tagCandidateSubtitle1"_s), u"@anh3:hs.test"_s);

    // Going back to the group drops the directory's find, and the count of searches stays at one.
    press(u"tagOnlyGroup"_s);
    EXPECT_EQ(candidateIds(), (QStringList{u"@anh:hs.test"_s}));
    EXPECT_EQ(gateway_.userSearches.size(), 1u);
}

TEST_F(TagUsersTest, AGroupTheClientDoesNotHoldCountsNoMembersAndShowsTheEmptyText)
{
    open({}, u"!gone:hs.test"_s);
    ASSERT_EQ(gateway_.memberLoads.size(), 1u);
    // nullopt stands for a group whose members cannot be given. The page must then leave its
    // loading state with a count of 0 and the hint, not wait on.
    gateway_.memberLoads.at(0).answer->answer(std::nullopt);
    settle();
    EXPECT_EQ(text(u"tagOnlyGroup"_s), u"Trong nhóm (0)"_s);
    EXPECT_TRUE(shownNamed(u"tagEmpty"_s));
    EXPECT_EQ(text(u"tagEmpty"_s),
              u"Không tìm thấy thành viên phù hợp.\nBạn có thể nhập tên hoặc @username để tìm trên toàn hệ thống."_s);
}

TEST_F(TagUsersTest, TheRouteShowsThePageBesideTheRailAndDoneAnswersTheOpenerAndPops)
{
    // The local name hides the method, hence this-> in the call.
    platform::router::Router& router = this->router();
    router.go(u"/feed"_s);
    router.pushForAnswer(u"/tag-users"_s,
                         QVariantMap{{u"initialSelectedUsers"_s, QStringList{u"@an:hs.test"_s}}, {u"groupRoomId"_s, QString()}},
                         [this](std::optional<QVariant> answer) { answers_ << answer; });
    // Taken with the page already pushed, so the final check expects one less.
    const qsizetype depth = router.stack().size();
    const platform::router::Page page = router.build(router.current(), {});
    EXPECT_EQ(page.view, u"Tessaly/Home/frame/RailScreenPage"_s);
    EXPECT_EQ(page.properties.value(u"section"_s).toString(), u"feed"_s);
    const QString screenUrl = page.properties.value(u"screenUrl"_s).toString();
    EXPECT_EQ(screenUrl, u"qrc:/qt/qml/Tessaly/Social/screens/TagUsersScreen.qml"_s);

    // As the rail's loader makes the screen: from its address with the route's parameters.
    QQmlComponent component(&view_.engine(), QUrl(screenUrl));
    // The address is a local resource, so the component is loaded by now and its errors can be
    // read here.
    ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
    auto* screen = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties(page.properties.value(u"screenParameters"_s).toMap()));
    ASSERT_NE(screen, nullptr);
    // A parent item only places the screen in the window and does not own it, which is why the
    // test deletes it at the end.
    screen->setParentItem(view_.window().contentItem());
    screen->setSize(view_.window().size());
    settle();
    // The 1 shows that initialSelectedUsers travelled from the push through the route's parameters
    // into the screen.
    EXPECT_EQ(text(u"tagDone"_s), u"Xong (1)"_s);
    press(u"tagCandidate2"_s);
    press(u"tagDone"_s);
    ASSERT_EQ(answers_.size(), 1);
    ASSERT_TRUE(answers_.at(0).has_value());
    EXPECT_EQ(answers_.at(0)->toStringList(), (QStringList{u"@an:hs.test"_s, u"@binh:hs.test"_s}));
    EXPECT_EQ(router.stack().size(), depth - 1);
    delete screen;
}

} // namespace
} // namespace tessaly::features::social
