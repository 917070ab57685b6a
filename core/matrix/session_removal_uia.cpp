/*
 * Sends a device deletion, turns each auth challenge into one stage to answer, and repeats the
 * same request with that answer. A stage is met by the account password or by a page the user
 * finishes elsewhere. run() asks isActive after its awaits and ends with nothing once the screen
 * is gone or the user backs out. Errors that hold no usable challenge go to the caller unchanged,
 * and all challenges of a run must share one session id.
 */
#include "core/matrix/session_removal_uia.h"

#include "core/matrix/uia_session_runner.h"
#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/uia_state.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tessaly::core {
namespace {

using platform::matrix::MatrixError;
using platform::matrix::UiaState;

// Clears the running flag on every way out of a run.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

// The auth challenge a Matrix error answer carries; nothing when it carries
// none we can answer (not a 401, no flows, no session).
std::optional<UiaState> challengeOf(const MatrixError& error)
{
    const QByteArray& body = error.body();
    const auto json = platform::matrix::crypto::parseBoundedJson(body.toStdString());
    std::optional<UiaState> state;
    try {
        state = UiaState::parse(json);
    } catch (const MatrixError&) {
        // A body that cannot be parsed as auth state means no challenge, so run() rethrows the
        // server's error and not this one.
        return std::nullopt;
    }
    // Status 0 is let through like 401; the flows and the session id then decide.
    const bool isAuthAnswer = error.httpStatus() == 401 || error.httpStatus() == 0;
    if (!isAuthAnswer || state->flows.empty() || !state->session || state->session->empty())
        return std::nullopt;
    return state;
}

// Stage N+1 of every flow whose first N stages hold all N completed ones.
QStringList nextStagesOf(const UiaState& state)
{
    // Order among the completed stages does not matter. With [password] completed, the flow
    // [password, sso] offers sso, [sso, password] does not fit because its first stage is still
    // open, and [dummy] has no stage left.
    const std::size_t done = state.completed.size();
    QStringList next;
    for (const auto& flow : state.flows) {
        // Also keeps begin() + done and flow[done] below within the flow.
        if (flow.size() <= done)
            continue;
        const bool fits = std::all_of(state.completed.begin(), state.completed.end(), [&](const std::string& stage) {
            return std::find(flow.begin(), flow.begin() + static_cast<std::ptrdiff_t>(done), stage)
                != flow.begin() + static_cast<std::ptrdiff_t>(done);
        });
        const QString stage = QString::fromStdString(flow[done]);
        if (fits && !next.contains(stage))
            next.append(stage);
    }
    return next;
}

// Needs a non-empty list, since first() is the last resort; run() checks that beforehand. SSO wins
// only when preferred and offered, then password, then the first stage in flow order.
QString chooseStage(const QStringList& next, bool preferSso)
{
    const QString sso = QStringLiteral("m.login.sso");
    const QString password = QStringLiteral("m.login.password");
    if (preferSso && next.contains(sso))
        return sso;
    if (next.contains(password))
        return password;
    return next.first();
}

} // namespace

QCoro::Task<std::optional<int>> SessionRemovalUia::run(Confirm confirm, OpenFallback openFallback, QUrl homeserver,
                                                       IsActive isActive, PromptPassword promptPassword,
                                                       bool preferSso, DeleteDevices deleteDevices,
                                                       QStringList deviceIds, QString userId)
{
    // No await lies between this test and setting the flag, so a call made while another run is
    // suspended gets nothing back and shows no second confirmation. The object must outlive the
    // run, because the guard writes to running_ at the end.
    if (running_ || !isActive())
        co_return std::nullopt;
    const RunningFlag flag(running_);
    deviceIds.removeDuplicates();
    const QStringList ids = deviceIds;

    const bool confirmed = co_await confirm();
    if (!confirmed || !isActive())
        co_return std::nullopt;

    // Empty for the first request, whose refusal supplies the session id and the flows.
    std::optional<nlohmann::ordered_json> auth;
    std::optional<std::string> firstSession;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (!isActive())
            co_return std::nullopt;
        // co_await is not allowed inside a catch handler, so the error is kept here and the
        // prompts run after the handler has ended.
        std::exception_ptr failure;
        std::optional<UiaState> challenge;
        bool notAnAnswer = false;
        try {
            const std::optional<int> answer = co_await deleteDevices(ids, auth);
            if (!isActive())
                co_return std::nullopt;
            co_return answer;
        } catch (const MatrixError& error) {
            failure = std::current_exception();
            if (error.kind() != MatrixError::Kind::Server)
                notAnAnswer = true;
            else
                challenge = challengeOf(error);
        }
        // Errors of other kinds than Server are raised even if the screen has gone meanwhile;
        // server errors are dropped in that case.
        if (notAnAnswer)
            std::rethrow_exception(failure);
        if (!isActive())
            co_return std::nullopt;
        // Answers given so far belong to the first session id, so a challenge with a different one
        // ends the run with the server's error.
        if (!challenge || (firstSession && *firstSession != *challenge->session))
            std::rethrow_exception(failure);
        firstSession = challenge->session;
        const QStringList next = nextStagesOf(*challenge);
        if (next.isEmpty())
            std::rethrow_exception(failure);

        const QString stage = chooseStage(next, preferSso);
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        if (stage == QStringLiteral("m.login.password")) {
            const std::optional<QString> password = co_await promptPassword();
            if (!isActive() || !password || password->isEmpty())
                co_return std::nullopt;
            data["type"] = "m.login.password";
            data["identifier"] = {{"type", "m.id.user"}, {"user", userId.toStdString()}};
            data["password"] = password->toStdString();
        } else {
            // The stage is completed on the page itself, so the auth object for the next request
            // carries only the session id, without a type.
            const QUrl page = UiaSessionRunner::fallbackUri(homeserver, stage, QString::fromStdString(*firstSession));
            const bool finished = co_await openFallback(page);
            if (!isActive() || !finished)
                co_return std::nullopt;
        }
        data["session"] = *firstSession;
        auth = std::move(data);
    }
    // Reached when all sixteen requests, the first one without auth, were answered with another
    // challenge.
    throw std::runtime_error("UIA did not complete");
}

} // namespace tessaly::core
