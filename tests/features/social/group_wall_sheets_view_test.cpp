/*
 * Drives the members, invitation, settings and about sheets of a group wall through the real
 * screen, with source_ standing in for the room. A test sets the wall, the power levels and the
 * address book on source_, calls showWall(), opens a sheet by its opener's name and then reads
 * either the items drawn or the sheet's controller. What the sheets ask for comes back through the
 * lists source_ records, such as roleChanges, invitations and saved. Requests finish later, so
 * tests wait on a recorded effect first and call settle() before they read most texts. The order
 * matters: values set on source_ after showWall() reach the screen only through a reload or
 * roomChanged().
 */
#include "core/social/records/social_errors.h"
#include "tests/features/social/group_wall_fixture.h"

#include "features/social/screens/group_wall_invite_controller.h"
#include "features/social/screens/group_wall_members_controller.h"
#include "features/social/screens/group_wall_settings_controller.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class GroupWallSheetsTest : public GroupWallSceneTest {
protected:
    // The base set-up has to run first, because the lines after it write into source_. They seed
    // four members but only three levels: @me gets none here, so a test that depends on the user's
    // own level sets it itself.
    void SetUp() override
    {
        GroupWallSceneTest::SetUp();
        source_->wall.members = {profile(u"@owner:hs"_s, u"Chủ"_s), profile(u"@editor:hs"_s, u"Lan"_s),
                                 profile(u"@reader:hs"_s, u"Minh"_s), profile(u"@me:hs"_s, u"Tôi đây"_s)};
        source_->levels = {{u"@owner:hs"_s, 100}, {u"@editor:hs"_s, 75}, {u"@reader:hs"_s, 0}};
    }
    // Opens the screen's sheet through its own opener; the sheet's popup.
    QObject* openSheet(const char* opener, const char* sheet)
    {
        // The opener is looked up by its name at run time, so the string must match the page's
        // method exactly. settle() comes before the lookup so that the popup is searched for only
        // after the opener's effects have been processed.
        QMetaObject::invokeMethod(item(u"page"_s), opener);
        settle();
        return popup(QString::fromLatin1(sheet));
    }
    // Searches from the popup's content instead of from the whole scene, so an item of the same
    // name on the page behind is not picked up.
    QQuickItem* inSheet(QObject* sheet, const QString& name) { return item(name, contentOf(sheet)); }
    // Finds a row by user id, so the checks do not depend on how the controller sorts its rows. An
    // id without a row gives an empty map, and each value read from that map is an empty string.
    static QVariantMap rowOf(const QVariantList& rows, const QString& userId)
    {
        for (const QVariant& row : rows) {
            if (row.toMap().value(u"userId"_s) == userId)
                return row.toMap();
        }
        return {};
    }
    // The error a test puts into source_->refusal. Its message is the part expected after the
    // colon in the snack bar, behind a prefix that differs between role changes and settings.
    static core::SocialDeletionException refusal()
    {
        return core::SocialDeletionException(core::SocialDeletionErrorCode::forbidden, u"Không đủ quyền."_s);
    }
};

