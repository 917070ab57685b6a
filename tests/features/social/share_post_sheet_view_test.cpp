/*
 * Tests the share sheet without a server: the feed state is written by the test, rooms come from a
 * fake list, and wall posts go to the fixture's backend, which can hold or refuse them. showCard()
 * writes one post with two shares, rebuilds the scene and opens the sheet, so a test then clicks
 * an entry and looks at where the text went. A successful share closes the sheet, reports on the
 * page and raises the count to 3, while a refused one keeps the sheet open with its error and
 * leaves the count at 2.
 */
#include "app/router_provider.h"
#include "core/utils/post_link.h"
#include "core/rooms/sending/message_send_exception.h"
#include "features/social/providers/share_rooms.h"
#include "platform/router/router.h"
#include "tests/features/social/feed_scene_fixture.h"
#include "tests/features/social/share_sheet_driver.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Rooms the test lists; sends are written down and refused with the message the test gave.
class ListedShareRooms : public ShareRooms {
public:
    std::vector<ShareRoom> rooms() override { return listed; }
    QCoro::Task<void> sendText(QString roomId, QString text) override
    {
        // Written down before the refusal is looked at, so refused attempts appear in the list too
        // and tests have to count them.
        sent.append({roomId, text});
        if (refusal)
            throw core::MessageSendException(*refusal, u"ROOM_NOT_FOUND"_s);
        co_return;
    }

    std::vector<ShareRoom> listed;
    QList<std::pair<QString, QString>> sent;
    // While set, each send fails with this text; resetting it lets the next one through.
    std::optional<QString> refusal;
};

// The share sheet opened from a card of a snack bar host, over a feed state the test writes.
class SharePostSheetTest : public ShareSheetDriver<FeedSceneTest> {
protected:
    // The slash and the hash sign would split or cut a URL, so this id shows whether links encode
    // it: in kLink they become %2F and %23, while the dollar sign and the colon stay.
    static inline const QString kPost = u"$post/1#a:hs"_s;
    static inline const QString kLink = u"https://orvex.example/posts/$post%2F1%23a:hs"_s;

    SharePostSheetTest() : ShareSheetDriver({900, 1000}) {}

    // The fake rooms and the environment are put in place before the base SetUp() runs.
    void SetUp() override
    {
        auto rooms = std::make_unique<ListedShareRooms>();
        rooms_ = rooms.get();
        // Twenty rooms are more than the fifteen the sheet offers, so the limit becomes visible.
        for (int i = 1; i <= 20; ++i)
            rooms_->listed.push_back({.roomId = u"!room%1:hs"_s.arg(i), .name = u"Phòng %1"_s.arg(i)});
        // The provider takes ownership here. rooms_ is only a borrowed pointer through which tests
        // change the list and the refusal, so it must not be deleted.
        providers_.override(shareRoomsProvider, std::unique_ptr<ShareRooms>(std::move(rooms)));
        // kLink is spelled out with a fixed base address, so a value left in the environment must
        // not reach the test.
        qunsetenv("TESSALY_PUBLIC_WEB_URL");
        ShareSheetDriver::SetUp();
    }

    // May be called again within a test, as the loop over wall shares does: it puts the feed back
    // to a single post with two shares and replaces the scene. Call it inside
    // ASSERT_NO_FATAL_FAILURE, because a fatal failure in a helper ends the helper and not the
    // test.
    void showCard(QStringList media = {})
    {
        core::FeedState state;
        core::PostDto::Fields fields{
            .id = kPost,
            .roomId = u"!wall:hs"_s,
            .content = u"Họp tổng kết quý"_s,
            .mediaUrls = std::move(media),
            .sharesCount = 2,
            .author = core::PostAuthorDto({.id = u"@lan:hs"_s, .matrixId = u"@lan:hs"_s, .displayName = u"Lan Anh"_s})};
        state.posts = {core::PostDto(std::move(fields))};
        setState(state);
        delete scene_;
        // panel() searches scene_ whenever it is not null, so the deleted scene must not stay
        // behind in it.
        scene_ = nullptr;
        show(u"import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
             " PostCard { objectName: \"card\"; width: parent.width; postId: \"%1\" } }"_s.arg(kPost));
        openSheet();
    }
    void openSheet()
    {
        click(item(u"postShare"_s));
        ASSERT_TRUE(sheetOpen());
    }
    // Without an open sheet, or without an item of that name, the answer is false and not a crash,
    // which lets tests ask for parts that were left out.
    bool shownInSheet(const QString& name)
    {
        QQuickItem* found = panel() ? find(name, panel()) : nullptr;
        return found && found->isVisible();
    }
    // Reads the first post without a check, so it fits only while the feed is not empty and the
    // shared post stands in front.
    qint64 shares() { return feed().state().posts.front().sharesCount(); }
    void writeNote(const QString& note)
    {
        // Sets the property directly instead of typing, so no focus or key handling is involved.
        inSheet(u"shareNote"_s)->setProperty("text", note);
        settle();
    }

