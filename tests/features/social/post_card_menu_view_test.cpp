/*
 * Opens the options sheet of a post card, compares its entries with the author, group, saved state
 * and administrator role, and then follows what choosing an entry does. The feed runs over a fake
 * backend, so a refusal is set by the name of the call and removed again within a test. Effects
 * are read where they land: the router's location, the clipboard, the feed state, the snack bar or
 * a dialog in the window. Messages queue in the snack bar, so tests that expect several hide one
 * before waiting for the next.
 */
#include "tests/features/social/post_card_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// One reader of one post, with the sheet expected for them. The name becomes the suffix of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct MenuCase {
    const char* name;
    bool own;
    std::optional<QString> groupId, groupName;
    bool saved;
    std::optional<bool> administrator; // none: still being asked for
    // Compared as a list, so the order of the entries counts as much as their presence.
    QStringList entries;
};

class PostCardMenuTest : public PostCardTest {
protected:
    void showPost(const QString& author, const std::function<void(core::PostDto::Fields&)>& change = {})
    {
        // The card is on screen before its post is in the feed, so it is also the arrival of the
        // post that fills it.
        ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
        setPosts({post(u"$a"_s, author, change)});
    }
    // The keys and titles of the sheet as it opens now.
    QStringList openMenu()
    {
        // Leaves the sheet open. A caller that wants to open it a second time has to close it or
        // choose an entry first.
        click(item(u"postMore"_s));
        QObject* sheet = popup(u"postOptionsSheet"_s);
        EXPECT_TRUE(sheet && sheet->property("visible").toBool());
        QStringList entries;
        // With no sheet the loop runs over an empty list, so the failed expectation above is
        // reported without a null pointer being used.
        for (const QVariant& entry : sheet ? sheet->property("entries").toList() : QVariantList()) {
            const QVariantMap map = entry.toMap();
            entries << map.value(u"key"_s).toString() + u'|' + map.value(u"title"_s).toString();
        }
        return entries;
    }
    void choose(const QString& key)
    {
        // Opens the sheet itself, so it must be called while the sheet is closed. The entry's item
        // is found by its key, for example postOption_save, and the click must also close the
        // sheet.
        openMenu();
        QObject* sheet = popup(u"postOptionsSheet"_s);
        click(find(u"postOption_"_s + key, contentOf(sheet)));
        EXPECT_FALSE(sheet->property("visible").toBool());
    }
};

class PostCardMenuEntriesTest : public PostCardMenuTest, public ::testing::WithParamInterface<MenuCase> {};

// Each constant is key and title joined by a bar, the form openMenu returns. They stand above the
// instantiation because it copies them into its cases.
const QString kCopy = u"copy|Sao chép nội dung"_s;
const QString kSave = u"save|Lưu bài viết vào Bộ sưu tập"_s;
const QString kEdit = u"edit|Chỉnh sửa bài viết"_s;
const QString kDelete = u"delete|Xóa bài viết"_s;
const QString kHide = u"hide|Ẩn bài viết"_s;
const QString kReport = u"report|Báo cáo bài viết"_s;
const QString kTakedown = u"takedown|🛡️ [Admin] Gỡ bài viết toàn hệ thống"_s;
const QString kWall = u"authorWall|Xem trang Nhật ký của tác giả"_s;

TEST_P(PostCardMenuEntriesTest, TheEntriesFollowTheAuthorTheGroupTheSavedStateAndTheRole)
{
    const MenuCase& c = GetParam();
    // The role provider is replaced before the card exists, so the card never sees another role.
    setAdministrator(c.administrator);
    ASSERT_NO_FATAL_FAILURE(showPost(c.own ? kMe : u"@ann:hs"_s, [&](auto& f) {
        f.groupId = c.groupId;
        f.groupName = c.groupName;
    }));
    if (c.saved)
        feed().changeState({.savedPostIds = QSet<QString>{u"$a"_s}});
    EXPECT_EQ(openMenu(), c.entries);
}