TEST_F(GroupWallSheetsTest, RolesShowAsBadgesOfTheModeAndOnlyTheOwnerChangesThemBelowHisLevel)
{
    struct Case {
        bool page;
        int myLevel;
    };
    // The four rows cover both wordings and both limits: 100 may change roles and invite, 60 may
    // invite but not change roles, and 49 may do neither. The 49 sits one below the 50 that
    // inviting needs.
    for (const Case row : {Case{true, 100}, Case{false, 100}, Case{false, 60}, Case{true, 49}}) {
        SCOPED_TRACE(::testing::Message() << row.page << " " << row.myLevel);
        source_->wall.config.isStandalonePage = row.page;
        // The user's own level is held in two places, on the wall and in the levels map. Both are
        // set to the same number so that the screen and the member rows agree about the user.
        source_->wall.powerLevel = row.myLevel;
        source_->levels[u"@me:hs"_s] = row.myLevel;
        source_->levels[u"@other_owner:hs"_s] = 100;
        // A fifth member for this pass only, which is why the titles below end in 5 while the
        // fixture seeds four. He has level 100, like @owner.
        source_->wall.members << profile(u"@other_owner:hs"_s, u"Hai"_s);
        showWall();
        QObject* sheet = openSheet("showMembers", "wallMembersSheet");
        auto* members = sheet->property("controller").value<GroupWallMembersController*>();
        const QVariantList rows = members->rows();
        // The badge follows the member's level and its wording follows isStandalonePage: 100 gives
        // the owner's badge, 75 the editor's and 0 none. The user's own level plays no part, so
        // these lines hold for all four cases.
        EXPECT_EQ(rowOf(rows, u"@owner:hs"_s).value(u"badge"_s).toString(),
                  QString::fromUtf8(row.page ? "👑 Chủ trang" : "👑 Trưởng nhóm"));
        EXPECT_EQ(rowOf(rows, u"@editor:hs"_s).value(u"badge"_s).toString(),
                  QString::fromUtf8(row.page ? "🛡️ Biên tập viên" : "🛡️ Phó nhóm"));
        EXPECT_EQ(rowOf(rows, u"@reader:hs"_s).value(u"badge"_s).toString(), QString());
        EXPECT_EQ(rowOf(rows, u"@me:hs"_s).value(u"shownName"_s).toString(), QString::fromUtf8("Tôi đây (Bạn)"));
        const bool owner = row.myLevel >= 100;
        // The action is the opposite of what the member has now: @editor at 75 is offered "revoke"
        // and @reader at 0 is offered "grant". A user below 100 gets an empty action for both,
        // even at 60.
        EXPECT_EQ(rowOf(rows, u"@editor:hs"_s).value(u"roleAction"_s).toString(), owner ? u"revoke"_s : QString());
        EXPECT_EQ(rowOf(rows, u"@reader:hs"_s).value(u"roleAction"_s).toString(), owner ? u"grant"_s : QString());
        EXPECT_EQ(rowOf(rows, u"@owner:hs"_s).value(u"roleAction"_s).toString(), QString()) << "never on another owner";
        EXPECT_EQ(rowOf(rows, u"@me:hs"_s).value(u"roleAction"_s).toString(), QString()) << "never on himself";
        EXPECT_EQ(isShown(u"membersInviteMore"_s, contentOf(sheet)), row.myLevel >= 50);
        if (owner) {
            EXPECT_EQ(rowOf(rows, u"@editor:hs"_s).value(u"roleActionLabel"_s).toString(),
                      QString::fromUtf8("Gỡ quyền Biên tập viên / Phó nhóm"));
            EXPECT_EQ(rowOf(rows, u"@reader:hs"_s).value(u"roleActionLabel"_s).toString(),
                      QString::fromUtf8("🛡️ Cấp quyền Biên tập viên / Phó nhóm (Được đăng bài)"));
        }
        EXPECT_EQ(sheet->property("title").toString(),
                  QString::fromUtf8(row.page ? "Thành viên & Ban biên tập (Phòng Marketing • 5)"
                                             : "Thành viên nhóm (Phòng Marketing • 5)"));
        // Undoes the member added above; left in, the second pass would count six and miss the
        // title. The scene is then deleted and its pointer cleared, so the next pass builds the
        // wall anew from the changed source_ and nothing points at the freed scene.
        source_->wall.members.removeLast();
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(GroupWallSheetsTest, ARoleChangeIsAskedForAndReportedOrItsRefusalShown)
{
    source_->wall.powerLevel = 100;
    source_->levels[u"@me:hs"_s] = 100;
    showWall();
    QObject* sheet = openSheet("showMembers", "wallMembersSheet");
    auto* members = sheet->property("controller").value<GroupWallMembersController*>();

    // chooseRole() gets only the user id, so the direction comes from the member's present level:
    // @reader at 0 is raised to 50, and further down @editor at 75 is lowered to 0. source_
    // records each request as "id=level".
    members->chooseRole(u"@reader:hs"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source_->roleChanges.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(source_->roleChanges, QStringList{u"@reader:hs=50"_s});
    settle();
    EXPECT_EQ(snackBar(), QString::fromUtf8("Đã cấp quyền Biên tập viên / Phó nhóm cho Minh"));
    EXPECT_EQ(rowOf(members->rows(), u"@reader:hs"_s).value(u"badge"_s).toString(), QString::fromUtf8("🛡️ Phó nhóm"))
        << "the badges are read again";
    // Clears the first message, so the next check cannot be met by text left over from this one.
    hideSnackBar();

    members->chooseRole(u"@editor:hs"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source_->roleChanges.size() == 2; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(source_->roleChanges.last(), u"@editor:hs=0"_s);
    settle();
    EXPECT_EQ(snackBar(), QString::fromUtf8("Đã chuyển Lan về quyền Thành viên thường"));
    hideSnackBar();

    source_->refusal = std::make_exception_ptr(refusal());
    members->chooseRole(u"@reader:hs"_s);
    // A refused change adds nothing to roleChanges, so there is no list to wait on and the message
    // itself is awaited. The count staying at 2 afterwards shows that only the two granted
    // requests were recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBar().startsWith(QString::fromUtf8("Lỗi phân quyền: ")); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBar(), QString::fromUtf8("Lỗi phân quyền: "
                                            "Không đủ quyền."));
    EXPECT_EQ(source_->roleChanges.size(), 2);
    EXPECT_TRUE(sheet->property("visible").toBool()) << "the sheet stays open";
}

TEST_F(GroupWallSheetsTest, ARoleTheRoomReportsLaterShowsInTheOpenSheetAndOnTheScreen)
{
    // One below the level for inviting, so the button starts hidden and a rise of a single point
    // to 50 has to bring it out.
    source_->wall.powerLevel = 49;
    showWall();
    QObject* sheet = openSheet("showMembers", "wallMembersSheet");
    auto* members = sheet->property("controller").value<GroupWallMembersController*>();
    EXPECT_FALSE(isShown(u"wallInviteButton"_s));

    // The levels changed at the server; the client's next state event says so.
    source_->levels[u"@reader:hs"_s] = 50;
    source_->wall.powerLevel = 50;
    // Changing source_ alone shows nothing; this signal is what makes the open sheet and the page
    // read it again. The same controller pointer is used afterwards, so the rows must be renewed
    // in place without the sheet being reopened.
    source_->roomChanged();
    settle();
    EXPECT_EQ(rowOf(members->rows(), u"@reader:hs"_s).value(u"badge"_s).toString(), QString::fromUtf8("🛡️ Phó nhóm"));
    EXPECT_TRUE(isShown(u"wallInviteButton"_s));
}

TEST_F(GroupWallSheetsTest, TheSearchFindsByNameOrIdAndTheTitleKeepsTheWholeCount)
{
    showWall();
    QObject* sheet = openSheet("showMembers", "wallMembersSheet");
    auto* members = sheet->property("controller").value<GroupWallMembersController*>();
    // Spaces around the text and letter case must not matter. The member's name is Minh, so
    // "READER" can only match through the id @reader:hs, while "lan" further down matches a name
    // whose id is @editor:hs.
    members->setSearchText(u"  READER "_s);
    ASSERT_EQ(members->rows().size(), 1);
    EXPECT_EQ(members->rows().value(0).toMap().value(u"userId"_s), u"@reader:hs"_s);
    EXPECT_TRUE(members->title().endsWith(u"• 4)"_s));
    members->setSearchText(u"lan"_s);
    EXPECT_EQ(members->rows().value(0).toMap().value(u"userId"_s), u"@editor:hs"_s);
    members->setSearchText(u"zzz"_s);
    settle();
    EXPECT_TRUE(isShown(u"membersNoMatch"_s, contentOf(sheet)));
    EXPECT_EQ(text(u"membersNoMatch"_s, contentOf(sheet)), QString::fromUtf8("Không tìm thấy thành viên phù hợp"));
}

TEST_F(GroupWallSheetsTest, InvitationsOfferOnlyColleaguesOutsideAndReportWhatWentThrough)
{
    source_->wall.powerLevel = 50;
    // The only known colleague is already a member, so nobody is left to offer. That is the way to
    // the empty text here, with an address book that is not itself empty.
    source_->known = {profile(u"@reader:hs"_s, u"Minh"_s)};
    showWall();
    QObject* sheet = openSheet("showInvite", "wallInviteSheet");
    EXPECT_TRUE(isShown(u"inviteEmpty"_s, contentOf(sheet)));
    EXPECT_EQ(text(u"inviteEmpty"_s, contentOf(sheet)),
              QString::fromUtf8("Tất cả đồng nghiệp trong danh bạ đã ở trong trang/nhóm này"));
    // This pointer is used again after the sheet has been closed and reopened, so the button has
    // to survive the close.
    QQuickItem* button = inSheet(sheet, u"inviteButton"_s);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->property("text").toString(), QString::fromUtf8("Chọn đồng nghiệp để mời"));
    EXPECT_EQ(sheet->property("title").toString(), QString::fromUtf8("Mời đồng nghiệp vào \"Phòng Marketing\""));
    QMetaObject::invokeMethod(sheet, "close");
    settle();

    source_->known = {profile(u"@reader:hs"_s, u"Minh"_s), profile(u"@x:hs"_s, u"Xuân"_s), profile(u"@y:hs"_s),
                      profile(u"@z:hs"_s, u"Zin"_s)};
    // Three people will be picked but source_ reports two invited. The message must therefore
    // quote the number that came back, not the number chosen.
    source_->invitedCount = 2;
    const int loadsBefore = source_->memberLoads;
    sheet = openSheet("showInvite", "wallInviteSheet");
    auto* invitations = sheet->property("controller").value<GroupWallInviteController*>();
    ASSERT_EQ(invitations->rows().size(), 3) << "members are not offered";
    for (const QString& id : {u"@z:hs"_s, u"@x:hs"_s, u"@y:hs"_s})
        invitations->toggle(id);
    // Taking @x out and putting him back moves him to the end: z, x, y becomes z, y and then z, y,
    // x. The order expected below depends on these two calls.
    invitations->toggle(u"@x:hs"_s);
    invitations->toggle(u"@x:hs"_s);
    settle();
    EXPECT_EQ(button->property("text").toString(), QString::fromUtf8("Mời 3 đồng nghiệp"));
    EXPECT_TRUE(button->isEnabled());
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source_->memberLoads > loadsBefore; }, tessaly::testing::kAwaitCeilingMs))
        << "the wall refreshes after inviting";
    // The outer list has one entry, so all three ids must travel in a single request.
    EXPECT_EQ(source_->invitations, (QList<QStringList>{{u"@z:hs"_s, u"@y:hs"_s, u"@x:hs"_s}})) << "in the order picked";
    EXPECT_EQ(snackBar(), QString::fromUtf8("Đã gửi lời mời tới 2 đồng nghiệp!"));
    EXPECT_FALSE(sheet->property("visible").toBool());
}

