/*
 * Checks the directory search without a server. ScriptedGateway parks each request in a coroutine
 * until a test answers or fails it by index, so the test chooses the order in which answers
 * arrive. Most tests therefore keep the search as a task, settle its request and only then await
 * it; awaiting first would leave nobody to give the answer. The tests after these cover the
 * provider wiring, the sorting of errors into failure classes, and two readers of the directory
 * JSON, one lenient and one strict.
 */
#include "core/matrix/matrix_service_error.h"
#include "core/providers/session_providers.h"
#include "core/utils/shared_completion.h"
#include "core/utils/with_timeout.h"
#include "features/contacts/providers/matrix_directory_search_notifier.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

using core::MatrixProfile;
using Failure = MatrixDirectorySearchFailure;
using Json = nlohmann::ordered_json;
using platform::matrix::MatrixError;
using namespace Qt::StringLiterals;
using tessaly::testing::awaitTask;

// Answers each request when the test says so, with a page or an error.
class ScriptedGateway : public MatrixDirectorySearchGateway {
public:
    struct Request {
        QString query;
        int limit = 0;
        // The default gives each request a completion of its own, so Request{query, limit} has to
        // name only the first two fields.
        std::shared_ptr<core::SharedCompletion> answer = std::make_shared<core::SharedCompletion>();
        MatrixDirectoryPage page;
    };

    bool isSessionCurrent() const override { return current; }
    std::optional<QString> boundUserId() const override { return u"@me:x"_s; }
    QCoro::Task<MatrixDirectoryPage> searchUserDirectory(QString query, int limit) override
    {
        auto request = std::make_shared<Request>(Request{query, limit});
        requests.push_back(request);
        // The local shared pointer lives in the coroutine frame and keeps the request alive across
        // the wait. A completion carrying an error makes the wait throw, so the page is returned
        // only on success.
        co_await core::SharedCompletion::wait(request->answer);
        co_return request->page;
    }
    void answer(std::size_t index, QList<MatrixProfile> results, bool limited = false)
    {
        // The page is stored before complete(), because completing may resume the waiting
        // coroutine, which then reads it. at() throws for an index no request has reached, so a
        // search that sent nothing fails the test here.
        requests.at(index)->page = {std::move(results), limited};
        requests.at(index)->answer->complete();
    }
    void fail(std::size_t index, std::exception_ptr error) { requests.at(index)->answer->complete(error); }
    QStringList queries() const
    {
        QStringList sent;
        for (const auto& request : requests)
            sent.append(request->query);
        return sent;
    }

    // Set to false between a request and its answer to play a session that ended meanwhile.
    bool current = true;
    std::vector<std::shared_ptr<Request>> requests;
};

MatrixProfile profile(const QString& userId, std::optional<QString> name = std::nullopt)
{
    return {userId, std::move(name), std::nullopt, core::PeerAvailabilityStatus::active};
}

QStringList idsOf(const QList<MatrixProfile>& profiles)
{
    QStringList ids;
    for (const MatrixProfile& p : profiles)
        ids.append(p.userId);
    return ids;
}

class DirectorySearchTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedGateway> gateway_ = std::make_shared<ScriptedGateway>();
    std::unique_ptr<MatrixDirectorySearchNotifier> search_ =
        std::make_unique<MatrixDirectorySearchNotifier>(gateway_);
    const MatrixDirectorySearchState& state() const { return search_->value(); }
};

TEST_F(DirectorySearchTest, AQueryOfFewerThanTwoCharactersSendsNothingAndEmptiesTheState)
{
    // Two characters once trimmed, the shortest query that is sent. Its request is left open so
    // that the searches below can abandon it.
    QCoro::Task<void> running = search_->search(u"  an "_s);
    EXPECT_EQ(gateway_->queries(), QStringList{u"an"_s}) << "the blanks around it are not sent";
    EXPECT_EQ(gateway_->requests.front()->limit, 50);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(state().query, u"an"_s);

    // Only one character is left after trimming: the state is emptied at once, and the open
    // request for "an" loses its claim on the state although its coroutine still waits.
    awaitTask(search_->search(u" a "_s));
    EXPECT_EQ(state(), MatrixDirectorySearchState());
    awaitTask(search_->search(u"   "_s));
    EXPECT_EQ(gateway_->requests.size(), 1u);
    gateway_->answer(0, {profile(u"@an:x"_s, u"An"_s)});
    awaitTask(std::move(running));
    EXPECT_EQ(state(), MatrixDirectorySearchState()) << "the answer of the abandoned query is dropped";
}

