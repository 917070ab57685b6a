/*
 * Registers a new account by answering the server's authentication stages one request at a time,
 * then turns the returned session into a running login. Each round sends the name and password,
 * with an answer to the stage picked from the previous reply once there is one. After a session
 * arrives, the credentials are saved, the client session, user services and encryption are started
 * in that order, and sync is spawned last. A std::exception on the way ends in failLogin, together
 * with the user id that was read before anything changed.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/registration_uia.h"
#include "core/matrix/session_rooms.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

// Enough for every stage a homeserver chains; a server that keeps asking is refused.
constexpr int kMaxRegistrationAttempts = 8;

// The next stage to answer; a server asking only for stages that need the user elsewhere is refused.
std::optional<std::string> nextStage(const platform::matrix::UiaState& auth)
{
    // No value means that none of the offered stages can be answered here, which is an error; an
    // empty list means that nothing is left to answer, and the caller stops asking.
    const auto open = openRegistrationStages(auth);
    if (!open) {
        QString stages;
        for (const std::string& stage : auth.nextStages())
            stages += (stages.isEmpty() ? "" : ", ") + QString::fromStdString(stage);
        throw MatrixServiceError(QStringLiteral("Máy chủ yêu cầu bước xác thực chưa được hỗ trợ khi đăng ký: ")
                                     + (stages.isEmpty() ? QStringLiteral("không rõ") : stages),
                                 QStringLiteral("UIA_UNSUPPORTED_STAGE"));
    }
    if (open->empty())
        return std::nullopt; // every stage is done, yet the server still asks
    return open->front();
}

} // namespace

QCoro::Task<void> MatrixService::registerAccount(QString homeserver, QString username, QString password)
{
    const auto previous = co_await previousUserId();
    _setState(MatrixServiceState::loggingIn);
    // A coroutine cannot co_await inside a catch handler, so the exception is kept here and
    // failLogin is awaited after the try block.
    std::exception_ptr failure;
    try {
        const QString trimmed = username.trimmed();
        // "alice" becomes "@alice", while "@alice:example.org" stays as it is. This form is used
        // only to prepare the client.
        const QString target = trimmed.startsWith('@') ? trimmed : QStringLiteral("@") + trimmed;
        co_await _prepareClientForNewSession(homeserver, std::nullopt, target);
        const QUrl address(homeserver);
        client_->setHomeserver(address);
        try {
            co_await client_->checkHomeserver(address);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Register: checkHomeserver failed (non-critical): ") + QString::fromUtf8(error.what()));
            client_->setHomeserver(address);
        }
        try {
            co_await client_->getCapabilities();
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Register: Capabilities check failed (non-critical): ")
                         + QString::fromUtf8(error.what()));
        }
        std::optional<nlohmann::ordered_json> auth;
        std::optional<platform::matrix::LoginResult> session;
        std::optional<std::string> uiaSession;
        // The first request carries no auth, so its reply supplies the stages and the session id;
        // the second answers the first open stage, and so on for at most eight requests.
        for (int attempt = 0; attempt < kMaxRegistrationAttempts && !session; ++attempt) {
            nlohmann::ordered_json body{{"username", username.toStdString()}, {"password", password.toStdString()}};
            if (auth)
                body["auth"] = *auth;
            const auto outcome = co_await client_->requestRegistration(std::move(body),
                                                                       MatrixConfig::deviceDisplayName.toStdString());
            if (outcome.session) {
                session = outcome.session;
                break;
            }
            const auto stage = nextStage(*outcome.auth);
            if (!stage)
                break;
            // The first round has no earlier session id to compare with. From the second on, a
            // different id means that the stages answered so far belong to another exchange, so
            // registration stops.
            if (attempt > 0 && outcome.auth->session != uiaSession)
                throw MatrixServiceError(QStringLiteral("Máy chủ đã đổi phiên xác thực trong khi đăng ký."),
                                         QStringLiteral("UIA_SESSION_CHANGED"));
            uiaSession = outcome.auth->session;
            auth = registrationAuth(*stage, uiaSession, username, password);
        }
        if (!session)
            throw MatrixServiceError(QStringLiteral("Máy chủ không hoàn tất xác thực đăng ký."),
                                     QStringLiteral("UIA_NOT_COMPLETED"));
        const QString userId = QString::fromStdString(session->userId);
        // Only the presence of a token is logged, not the token itself.
        debugConsole(QStringLiteral("Registration response: userId=") + userId + QStringLiteral(", deviceId=")
                     + QString::fromStdString(session->deviceId) + QStringLiteral(", hasToken=")
                     + (session->accessToken.empty() ? "false" : "true"));
        const MatrixCredentials credentials({userId, QString::fromStdString(session->accessToken),
                                             QString::fromStdString(session->deviceId), homeserver, std::nullopt,
                                             std::nullopt});
        co_await _saveCredentials(credentials);
        co_await startOwnSession(credentials);
        co_await loadUserServices(userId);
        if (rooms_)
            rooms_->resetRoomService(true);
        co_await startEncryption();
        // Must come before _startSync, which moves the state on to syncing; set afterwards, it
        // would overwrite that.
        _setState(MatrixServiceState::loggedIn);
        spawn(_startSync());
        debugConsole(QStringLiteral("✅ Registered as ") + userId);
        co_return;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Register failed: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    co_await failLogin(failure, previous);
}

} // namespace tessaly::core
