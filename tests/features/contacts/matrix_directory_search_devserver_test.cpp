/*
 * Runs the directory search against the devserver: each test registers accounts, drives a notifier
 * through the SDK gateway of the signed-in session and checks the state it settles in. The
 * fixtures differ in the flags they pass for the server: none, a request rate, or a path whose
 * first answer is held. Accounts have to be registered before the search that is to find them.
 */
#include "features/contacts/providers/matrix_directory_search_notifier.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/devserver_client.h"

#include <QTest>

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;
using tessaly::testing::awaitTask;

// The directory search of the session signed in to the devserver, whose
// user directory lists every account of the server.
class DirectorySearchDevserverTest : public core::RoomServiceDevserverTest {
protected:
    explicit DirectorySearchDevserverTest(const QStringList& flags = {}) : RoomServiceDevserverTest(flags) {}

    // The full user ids of new accounts, in order.
    QStringList registerAccounts(const QString& prefix, int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i) {
            // The number is padded to two digits, so "dongnghiep" with a count of 3 gives
            // dongnghiep00, dongnghiep01 and dongnghiep02; up to 100 accounts, name order and
            // creation order agree.
            const auto id = tessaly::testing::registerDevserverAccount(
                server_.url(), (prefix + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'))).toStdString(),
                "pw-directory");
            EXPECT_TRUE(id.has_value()) << i;
            // A refused registration is recorded as a failure and still appends an empty string,
            // so position i keeps belonging to account i.
            ids.append(QString::fromStdString(id.value_or(std::string())));
        }
        return ids;
    }
    std::unique_ptr<MatrixDirectorySearchNotifier> searchOfTheSession(
        std::chrono::milliseconds timeout = MatrixDirectorySearchNotifier::kTimeout)
    {
        return std::make_unique<MatrixDirectorySearchNotifier>(
            std::make_shared<SdkMatrixDirectorySearchGateway>(session()), timeout);
    }
    static QStringList idsOf(const QList<core::MatrixProfile>& profiles)
    {
        QStringList ids;
        for (const core::MatrixProfile& profile : profiles)
            ids.append(profile.userId);
        return ids;
    }
};

TEST_F(DirectorySearchDevserverTest, TheServersMatchesComeWithoutTheUserAndMoreThanFiftyAreLimited)
{
    const QStringList colleagues = registerAccounts(u"dongnghiep"_s, 3);
    // The user matches the query too, by name.
    awaitTask(client().setDisplayName("dongnghiep của tôi"));
    auto search = searchOfTheSession();
    awaitTask(search->search(u" dongnghiep "_s));
    const MatrixDirectorySearchState& found = search->value();
    EXPECT_EQ(found.failure, std::nullopt);
    EXPECT_EQ(found.query, u"dongnghiep"_s);
    EXPECT_EQ(idsOf(found.results), colleagues);
    EXPECT_FALSE(found.limited);

    // One account more than the 50 the notifier asks for, so the answer has to be cut. Which 50
    // come back is left open, hence the check by membership.
    const QStringList many = registerAccounts(u"thanhvien"_s, 51);
    awaitTask(search->search(u"thanhvien"_s));
    EXPECT_EQ(search->value().failure, std::nullopt);
    EXPECT_EQ(search->value().results.size(), 50);
    EXPECT_TRUE(search->value().limited);
    for (const core::MatrixProfile& profile : search->value().results)
        EXPECT_TRUE(many.contains(profile.userId)) << profile.userId.toStdString();
}

class DirectorySearchRateLimitTest : public DirectorySearchDevserverTest {
protected:
    DirectorySearchRateLimitTest() : DirectorySearchDevserverTest({u"--rate-limit"_s, u"2"_s}) {}
};

TEST_F(DirectorySearchRateLimitTest, ARefusedSearchIsRateLimitedAndRetryAsksTheSameQueryAgain)
{
    const QStringList colleagues = registerAccounts(u"kinhdoanh"_s, 2);
    auto search = searchOfTheSession();
    // Two requests a second: quick searches soon go past the rate.
    for (int i = 0; i < 100 && search->value().failure != MatrixDirectorySearchFailure::rateLimited; ++i)
        awaitTask(search->search(u"kinhdoanh"_s));
    // The loop also ends after 100 attempts, so the refusal is asserted before anything rests on
    // it.
    ASSERT_EQ(search->value().failure, MatrixDirectorySearchFailure::rateLimited);
    EXPECT_TRUE(search->value().results.isEmpty());

    // Retried after each refusal until the rate lets one through.
    const auto settledWithResults = [&search] {
        const MatrixDirectorySearchState& state = search->value();
        // qWaitFor calls this repeatedly while events are processed; the isLoading check keeps it
        // from retrying while a request is still running. The task of retry() is not awaited, as
        // its outcome is read from the state on a later call.
        if (!state.isLoading && state.failure)
            search->retry();
        return !state.isLoading && !state.failure;
    };
    ASSERT_TRUE(QTest::qWaitFor(settledWithResults, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(search->value().query, u"kinhdoanh"_s);
    EXPECT_EQ(idsOf(search->value().results), colleagues);
}

class DirectorySearchHeldTest : public DirectorySearchDevserverTest {
protected:
    DirectorySearchHeldTest()
        : DirectorySearchDevserverTest({u"--hold-path"_s, u"user_directory/search"_s, u"--hold-first"_s, u"1"_s})
    {
    }
};

TEST_F(DirectorySearchHeldTest, AServerThatDoesNotAnswerInTimeEndsInATimeoutAndItsLateAnswerIsDropped)
{
    const QStringList colleagues = registerAccounts(u"ketoan"_s, 1);
    // A limit the held answer surely misses: it waits for the test's release.
    auto search = searchOfTheSession(std::chrono::milliseconds(200));
    awaitTask(search->search(u"ketoan"_s));
    EXPECT_EQ(search->value().failure, MatrixDirectorySearchFailure::timeout);
    // The timeout ended only the wait on this side; the server still holds its one answer, ready
    // to be released late.
    EXPECT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1);

    // "ketoa" finds the same account but is another query. It starts before the release, so the
    // late answer to "ketoan" meets a state that has moved on, and the query check would show it
    // if it were applied.
    QCoro::Task<void> again = search->search(u"ketoa"_s);
    EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
    awaitTask(std::move(again));
    EXPECT_EQ(search->value().query, u"ketoa"_s);
    EXPECT_EQ(idsOf(search->value().results), colleagues);
}

} // namespace
} // namespace tessaly::features::contacts
