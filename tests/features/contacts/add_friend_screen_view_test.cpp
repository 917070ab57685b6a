/*
 * Drives the add-friend page in a scene without a session, with a user search whose answers the
 * tests hold back and release. The fixture installs that search in the controller before the page
 * is shown and removes it after the scene is torn down. A typical test types into the search
 * field, moves time on past the typing pause, releases an answer and waits until the controller's
 * searching property is false again. It then checks the controller's properties together with the
 * items on screen. A query that was asked but not released stays pending, so waiting for its end
 * runs into the time ceiling.
 */
#include "app/app_router.h"
#include "core/utils/copy_of.h"
#include "features/contacts/screens/add_friend_controller.h"
#include "shared/widgets/qr/qr_code_item.h"
#include "tests/features/contacts/friends_scene_fixture.h"
#include "tests/support/list_view_lines.h"
#include "tests/support/next_turn.h"
#include "tests/support/quick_items.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlExpression>
#include <QUrl>
#include <map>
#include <memory>

namespace tessaly::features::contacts {
namespace {

using core::MatrixProfile;
using tessaly::testing::OnceGate;

// A user search whose answers the test releases one query at a time, in
// any order; a query without an answer fails.
class HeldSearches {
public:
    // One query's state, shared between the map and the tasks waiting for it. The answer stays
    // empty until release sets it, and an empty answer after the gate has opened means failure.
    struct Held {
        std::shared_ptr<OnceGate> released = std::make_shared<OnceGate>();
        std::optional<QList<MatrixProfile>> answer;
    };

    AddFriendController::UserSearch search()
    {
        // The function copies the two shared pointers instead of capturing this, so it stays valid
        // however long the controller keeps it, and the test still sees its queries through
        // asked().
        return [held = held_, asked = asked_](QString query) {
            // Looking up a new query inserts a null entry, which is filled here or in release,
            // whichever comes first. An answer may therefore be released before its query is
            // asked.
            auto& entry = (*held)[query];
            if (!entry)
                entry = std::make_shared<Held>();
            // Repeated queries are recorded again, so comparing the whole list also proves how
            // many searches ran.
            asked->push_back(query);
            return answerOnRelease(entry);
        };
    }
    void release(const QString& query, std::optional<QList<MatrixProfile>> answer)
    {
        auto& entry = (*held_)[query];
        if (!entry)
            entry = std::make_shared<Held>();
        // The answer has to be in place before the gate opens, since a task that resumes on the
        // opening reads it. In the opposite order the task could find it empty and fail.
        entry->answer = std::move(answer);
        entry->released->open();
    }
    const std::vector<QString>& asked() const { return *asked_; }

private:
    // The entry is taken by value, so the coroutine's frame owns a share of it while suspended.
    // Being static, the coroutine holds no pointer to the HeldSearches object.
    static QCoro::Task<QList<MatrixProfile>> answerOnRelease(std::shared_ptr<Held> entry)
    {
        co_await entry->released->opens();
        // A release with nullopt ends here and becomes the failed search, whereas an empty list is
        // a successful search that found nobody.
        if (!entry->answer)
            throw std::runtime_error("search failed");
        // The result is a copy because the entry stays in the map, where another task for the same
        // query may still read it.
        co_return core::copyOf(*entry->answer);
    }

    std::shared_ptr<std::map<QString, std::shared_ptr<Held>>> held_ =
        std::make_shared<std::map<QString, std::shared_ptr<Held>>>();
    std::shared_ptr<std::vector<QString>> asked_ = std::make_shared<std::vector<QString>>();
};

// Shows the page with the held search in place. The helpers that change or await something call
// settle, so that bindings and items have followed before a test looks at them.
class AddFriendScreenTest : public FriendsSceneTest {
protected:
    void SetUp() override
    {
        // The search goes in before the page is shown, so no query from the page can reach another
        // search.
        AddFriendController::setUserSearchForTesting(searches_.search());
        // A fatal assertion leaves just the function it stands in. Without this wrapper SetUp
        // would go on with a scene that failed to start.
        ASSERT_NO_FATAL_FAILURE(FriendsSceneTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("AddFriendScreen")));
    }
    void TearDown() override
    {
        // The scene goes first, while the held search is still installed. The setter is static, so
        // what it stores would otherwise carry over into the next test, hence the reset with an
        // empty function.
        FriendsSceneTest::TearDown();
        AddFriendController::setUserSearchForTesting({});
    }

