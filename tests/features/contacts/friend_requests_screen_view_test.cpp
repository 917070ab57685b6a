/*
 * Shows the requests page in a test scene over a fake repository and checks its texts, its buttons
 * and how often it reads its lists. SetUp fills the fake with two received requests and one sent,
 * shows the page and waits for both lists to load. The tests then click or call the page's
 * controller, and compare the items on the page with the calls and read counters kept by the fake.
 * Failures are produced by setting a text on the fake, and the page is expected to show that text
 * after "Lỗi: ".
 */
#include "core/l10n/relative_time_vi.h"
#include "tests/features/contacts/fake_friends_repository.h"
#include "tests/features/contacts/friends_scene_fixture.h"

namespace tessaly::features::contacts {
namespace {

// The requests page over requests the test lists; no room service knows
// their rooms, so the other party shows his localpart.
class FriendRequestsScreenTest : public FriendsSceneTest {
protected:
    void SetUp() override
    {
        // As the app does at start-up.
        core::registerVietnameseRelativeTimeMessages();
        // The fake has to be in place and filled before the page is shown, because the page's
        // first load already reads these lists.
        fake_ = FakeFriendsRepository::install(providers_);
        const QDateTime now = QDateTime::currentDateTime();
        // In a received request the account is the receiver and in a sent one the sender; the card
        // shows whichever party is not the account. The ages of 120 seconds and 3 days make the
        // time texts fall into minutes and days.
        fake_->pending = {FakeFriendsRepository::requestOf(QStringLiteral("!direct:example.org"),
                                                           QStringLiteral("@binh_tran:example.org"), kMe,
                                                           QStringLiteral("Lời mời kết nối trò chuyện"), now.addSecs(-120)),
                          FakeFriendsRepository::requestOf(QStringLiteral("!group:example.org"),
                                                           QStringLiteral("@chi:example.org"), kMe,
                                                           QStringLiteral("Lời mời tham gia nhóm \"Dự án <b>A</b>\""),
                                                           now.addDays(-3))};
        fake_->sent = {FakeFriendsRepository::requestOf(QStringLiteral("!sent:example.org"), kMe,
                                                        QStringLiteral("@dung:example.org"),
                                                        QStringLiteral("Đang chờ phản hồi kết nối"), now.addSecs(-3600))};
        ASSERT_NO_FATAL_FAILURE(FriendsSceneTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("FriendRequestsScreen")));
        ASSERT_TRUE(awaitLoaded());
    }
    // Waits until both statuses have left 0. A failed load ends the wait too, since its status is
    // 1, so this says that loading is over and not that it went well.
    bool awaitLoaded()
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return controller()->property("receivedStatus").toInt() != 0
                       && controller()->property("sentStatus").toInt() != 0;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // Looks only inside the one card, as every card has items with the same object names. An item
    // that is not found gives an empty string, which then fails the comparison instead of
    // crashing.
    QString cardText(const QString& card, const char* name)
    {
        QQuickItem* found = find(QString::fromLatin1(name), item(QStringLiteral("request_") + card));
        return found ? found->property("text").toString() : QString();
    }
    // The text and whether it had the error look, then the host cleared.
    std::pair<QString, bool> awaitSnackBar()
    {
        const bool appeared = QTest::qWaitFor(
            [&] {
                settle();
                return !snackBar().isEmpty();
            },
            tessaly::testing::kAwaitCeilingMs);
        // The text and the error flag are both read before the host is cleared. Without the
        // clearing, the next wait would end at once on the message of the previous answer.
        const std::pair<QString, bool> shown{appeared ? snackBar() : QString(), scene_->property("error").toBool()};
        hideSnackBar();
        return shown;
    }

