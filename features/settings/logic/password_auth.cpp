/*
 * Builds the password login object for Matrix requests and extracts a displayable message from
 * failed ones.
 */
#include "features/settings/logic/password_auth.h"

namespace tessaly::features::settings {

using platform::matrix::Json;

Json passwordAuth(const QString& userId, const QString& password, const std::optional<QString>& session)
{
    Json auth = {{"type", "m.login.password"},
                 {"identifier", {{"type", "m.id.user"}, {"user", userId.toStdString()}}},
                 {"password", password.toStdString()}};
    // The key is left out entirely when there is no session.
    if (session)
        auth["session"] = session->toStdString();
    return auth;
}

Json errorBody(const platform::matrix::MatrixError& error)
{
    const QByteArray& body = error.body();
    // The last argument turns parse exceptions off; a body that is not JSON gives a discarded
    // value, which fails the is_object check in serverErrorText.
    return Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

QString serverErrorText(const platform::matrix::MatrixError& error, qsizetype maxLength, const QString& fallback)
{
    const Json body = errorBody(error);
    QString text = QString::fromUtf8(error.what());
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        text = QString::fromStdString(body["error"].get<std::string>());
    text = text.trimmed();
    // Overlong text is replaced, not cut: with maxLength 5, "Denied" gives the fallback.
    return text.isEmpty() || text.size() > maxLength ? fallback : text;
}

} // namespace tessaly::features::settings