    void type(const QString& text)
    {
        // Sets the property directly instead of sending keys, so the whole text arrives as one
        // change and restarts the pause once.
        item(QStringLiteral("addFriendSearch"))->setProperty("text", text);
        settle();
    }
    // Polls until the searching property has the wanted value and returns false when the ceiling
    // is reached. A state that already holds counts at once, so a test must make sure that the
    // search has begun before it waits for false.
    bool awaitSearching(bool searching)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return controller()->property("searching").toBool() == searching;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    QStringList shownResults()
    {
        // Flattens each row to "userId=name", for example "@anh2:example.org=anh2", so one list
        // comparison covers order, count, ids and names.
        QStringList ids;
        for (const QVariant& row : controller()->property("results").toList())
            ids << row.toMap().value(QStringLiteral("userId")).toString() + u'=' +
                       row.toMap().value(QStringLiteral("name")).toString();
        return ids;
    }
    // Taken from the service's default URL, so the expected ids follow that setting instead of
    // repeating a host name here.
    QString serverName() const { return QUrl(core::MatrixService::defaultHomeserverUrl()).host(); }

    HeldSearches searches_;
};

TEST_F(AddFriendScreenTest, WithoutASessionTheStartShowsTheOptionsAndTheQrCardOfThePlaceholderId)
{
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Thêm bạn & Kết nối"));
    EXPECT_TRUE(isShown(QStringLiteral("addFriendOptions")));
    EXPECT_FALSE(isShown(QStringLiteral("addFriendResults")));
    ASSERT_TRUE(isShown(QStringLiteral("ownQrCard")));
    const QString placeholder = QStringLiteral("@user:") + serverName();
    EXPECT_EQ(text(QStringLiteral("ownQrId")), placeholder);
    EXPECT_EQ(text(QStringLiteral("ownQrName")), QStringLiteral("user"));

    auto* code = qobject_cast<widgets::QrCodeItem*>(item(QStringLiteral("ownQrCode")));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->width(), 150);
    EXPECT_EQ(code->text(), placeholder);
    const QImage modules = code->moduleImage();
    ASSERT_FALSE(modules.isNull());
    // The image has one pixel per module, so n is the number of modules on a side and n - 1 is the
    // last row or column.
    const int n = modules.width();
    // The finder patterns' corners in the theme's primary colour, a timing module near-black.
    QQmlExpression theme(qmlContext(scene_), scene_, QStringLiteral("Theme.primary"));
    const QColor primary = theme.evaluate().value<QColor>();
    ASSERT_TRUE(primary.isValid());
    EXPECT_EQ(code->finderColor(), primary);
    // A QR code has finder patterns in three corners: top left, top right and bottom left. The
    // bottom right corner has none and is left out.
    for (const QPoint corner : {QPoint(0, 0), QPoint(n - 1, 0), QPoint(0, n - 1)})
        EXPECT_EQ(modules.pixelColor(corner), primary) << corner.x() << ',' << corner.y();
    // Row 6 holds the horizontal timing pattern, which starts at column 8, after the finder and
    // its separator. Its modules alternate, dark on even columns and light on odd ones, so (8, 6)
    // is painted and (9, 6) must be fully transparent.
    EXPECT_EQ(modules.pixel(8, 6), 0xFF050505u);
    EXPECT_EQ(qAlpha(modules.pixel(9, 6)), 0);
}

