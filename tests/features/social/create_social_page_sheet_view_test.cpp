/*
 * Works the sheet for creating a social page through its own controls and checks what it shows and
 * what it asks the gateway for. The set-up seeds three colleagues and opens the sheet, so a test
 * starts from an open, untouched form. A press on the create button that passes the name check
 * adds an entry to gateway_.creations, holding the request as its argument and an answer the test
 * gives by hand. Until that answer is given the creation is pending, which is how the tests look
 * at the state in between.
 */
#include "tests/features/social/feed_sheets_fixture.h"

namespace tessaly::features::social {
namespace {

class CreateSocialPageSheetTest : public FeedSheetsTest {
protected:
    // Tall enough for the whole form without scrolling.
    CreateSocialPageSheetTest() : FeedSheetsTest({720, 1900}) {}
    void SetUp() override
    {
        FeedSheetsTest::SetUp();
        // The colleagues are in place before the sheet opens. The third has an id and no display
        // name.
        gateway_.colleagues = {profile("@an:hs.test", QStringLiteral("An Nguyễn")), profile("@binh:hs.test", QStringLiteral("Bình")),
                               profile("@chi:hs.test")};
        openSheet(QStringLiteral("CreateSocialPageSheet"));
    }
    QObject* form() { return controller("createSocialPageController"); }
    // Rows are told apart by the user id in their object name. The check box and the editor chip
    // carry the same name in each row, so they are looked up inside the row returned here.
    QQuickItem* memberRow(const char* id) { return item(QStringLiteral("pageMember_") + QString::fromUtf8(id)); }
    // This is a toggle: a second call for the same id takes the member out again.
    void tick(const char* id) { click(item(QStringLiteral("pageMemberCheck"), memberRow(id))); }
    QString chip(const char* id) { return text(QStringLiteral("pageEditorChip"), memberRow(id)); }
};

TEST_F(CreateSocialPageSheetTest, ShowsItsLabelsAndRefusesABlankName)
{
    EXPECT_EQ(text(QStringLiteral("pageTitle")), QStringLiteral("Tạo Trang (Page) mới"));
    EXPECT_EQ(text(QStringLiteral("pageCreate")), QStringLiteral("Tạo Trang ngay"));
    EXPECT_EQ(text(QStringLiteral("pagePublicTitle")), QStringLiteral("🌐 Công khai toàn công ty"));
    // Three blanks are not an empty string, so this shows that the name is judged without its
    // surrounding blanks.
    type(QStringLiteral("pageName"), QStringLiteral("   "));
    press(QStringLiteral("pageCreate"));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Vui lòng nhập tên Trang trước khi tạo"));
    EXPECT_TRUE(gateway_.creations.empty());
    EXPECT_TRUE(sheetOpen());

    click(item(QStringLiteral("pagePublic")));
    EXPECT_EQ(text(QStringLiteral("pagePublicTitle")), QStringLiteral("🔒 Nội bộ (Chỉ thành viên được mời)"));
}

TEST_F(CreateSocialPageSheetTest, CategoriesMoveThePostingMode)
{
    // The steps run on one form and their order matters. PROJECT appears twice: after COMMUNITY
    // the mode stays ALL_MEMBERS, after ANNOUNCEMENT it stays ADMINS_ONLY, so that category keeps
    // the mode it finds.
    const struct {
        const char* category;
        const char* postingAfter;
    } steps[] = {{"COMMUNITY", "ALL_MEMBERS"}, {"PROJECT", "ALL_MEMBERS"}, {"ANNOUNCEMENT", "ADMINS_ONLY"},
                 {"PROJECT", "ADMINS_ONLY"}, {"COMPANY", "ADMINS_ONLY"}};
    // Starting from ADMINS_ONLY makes the first step, COMMUNITY to ALL_MEMBERS, a real change.
    EXPECT_EQ(form()->property("postingMode").toString(), QStringLiteral("ADMINS_ONLY"));
    for (const auto& step : steps) {
        press(QStringLiteral("pageCategory_") + QString::fromLatin1(step.category));
        EXPECT_EQ(form()->property("category").toString(), QString::fromLatin1(step.category));
        EXPECT_EQ(form()->property("postingMode").toString(), QString::fromLatin1(step.postingAfter)) << step.category;
    }
    // The user may change it afterwards.
    press(QStringLiteral("pagePosting_ALL_MEMBERS"));
    EXPECT_EQ(form()->property("postingMode").toString(), QStringLiteral("ALL_MEMBERS"));
}

TEST_F(CreateSocialPageSheetTest, MembersStaySelectedUnderAFilterAndAnUntickedMemberLosesTheEditorRight)
{
    tick("@chi:hs.test");
    EXPECT_EQ(chip("@chi:hs.test"), QStringLiteral("Thành viên"));
    click(item(QStringLiteral("pageEditorChip"), memberRow("@chi:hs.test")));
    EXPECT_EQ(chip("@chi:hs.test"), QStringLiteral("🛡️ Biên tập viên"));
    // Unticking must also drop the editor right. Ticked again, the member comes back as a plain
    // one, so the old right is not remembered.
    tick("@chi:hs.test");
    EXPECT_TRUE(form()->property("editors").toStringList().isEmpty());
    tick("@chi:hs.test");
    EXPECT_EQ(chip("@chi:hs.test"), QStringLiteral("Thành viên"));
    click(item(QStringLiteral("pageEditorChip"), memberRow("@chi:hs.test")));

    // The blanks and capitals are deliberate: " BÌN " has to find Bình alone. The members property
    // holds the filtered rows, while Chi stays selected out of sight.
    type(QStringLiteral("pageMemberSearch"), QStringLiteral(" BÌN "));
    EXPECT_EQ(form()->property("members").toList().size(), 1);
    tick("@binh:hs.test");
    // Two counts Chi, whom the filter hides, together with Bình.
    EXPECT_EQ(text(QStringLiteral("pageSelectedCount")), QStringLiteral("Đã chọn 2"));
    type(QStringLiteral("pageMemberSearch"), QStringLiteral("nobody"));
    EXPECT_TRUE(item(QStringLiteral("pageNoMembers"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("pageSelectedCount")), QStringLiteral("Đã chọn 2"));

    type(QStringLiteral("pageName"), QStringLiteral("  CLB Chạy bộ "));
    type(QStringLiteral("pageDescription"), QStringLiteral(" Chạy mỗi sáng "));
    // One click each turns the two switches from their starting values, PUBLIC and comments
    // allowed, to PRIVATE and no comments.
    click(item(QStringLiteral("pagePublic")));
    click(item(QStringLiteral("pageComments")));
    press(QStringLiteral("pageCreate"));
    ASSERT_EQ(gateway_.creations.size(), 1u);
    const core::SocialPageRequest& sent = gateway_.creations[0].argument;
    EXPECT_EQ(sent.name, QStringLiteral("CLB Chạy bộ"));
    EXPECT_EQ(sent.topic, QStringLiteral("Chạy mỗi sáng"));
    EXPECT_EQ(sent.category, QStringLiteral("COMPANY"));
    EXPECT_EQ(sent.visibilityMode, QStringLiteral("PRIVATE"));
    EXPECT_EQ(sent.postingMode, QStringLiteral("ADMINS_ONLY"));
    EXPECT_FALSE(sent.allowComments);
    // The ids come in the order of ticking: Chi first, although Bình stands before her among the
    // colleagues.
    EXPECT_EQ(sent.memberIds, (QStringList{QStringLiteral("@chi:hs.test"), QStringLiteral("@binh:hs.test")}));
    EXPECT_EQ(sent.editorIds, QStringList{QStringLiteral("@chi:hs.test")});
}

TEST_F(CreateSocialPageSheetTest, TellsOfTheNewPageOnlyAfterTheServiceMadeIt)
{
    // The string form finds the signal by its signature at run time, so no C++ class declaring it
    // is needed here.
    QSignalSpy created(sheet(), SIGNAL(pageCreated(QString, QString)));
    type(QStringLiteral("pageName"), QStringLiteral(" Thông báo "));
    press(QStringLiteral("pageCreate"));
    // The gateway has not answered yet: the button shows progress and is disabled, and neither the
    // signal nor a message may come early.
    EXPECT_EQ(text(QStringLiteral("pageCreate")), QStringLiteral("Đang khởi tạo Trang..."));
    EXPECT_FALSE(item(QStringLiteral("pageCreate"))->isEnabled());
    EXPECT_EQ(snackBar(), QString());
    EXPECT_EQ(created.count(), 0);
    ASSERT_EQ(gateway_.creations.size(), 1u);
    EXPECT_EQ(gateway_.creations[0].argument.visibilityMode, QStringLiteral("PUBLIC"));
    EXPECT_TRUE(gateway_.creations[0].argument.allowComments);
    gateway_.creations[0].answer->answer(QStringLiteral("!page:hs.test"));
    ASSERT_TRUE(until([&] { return created.count() == 1; }));
    EXPECT_EQ(created[0][0].toString(), QStringLiteral("!page:hs.test"));
    EXPECT_EQ(created[0][1].toString(), QStringLiteral("Thông báo"));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("🎉 Đã tạo Trang \"Thông báo\" thành công!"));
    EXPECT_TRUE(until([&] { return sheetGone(); }));
}

TEST_F(CreateSocialPageSheetTest, AFailureKeepsTheFormAndEnablesTheButtonAgain)
{
    type(QStringLiteral("pageName"), QStringLiteral("Dự án AI"));
    press(QStringLiteral("pageCreate"));
    // An empty optional makes the creation fail, where a string would be the id of the new page.
    gateway_.creations[0].answer->answer(std::nullopt);
    ASSERT_TRUE(until([&] { return item(QStringLiteral("pageCreate"))->isEnabled(); }));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Không thể tạo Trang: refused by the test"));
    EXPECT_TRUE(sheetOpen());
    EXPECT_EQ(item(QStringLiteral("pageName"))->property("text").toString(), QStringLiteral("Dự án AI"));
    EXPECT_EQ(text(QStringLiteral("pageCreate")), QStringLiteral("Tạo Trang ngay"));
}

TEST_F(CreateSocialPageSheetTest, ClosedDuringTheCreationItSaysNothing)
{
    QSignalSpy created(sheet(), SIGNAL(pageCreated(QString, QString)));
    type(QStringLiteral("pageName"), QStringLiteral("Trang đóng"));
    press(QStringLiteral("pageCreate"));
    press(QStringLiteral("pageClose"));
    // The sheet has to be closed before the answer is given, otherwise this would be the ordinary
    // success case.
    ASSERT_TRUE(until([&] { return !sheetOpen(); }));
    gateway_.creations[0].answer->answer(QStringLiteral("!closed:hs.test"));
    ASSERT_TRUE(until([&] { return sheetGone(); }));
    // The page was made, yet a dismissed sheet neither signals nor shows a message. The spy keeps
    // its own record, so it can be read after the sheet is gone.
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(snackBar(), QString());
}

} // namespace
} // namespace tessaly::features::social
