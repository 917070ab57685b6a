/*
 * Asks the homeserver to mail a password reset token and returns the "sid" of its answer.
 */
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::platform::matrix {

QCoro::Task<std::string> MatrixApi::requestPasswordEmailToken(const std::string& clientSecret,
                                                              const std::string& email, long long sendAttempt)
{
    // No next_link and no identity server: the homeserver sends the mail itself.
    Json body = Json::object();
    body["client_secret"] = clientSecret;
    body["email"] = email;
    // For the same secret and address the server mails again only when this number has grown.
    body["send_attempt"] = sendAttempt;
    const Json answer = co_await call("POST", endpoint("account", "password", "email", "requestToken"),
                                      std::move(body));
    co_return requireString(answer, "sid");
}

// Takes its strings by value: the inner coroutine holds references to them until the answer is in.
QCoro::Task<std::string> MatrixClient::requestPasswordEmailToken(std::string clientSecret, std::string email,
                                                                 long long sendAttempt)
{
    auto connection = api();
    co_return co_await connection->requestPasswordEmailToken(clientSecret, email, sendAttempt);
}

} // namespace tessaly::platform::matrix
