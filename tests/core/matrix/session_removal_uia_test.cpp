/*
 * Drives the removal of sessions through user-interactive authentication against a scripted screen
 * and homeserver. A run asks for confirmation, sends the delete request, and on a challenge asks
 * for the password or opens a fallback page before sending the request again with the auth data.
 * Screen supplies all the callbacks, decides how each one ends and records the calls, so a test
 * sets its fields, awaits the run and then checks the records. An empty result means the user or
 * the screen ended the run, whereas errors that cannot be answered are thrown.
 */
#include "core/matrix/session_removal_uia.h"
#include "platform/matrix/matrix_error.h"

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaly::core {
namespace {

using platform::matrix::MatrixError;
using tessaly::testing::awaitTask;
using Json = nlohmann::ordered_json;

const QUrl homeserver(QStringLiteral("https://hs.example"));
const QString userId = QStringLiteral("@alice:hs.example");

// Builds the error raised for a homeserver reply with this body. A challenge comes with status
// 401; one case below passes 403 with the same body to show that the body alone is not enough.
MatrixError challenge(const char* body, int status = 401)
{
    return MatrixError::fromResponse(status, QByteArray(body));
}

// Scripted screen and homeserver: each delete call takes the next outcome
// (an error to raise, or success with its number when none is left).
struct Screen {
    // Used up by position: the first delete call raises the first entry, and an empty list makes
    // the first call succeed.
    std::vector<std::exception_ptr> failures;
    int answer = 7;
    bool confirmed = true;
    bool active = true;
    std::optional<QString> password = QStringLiteral("pw");
    bool fallbackFinished = true;
    // The screen closes while the password prompt or fallback page is up.
    bool closeWhileAsking = false;

    // The devices and auth data of each delete call, in order, including the calls that failed.
    std::vector<std::pair<QStringList, std::optional<Json>>> deletes;
    std::vector<QUrl> fallbacks;
    int passwordPrompts = 0;

    // The callbacks capture this, so the Screen must outlive the returned task.
    QCoro::Task<std::optional<int>> run(SessionRemovalUia& uia, QStringList ids, bool preferSso)
    {
        return uia.run([this]() -> QCoro::Task<bool> { co_return confirmed; },
                       [this](QUrl page) -> QCoro::Task<bool> {
                           fallbacks.push_back(page);
                           // This can only turn active off, so a screen that was already closed
                           // stays closed. The page still reports its own outcome, which leaves
                           // the run to notice the closing through the active callback.
                           active = active && !closeWhileAsking;
                           co_return fallbackFinished;
                       },
                       homeserver, [this] { return active; },
                       [this]() -> QCoro::Task<std::optional<QString>> {
                           ++passwordPrompts;
                           active = active && !closeWhileAsking;
                           // A copy: QCoro's Task moves from an lvalue that co_return names.
                           const std::optional<QString> typed = password;
                           co_return typed;
                       },
                       preferSso,
                       [this](QStringList devices, std::optional<Json> auth) -> QCoro::Task<std::optional<int>> {
                           // Recorded before the outcome is chosen, so the size is the number of
                           // this call. With one failure, call 1 has 1 <= 1 and raises
                           // failures[0], and call 2 has 2 > 1 and returns the answer.
                           deletes.emplace_back(devices, auth);
                           if (deletes.size() <= failures.size())
                               std::rethrow_exception(failures[deletes.size() - 1]);
                           co_return answer;
                       },
                       std::move(ids), userId);
    }
};

// Wrapping the error in an exception_ptr lets one list of failures hold Matrix errors beside other
// exception types.
std::exception_ptr asFailure(const MatrixError& error)
{
    return std::make_exception_ptr(error);
}

// Either flow can be finished in a single stage, so with this challenge the preferSso argument
// decides between prompt and page.
const char* passwordOrSso = R"({"session":"S1","flows":[{"stages":["m.login.password"]},{"stages":["m.login.sso"]}]})";

TEST(SessionRemovalUiaTest, FirstRequestSucceedingNeedsNoChallengeAndSendsDuplicatesOnce)
{
    SessionRemovalUia uia;
    Screen screen;
    const QStringList ids{QStringLiteral("DEV1"), QStringLiteral("DEV2"), QStringLiteral("DEV1")};

    EXPECT_EQ(awaitTask(screen.run(uia, ids, false)), 7);

    ASSERT_EQ(screen.deletes.size(), 1u);
    // The second DEV1 is dropped and the order of first appearance is kept. The request goes
    // without auth data, because the session id to put there comes from the server's challenge.
    EXPECT_EQ(screen.deletes[0].first, (QStringList{QStringLiteral("DEV1"), QStringLiteral("DEV2")}));
    EXPECT_FALSE(screen.deletes[0].second);
    EXPECT_EQ(screen.passwordPrompts, 0);
    EXPECT_TRUE(screen.fallbacks.empty());
}

TEST(SessionRemovalUiaTest, PasswordIsAskedUnlessSsoIsPreferredThenItsFallbackPageOpens)
{
    const struct {
        bool preferSso;
        // A password retry names its stage and carries the credentials. After a fallback page the
        // session id is enough, since the server saw that stage completed itself.
        const char* retryAuth;
        int passwordPrompts;
        std::vector<QUrl> fallbacks;
    } cases[] = {
        {false,
         R"({"type":"m.login.password","identifier":{"type":"m.id.user","user":"@alice:hs.example"},)"
         R"("password":"pw","session":"S1"})",
         1,
         {}},
        {true, R"({"session":"S1"})", 0,
         {QUrl(QStringLiteral("https://hs.example/_matrix/client/v3/auth/m.login.sso/fallback/web?session=S1"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferSso);
        SessionRemovalUia uia;
        Screen screen;
        screen.failures = {asFailure(challenge(passwordOrSso))};

        EXPECT_EQ(awaitTask(screen.run(uia, {QStringLiteral("DEV1")}, c.preferSso)), 7);

        ASSERT_EQ(screen.deletes.size(), 2u);
        // The JSON type keeps key order and compares it too, so the auth data must list its keys
        // in the order of the table.
        EXPECT_EQ(screen.deletes[1].second, Json::parse(c.retryAuth));
        EXPECT_EQ(screen.passwordPrompts, c.passwordPrompts);
        EXPECT_EQ(screen.fallbacks, c.fallbacks);
    }
}

TEST(SessionRemovalUiaTest, NextStageFollowsTheCompletedOnes)
{
    SessionRemovalUia uia;
    Screen screen;
    // The password stage of the first flow is done, so the run goes on with that flow's e-mail
    // stage. Preferring SSO does not make it start over with the other flow.
    screen.failures = {asFailure(challenge(
        R"({"session":"S1","completed":["m.login.password"],)"
        R"("flows":[{"stages":["m.login.password","m.login.email.identity"]},{"stages":["m.login.sso"]}]})"))};

    EXPECT_EQ(awaitTask(screen.run(uia, {QStringLiteral("DEV1")}, true)), 7);

    ASSERT_EQ(screen.fallbacks.size(), 1u);
    EXPECT_TRUE(screen.fallbacks[0].path().contains(QStringLiteral("/m.login.email.identity/")));
}

TEST(SessionRemovalUiaTest, ChallengesThatCannotBeAnsweredReachTheCaller)
{
    const struct {
        const char* name;
        std::vector<std::exception_ptr> failures;
    } cases[] = {
        {"session changes between attempts",
         {asFailure(challenge(passwordOrSso)),
          asFailure(challenge(R"({"session":"S2","flows":[{"stages":["m.login.password"]}]})"))}},
        {"no session", {asFailure(challenge(R"({"flows":[{"stages":["m.login.password"]}]})"))}},
        {"not an auth status", {asFailure(challenge(passwordOrSso, 403))}},
        {"every flow done",
         {asFailure(challenge(R"({"session":"S1","completed":["m.login.password"],)"
                              R"("flows":[{"stages":["m.login.password"]}]})"))}},
        {"not a Matrix error", {std::make_exception_ptr(std::runtime_error("socket closed"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRemovalUia uia;
        Screen screen;
        screen.failures = c.failures;
        EXPECT_ANY_THROW(awaitTask(screen.run(uia, {QStringLiteral("DEV1")}, false)));
        // Each listed failure is met by exactly one request. The changed session id shows only on
        // the second call, after a password was sent for S1; the other cases end on the first
        // call, with no retry.
        EXPECT_EQ(screen.deletes.size(), c.failures.size());

        // The failed run left the instance free for the next one.
        screen.failures.clear();
        screen.deletes.clear();
        EXPECT_EQ(awaitTask(screen.run(uia, {QStringLiteral("DEV1")}, false)), 7);
    }
}

TEST(SessionRemovalUiaTest, GivesUpAfterSixteenAttempts)
{
    SessionRemovalUia uia;
    Screen screen;
    // One failure more than the limit, so the script cannot run dry and let the run succeed: a
    // call too many would raise as well and show in the count below.
    screen.failures.assign(SessionRemovalUia::maxAttempts + 1, asFailure(challenge(passwordOrSso)));
    try {
        awaitTask(screen.run(uia, {QStringLiteral("DEV1")}, false));
        FAIL() << "the run completed";
    } catch (const std::runtime_error& error) {
        // The scripted failures are errors too, so the text is checked to tell the run's own limit
        // from a challenge passed on.
        EXPECT_STREQ(error.what(), "UIA did not complete");
    }
    EXPECT_EQ(screen.deletes.size(), static_cast<std::size_t>(SessionRemovalUia::maxAttempts));
    // The first request goes out before any prompt, so equal counts mean that even the challenge
    // of the last allowed request is put to the user before the run gives up.
    EXPECT_EQ(screen.passwordPrompts, SessionRemovalUia::maxAttempts);
}

TEST(SessionRemovalUiaTest, DeclinedOrAbandonedRunsEndWithNothing)
{
    const struct {
        const char* name;
        void (*arrange)(Screen&);
        bool preferSso;
        // Requests sent before the run ends: 0 when it stops ahead of the first one, 1 when it
        // stops after the challenge, which means no retry was sent.
        std::size_t deletes;
    } cases[] = {
        {"confirmation declined", [](Screen& s) { s.confirmed = false; }, false, 0},
        {"screen gone before start", [](Screen& s) { s.active = false; }, false, 0},
        {"password prompt dismissed", [](Screen& s) { s.password.reset(); }, false, 1},
        {"empty password", [](Screen& s) { s.password = QString(); }, false, 1},
        {"screen closed during the password prompt", [](Screen& s) { s.closeWhileAsking = true; }, false, 1},
        {"fallback page not finished", [](Screen& s) { s.fallbackFinished = false; }, true, 1},
        {"screen closed while the fallback page was open", [](Screen& s) { s.closeWhileAsking = true; }, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRemovalUia uia;
        Screen screen;
        screen.failures = {asFailure(challenge(passwordOrSso))};
        c.arrange(screen);
        EXPECT_EQ(awaitTask(screen.run(uia, {QStringLiteral("DEV1")}, c.preferSso)), std::nullopt);
        EXPECT_EQ(screen.deletes.size(), c.deletes);
    }
}

TEST(SessionRemovalUiaTest, ASecondRunWhileOneIsGoingEndsAtOnce)
{
    SessionRemovalUia uia;
    tessaly::testing::OnceGate gate;
    int deletes = 0;
    const QStringList ids{QStringLiteral("DEV1")};
    const auto start = [&]() {
        return uia.run(
            [&gate]() -> QCoro::Task<bool> {
                // Holds the run at its confirmation until the gate opens, which keeps it
                // unfinished while the other one is tried.
                co_await qCoro(&gate, &tessaly::testing::OnceGate::opened);
                co_return true;
            },
            [](QUrl) -> QCoro::Task<bool> { co_return false; }, homeserver, [] { return true; },
            []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }, false,
            [&deletes](QStringList, std::optional<Json>) -> QCoro::Task<std::optional<int>> {
                ++deletes;
                co_return 1;
            },
            ids, userId);
    };
    auto first = start();
    // QCoro tasks start running when called, so the first run is already waiting at the gate. The
    // second must end without waiting for its own confirmation, because the gate is opened only
    // after this line.
    EXPECT_EQ(awaitTask(start()), std::nullopt);
    gate.open();
    EXPECT_EQ(awaitTask(std::move(first)), 1);
    // One request in all: the refused run sent none and did not disturb the first.
    EXPECT_EQ(deletes, 1);
}

} // namespace
} // namespace tessaly::core