    static inline const QString kMe = QStringLiteral("@me:example.org");
    std::shared_ptr<FakeFriendsRepository> fake_;
};

TEST_F(FriendRequestsScreenTest, ReceivedRequestsShowTheSenderTheirMessageAndTheTimeSinceInVietnamese)
{
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Lời mời kết bạn"));
    EXPECT_EQ(text(QStringLiteral("requestsTabReceived")), QStringLiteral("Đã nhận"));
    EXPECT_EQ(text(QStringLiteral("requestsTabSent")), QStringLiteral("Đã gửi"));
    EXPECT_EQ(cardText(QStringLiteral("!direct:example.org"), "requestName"), QStringLiteral("binh_tran"));
    EXPECT_EQ(cardText(QStringLiteral("!direct:example.org"), "requestMessage"),
              QStringLiteral("Lời mời kết nối trò chuyện"));
    // The tags in the group's name must arrive in the text property exactly as they were written.
    EXPECT_EQ(cardText(QStringLiteral("!group:example.org"), "requestMessage"),
              QStringLiteral("Lời mời tham gia nhóm \"Dự án <b>A</b>\""));
    const QString twoMinutes = cardText(QStringLiteral("!direct:example.org"), "requestTime");
    // Only the unit is compared, so the test does not depend on the exact count or on the words
    // around it.
    EXPECT_TRUE(twoMinutes.contains(u"phút")) << twoMinutes.toStdString();
    const QString threeDays = cardText(QStringLiteral("!group:example.org"), "requestTime");
    EXPECT_TRUE(threeDays.contains(u"ngày")) << threeDays.toStdString();
}

TEST_F(FriendRequestsScreenTest, SentRequestsWaitInOrangeWithoutButtons)
{
    // The first tab is the one shown at the start, so the sent list has to be opened before its
    // card is checked.
    click(item(QStringLiteral("requestsTabSent")));
    QQuickItem* card = item(QStringLiteral("request_!sent:example.org"));
    ASSERT_NE(card, nullptr);
    QQuickItem* message = find(QStringLiteral("requestMessage"), card);
    // The request itself carries the longer "Đang chờ phản hồi kết nối"; for sent requests the
    // page puts its own shorter text in place of the message.
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Đang chờ phản hồi"));
    EXPECT_EQ(message->property("color").value<QColor>(), QColor(0xFFF59E0B));
    EXPECT_EQ(cardText(QStringLiteral("!sent:example.org"), "requestName"), QStringLiteral("dung"));
    // The buttons are still found in a sent card and are merely hidden, so the check is on
    // visibility and not on absence.
    EXPECT_FALSE(find(QStringLiteral("requestAccept"), card)->isVisible());
    EXPECT_FALSE(find(QStringLiteral("requestReject"), card)->isVisible());
}

TEST_F(FriendRequestsScreenTest, AnAnswerIsConfirmedOnlyWhenItWorkedAndTheListsAreReadAgainEitherWay)
{
    // One answer: the button clicked, the error the fake raises (empty for none), the snack bar
    // text expected, and how many more times the friend list is read.
    struct Case {
        const char* button;
        const char* failure;
        QString said;
        int friendReads;
    };
    // The friend list of another page, alive meanwhile: only an accept reads it again.
    platform::Subscription friendList = providers_.listen(friendsListProvider, [](auto&) {});
    // The first read belongs to the subscription itself. It has to be over before the loop starts,
    // or it would be counted as caused by the first answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake_->friendReads == 1; }, tessaly::testing::kAwaitCeilingMs));
    int pendingReads = fake_->pendingReads;
    // A refused accept reads the friend list again just like one that worked, while a reject
    // leaves it alone in both outcomes. For example, the third row shows "Lỗi: join refused" in
    // the error look and still adds one friend read.
    for (const Case& c : {Case{"requestAccept", "", QStringLiteral("Đã chấp nhận lời mời kết bạn"), 1},
                          Case{"requestReject", "", QStringLiteral("Đã từ chối lời mời kết bạn"), 0},
                          Case{"requestAccept", "join refused", QStringLiteral("Lỗi: join refused"), 1},
                          Case{"requestReject", "leave refused", QStringLiteral("Lỗi: leave refused"), 0}}) {
        fake_->actionFailure = QString::fromLatin1(c.failure);
        const int friendReads = fake_->friendReads;
        click(find(QString::fromLatin1(c.button), item(QStringLiteral("request_!direct:example.org"))));
        const auto [said, red] = awaitSnackBar();
        EXPECT_EQ(said, c.said) << c.button << ' ' << c.failure;
        EXPECT_EQ(red, QByteArray(c.failure).size() > 0) << c.button << ' ' << c.failure;
        // Each answer must lead to exactly one more read of the pending list. The fake keeps the
        // request, so the card comes back after the reload, and the next round can click it only
        // once it is there again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return fake_->pendingReads == pendingReads + 1
                       && find(QStringLiteral("request_!direct:example.org"), view_.window().contentItem());
            },
            tessaly::testing::kAwaitCeilingMs));
        // The count becomes the baseline for the next round, which again expects one more.
        pendingReads = fake_->pendingReads;
        EXPECT_EQ(fake_->friendReads - friendReads, c.friendReads) << c.button << ' ' << c.failure;
    }
    // The fake notes an answer before or despite its failure, so each list holds the room twice:
    // once from the round that worked and once from the refused one.
    EXPECT_EQ(fake_->accepted, (QStringList{QStringLiteral("!direct:example.org"), QStringLiteral("!direct:example.org")}));
    EXPECT_EQ(fake_->rejected, (QStringList{QStringLiteral("!direct:example.org"), QStringLiteral("!direct:example.org")}));
}

TEST_F(FriendRequestsScreenTest, EmptyListsAndAFailedLoadShowTheirTexts)
{
    fake_->pending.clear();
    fake_->sent.clear();
    QMetaObject::invokeMethod(controller(), "refreshReceived");
    QMetaObject::invokeMethod(controller(), "refreshSent");
    // SetUp left two received requests and one sent, so the wait has a real change to see before
    // the empty texts are checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return controller()->property("received").toList().isEmpty() && controller()->property("sent").toList().isEmpty();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(find(QStringLiteral("emptyText"), item(QStringLiteral("requestsReceived")))->property("text").toString(),
              QStringLiteral("Không có lời mời nào đang chờ"));
    EXPECT_EQ(find(QStringLiteral("emptyText"), item(QStringLiteral("requestsSent")))->property("text").toString(),
              QStringLiteral("Chưa gửi lời mời nào"));

    // From here the fake's pending read fails. The list has to be asked for again, as the page
    // does not notice a change in the fake by itself.
    fake_->pendingFailure = QStringLiteral("no client");
    QMetaObject::invokeMethod(controller(), "refreshReceived");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            // Status 1 is the failed load, the state in which the page shows requestsError.
            return controller()->property("receivedStatus").toInt() == 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("requestsError")), QStringLiteral("Lỗi: no client"));
}

} // namespace
} // namespace tessaly::features::contacts
