/*
 * Decides how each auth request that waits for the user ends: completed with a dummy or password
 * stage, or cancelled with a text that opens with a UIA_ code. listen() ties that decision to a
 * request stream and creates the two tried sets its callback shares across requests. The checks
 * run in a fixed order of dummy, password, single sign-on and unsupported, and the first that
 * still applies takes the request.
 */
#include "core/security/bootstrap_uia.h"

#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using platform::matrix::UiaRequest;
using Json = nlohmann::ordered_json;

bool offers(const std::vector<std::string>& stages, const char* stage)
{
    return std::find(stages.begin(), stages.end(), stage) != stages.end();
}

QString stagesText(const std::vector<std::string>& stages)
{
    // Gives "{m.login.dummy, m.login.password}" for two stages and "{}" for none.
    QStringList names;
    for (const std::string& stage : stages)
        names.append(QString::fromStdString(stage));
    QString text = QStringLiteral("{");
    text += names.join(QStringLiteral(", "));
    text += u'}';
    return text;
}

Json withSession(Json auth, const UiaRequest& request)
{
    // The session ties this answer to the auth flow the server opened; without one the field is
    // left out, not sent empty.
    if (request.state().session)
        auth["session"] = *request.state().session;
    return auth;
}

void cancel(UiaRequest& request, const QString& error)
{
    request.cancel(error.toStdString());
}

} // namespace

void BootstrapUia::handleBootstrapUiaEvent(Tried& dummyTried, Tried& passwordTried,
                                           const std::shared_ptr<UiaRequest>& request, const QString& userId,
                                           const std::optional<QString>& password)
{
    if (request->status() != UiaRequest::Status::waitingForUser)
        return;
    const std::vector<std::string> stages = request->nextStages();
    const QString stageList = stagesText(stages);
    debugConsole(QStringLiteral("🔐 UIA Request received (waitForUser), stages: ") + stageList);
    // A request that comes back after its dummy answer skips this branch. If it also offers the
    // password stage it goes on there; if dummy is all it offers, it ends as
    // UIA_UNSUPPORTED_STAGE.
    if (offers(stages, "m.login.dummy") && !dummyTried.contains(request)) {
        // Marked before complete(), so the mark already stands if completing brings the request
        // back at once.
        dummyTried.insert(request);
        debugConsole(QStringLiteral("🔐 Completing UIA with m.login.dummy..."));
        request->complete(withSession(Json{{"type", "m.login.dummy"}}, *request));
        return;
    }
    if (offers(stages, "m.login.password")) {
        if (passwordTried.contains(request)) {
            debugConsole(QStringLiteral("❌ UIA password rejected by homeserver (M_FORBIDDEN)"));
            cancel(*request, QStringLiteral("UIA_INVALID_PASSWORD: Mật khẩu tài khoản không đúng (M_FORBIDDEN)"));
            return;
        }
        // An empty user id is handled like a missing password, since the identifier would name
        // nobody; both end as UIA_PASSWORD_REQUIRED.
        if (password && !password->isEmpty() && !userId.isEmpty()) {
            passwordTried.insert(request);
            debugConsole(QStringLiteral("🔐 Completing UIA with password auth..."));
            Json auth{{"type", "m.login.password"},
                      {"identifier", {{"type", "m.id.user"}, {"user", userId.toStdString()}}},
                      {"password", password->toStdString()}};
            request->complete(withSession(std::move(auth), *request));
            debugConsole(QStringLiteral("✅ UIA password stage submitted"));
            return;
        }
        debugConsole(QStringLiteral("⚠️ UIA requires password but none was provided"));
        cancel(*request, QStringLiteral("UIA_PASSWORD_REQUIRED: stages=") + stageList);
        return;
    }
    // Single sign-on may be offered under its stable name or the unstable prefixed one.
    if (offers(stages, "m.login.sso") || offers(stages, "org.matrix.login.sso")) {
        cancel(*request, QStringLiteral("UIA_SSO_REQUIRED: stages=") + stageList);
        return;
    }
    cancel(*request, QStringLiteral("UIA_UNSUPPORTED_STAGE: stages=") + stageList);
}

platform::matrix::UiaRequests::Subscription BootstrapUia::listen(platform::matrix::UiaRequests& stream,
                                                                 QPointer<platform::matrix::MatrixClient> client,
                                                                 std::optional<QString> password)
{
    // Held by shared pointers so that copies of the callback work on the same sets. Each call of
    // listen() starts with empty ones.
    auto dummyTried = std::make_shared<Tried>();
    auto passwordTried = std::make_shared<Tried>();
    return stream.subscribe([dummyTried, passwordTried, client, password](const std::shared_ptr<UiaRequest>& request) {
        // A client that is gone or has no user id gives an empty id: the dummy stage can still be
        // answered, the password stage is cancelled.
        const QString userId = client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
        handleBootstrapUiaEvent(*dummyTried, *passwordTried, request, userId, password);
    });
}

} // namespace tessaly::core