TEST_F(DirectorySearchTest, TheSameQueryWhileItRunsJoinsTheRequestInFlight)
{
    QCoro::Task<void> first = search_->search(u"binh"_s);
    // Equal to the first query once trimmed, so this call waits for the request already sent; the
    // single answer below ends both tasks.
    QCoro::Task<void> second = search_->search(u" binh"_s);
    EXPECT_EQ(gateway_->requests.size(), 1u);
    gateway_->answer(0, {profile(u"@binh:x"_s, u"Bình"_s)});
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(idsOf(state().results), QStringList{u"@binh:x"_s});
    EXPECT_FALSE(state().isLoading);

    QCoro::Task<void> again = search_->search(u"binh"_s);
    gateway_->answer(1, {});
    awaitTask(std::move(again));
    EXPECT_EQ(gateway_->requests.size(), 2u) << "a settled query is asked again";
}

TEST_F(DirectorySearchTest, OnlyTheAnswerOfTheLatestQueryReachesTheState)
{
    QCoro::Task<void> older = search_->search(u"an"_s);
    QCoro::Task<void> newer = search_->search(u"chi"_s);
    // Answered in reverse: index 1 is "chi", index 0 the older "an". The older answer comes last
    // and is not limited, so applying it would change the query, the results and the limited flag,
    // each checked below.
    gateway_->answer(1, {profile(u"@chi:x"_s, u"Chi"_s)}, true);
    awaitTask(std::move(newer));
    gateway_->answer(0, {profile(u"@an:x"_s, u"An"_s)});
    awaitTask(std::move(older));
    EXPECT_EQ(state().query, u"chi"_s);
    EXPECT_EQ(idsOf(state().results), QStringList{u"@chi:x"_s});
    EXPECT_TRUE(state().limited);
}

TEST_F(DirectorySearchTest, ResultsLeaveOutTheUserAndRepeatsAndShowRawNamesAsAMember)
{
    QCoro::Task<void> running = search_->search(u"nh"_s);
    // Five profiles become three. "@me:x" is the gateway's bound user; of the two "@anh:x" the
    // first stays, with its name trimmed to "Anh". A name that is just the user id and a missing
    // name both turn into the same member label.
    gateway_->answer(0, {profile(u"@me:x"_s, u"Tôi"_s), profile(u"@anh:x"_s, u"  Anh  "_s),
                         profile(u"@raw:x"_s, u"@raw:x"_s), profile(u"@anh:x"_s, u"Anh khác"_s),
                         profile(u"@none:x"_s)});
    awaitTask(std::move(running));
    const QList<MatrixProfile>& results = state().results;
    // An ASSERT, as the reads by index below need all three entries. The parentheses around the
    // list keep its commas from splitting the macro's arguments.
    ASSERT_EQ(idsOf(results), (QStringList{u"@anh:x"_s, u"@raw:x"_s, u"@none:x"_s}));
    EXPECT_EQ(results[0].displayName, u"Anh"_s);
    EXPECT_EQ(results[1].displayName, u"Thành viên"_s);
    EXPECT_EQ(results[2].displayName, u"Thành viên"_s);
    EXPECT_FALSE(state().limited);
}

TEST_F(DirectorySearchTest, AnAnswerForASessionThatIsGoneEmptiesTheState)
{
    QCoro::Task<void> running = search_->search(u"an"_s);
    // The session ends after the request was sent, so the notifier has to look at it again once
    // the answer is there; a check made only before sending would let this result through.
    gateway_->current = false;
    gateway_->answer(0, {profile(u"@an:x"_s, u"An"_s)});
    awaitTask(std::move(running));
    EXPECT_EQ(state(), MatrixDirectorySearchState());
}

TEST_F(DirectorySearchTest, AFailureSettlesWithItsClassAndRetryAsksTheStatesQueryAgain)
{
    // A fresh state has an empty query, so this retry ends at once without a request to answer.
    awaitTask(search_->retry());
    EXPECT_TRUE(gateway_->requests.empty()) << "nothing to retry";

    QCoro::Task<void> running = search_->search(u"duc"_s);
    gateway_->fail(0, std::make_exception_ptr(MatrixError(MatrixError::Kind::Server, "M_LIMIT_EXCEEDED", "slow", 429)));
    awaitTask(std::move(running));
    EXPECT_EQ(state().failure, Failure::rateLimited);
    EXPECT_TRUE(state().results.isEmpty());
    EXPECT_FALSE(state().isLoading);

    QCoro::Task<void> again = search_->retry();
    EXPECT_EQ(gateway_->queries(), (QStringList{u"duc"_s, u"duc"_s}));
    // Starting the retry already clears the old failure, before any answer has come.
    EXPECT_EQ(state().failure, std::nullopt);
    gateway_->answer(1, {profile(u"@duc:x"_s, u"Đức"_s)});
    awaitTask(std::move(again));
    EXPECT_EQ(idsOf(state().results), QStringList{u"@duc:x"_s});
}

