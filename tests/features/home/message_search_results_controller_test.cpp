/*
 * Drives the search results controller against a fake search service that records the calls it
 * gets and lets a test answer or fail one by its index. A test sets a query, lets the debounce run
 * out in waitForCall, answers the call, and runs the event loop through settle before it looks at
 * the controller. The controller reaches the fake through a callback over the fixture's service_,
 * so a test can take the service away or swap it. An empty room id searches all rooms in one go,
 * while a single room pages back through its history with tokens.
 */
#include "features/home/room_tools/message_search_results_controller.h"
#include "tests/features/home/fake_message_search.h"
#include "tests/support/next_signal.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using namespace std::chrono_literals;
using core::MessageSearchHit;
using core::MessageSearchPage;
using core::MessageSearchResult;

// A larger minutesAgo makes an older hit, so hit("$new", 1) belongs above hit("$old", 90). The
// default body holds "abc", the query used by the tests that read rows.
MessageSearchHit hit(const char* eventId, int minutesAgo, const char* body = "abc found here",
                     const char* room = "!r:hs")
{
    MessageSearchHit h;
    h.roomId = QString::fromUtf8(room);
    h.eventId = QString::fromUtf8(eventId);
    h.senderName = QStringLiteral("An");
    h.body = QString::fromUtf8(body);
    h.timestamp = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    h.roomName = QStringLiteral("Phòng A");
    return h;
}

// The token is where an older search goes on from, and nullopt means there is no such place.
// reachedStart ends the paging even when a token comes with it.
MessageSearchPage page(QList<MessageSearchHit> hits, std::optional<QString> token, bool reachedStart = false)
{
    MessageSearchPage p;
    p.hits = std::move(hits);
    p.nextBatch = std::move(token);
    p.reachedStart = reachedStart;
    return p;
}

// service_ is declared before controller_, so the controller is destroyed first and its source
// callback never outlives the member it reads.
class MessageSearchResultsControllerTest : public ::testing::Test {
protected:
    void SetUp() override { open(QString()); }

    // Replaces the controller, which destroys the one before it along with its query and rows. The
    // properties are set before componentComplete, the order in which a QML engine sets up an
    // object.
    void open(const QString& roomId)
    {
        controller_ = std::make_unique<MessageSearchResultsController>();
        controller_->setRoomId(roomId);
        controller_->setLimit(20);
        // Captures the fixture and not the pointer, so an assignment to service_ shows the next
        // time the controller asks for its service.
        controller_->setSource([this] { return service_; });
        controller_->componentComplete();
    }

    // Waits out the debounce until the fake got its next call.
    void waitForCall(qsizetype count)
    {
        // The count is the total since this fake was made, so the second search of a test is
        // waitForCall(2). More calls than that pass as well, which is why tests that need an exact
        // number compare the size afterwards. A timeout here leaves this helper but not the test
        // that called it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service_->calls.size() >= count; },
                                    int(testing::kAwaitCeiling.count())));
    }
    // Runs the event loop once, so that an answer delivered through it has reached the controller
    // before the expectations read its state.
    void settle() { QTest::qWait(0); }

    std::shared_ptr<FakeMessageSearch> service_ = std::make_shared<FakeMessageSearch>();
    std::unique_ptr<MessageSearchResultsController> controller_;
};

// The length counts after trimming: "  a  " is five characters long but still a query of one.
TEST_F(MessageSearchResultsControllerTest, AQueryShorterThanTwoCharactersShowsTheHintAndSearchesNothing)
{
    for (const char* query : {"", "a", "  a  ", "   "}) {
        controller_->setQuery(QString::fromUtf8(query));
        EXPECT_FALSE(controller_->hasQuery()) << query;
        EXPECT_FALSE(controller_->loading()) << query;
    }
    // A search would start only after the debounce, so an empty call list right after setQuery
    // would prove nothing.
    QTest::qWait(500);
    EXPECT_TRUE(service_->calls.isEmpty());
}

TEST_F(MessageSearchResultsControllerTest, TypingWithinTheDebounceStartsOneSearchForTheLastText)
{
    controller_->setQuery(QStringLiteral("ab"));
    EXPECT_TRUE(controller_->loading()) << "loading during the wait";
    // Timers fire in the order of their deadlines, however late: the change at
    // 200 ms comes before the first wait ends, the look 250 ms after it before
    // the restarted wait ends.
    bool searchedBeforeTheRestartedWait = true;
    // Declared after the flag and so destroyed before it: a timer still pending when the test ends
    // is dropped with its context and can't write to a dead local.
    QObject context;
    QTimer::singleShot(200ms, &context, [&] {
        controller_->setQuery(QStringLiteral(" abc "));
        QTimer::singleShot(250ms, &context, [&] { searchedBeforeTheRestartedWait = !service_->calls.isEmpty(); });
    });
    waitForCall(1);
    // The flag starts as true, so this also fails when the look never took place.
    EXPECT_FALSE(searchedBeforeTheRestartedWait) << "the wait starts again with every change";
    // Leaves time for a second search, such as one for the abandoned "ab", before the calls are
    // counted.
    QTest::qWait(400);
    ASSERT_EQ(service_->calls.size(), 1);
    EXPECT_TRUE(service_->calls[0]->allRooms);
    EXPECT_EQ(service_->calls[0]->query, QStringLiteral("abc"));
    EXPECT_EQ(service_->calls[0]->limit, 20);
}