// Own posts offer edit and delete where others' posts offer hide and report. Takedown comes after
// that pair for administrators, and a role not yet known counts as none. A group adds the last
// entry, with the plain word Nhóm when it has no name.
INSTANTIATE_TEST_SUITE_P(
    Readers, PostCardMenuEntriesTest,
    ::testing::Values(
        MenuCase{"OwnPost", true, {}, {}, false, false, {kCopy, kSave, kEdit, kDelete, kWall}},
        MenuCase{"AnothersPostInAGroup", false, u"!team:hs"_s, u"Kỹ thuật"_s, false, false,
                 {kCopy, kSave, kHide, kReport, kWall, u"groupWall|Vào tường nhóm \"Kỹ thuật\""_s}},
        MenuCase{"AGroupWithoutAName", false, u"!team:hs"_s, {}, false, false,
                 {kCopy, kSave, kHide, kReport, kWall, u"groupWall|Vào tường nhóm \"Nhóm\""_s}},
        MenuCase{"ASavedPost", false, {}, {}, true, false, {kCopy, u"save|Bỏ lưu bài viết"_s, kHide, kReport, kWall}},
        MenuCase{"AnAdministratorWhoWroteIt", true, {}, {}, false, true,
                 {kCopy, kSave, kEdit, kDelete, kTakedown, kWall}},
        MenuCase{"AnAdministratorOnAnothersPost", false, {}, {}, false, true,
                 {kCopy, kSave, kHide, kReport, kTakedown, kWall}},
        MenuCase{"ARoleStillAskedFor", false, {}, {}, false, std::nullopt, {kCopy, kSave, kHide, kReport, kWall}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PostCardMenuTest, TheTakedownEntryShowsOnTheNextOpeningOnceTheRoleIsKnown)
{
    setAdministrator(std::nullopt);
    ASSERT_NO_FATAL_FAILURE(showPost(u"@ann:hs"_s));
    EXPECT_FALSE(openMenu().contains(kTakedown));
    // The entries are expected to change on the next opening, so the sheet opened above is closed
    // first.
    QMetaObject::invokeMethod(popup(u"postOptionsSheet"_s), "close");
    pendingRole_->complete();
    // Completing the role only lets the provider's coroutine go on. The sheet is opened again once
    // the provider holds its value, which is then an administrator.
    ASSERT_TRUE(QTest::qWaitFor([&] { return providers_.read(core::systemAdminRoleProvider).value().hasData(); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(openMenu().contains(kTakedown));
}

TEST_F(PostCardMenuTest, EntriesOfOtherPagesOpenThem)
{
    // Ids are percent-encoded as one path segment: @me:hs becomes %40me%3Ahs, and the ! of a room
    // id becomes %21.
    const std::pair<const char*, QString> cases[] = {
        {"authorWall", u"/user/%40me%3Ahs"_s},
        {"groupWall", u"/group-wall/%21team%3Ahs"_s},
    };
    ASSERT_NO_FATAL_FAILURE(showPost(kMe, [](auto& f) { f.groupId = u"!team:hs"_s; }));
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        // Each case starts from the feed page, so a choice that goes nowhere cannot pass on the
        // location left by the previous one.
        providers_.read(app::routerProvider).go(u"/feed"_s);
        settle();
        choose(QString::fromLatin1(key));
        EXPECT_EQ(location().toStdString(), expected.toStdString());
    }
    // Report is offered on others' posts and not on one's own, so the same id is given another
    // author before choosing it.
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    choose(u"report"_s);
    EXPECT_EQ(location().toStdString(), "/post/%24a/report");
}

TEST_F(PostCardMenuTest, EditOpensTheEditorInADialogOverThePage)
{
    ASSERT_NO_FATAL_FAILURE(showPost(kMe));
    providers_.read(app::routerProvider).go(u"/feed"_s);
    settle();
    choose(u"edit"_s);
    // Editing must not navigate: the location stays the one set before the choice.
    EXPECT_EQ(location().toStdString(), "/feed");
    // Made in the window's overlay, not in the card.
    QObject* dialog = view_.window().contentItem()->findChild<QObject*>(u"editPostDialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("postId").toString(), u"$a"_s);
    QMetaObject::invokeMethod(dialog, "close");
    settle();
}

TEST_F(PostCardMenuTest, CopyAndHideAreDoneOnThisDeviceAndSaidSo)
{
    ASSERT_NO_FATAL_FAILURE(showPost(u"@ann:hs"_s));
    choose(u"copy"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Bài của @ann:hs"_s);
    ASSERT_TRUE(awaitSnackBar(u"Đã sao chép nội dung bài viết"_s));

    hideSnackBar();
    choose(u"hide"_s);
    EXPECT_TRUE(feed().state().posts.isEmpty());
    ASSERT_TRUE(awaitSnackBar(u"Đã ẩn bài viết khỏi bảng tin trên thiết bị này"_s));
    // Hiding is local. The post leaves the feed state, and the backend must not have been asked.
    EXPECT_FALSE(backend_->calls.contains(u"hidePost"_s));
}

TEST_F(PostCardMenuTest, SavingSaysWhetherThePostIsSavedAndARefusalPutsTheStateBack)
{
    ASSERT_NO_FATAL_FAILURE(showPost(u"@ann:hs"_s));
    choose(u"save"_s);
    ASSERT_TRUE(awaitSnackBar(u"⭐ Đã lưu bài viết vào Bộ sưu tập"_s));
    EXPECT_TRUE(feed().isPostSaved(u"$a"_s));
    hideSnackBar();

    // The post is saved by now, so the same key asks to unsave it. The refusal must leave it
    // saved, and its text is shown after the error prefix.
    backend_->refusals.insert(u"unsavePost"_s, u"mất kết nối"_s);
    choose(u"save"_s);
    ASSERT_TRUE(awaitSnackBar(u"Lỗi: mất kết nối"_s));
    EXPECT_TRUE(feed().isPostSaved(u"$a"_s));
    hideSnackBar();

    // With the refusal gone the same choice goes through, which shows that the failed attempt did
    // not leave the entry stuck.
    backend_->refusals.clear();
    choose(u"save"_s);
    ASSERT_TRUE(awaitSnackBar(u"Đã bỏ lưu bài viết"_s));
    EXPECT_FALSE(feed().isPostSaved(u"$a"_s));
}

TEST_F(PostCardMenuTest, ARefusedDeletionKeepsTheCardAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(showPost(kMe));
    backend_->refusals.insert(u"deletePost"_s, u"máy chủ từ chối"_s);
    choose(u"delete"_s);
    ASSERT_TRUE(awaitSnackBar(u"Không thể xóa bài viết: máy chủ từ chối"_s));
    EXPECT_EQ(feed().state().posts.size(), 1);
    // The controller still reports its post as present, so the card did not drop it ahead of the
    // backend's answer.
    EXPECT_TRUE(controller()->property("present").toBool());

    backend_->refusals.clear();
    choose(u"delete"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed().state().posts.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    // The card item outlives its post, so the controller can still be asked and must now say that
    // the post is gone.
    EXPECT_FALSE(controller()->property("present").toBool());
}

} // namespace
} // namespace tessaly::features::social