TEST_F(AddFriendScreenTest, TypingShowsTheDirectCardAtOnceAndSearchesOnce350MsAfterTheLastChange)
{
    // The second change comes 200 ms after the first and has to restart the pause. Had it not, the
    // first text would be searched 150 ms later, well within the 349 ms checked below.
    type(QStringLiteral("an"));
    advance(200);
    type(QStringLiteral(" anh "));
    // Before the pause is over: the card for the typed text, no search yet.
    ASSERT_TRUE(isShown(QStringLiteral("addFriendDirectConnect")));
    EXPECT_FALSE(isShown(QStringLiteral("addFriendOptions")));
    EXPECT_EQ(text(QStringLiteral("addFriendDirectTarget")), QStringLiteral("@anh:") + serverName());
    advance(349);
    EXPECT_TRUE(searches_.asked().empty());
    EXPECT_FALSE(controller()->property("searching").toBool());
    advance(1);
    // The query is the trimmed text, and the single element shows that "an" was not searched at
    // all.
    ASSERT_EQ(searches_.asked(), std::vector<QString>{QStringLiteral("anh")});
    EXPECT_TRUE(isShown(QStringLiteral("addFriendSearching")));
    EXPECT_FALSE(isShown(QStringLiteral("addFriendDirectConnect")));

    searches_.release(QStringLiteral("anh"), QList<MatrixProfile>{{.userId = QStringLiteral("@anh:example.org"),
                                                                     .displayName = QStringLiteral("Anh <b>Tú</b>")},
                                                                    {.userId = QStringLiteral("@anh2:example.org"),
                                                                     .displayName = QString()}});
    ASSERT_TRUE(awaitSearching(false));
    EXPECT_EQ(text(QStringLiteral("addFriendResultsHeading")), QStringLiteral("Kết quả tìm kiếm (2)"));
    // A result without a name shows its localpart; names stay plain text.
    EXPECT_EQ(shownResults(), (QStringList{QStringLiteral("@anh:example.org=Anh <b>Tú</b>"),
                                           QStringLiteral("@anh2:example.org=anh2")}));
    QQuickItem* first = item(QStringLiteral("addFriendResult_@anh:example.org"));
    ASSERT_NE(first, nullptr);
    // The name is looked up inside this card, since the other result has an item with the same
    // object name.
    EXPECT_EQ(text(QStringLiteral("resultName"), first), QStringLiteral("Anh <b>Tú</b>"));
    EXPECT_EQ(find(QStringLiteral("resultName"), first)->property("textFormat").toInt(), int(Qt::PlainText));
}

TEST_F(AddFriendScreenTest, ALateAnswerOfAnOlderSearchNeverReplacesTheNewerOnesResults)
{
    // Both searches are asked and still waiting when the newer one is answered first.
    type(QStringLiteral("old"));
    advance(350);
    type(QStringLiteral("new"));
    advance(350);
    ASSERT_EQ(searches_.asked(), (std::vector<QString>{QStringLiteral("old"), QStringLiteral("new")}));
    searches_.release(QStringLiteral("new"), QList<MatrixProfile>{{.userId = QStringLiteral("@new:example.org"),
                                                                     .displayName = QStringLiteral("New")}});
    ASSERT_TRUE(awaitSearching(false));
    searches_.release(QStringLiteral("old"), QList<MatrixProfile>{{.userId = QStringLiteral("@old:example.org"),
                                                                     .displayName = QStringLiteral("Old")}});
    // Lets the older answer travel all the way to the controller. Without this the check below
    // could pass merely because the answer had not arrived yet.
    tessaly::testing::runQueuedCalls();
    settle();
    EXPECT_EQ(shownResults(), QStringList{QStringLiteral("@new:example.org=New")});
}

TEST_F(AddFriendScreenTest, AFailedSearchShowsTheDirectCardAndClearingReturnsToTheStart)
{
    type(QStringLiteral("@someone:elsewhere.org"));
    EXPECT_EQ(text(QStringLiteral("addFriendDirectTarget")), QStringLiteral("@someone:elsewhere.org"));
    // Starts the search directly, without waiting for the typing pause.
    QMetaObject::invokeMethod(controller(), "searchNow", Q_ARG(QString, QStringLiteral("@someone:elsewhere.org")));
    // Waiting for true first proves that the search is running. Otherwise the wait for false below
    // could succeed before it had even begun.
    ASSERT_TRUE(awaitSearching(true));
    searches_.release(QStringLiteral("@someone:elsewhere.org"), std::nullopt);
    ASSERT_TRUE(awaitSearching(false));
    EXPECT_TRUE(isShown(QStringLiteral("addFriendDirectConnect")));
    // A failed search still counts as done. Clearing the field is what resets this property and
    // brings back the options.
    EXPECT_TRUE(controller()->property("hasSearched").toBool());

    click(item(QStringLiteral("addFriendSearchClear")));
    EXPECT_EQ(item(QStringLiteral("addFriendSearch"))->property("text").toString(), QString());
    EXPECT_FALSE(controller()->property("hasSearched").toBool());
    EXPECT_TRUE(isShown(QStringLiteral("addFriendOptions")));
    EXPECT_TRUE(isShown(QStringLiteral("ownQrCard")));
}