TEST_F(GroupWallSheetsTest, SettingsAreSentTrimmedOnSaveAndARefusalKeepsTheSheetOpen)
{
    source_->wall.powerLevel = 50;
    // The marker and the spaces around the text are both dropped before the field shows it. The
    // topic sent on saving is the plain text as well, without the marker.
    source_->wall.topic = u"[PAGE]  Giới thiệu  "_s;
    // A category that has no choice in the sheet, so none of the four may start out checked.
    // Picking PROJECT then has to replace it in what is sent.
    source_->wall.config.category = u"OTHER"_s;
    source_->wall.config.postingMode = u"ADMINS_ONLY"_s;
    showWall();
    QObject* sheet = openSheet("showSettings", "wallSettingsSheet");
    auto* settings = sheet->property("controller").value<GroupWallSettingsController*>();
    EXPECT_EQ(inSheet(sheet, u"settingsDescriptionField"_s)->property("text").toString(), QString::fromUtf8("Giới thiệu"));
    for (const char* key : {"COMPANY", "ANNOUNCEMENT", "COMMUNITY", "PROJECT"})
        EXPECT_FALSE(inSheet(sheet, u"settingsCategory_"_s + QLatin1String(key))->property("checked").toBool()) << key;
    click(inSheet(sheet, u"settingsCategory_PROJECT"_s));
    EXPECT_TRUE(inSheet(sheet, u"settingsCategory_PROJECT"_s)->property("checked").toBool());
    EXPECT_TRUE(inSheet(sheet, u"settingsPosting_ADMINS_ONLY"_s)->property("checked").toBool());
    click(inSheet(sheet, u"settingsPosting_ALL_MEMBERS"_s));
    EXPECT_FALSE(inSheet(sheet, u"settingsPosting_ADMINS_ONLY"_s)->property("checked").toBool());
    settings->setAllowComments(false);
    settle();
    EXPECT_EQ(text(u"settingsCommentsHint"_s, contentOf(sheet)),
              QString::fromUtf8("Đã khóa bình luận đối với thành viên thường (chỉ Admin/BTV bình luận)"));
    EXPECT_TRUE(source_->saved.empty()) << "nothing is sent before saving";

    // The refusal is set for the first save and not cleared by the test, yet the second click is
    // expected to succeed, so it counts for one request only.
    source_->refusal = std::make_exception_ptr(refusal());
    settings->setName(u"  Tên mới "_s);
    click(inSheet(sheet, u"settingsSaveButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings->saving(); }, tessaly::testing::kAwaitCeilingMs));
    settle();
    EXPECT_EQ(snackBar(), QString::fromUtf8("Không thể lưu cài đặt: "
                                            "Không đủ quyền."));
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_TRUE(inSheet(sheet, u"settingsSaveButton"_s)->isEnabled());
    hideSnackBar();

    // Nothing is typed again before this second save. The trimmed name expected below therefore
    // also proves that a refused save keeps the edits in the sheet.
    click(inSheet(sheet, u"settingsSaveButton"_s));
    // Both conditions are needed: saving() being false could also describe the moment before the
    // request starts, and a recorded request alone does not mean that the controller has finished
    // with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source_->saved.empty() && !settings->saving(); },
                                tessaly::testing::kAwaitCeilingMs));
    settle();
    const core::SocialPageSettings& sent = source_->saved.front();
    EXPECT_EQ(sent.roomId, u"!wall:hs"_s);
    EXPECT_EQ(sent.name, QString::fromUtf8("Tên mới"));
    EXPECT_EQ(sent.topic, QString::fromUtf8("Giới thiệu"));
    EXPECT_EQ(sent.category, std::optional(u"PROJECT"_s));
    EXPECT_EQ(sent.postingMode, u"ALL_MEMBERS"_s);
    EXPECT_FALSE(sent.allowComments);
    EXPECT_EQ(snackBar(), QString::fromUtf8("✅ Đã lưu cài đặt chế độ thành công!"));
    EXPECT_FALSE(sheet->property("visible").toBool());
}