TEST(DirectorySearchTimeoutTest, ARequestWithoutAnswerWithinTheLimitSettlesAsTimedOut)
{
    EXPECT_EQ(MatrixDirectorySearchNotifier::kTimeout, std::chrono::seconds(10));
    auto gateway = std::make_shared<ScriptedGateway>();
    // Nobody answers this gateway while the search is awaited, so the limit of one millisecond is
    // the only thing that can end the wait.
    MatrixDirectorySearchNotifier search(gateway, std::chrono::milliseconds(1));
    awaitTask(search.search(u"an"_s));
    EXPECT_EQ(search.value().failure, Failure::timeout);
    gateway->answer(0, {profile(u"@an:x"_s, u"An"_s)});
    EXPECT_TRUE(search.value().results.isEmpty()) << "the late answer is never looked at";
}

TEST(DirectorySearchProviderTest, EverySessionRevisionBringsAFreshGatewayAndAnEmptyHolder)
{
    // A counter the test can set stands in for the session revision; the override below watches
    // it, so set(1) reaches the providers built on the revision. The override captures it by
    // reference, which is why it is declared before the container and destroyed after it.
    const platform::Provider<platform::ObservableValue<int>> revision{
        u"testSessionRevision"_s,
        [](platform::ProviderContainer&) { return std::make_unique<platform::ObservableValue<int>>(0); }};
    platform::ProviderContainer container;
    container.override(core::matrixPresenceRevisionProvider,
                       std::make_unique<platform::Computed<int>>(
                           [&revision](platform::Ref& ref) { return ref.watch(revision).value(); }));
    // Held until the end of the test, so the search provider stays listened to between the reads.
    auto keep = container.listen(matrixDirectorySearchProvider, [](auto&) {});
    const auto first = container.read(matrixDirectorySearchProvider).value();
    const auto firstGateway = container.read(matrixDirectorySearchGatewayProvider).value();
    // Signed out: the gateway has no client, and an answer for it empties the state.
    EXPECT_FALSE(firstGateway->isSessionCurrent());
    EXPECT_EQ(firstGateway->boundUserId(), std::nullopt);
    awaitTask(first->search(u"an"_s));
    EXPECT_EQ(first->value(), MatrixDirectorySearchState());

    // Stands for a change of session: both the holder and its gateway must be replaced by new
    // objects, not merely emptied.
    container.read(revision).set(1);
    const auto second = container.read(matrixDirectorySearchProvider).value();
    EXPECT_NE(second, first);
    EXPECT_NE(container.read(matrixDirectorySearchGatewayProvider).value(), firstGateway);
    EXPECT_EQ(second->value(), MatrixDirectorySearchState());
}

TEST(DirectorySearchFailureTest, EachErrorFallsIntoItsClass)
{
    using Kind = MatrixError::Kind;
    using HttpKind = platform::http::HttpError::Kind;
    const auto server = [](int status, const char* code) {
        return std::make_exception_ptr(MatrixError(Kind::Server, code, "refused", status));
    };
    // Status or code alone can decide. 429 without a code and M_LIMIT_EXCEEDED under a 400 are
    // both rateLimited; 403 and 404 without a code are unavailable, and so are M_UNRECOGNIZED and
    // M_NOT_FOUND under a 400. A plain 500 stays unexpected. An HttpError of kind Network or
    // Cancelled is network, while an answer that arrived but could not be read is unexpected.
    const std::pair<std::exception_ptr, Failure> cases[] = {
        {std::make_exception_ptr(core::TimeoutError(std::chrono::seconds(10))), Failure::timeout},
        {server(429, ""), Failure::rateLimited},
        {server(400, "M_LIMIT_EXCEEDED"), Failure::rateLimited},
        {server(403, ""), Failure::unavailable},
        {server(404, ""), Failure::unavailable},
        {server(400, "M_UNRECOGNIZED"), Failure::unavailable},
        {server(401, "M_FORBIDDEN"), Failure::unavailable},
        {server(400, "M_NOT_FOUND"), Failure::unavailable},
        {server(500, ""), Failure::unexpected},
        {std::make_exception_ptr(MatrixError::malformed("not JSON")), Failure::unexpected},
        {std::make_exception_ptr(platform::http::HttpError(HttpKind::Network, "refused")), Failure::network},
        {std::make_exception_ptr(platform::http::HttpError(HttpKind::Cancelled, "aborted")), Failure::network},
        {std::make_exception_ptr(core::MatrixServiceError(u"Not logged in"_s)), Failure::unexpected},
        {std::make_exception_ptr(MalformedDirectoryResponse()), Failure::unexpected},
    };
    int index = 0;
    for (const auto& [error, expected] : cases)
        EXPECT_EQ(classifyMatrixDirectorySearchFailure(error), expected) << "case " << index++;
}