TEST_F(MessageSearchResultsControllerTest, AllRoomsHitsAreShownNewestFirstWithRoomAndSenderAndMarkedSnippet)
{
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    MessageSearchResult result;
    // Given oldest first, so the order of the rows below comes from the controller's sorting and
    // not from the answer.
    result.hits = {hit("$old", 90), hit("$new", 1, "<b>abc</b> & more")};
    result.partial = true;
    service_->answer(0, result);
    settle();

    EXPECT_FALSE(controller_->loading());
    EXPECT_TRUE(controller_->searched());
    EXPECT_TRUE(controller_->partial());
    EXPECT_FALSE(controller_->showsOlder()) << "all rooms never pages";
    const QVariantList rows = controller_->rows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap first = rows[0].toMap();
    // The key joins the room id and the event id, which keeps rows of different rooms apart in an
    // all-rooms search.
    EXPECT_EQ(first.value(QStringLiteral("key")).toString(), QStringLiteral("search-!r:hs-$new"));
    EXPECT_EQ(first.value(QStringLiteral("title")).toString(), QStringLiteral("Phòng A · An"));
    const QString snippet = first.value(QStringLiteral("snippet")).toString();
    // The message's own angle brackets and ampersand arrive escaped, so the highlight around the
    // match is the one piece of live markup in the snippet.
    EXPECT_TRUE(snippet.startsWith(QStringLiteral("&lt;b&gt;<b><span style=\"color:#493200;background-color:#FFE7A3\">abc</span></b>")))
        << snippet.toStdString();
    EXPECT_TRUE(snippet.contains(QStringLiteral("&amp; more")));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("key")).toString(), QStringLiteral("search-!r:hs-$old"));

    QSignalSpy opened(controller_.get(), &MessageSearchResultsController::result);
    controller_->open(0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toMap().value(QStringLiteral("eventId")).toString(), QStringLiteral("$new"));
    EXPECT_FALSE(opened[0][0].toMap().contains(QStringLiteral("threadRootId")));
}

TEST_F(MessageSearchResultsControllerTest, AnAnswerForAnOlderQueryIsDroppedAndItsSearchSeesItselfCancelled)
{
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    controller_->setQuery(QStringLiteral("xyz"));
    // The running search is cancelled by the change of text itself, before the debounce of the new
    // query has run out.
    EXPECT_TRUE(service_->cancelled(0));
    MessageSearchResult late;
    late.hits = {hit("$late", 1)};
    service_->answer(0, late);
    settle();
    EXPECT_TRUE(controller_->rows().isEmpty());
    // Still loading on behalf of "xyz", whose search has not been called yet; the late answer must
    // not end that wait.
    EXPECT_TRUE(controller_->loading());
    EXPECT_FALSE(controller_->searched());

    waitForCall(2);
    service_->answer(1, MessageSearchResult{});
    settle();
    EXPECT_TRUE(controller_->showsNoMatch());
}

TEST_F(MessageSearchResultsControllerTest, ACancelledAnswerChangesNothing)
{
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    MessageSearchResult cancelled;
    cancelled.cancelled = true;
    cancelled.hits = {hit("$x", 1)};
    service_->answer(0, cancelled);
    settle();
    // A cancelled answer does not count as an end of the search: its hit is ignored and the
    // loading state stays as it was.
    EXPECT_TRUE(controller_->loading());
    EXPECT_FALSE(controller_->searched());
    EXPECT_TRUE(controller_->rows().isEmpty());
}

TEST_F(MessageSearchResultsControllerTest, AFailureKeepsEarlierHitsAndRetryPagesOnWhenHistoryIsLeft)
{
    open(QStringLiteral("!r:hs"));
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    EXPECT_FALSE(service_->calls[0]->allRooms);
    EXPECT_FALSE(service_->calls[0]->endToken.has_value()) << "a fresh search passes no token";
    service_->answer(0, page({hit("$a", 5)}, QStringLiteral("t1")));
    settle();
    ASSERT_TRUE(controller_->showsOlder());
    EXPECT_EQ(controller_->rows()[0].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("An"))
        << "one room: the sender alone";

    controller_->searchOlder();
    EXPECT_TRUE(controller_->loading());
    // An older search skips the debounce, so its call is there at once and no waitForCall is
    // needed.
    ASSERT_EQ(service_->calls.size(), 2);
    EXPECT_EQ(service_->calls[1]->endToken, QStringLiteral("t1"));
    service_->fail(1);
    settle();
    EXPECT_TRUE(controller_->failed());
    EXPECT_FALSE(controller_->loading());
    EXPECT_EQ(controller_->rows().size(), 1) << "the hits found before stay";

    controller_->retry();
    ASSERT_EQ(service_->calls.size(), 3);
    EXPECT_EQ(service_->calls[2]->endToken, QStringLiteral("t1")) << "retried as an older search";
    EXPECT_FALSE(controller_->failed());
    // The page repeats "$a", which is already shown: one row before, two hits in the answer and
    // one duplicate make two rows.
    service_->answer(2, page({hit("$a", 5), hit("$b", 50)}, QStringLiteral("t2")));
    settle();
    EXPECT_EQ(controller_->rows().size(), 2);
    EXPECT_TRUE(controller_->showsOlder());
}