TEST_F(GroupWallSheetsTest, TheAboutSheetShowsTheDescriptionTheModesAndEditOnlyForManagers)
{
    for (const int level : {50, 0}) {
        source_->wall.powerLevel = level;
        // One Windows line end followed by five plain ones makes six breaks, which must shrink to
        // two, leaving a single blank line between the paragraphs.
        source_->wall.topic = u"Đoạn một\r\n\n\n\n\n\nĐoạn hai"_s;
        showWall();
        QObject* sheet = openSheet("showAbout", "wallAboutSheet");
        EXPECT_EQ(isShown(u"aboutEdit"_s, contentOf(sheet)), level >= 50);
        EXPECT_TRUE(isShown(u"aboutSeeList"_s, contentOf(sheet)));
        EXPECT_EQ(inSheet(sheet, u"aboutText"_s)->property("text").toString(), QString::fromUtf8("Đoạn một\n\nĐoạn hai"));
        EXPECT_EQ(text(u"aboutSubtitle"_s, contentOf(sheet)), QString::fromUtf8("Giới thiệu Tường Nhật ký Nhóm"));
        EXPECT_EQ(text(u"infoRowText"_s, inSheet(sheet, u"aboutVisibility"_s)),
                  QString::fromUtf8("🌐 Công khai (Mọi thành viên công ty có thể tìm & xem)"));
        // Not refreshed while open.
        source_->wall.config.visibilityMode = u"PRIVATE"_s;
        source_->roomChanged();
        settle();
        EXPECT_EQ(text(u"infoRowText"_s, inSheet(sheet, u"aboutVisibility"_s)),
                  QString::fromUtf8("🌐 Công khai (Mọi thành viên công ty có thể tìm & xem)"));
        // Put back to public, because the next pass expects the public wording when its sheet
        // opens.
        source_->wall.config.visibilityMode = u"PUBLIC"_s;
        delete scene_;
        scene_ = nullptr;
    }

    // With the marker removed nothing is left of this topic, so the sheet must fall back to its
    // own sentence for a page without a description. The page wording here comes with pageRoom
    // alone; the test does not touch isStandalonePage.
    source_->wall.topic = u"[PAGE]"_s;
    source_->wall.pageRoom = true;
    showWall();
    QObject* sheet = openSheet("showAbout", "wallAboutSheet");
    EXPECT_EQ(inSheet(sheet, u"aboutText"_s)->property("text").toString(),
              QString::fromUtf8("Trang này chưa cập nhật phần mô tả giới thiệu."));
    EXPECT_EQ(text(u"aboutSubtitle"_s, contentOf(sheet)), QString::fromUtf8("Giới thiệu Trang • 💡 Cộng đồng & Chia sẻ"));
    EXPECT_EQ(text(u"infoRowText"_s, inSheet(sheet, u"aboutKind"_s)),
              QString::fromUtf8("Trang thông tin độc lập (💡 Cộng đồng & Chia sẻ)"));
}

} // namespace
} // namespace tessaly::features::social
