/*
 * Drives the directory sheet through its QML items and its controller, over the hand-answered
 * gateway. A typed text narrows the local lists at once and starts a page discovery; when that
 * ends, well or badly, a text of two or more characters in these tests goes on to the user
 * directory, whose people are added to the colleagues. The tests therefore answer discoveries
 * before they expect an entry in userSearches. Pressing a row closes the sheet and emits a signal
 * for the feed screen, after the join when the page is not joined yet.
 */
#include "tests/features/social/feed_sheets_fixture.h"

namespace tessaly::features::social {
namespace {

// Builds a page with a fixed count of 12 members, which the subtitle checks below expect as their
// follower number.
core::SocialPageSummary page(const char* roomId, const char* name, bool joined, const char* category = "COMPANY")
{
    core::SocialPageSummary summary;
    summary.roomId = QString::fromUtf8(roomId);
    summary.name = QString::fromUtf8(name);
    summary.memberCount = 12;
    summary.isJoined = joined;
    summary.config.category = QString::fromUtf8(category);
    return summary;
}

// Seeds the gateway with two colleagues, two pages and one group, and reads the controller's rows
// back as plain string lists.
class FeedDirectorySheetTest : public FeedSheetsTest {
protected:
    void SetUp() override
    {
        FeedSheetsTest::SetUp();
        // The second colleague has no display name, which leads to the fallback title and leaves
        // the id as the text a query can match.
        gateway_.colleagues = {profile("@an:hs.test", QStringLiteral("An Nguyễn")), profile("@binh:hs.test")};
        // One page is joined and the other is not, so the badge and the join step can be checked
        // both ways.
        gateway_.pages = {page("!hr:hs.test", "Nhân sự", true), page("!run:hs.test", "CLB Chạy bộ", false, "COMMUNITY")};
        gateway_.groups = {{.roomId = QStringLiteral("!g:hs.test"), .name = QStringLiteral("Nhóm Dự án"), .memberCount = 0}};
    }
    QString tab(int index) { return item(QStringLiteral("directoryTab%1").arg(index))->property("text").toString(); }
    int currentTab() { return controller("feedDirectoryController")->property("currentTab").toInt(); }
    // Reads the ids in the controller's row order, so comparing with a list checks the order as
    // well as the members.
    QStringList colleagueIds()
    {
        QStringList ids;
        for (const QVariant& row : controller("feedDirectoryController")->property("colleagues").toList())
            ids << row.toMap().value(QStringLiteral("userId")).toString();
        return ids;
    }
    QStringList pageNames()
    {
        QStringList names;
        for (const QVariant& row : controller("feedDirectoryController")->property("pages").toList())
            names << row.toMap().value(QStringLiteral("name")).toString();
        return names;
    }
};

// The initial tab is forced into 0 to 2: 7 opens tab 2 and -3 opens tab 0. The loop opens the
// sheet four times, which accounts for the four discoveries.
TEST_F(FeedDirectorySheetTest, OpensOnTheClampedTabWithItsLabelsAndCountsAndStartsOneDiscovery)
{
    const struct {
        int initial;
        int shown;
    } cases[] = {{1, 1}, {7, 2}, {-3, 0}, {0, 0}};
    for (const auto& c : cases) {
        openSheet(QStringLiteral("FeedDirectorySheet"), {{QStringLiteral("initialTab"), c.initial}});
        EXPECT_EQ(currentTab(), c.shown) << c.initial;
        // Removes this sheet before the next one opens, so each pass reads the tab of its own
        // controller.
        delete sheet_.data();
    }
    ASSERT_EQ(gateway_.discoveries.size(), 4u) << "one discovery per opening";
    EXPECT_EQ(gateway_.discoveries.front().argument, QString());

    openSheet(QStringLiteral("FeedDirectorySheet"));
    EXPECT_EQ(text(QStringLiteral("directoryTitle")), QStringLiteral("Khám phá Đồng nghiệp, Trang & Tường nhóm"));
    EXPECT_EQ(item(QStringLiteral("directorySearch"))->property("placeholderText").toString(),
              QStringLiteral("Tìm đồng nghiệp, Trang thông tin hoặc Tường nhóm..."));
    // The counts come from the gateway's own lists, as the discovery started by this opening has
    // not been answered: two colleagues, two pages, one group.
    EXPECT_EQ(tab(0), QStringLiteral("👤 Đồng nghiệp (2)"));
    EXPECT_EQ(tab(1), QStringLiteral("📄 Trang (2)"));
    EXPECT_EQ(tab(2), QStringLiteral("👥 Tường Nhóm (1)"));
    // A colleague without a name shows the fallback.
    EXPECT_EQ(text(QStringLiteral("rowTitle"), item(QStringLiteral("colleagueRow_@binh:hs.test"))), QStringLiteral("Đồng nghiệp"));

    press(QStringLiteral("directoryTab1"));
    EXPECT_EQ(currentTab(), 1);
    QQuickItem* joined = item(QStringLiteral("pageRow_!hr:hs.test"));
    QQuickItem* notJoined = item(QStringLiteral("pageRow_!run:hs.test"));
    // The badge marks pages the user has not joined, so the joined row must hide it.
    EXPECT_FALSE(item(QStringLiteral("rowBadge"), joined)->isVisible());
    EXPECT_TRUE(item(QStringLiteral("rowBadge"), notJoined)->isVisible());
    EXPECT_EQ(text(QStringLiteral("rowSubtitle"), notJoined), QStringLiteral("💡 Cộng đồng & Chia sẻ • 12 người theo dõi"));
    // This page was built without a category and so carries the helper's default, "COMPANY".
    EXPECT_EQ(text(QStringLiteral("rowSubtitle"), joined), QStringLiteral("🏢 Công ty / Phòng ban • 12 người theo dõi"));

    press(QStringLiteral("directoryTab2"));
    EXPECT_EQ(text(QStringLiteral("rowSubtitle"), item(QStringLiteral("groupRow_!g:hs.test"))),
              QStringLiteral("0 thành viên • Nhấn để vào Tường Nhật ký nhóm"));
}

// The lists are emptied before the sheet opens, so the empty texts are what it shows from the
// start.
TEST_F(FeedDirectorySheetTest, EmptyListsShowTheirTexts)
{
    gateway_.colleagues.clear();
    gateway_.pages.clear();
    gateway_.groups.clear();
    openSheet(QStringLiteral("FeedDirectorySheet"));
    EXPECT_EQ(text(QStringLiteral("noColleagues")), QStringLiteral("Không tìm thấy đồng nghiệp phù hợp"));
    press(QStringLiteral("directoryTab1"));
    EXPECT_EQ(text(QStringLiteral("noPages")),
              QStringLiteral("Chưa có Trang (Page) nào. Bạn có thể tạo Trang đầu tiên cho Phòng ban, Dự án hoặc Cộng đồng!"));
    QSignalSpy created(sheet(), SIGNAL(createPageRequested()));
    press(QStringLiteral("pagesCreatePage"));
    EXPECT_EQ(created.count(), 1);
    EXPECT_TRUE(until([&] { return sheetGone(); })) << "the sheet closes before the create-page sheet opens";
}

// The text is trimmed before use: " a " is sent as "a". That is enough to filter and to discover
// pages, but the user directory is not asked for a single character.
TEST_F(FeedDirectorySheetTest, OneCharacterNarrowsTheListsWithoutTheUserDirectory)
{
    openSheet(QStringLiteral("FeedDirectorySheet"));
    type(QStringLiteral("directorySearch"), QStringLiteral(" a "));
    // "a" occurs in the first colleague's name and id and nowhere in "@binh:hs.test".
    EXPECT_EQ(colleagueIds(), QStringList{QStringLiteral("@an:hs.test")});
    // The group's name holds "á" but no plain "a", so it drops out.
    EXPECT_EQ(tab(2), QStringLiteral("👥 Tường Nhóm (0)"));
    ASSERT_EQ(gateway_.discoveries.size(), 2u);
    EXPECT_EQ(gateway_.discoveries[1].argument, QStringLiteral("a"));
    gateway_.discoveries[1].answer->answer(std::vector<core::SocialPageSummary>{page("!found:hs.test", "Trang tìm thấy", false)});
    // Neither fixture page has a plain "a" in its name, so the discovered page stands alone in the
    // list.
    EXPECT_TRUE(until([&] { return pageNames() == QStringList{QStringLiteral("Trang tìm thấy")}; }));
    EXPECT_TRUE(gateway_.userSearches.empty());

    // Clearing the field restores the lists and discovers again with the empty text.
    type(QStringLiteral("directorySearch"), QString());
    // No discovery is answered after the field is cleared, so these rows come from the local
    // lists.
    EXPECT_EQ(colleagueIds().size(), 2);
    EXPECT_EQ(pageNames(), (QStringList{QStringLiteral("Nhân sự"), QStringLiteral("CLB Chạy bộ")}));
    EXPECT_EQ(gateway_.discoveries.back().argument, QString());
}

// Local matches for "an" are @an and @anh. The server then returns six people, of whom three are
// dropped: the signed-in user, @anh who is already listed, and the one with an empty id. Two plus
// three gives the five rows expected.
TEST_F(FeedDirectorySheetTest, TheUserDirectoryAddsOnlyNewPeopleWithUsableNames)
{
    gateway_.colleagues << profile("@anh:hs.test", QStringLiteral("Anh Local"));
    openSheet(QStringLiteral("FeedDirectorySheet"));
    type(QStringLiteral("directorySearch"), QStringLiteral("an"));
    ASSERT_EQ(gateway_.discoveries.size(), 2u);
    // A failed discovery goes on to the user directory.
    gateway_.discoveries[1].answer->answer(std::nullopt);
    ASSERT_TRUE(until([&] { return gateway_.userSearches.size() == 1; }));
    EXPECT_EQ(gateway_.userSearches[0].argument, QStringLiteral("an"));
    gateway_.userSearches[0].answer->answer(QList<core::MatrixProfile>{
        profile("@me:hs.test", QStringLiteral("Me")), profile("@anh:hs.test", QStringLiteral("Anh Server")),
        profile("@lan:hs.test", QStringLiteral("@lan:hs.test")), profile("@x1b2c3d4f5g6h7j8k9l0m2n3p4:hs.test"),
        profile("@minh:hs.test", QStringLiteral("Minh Trần")), profile("", QStringLiteral("Nobody"))});
    ASSERT_TRUE(until([&] { return colleagueIds().size() == 5; })) << colleagueIds().join(u',').toStdString();
    EXPECT_EQ(colleagueIds(), (QStringList{QStringLiteral("@an:hs.test"), QStringLiteral("@anh:hs.test"),
                                           QStringLiteral("@lan:hs.test"), QStringLiteral("@x1b2c3d4f5g6h7j8k9l0m2n3p4:hs.test"),
                                           QStringLiteral("@minh:hs.test")}));
    const QVariantList rows = controller("feedDirectoryController")->property("colleagues").toList();
    // For someone known on both sides the local name wins over the server's.
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Anh Local"));
    // A name that merely repeats the id is cut to the part between "@" and ":".
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("lan"));
    // This id comes without a name and its local part is not shown as one; the row uses the
    // general word for a colleague.
    EXPECT_EQ(rows[3].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Đồng nghiệp"));
    EXPECT_EQ(rows[4].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Minh Trần"));
}

// Opening and the two typings start discoveries 0, 1 and 2, for the empty text, "an" and "anh".
// Answers are then given for texts already replaced, and they must change nothing.
TEST_F(FeedDirectorySheetTest, LateAnswersForAnOlderTextAreDropped)
{
    openSheet(QStringLiteral("FeedDirectorySheet"));
    // Typing before the first discovery answered drops that discovery.
    type(QStringLiteral("directorySearch"), QStringLiteral("an"));
    gateway_.discoveries[0].answer->answer(std::vector<core::SocialPageSummary>{page("!old:hs.test", "Cũ", false)});
    gateway_.discoveries[1].answer->answer(std::vector<core::SocialPageSummary>{});
    // Waits until the search for "an" is really under way, so the next typing overtakes a pending
    // user search and not just a discovery.
    ASSERT_TRUE(until([&] { return gateway_.userSearches.size() == 1; }));
    type(QStringLiteral("directorySearch"), QStringLiteral("anh"));
    gateway_.discoveries[2].answer->answer(std::vector<core::SocialPageSummary>{page("!new:hs.test", "Mới", false)});
    ASSERT_TRUE(until([&] { return gateway_.userSearches.size() == 2; }));
    // The answer for "an" arrives after "anh" was typed.
    gateway_.userSearches[0].answer->answer(QList<core::MatrixProfile>{profile("@late:hs.test", QStringLiteral("Late"))});
    // Gives the late answer its chance to be handled; without this the check below could pass
    // because nothing had run yet.
    settle();
    EXPECT_FALSE(colleagueIds().contains(QStringLiteral("@late:hs.test")));
    EXPECT_EQ(pageNames(), QStringList{QStringLiteral("Mới")});
    // The current text's answer must still arrive, which shows that dropping the old one did not
    // stop the newer search.
    gateway_.userSearches[1].answer->answer(QList<core::MatrixProfile>{profile("@anhthu:hs.test", QStringLiteral("Anh Thư"))});
    EXPECT_TRUE(until([&] { return colleagueIds().contains(QStringLiteral("@anhthu:hs.test")); }));
}

// A joined page asks for its wall at once, while one that is not joined first closes the sheet and
// waits for the join. The signal then comes from a sheet that is already closed, so its object has
// to outlive its closing.
TEST_F(FeedDirectorySheetTest, RowsCloseTheSheetThenAskTheFeedScreen)
{
    openSheet(QStringLiteral("FeedDirectorySheet"), {{QStringLiteral("initialTab"), 1}});
    QSignalSpy walls(sheet(), SIGNAL(wallRequested(QString, QString, QString)));
    press(QStringLiteral("pageRow_!hr:hs.test"));
    ASSERT_EQ(walls.count(), 1) << "a joined page opens at once";
    EXPECT_EQ(walls[0][0].toString(), QStringLiteral("!hr:hs.test"));
    EXPECT_TRUE(gateway_.joins.empty());
    EXPECT_TRUE(until([&] { return sheetGone(); }));

    openSheet(QStringLiteral("FeedDirectorySheet"), {{QStringLiteral("initialTab"), 1}});
    QSignalSpy later(sheet(), SIGNAL(wallRequested(QString, QString, QString)));
    // Follows the closed sheet's object, which must stay until the wall has been requested and go
    // away afterwards.
    QPointer<QObject> closing = sheet();
    press(QStringLiteral("pageRow_!run:hs.test"));
    ASSERT_EQ(gateway_.joins.size(), 1u);
    EXPECT_EQ(gateway_.joins[0].argument, QStringLiteral("!run:hs.test"));
    EXPECT_TRUE(until([&] { return !sheetOpen(); }));
    EXPECT_EQ(later.count(), 0) << "the wall waits for the join";
    // A failed join opens the wall all the same.
    gateway_.joins[0].answer->answer(std::nullopt);
    ASSERT_TRUE(until([&] { return later.count() == 1; }));
    // The second argument of the signal is the page's name; the first, checked above, is its room
    // id.
    EXPECT_EQ(later[0][1].toString(), QStringLiteral("CLB Chạy bộ"));
    EXPECT_TRUE(until([&] { return closing.isNull(); }));

    openSheet(QStringLiteral("FeedDirectorySheet"));
    QSignalSpy profiles(sheet(), SIGNAL(profileRequested(QString)));
    press(QStringLiteral("colleagueRow_@an:hs.test"));
    ASSERT_EQ(profiles.count(), 1);
    EXPECT_EQ(profiles[0][0].toString(), QStringLiteral("@an:hs.test"));
}

} // namespace
} // namespace tessaly::features::social