TEST_F(MessageSearchResultsControllerTest, AFreshRetryShowsItsProgressAndItsAnswerEndsTheFailure)
{
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    service_->fail(0);
    settle();
    ASSERT_TRUE(controller_->failed());
    EXPECT_FALSE(controller_->searched());

    controller_->retry();
    EXPECT_TRUE(controller_->loading());
    EXPECT_FALSE(controller_->failed());
    // Nothing was found before the failure, so the retry is a fresh search over all rooms. Like an
    // older search it starts without a debounce.
    ASSERT_EQ(service_->calls.size(), 2);
    EXPECT_TRUE(service_->calls[1]->allRooms);
    service_->answer(1, MessageSearchResult{});
    settle();
    EXPECT_FALSE(controller_->failed());
    EXPECT_TRUE(controller_->showsNoMatch());
}

TEST_F(MessageSearchResultsControllerTest, TheOlderButtonGoesWhenTheHistoryEndsOrTheTokenRepeats)
{
    const struct {
        const char* name;
        std::optional<QString> token;
        bool reachedStart;
        bool exhausted;
    } cases[] = {
        {"a new token", QStringLiteral("t2"), false, false},
        {"the same token", QStringLiteral("t1"), false, true},
        {"no token", std::nullopt, false, true},
        {"the start reached", QStringLiteral("t2"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for every case starts the call indexes at 0 again, and open drops the rows
        // and the token of the case before.
        service_ = std::make_shared<FakeMessageSearch>();
        open(QStringLiteral("!r:hs"));
        controller_->setQuery(QStringLiteral("abc"));
        waitForCall(1);
        service_->answer(0, page({hit("$a", 5)}, QStringLiteral("t1")));
        settle();
        controller_->searchOlder();
        ASSERT_EQ(service_->calls.size(), 2);
        service_->answer(1, page({hit("$a", 5)}, c.token, c.reachedStart));
        settle();
        // The older search was asked with "t1". Getting "t1" back means no progress, and offering
        // another search would ask for the same page again and again.
        EXPECT_EQ(controller_->exhausted(), c.exhausted);
        EXPECT_EQ(controller_->showsOlder(), !c.exhausted);
    }
}

TEST_F(MessageSearchResultsControllerTest, AFirstPageThatReachesTheStartOffersNoOlderSearch)
{
    open(QStringLiteral("!r:hs"));
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    // The token alone would allow an older search; the reached start overrules it.
    service_->answer(0, page({}, QStringLiteral("t1"), true));
    settle();
    EXPECT_FALSE(controller_->showsOlder());
    EXPECT_TRUE(controller_->showsNoMatch());
}

TEST_F(MessageSearchResultsControllerTest, WithoutAServiceTheSearchFailsAndANewServiceRestartsIt)
{
    // Keeps the fake alive while service_ is null, so the same object with its call list can come
    // back below.
    auto waiting = service_;
    service_ = nullptr;
    controller_->setQuery(QStringLiteral("abc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->failed(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(controller_->loading());

    service_ = waiting;
    // The query stays set through the failure, so the new service is searched for "abc" without
    // any typing.
    controller_->serviceChanged();
    EXPECT_FALSE(controller_->failed());
    EXPECT_TRUE(controller_->loading());
    waitForCall(1);

    // The same service again changes nothing.
    controller_->serviceChanged();
    QTest::qWait(400);
    EXPECT_EQ(service_->calls.size(), 1);
}

TEST_F(MessageSearchResultsControllerTest, ThreadHitsCarryTheirRootAndRemovalCancelsAndReleases)
{
    open(QStringLiteral("!r:hs"));
    controller_->setQuery(QStringLiteral("abc"));
    waitForCall(1);
    MessageSearchHit inThread = hit("$reply", 2);
    inThread.threadRootId = QStringLiteral("$root");
    service_->answer(0, page({inThread}, QStringLiteral("t1")));
    settle();
    QSignalSpy opened(controller_.get(), &MessageSearchResultsController::result);
    controller_->open(0);
    // There is one row, so index 5 is out of range and must emit nothing; the spy count below
    // covers both calls.
    controller_->open(5);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toMap().value(QStringLiteral("threadRootId")).toString(), QStringLiteral("$root"));

    controller_->searchOlder();
    ASSERT_EQ(service_->calls.size(), 2);
    // Taken while the older search is still running, so the difference after the reset is what the
    // destruction of the controller released.
    const int releases = service_->releases;
    controller_.reset();
    EXPECT_TRUE(service_->cancelled(1));
    EXPECT_EQ(service_->releases, releases + 1);
    // The answer arrives after the controller is gone and must not reach into it.
    service_->answer(1, page({}, std::nullopt));
    settle();
}

} // namespace
} // namespace tessaly::features::home