TEST(DirectoryPageTest, KeepsTheElementsWithAUserIdAndCountsOnlyTheBooleanTrueAsLimited)
{
    // The lenient reader judges element by element: no id, an empty id and a non-object are
    // dropped, while "@binh:x" stays and loses only its numeric name and its null avatar. The
    // string "true" does not count as limited, and the unknown key is ignored.
    const Json answer = Json::parse(R"({
        "results": [
            {"user_id": "@an:x", "display_name": "An", "avatar_url": "mxc://x/an"},
            {"display_name": "no id"},
            {"user_id": "", "display_name": "empty id"},
            "not an object",
            {"user_id": "@binh:x", "display_name": 7, "avatar_url": null}
        ],
        "limited": "true",
        "next": 1
    })");
    const MatrixDirectoryPage page = matrixDirectoryPageFromJson(answer);
    ASSERT_EQ(idsOf(page.results), (QStringList{u"@an:x"_s, u"@binh:x"_s}));
    EXPECT_EQ(page.results[0].displayName, u"An"_s);
    EXPECT_EQ(page.results[0].avatarUrl, u"mxc://x/an"_s);
    EXPECT_EQ(page.results[1].displayName, std::nullopt);
    EXPECT_EQ(page.results[1].avatarUrl, std::nullopt);
    EXPECT_FALSE(page.limited);
    EXPECT_TRUE(matrixDirectoryPageFromJson(Json::parse(R"({"results": [], "limited": true})")).limited);
    // A wrong outer shape gives an empty page here, not an exception: results as an object, an
    // array at the root, and no results beside a numeric limited.
    for (const char* malformed : {R"({"results": {"user_id": "@an:x"}})", R"([])", R"({"limited": 1})"}) {
        const MatrixDirectoryPage empty = matrixDirectoryPageFromJson(Json::parse(malformed));
        EXPECT_TRUE(empty.results.isEmpty()) << malformed;
        EXPECT_FALSE(empty.limited) << malformed;
    }
}

TEST(DirectoryPageTest, TheGatewayRefusesAnAnswerWhoseFieldsHaveTheWrongTypes)
{
    // Each answer breaks one rule of the strict reader: the root is an object, results is an array
    // of objects, limited is a boolean, both keys are required, user_id is a string, and a name or
    // avatar is a string when it has a value. One bad element refuses the whole answer, where the
    // lenient reader would skip or repair it.
    const char* const refused[] = {
        R"([])",
        R"({"limited": false})",
        R"({"results": [], "limited": "true"})",
        R"({"results": []})",
        R"({"results": {}, "limited": false})",
        R"({"results": ["@an:x"], "limited": false})",
        R"({"results": [{"display_name": "An"}], "limited": false})",
        R"({"results": [{"user_id": 7}], "limited": false})",
        R"({"results": [{"user_id": "@an:x", "display_name": 7}], "limited": false})",
        R"({"results": [{"user_id": "@an:x", "avatar_url": {}}], "limited": false})",
    };
    for (const char* answer : refused)
        EXPECT_THROW(typedMatrixDirectoryPage(Json::parse(answer)), MalformedDirectoryResponse) << answer;
    // A null name is accepted and reads as absent, unlike the number 7 above.
    const MatrixDirectoryPage page = typedMatrixDirectoryPage(Json::parse(
        R"({"results": [{"user_id": "@an:x", "display_name": null, "avatar_url": "mxc://x/a"}], "limited": true})"));
    EXPECT_EQ(idsOf(page.results), QStringList{u"@an:x"_s});
    EXPECT_EQ(page.results[0].displayName, std::nullopt);
    EXPECT_TRUE(page.limited);
}

} // namespace
} // namespace tessaly::features::contacts