TEST_F(AddFriendScreenTest, TheTargetOfTheTypedText)
{
    struct Case {
        const char* typed;
        QString target;
    };
    const QString server = serverName();
    // Text without a colon loses its @ signs, wherever they stand, and gets the default server:
    // "b@i@nh" becomes "@binh:" plus the server. Text that already names a server is trimmed and
    // kept, so "@binh:other.org" stays on other.org.
    for (const Case& c : {Case{"binh", QStringLiteral("@binh:") + server},
                          Case{"@binh", QStringLiteral("@binh:") + server},
                          Case{"b@i@nh", QStringLiteral("@binh:") + server},
                          Case{"  @binh:other.org ", QStringLiteral("@binh:other.org")}}) {
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(text(QStringLiteral("addFriendDirectTarget")), c.target) << c.typed;
    }
}

TEST_F(AddFriendScreenTest, FromSevenHundredTwentyPixelsTheQrCardStaysBesideTheResultsInFiveToFourColumns)
{
    struct Case {
        int width;
        bool wide;
    };
    // The two widths sit on either side of the threshold: 751 leaves 719 for the content and must
    // give the narrow layout, in which the results take the QR card's place.
    for (const Case& c : {Case{752, true}, Case{751, false}}) {
        // The content keeps 16 px on each side: 752 leaves the 720 of the threshold.
        ASSERT_NO_FATAL_FAILURE(resize({c.width, 900}));
        // Empties the field first, because the round before left "x" in it and the start would not
        // be showing.
        type(QString());
        EXPECT_TRUE(isShown(QStringLiteral("ownQrCard"))) << c.width;
        type(QStringLiteral("x"));
        EXPECT_EQ(isShown(QStringLiteral("ownQrCard")), c.wide) << c.width;
        EXPECT_EQ(page()->property("wide").toBool(), c.wide) << c.width;
        if (c.wide) {
            const qreal left = item(QStringLiteral("addFriendLeftColumn"))->width();
            const qreal right = item(QStringLiteral("ownQrCard"))->width();
            // Of the 720, 24 are the gap between the columns. The remaining 696 split into about
            // 386.7 and 309.3, a ratio of 1.25.
            EXPECT_NEAR(left / right, 5.0 / 4.0, 0.01);
            EXPECT_NEAR(left + right + 24, 720, 1);
        }
    }
}

