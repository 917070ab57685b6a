/*
 * Opens the post target sheet over pages and groups written into a fake gateway, and checks which
 * are offered, how they are labelled and what a tap hands over. Tests fill the gateway first and
 * then call openFor, whose room id decides which row carries the mark. Rows are found by their
 * position in the filtered list, and texts and marks are looked up inside a row because the rows
 * share the names of their parts. Choices are read from the sheet's chosen signal.
 */
#include "tests/features/social/composer_pickers_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The post target sheet over pages and group walls the test writes.
class PostTargetPickerTest : public ComposerPickersTest {
protected:
    void SetUp() override
    {
        ComposerPickersTest::SetUp();
        showScene(uR"(Item { anchors.fill: parent; PostTargetPickerSheet {} })"_s);
    }
    QObject* sheet() { return popup(u"postTargetPicker"_s); }
    // An empty id means the user's own wall is the current destination.
    void openFor(const QString& currentRoomId)
    {
        QMetaObject::invokeMethod(sheet(), "openFor", Q_ARG(QVariant, currentRoomId));
        settle();
    }
    QString rowText(const QString& row, const char* part) { return text(QString::fromLatin1(part), item(row)); }
    bool checked(const QString& row) { return shown(find(u"targetCheck"_s, item(row))); }

    // Followers and membership default to values that do not stand in the way, so a test names
    // them only when they matter.
    static core::SocialPageSummary page(const char* roomId, const char* name, const char* category, const char* mode,
                                        int powerLevel, int followers = 3, bool joined = true)
    {
        return {.roomId = QString::fromUtf8(roomId),
                .name = QString::fromUtf8(name),
                .memberCount = followers,
                .isJoined = joined,
                .config = {.category = QString::fromUtf8(category), .postingMode = QString::fromUtf8(mode)},
                .myPowerLevel = powerLevel};
    }
};

TEST_F(PostTargetPickerTest, OnlyPostablePagesAndWallsAreListedWithTheirCategoryAndCounts)
{
    // Four of the six remain. Nhân sự is admins-only and one short at level 49, while Ban Giám đốc
    // passes at 50. Đã rời drops out despite level 100, because the user has not joined it.
    gateway_.pages = {
        page("!admins:hs", "Ban Giám đốc", "ANNOUNCEMENT", "ADMINS_ONLY", 50, 12),
        page("!closed:hs", "Nhân sự", "COMPANY", "ADMINS_ONLY", 49),
        page("!open:hs", "CLB Chạy bộ", "RUNNING", "ALL_MEMBERS", 0, 7),
        page("!company:hs", "Phòng Kỹ thuật", "COMPANY", "ALL_MEMBERS", 0, 1),
        page("!project:hs", "Dự án AI", "PROJECT", "ALL_MEMBERS", 0, 4),
        page("!left:hs", "Đã rời", "COMPANY", "ALL_MEMBERS", 100, 2, false),
    };
    gateway_.groups = {{.roomId = u"!team:hs"_s, .name = u"Nhóm Web"_s, .memberCount = 5},
                       {.roomId = u"!muted:hs"_s, .name = u"Nhóm kín"_s, .memberCount = 9},
                       {.roomId = u"!new:hs"_s, .name = u"Nhóm mới"_s}};
    // Walls are filtered by this set and not by level, so Nhóm kín is left out. Nhóm mới has no
    // member count and is listed with 0.
    gateway_.postableWalls = {u"!team:hs"_s, u"!new:hs"_s};
    openFor(QString());

    EXPECT_EQ(text(u"targetTitle"_s), u"Chọn nơi đăng bài viết"_s);
    EXPECT_EQ(text(u"targetPagesHeading"_s), u"📄 TRANG (PAGE) CỦA BẠN (4)"_s);
    // RUNNING has no label of its own here and gets the community one.
    const struct {
        const char* name;
        const char* subtitle;
    } pages[] = {
        {"Ban Giám đốc", "📢 Kênh Thông báo • 12 người theo dõi"},
        {"CLB Chạy bộ", "💡 Cộng đồng & Chia sẻ • 7 người theo dõi"},
        {"Phòng Kỹ thuật", "🏢 Công ty / Phòng ban • 1 người theo dõi"},
        {"Dự án AI", "🎯 Dự án / Đội nhóm • 4 người theo dõi"},
    };
    // Row numbers count the offered pages: targetPage2 is Phòng Kỹ thuật, the fourth one written,
    // since the closed page before it takes no number.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(pages[i].name);
        const QString row = u"targetPage"_s + QString::number(i);
        EXPECT_EQ(rowText(row, "targetName"), QString::fromUtf8(pages[i].name));
        EXPECT_EQ(rowText(row, "targetSubtitle"), QString::fromUtf8(pages[i].subtitle));
    }
    // Searches the whole window, so a fifth row would be found wherever it was placed.
    EXPECT_EQ(find(u"targetPage4"_s, view_.window().contentItem()), nullptr);
    EXPECT_EQ(text(u"targetGroupsHeading"_s), u"👥 TƯỜNG NHÓM (2)"_s);
    EXPECT_EQ(rowText(u"targetGroup0"_s, "targetSubtitle"), u"Tường nhóm • 5 thành viên"_s);
    EXPECT_EQ(rowText(u"targetGroup1"_s, "targetName"), u"Nhóm mới"_s);
    EXPECT_EQ(rowText(u"targetGroup1"_s, "targetSubtitle"), u"Tường nhóm • 0 thành viên"_s);
    EXPECT_FALSE(shownNamed(u"targetEmpty"_s));
    shoot(u"post_target_picker"_s);
}