    ListedShareRooms* rooms_ = nullptr;
};

TEST_F(SharePostSheetTest, TheCardOpensTheSheetWithTheFirstFifteenRoomsAndTheEncodedLink)
{
    ASSERT_NO_FATAL_FAILURE(showCard());
    EXPECT_EQ(providers_.read(app::routerProvider).stack().size(), 1) << "a sheet, not a page";
    // What the controller offers is checked at both ends: fifteen of the twenty rooms, from the
    // first to the fifteenth, in the order of the list.
    const QVariantList offered = share()->property("rooms").toList();
    ASSERT_EQ(offered.size(), 15);
    EXPECT_EQ(offered.front().toMap().value(u"name"_s), u"Phòng 1"_s);
    EXPECT_EQ(offered.back().toMap().value(u"name"_s), u"Phòng 15"_s);
    EXPECT_TRUE(shownInSheet(u"shareRoomsHeading"_s));
    EXPECT_EQ(text(u"shareActionSubtitle"_s, inSheet(u"shareCopyLink"_s)), kLink);
    shoot(u"share_post_sheet"_s);

    click(inSheet(u"shareCopyLink"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kLink);
    EXPECT_TRUE(until([&] { return !sheetOpen(); }));
    EXPECT_EQ(snackBar(), u"🔗 Đã sao chép liên kết bài viết"_s);
    EXPECT_EQ(shares(), 2) << "a copied link is no share";
}

TEST_F(SharePostSheetTest, TheRoutesPageShowsTheSameSheetAndLeavesWhenItCloses)
{
    ASSERT_NO_FATAL_FAILURE(showCard());
    // The card's sheet has to go first, otherwise panel() could find it in place of the one the
    // page shows.
    QMetaObject::invokeMethod(view_.window().findChild<QObject*>(u"sharePostSheet"_s), "close");
    platform::router::Router& router = providers_.read(app::routerProvider);
    // The share page is pushed on top of the feed, so the stack holds two pages and its return to
    // 1 below shows that the page left by itself. The id is encoded for the path, since its slash
    // would otherwise split the segment.
    router.go(u"/feed"_s);
    router.push(u"/post/"_s + core::encodePostIdSegment(kPost) + u"/share"_s);
    // The screen as the route builds it, with the id the route decoded.
    const platform::router::Page page = router.build(router.current(), {{900, 1000}});
    ASSERT_TRUE(page.view.endsWith(u"/SharePostScreen"_s)) << page.view.toStdString();
    EXPECT_EQ(page.properties.value(u"postId"_s).toString(), kPost);
    delete scene_;
    scene_ = nullptr;
    show(u"import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
         " SharePostScreen { anchors.fill: parent; postId: \"%1\" } }"_s.arg(page.properties.value(u"postId"_s).toString()));
    ASSERT_TRUE(until([&] { return sheetOpen(); }));
    EXPECT_EQ(share()->property("found").toBool(), true);
    EXPECT_EQ(share()->property("rooms").toList().size(), 15);
    shoot(u"share_post_page"_s);
    click(inSheet(u"shareCopyContent"_s));
    EXPECT_EQ(router.stack().size(), 1);
    EXPECT_EQ(snackBar(), u"📋 Đã sao chép nội dung bài viết"_s);
}

TEST_F(SharePostSheetTest, WithoutRoomsTheStripAndItsHeadingAreLeftOut)
{
    // Emptied after SetUp() filled the list and before the card opens the sheet.
    rooms_->listed.clear();
    ASSERT_NO_FATAL_FAILURE(showCard());
    EXPECT_FALSE(shownInSheet(u"shareRoomsHeading"_s));
    EXPECT_FALSE(shownInSheet(u"shareRooms"_s));
}

TEST_F(SharePostSheetTest, SharingToTheOwnWallPostsTheTextWithTheMediaAndOnlyThenCountsIt)
{
    // The second note has blanks around it, and the published text expects them trimmed. Without a
    // note the text names the author; with one, the note stands above the quote and the name is
    // dropped.
    const struct {
        const char* note;
        QString published;
    } cases[] = {
        {"", u"Đã chia sẻ bài viết của Lan Anh: \"Họp tổng kết quý\""_s},
        {"  Cả nhà xem nhé  ", u"Cả nhà xem nhé\n\nĐã chia sẻ: \"Họp tổng kết quý\""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Earlier rounds must not count, as exactly one publication is expected per case.
        backend_->publications.clear();
        // Holding the call freezes the share halfway, so the disabled button, the spinner and the
        // untouched count can be seen before release() lets it finish.
        backend_->held = {u"publishPost"_s};
        ASSERT_NO_FATAL_FAILURE(showCard({u"mxc://hs/a"_s, u"mxc://hs/b"_s}));
        writeNote(QString::fromUtf8(c.note));
        click(inSheet(u"shareNow"_s));
        ASSERT_TRUE(until([&] { return backend_->waiting() == 1; }));
        EXPECT_FALSE(inSheet(u"shareNow"_s)->isEnabled());
        EXPECT_TRUE(shownInSheet(u"shareSpinner"_s));
        EXPECT_EQ(shares(), 2);
        backend_->release();
        ASSERT_TRUE(until([&] { return !sheetOpen(); }));
        ASSERT_EQ(backend_->publications.size(), 1u);
        EXPECT_EQ(backend_->publications.front().content, c.published);
        EXPECT_EQ(backend_->publications.front().mediaUrls, (QStringList{u"mxc://hs/a"_s, u"mxc://hs/b"_s}));
        // Looked up by id, because after a share to our own wall the first post of the feed need
        // not be the original, and shares() reads just the first.
        const auto shared = core::findPost(feed().state().posts, kPost);
        ASSERT_TRUE(shared);
        EXPECT_EQ(shared->sharesCount(), 3);
        EXPECT_EQ(snackBar(), u"✅ Đã chia sẻ bài viết lên Nhật ký của bạn!"_s);
        // Clears the message so that the next round cannot pass on this one's text.
        hideSnackBar();
    }
}

TEST_F(SharePostSheetTest, ARefusedWallShareKeepsTheSheetTheNoteAndTheCount)
{
    // Refuses the wall post with a given reason, which must show up behind the sheet's own prefix.
    backend_->refusals.insert(u"publishPost"_s, u"Máy chủ Matrix không xác nhận bài viết."_s);
    ASSERT_NO_FATAL_FAILURE(showCard());
    writeNote(u"Xem này"_s);
    click(inSheet(u"shareNow"_s));
    ASSERT_TRUE(until([&] { return !sheetMessage().isEmpty(); }));
    EXPECT_EQ(sheetMessage(), u"Lỗi chia sẻ: "
                              "Máy chủ Matrix không xác nhận bài viết."_s);
    EXPECT_TRUE(sheetOpen());
    EXPECT_EQ(inSheet(u"shareNote"_s)->property("text").toString(), u"Xem này"_s);
    EXPECT_TRUE(inSheet(u"shareNow"_s)->isEnabled());
    EXPECT_EQ(shares(), 2);
}

TEST_F(SharePostSheetTest, ARoomGetsTheMessageNamingTheFirstPictureAndOnlyASentOneCounts)
{
    ASSERT_NO_FATAL_FAILURE(showCard({u"mxc://hs/first"_s, u"mxc://hs/second"_s}));
    rooms_->refusal = u"Không tìm thấy phòng chat. Vui lòng tải lại ứng dụng."_s;
    // Entries count from zero, so shareRoom_2 is the third room: !room3:hs with the name Phòng 3.
    click(inSheet(u"shareRoom_2"_s));
    ASSERT_TRUE(until([&] { return !sheetMessage().isEmpty(); }));
    EXPECT_EQ(sheetMessage(), u"Lỗi gửi tin nhắn: Không tìm thấy phòng chat. Vui lòng tải lại ứng dụng."_s);
    EXPECT_TRUE(sheetOpen());
    EXPECT_EQ(shares(), 2);

    rooms_->refusal.reset();
    // Removes the error of the first attempt from the sheet before the same room is tried again.
    QMetaObject::invokeMethod(panel(), "hideCurrent");
    click(inSheet(u"shareRoom_2"_s));
    ASSERT_TRUE(until([&] { return !sheetOpen(); }));
    // Two entries, because the fake also wrote down the refused attempt. Both must carry the same
    // room and text, yet the count below rises by one only.
    ASSERT_EQ(rooms_->sent.size(), 2);
    const QString expected = u"📢 [Chia sẻ bài viết từ Nhật ký]\n👤 Tác giả: Lan Anh\n📝 \"Họp tổng kết quý\"\n🔗 "_s
                             + kLink + u"\n\U0001F5BC\uFE0F mxc://hs/first"_s;
    for (const auto& [roomId, message] : rooms_->sent) {
        EXPECT_EQ(roomId, u"!room3:hs"_s);
        EXPECT_EQ(message, expected);
    }
    EXPECT_EQ(shares(), 3);
    EXPECT_EQ(snackBar(), u"✅ Đã gửi bài viết tới Phòng 3"_s);
}

TEST_F(SharePostSheetTest, TheTextAndTheAnnouncementGoToTheClipboardAndCloseTheSheet)
{
    const struct {
        const char* entry;
        QString clipboard;
        QString message;
    } cases[] = {
        {"shareCopyContent", u"Họp tổng kết quý"_s, u"📋 Đã sao chép nội dung bài viết"_s},
        {"shareExternal",
         u"📢 Bài viết từ Tessaly@Orvex của Lan Anh:\n\nHọp tổng kết quý\n\nXem bài viết tại: "_s + kLink,
         u"📋 Đã sao chép nội dung bài viết vào bộ nhớ tạm"_s},
    };
    ASSERT_NO_FATAL_FAILURE(showCard());
    // Each entry closes the sheet, so it is opened again from the card for the next case; the
    // first round uses the one showCard() opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        if (!sheetOpen()) {
            ASSERT_NO_FATAL_FAILURE(openSheet());
        }
        click(inSheet(QString::fromLatin1(c.entry)));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
        EXPECT_TRUE(until([&] { return !sheetOpen(); }));
        EXPECT_EQ(snackBar(), c.message);
        hideSnackBar();
    }
    // Checked after both cases: copying to the clipboard leaves the count at 2.
    EXPECT_EQ(shares(), 2);
}

TEST_F(SharePostSheetTest, APostTheFeedDoesNotHoldShowsOnlyThatItWasNotFound)
{
    ASSERT_NO_FATAL_FAILURE(showCard());
    // The post vanishes while its sheet is open, so the sheet has to switch to the notice without
    // being reopened.
    feed().changeState({.posts = QList<core::PostDto>{}});
    settle();
    EXPECT_TRUE(shownInSheet(u"shareNotFound"_s));
    EXPECT_EQ(inSheet(u"shareNotFound"_s)->property("text").toString(), u"Không tìm thấy bài viết để chia sẻ"_s);
    EXPECT_FALSE(shownInSheet(u"shareNow"_s));
    EXPECT_FALSE(shownInSheet(u"shareCopyLink"_s));
}

} // namespace
} // namespace tessaly::features::social