TEST_F(AddFriendScreenTest, TheCardAndOptionButtonsSayWhatTheyDid)
{
    click(item(QStringLiteral("ownQrCopy")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("@user:") + serverName());
    EXPECT_EQ(snackBar(), QStringLiteral("📋 Đã sao chép Matrix ID của bạn!"));
    // Shown for 2 s.
    advance(1900);
    // Still shown after 1900 ms and gone after 2100 ms, which brackets the duration without
    // depending on the exact moment it ends.
    EXPECT_FALSE(snackBar().isEmpty());
    advance(200);
    EXPECT_TRUE(snackBar().isEmpty());

    // This desktop has neither a share sheet nor phone contacts.
    click(item(QStringLiteral("ownQrShare")));
    EXPECT_EQ(snackBar(), QStringLiteral("Máy tính này không có bảng chia sẻ của hệ thống. Hãy dùng \"Sao chép ID\"."));
    // The message is hidden so that the next check can't read the old one.
    hideSnackBar();
    click(item(QStringLiteral("optionPhoneContacts")));
    EXPECT_EQ(snackBar(), QStringLiteral("Máy tính này không có danh bạ điện thoại để tìm bạn bè."));
    // This message stays longer than the one for copying: it is still there after 3900 ms and gone
    // by 4100 ms.
    advance(3900);
    EXPECT_FALSE(snackBar().isEmpty());
    advance(200);
    EXPECT_TRUE(snackBar().isEmpty());
}

TEST_F(AddFriendScreenTest, WithoutASessionAChatOrAFriendRequestFailsWithItsText)
{
    type(QStringLiteral("binh"));
    click(item(QStringLiteral("addFriendDirectStart")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !snackBar().isEmpty();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBar(), QStringLiteral("Không thể tạo cuộc trò chuyện: Matrix client not initialized"));
    // The popup for the connection attempt must not stay open over the page once the attempt has
    // failed.
    EXPECT_FALSE(popup(QStringLiteral("addFriendConnecting"))->property("visible").toBool());
    // The next wait ends as soon as there is any message, so a leftover one would satisfy it
    // before the friend request had failed.
    hideSnackBar();

    QMetaObject::invokeMethod(controller(), "sendFriendRequest", Q_ARG(QString, QStringLiteral("@binh:example.org")),
                              Q_ARG(QString, QStringLiteral("Bình")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !snackBar().isEmpty();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBar(), QStringLiteral("Lỗi kết nối: Matrix client not initialized"));
    EXPECT_TRUE(scene_->property("error").toBool());
}

TEST_F(AddFriendScreenTest, AResultsAvatarOpensTheProfileAndItsProfileButtonTheWall)
{
    type(QStringLiteral("binh"));
    advance(350);
    searches_.release(QStringLiteral("binh"), QList<MatrixProfile>{{.userId = QStringLiteral("@binh:example.org"),
                                                                      .displayName = QStringLiteral("Bình")}});
    ASSERT_TRUE(awaitSearching(false));
    QQuickItem* card = item(QStringLiteral("addFriendResult_@binh:example.org"));
    ASSERT_NE(card, nullptr);

    click(find(QStringLiteral("resultAvatar"), card));
    // The profile dialog opens over the window, not the page.
    QObject* dialog = popup(QStringLiteral("userProfileDialog"), page()->window()->contentItem());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("userId").toString(), QStringLiteral("@binh:example.org"));
    EXPECT_EQ(dialog->property("displayName").toString(), QStringLiteral("Bình"));
    // The dialog lies over the whole window, so it is closed before the next click goes to the
    // card beneath it.
    QMetaObject::invokeMethod(dialog, "close");
    settle();

    click(find(QStringLiteral("resultProfile"), card));
    auto* router = view_.engine().singletonInstance<app::AppRouter*>(qmlTypeId("Tessaly.App", 1, 0, "AppRouter"));
    ASSERT_NE(router, nullptr);
    // The user id is percent-encoded to form a single path segment: @ becomes %40 and the colon
    // %3A.
    EXPECT_EQ(router->location(), QStringLiteral("/social-profile/%40binh%3Aexample.org"));
}

// A search over a big organisation: the found users in sight are made, and
// the page scrolls down to the last of them, beside the QR card on a wide window.
TEST_F(AddFriendScreenTest, HundredsOfFoundUsersMakeOnlyTheCardsInSight)
{
    // A width of 1000 is above the 752 needed for two columns, so the QR card must stay visible
    // beside the results.
    ASSERT_NO_FATAL_FAILURE(resize({1000, 800}));
    type(QStringLiteral("nguyen"));
    advance(350);
    QList<MatrixProfile> found;
    for (int i = 0; i < 500; ++i)
        found.append({.userId = QStringLiteral("@nguyen%1:example.org").arg(i),
                      .displayName = QStringLiteral("Nguyễn %1").arg(i)});
    searches_.release(QStringLiteral("nguyen"), found);
    ASSERT_TRUE(awaitSearching(false));
    EXPECT_EQ(text(QStringLiteral("addFriendResultsHeading")), QStringLiteral("Kết quả tìm kiếm (500)"));
    QQuickItem* list = item(QStringLiteral("addFriendScroller"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 500);
    // The list counts 500 rows but may have made fewer than 100 of them. The bound leaves room for
    // rows made just outside the view.
    EXPECT_LT(tessaly::testing::madeLineCount(list), 100);
    EXPECT_TRUE(isShown(QStringLiteral("ownQrCard")));
    EXPECT_TRUE(isShown(QStringLiteral("addFriendResult_@nguyen0:example.org")));

    ASSERT_TRUE(tessaly::testing::scrollToEnd(list));
    settle();
    // The made cards are keyed by what follows the prefix in their object names, here the user id.
    // A last card that was not made gives null.
    QQuickItem* last = tessaly::testing::madeLines(list, QStringLiteral("addFriendResult_")).value(
        QStringLiteral("@nguyen499:example.org"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(text(QStringLiteral("resultName"), last), QStringLiteral("Nguyễn 499"));
    EXPECT_TRUE(tessaly::testing::drawnOnTop(view_.window(), last));
    // Counted again at the end of the list, because cards passed while scrolling must not pile up.
    EXPECT_LT(tessaly::testing::madeLineCount(list), 100);
}

} // namespace
} // namespace tessaly::features::contacts