TEST_F(PostTargetPickerTest, TheCurrentDestinationAloneCarriesTheMarkAndARowHandsOverItsRoomAndName)
{
    gateway_.pages = {page("!page:hs", "Trang Tin", "COMPANY", "ALL_MEMBERS", 0)};
    gateway_.groups = {{.roomId = u"!team:hs"_s, .name = u"Nhóm Web"_s, .memberCount = 5}};
    gateway_.postableWalls = {u"!team:hs"_s};
    // One spy serves all three openings, so its count runs on: 1 after the group, 2 after the own
    // wall, and still 2 after closing.
    QSignalSpy chosen(sheet(), SIGNAL(chosen(QString, QString)));

    openFor(QString());
    EXPECT_TRUE(checked(u"ownWallRow"_s));
    EXPECT_FALSE(checked(u"targetPage0"_s));
    EXPECT_FALSE(checked(u"targetGroup0"_s));
    press(u"targetGroup0"_s);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0), (QVariantList{u"!team:hs"_s, u"Nhóm Web"_s}));
    // A choice closes the sheet by itself, so it is opened again for the next destination.
    EXPECT_FALSE(sheet()->property("opened").toBool());

    openFor(u"!team:hs"_s);
    EXPECT_FALSE(checked(u"ownWallRow"_s));
    EXPECT_TRUE(checked(u"targetGroup0"_s));
    press(u"ownWallRow"_s);
    ASSERT_EQ(chosen.size(), 2);
    // The own wall is handed over as an empty room id and name, matching the empty id that openFor
    // takes for it.
    EXPECT_EQ(chosen.at(1), (QVariantList{QString(), QString()}));

    openFor(u"!page:hs"_s);
    EXPECT_TRUE(checked(u"targetPage0"_s));
    // Closing is not a choice: nothing is sent, even though a page is marked.
    press(u"targetClose"_s);
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(PostTargetPickerTest, WithoutAnyPostableDestinationTheOwnWallAndTheEmptyTextAreShown)
{
    // Neither entry can be posted to: the page wants level 50 and has 0, and the group is not
    // among the postable walls. Both exist, so the empty text has to follow the filtered lists and
    // not the gateway's.
    gateway_.pages = {page("!closed:hs", "Nhân sự", "COMPANY", "ADMINS_ONLY", 0)};
    gateway_.groups = {{.roomId = u"!muted:hs"_s, .name = u"Nhóm kín"_s}};
    openFor(QString());
    EXPECT_TRUE(shownNamed(u"ownWallRow"_s));
    EXPECT_EQ(text(u"targetEmpty"_s), u"Bạn chưa có Trang hoặc Tường nhóm nào được cấp quyền đăng bài."_s);
    EXPECT_TRUE(shownNamed(u"targetEmpty"_s));
    // A section without rows loses its heading too, instead of showing a count of 0.
    EXPECT_FALSE(shownNamed(u"targetPagesHeading"_s));
    EXPECT_FALSE(shownNamed(u"targetGroupsHeading"_s));
    shoot(u"post_target_picker_empty"_s);
}

} // namespace
} // namespace tessaly::features::social
