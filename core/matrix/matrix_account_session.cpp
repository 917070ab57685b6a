#include "core/matrix/matrix_account_session.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {
namespace {

using namespace json_fields;

QString requiredText(const ModelJson& json, std::string_view key)
{
    const std::optional<QString> value = strictText(field(json, {key}));
    if (!value)
        throw ModelJsonError(std::string(key), "a string");
    return *value;
}

} // namespace

MatrixAccountSession MatrixAccountSession::fromJson(const ModelJson& json)
{
    requireObject(json, "account");
    return MatrixAccountSession({
        .userId = requiredText(json, "userId"),
        .homeserver = requiredText(json, "homeserver"),
        .accessToken = requiredText(json, "accessToken"),
        .deviceId = requiredText(json, "deviceId"),
        .displayName = asText(field(json, {"displayName"})),
        .avatarUrl = asText(field(json, {"avatarUrl"})),
        .refreshToken = asText(field(json, {"refreshToken"})),
        .lastActive = timeField(field(json, {"lastActive"})).value_or(QDateTime::currentDateTimeUtc()),
    });
}

ModelJson MatrixAccountSession::toJson() const
{
    ModelJson json = ModelJson::object();
    json["userId"] = text(f_.userId);
    json["homeserver"] = text(f_.homeserver);
    json["accessToken"] = text(f_.accessToken);
    json["deviceId"] = text(f_.deviceId);
    json["displayName"] = textOrNull(f_.displayName);
    json["avatarUrl"] = textOrNull(f_.avatarUrl);
    json["refreshToken"] = textOrNull(f_.refreshToken);
    json["lastActive"] = text(isoText(f_.lastActive));
    return json;
}

MatrixAccountSession MatrixAccountSession::copyWith(std::optional<QString> displayName,
                                                    std::optional<QString> avatarUrl,
                                                    std::optional<QDateTime> lastActive) const
{
    Fields fields = f_;
    if (displayName)
        fields.displayName = std::move(displayName);
    if (avatarUrl)
        fields.avatarUrl = std::move(avatarUrl);
    if (lastActive)
        fields.lastActive = *lastActive;
    return MatrixAccountSession(std::move(fields));
}

QString MatrixAccountSession::shortName() const
{
    if (f_.displayName && !f_.displayName->isEmpty())
        return *f_.displayName;
    return localpart(f_.userId);
}

QString MatrixAccountSession::cleanHomeserver() const
{
    QString host = f_.homeserver;
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        if (host.startsWith(scheme)) {
            host.remove(0, scheme.size());
            break;
        }
    }
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

QString MatrixAccountSession::localpart(const QString& userId)
{
    return userId.section(u':', 0, 0).remove(u'@');
}

MatrixCredentials MatrixCredentials::fromJson(const ModelJson& json)
{
    requireObject(json, "credentials");
    const std::optional<QString> expiresAt = strictText(field(json, {"expiresAt", "expires_at"}));
    return MatrixCredentials({
        .userId = strictText(field(json, {"userId", "user_id"})).value_or(QString()),
        .accessToken = strictText(field(json, {"accessToken", "access_token"})).value_or(QString()),
        .deviceId = strictText(field(json, {"deviceId", "device_id"})).value_or(QString()),
        .homeserver = strictText(field(json, {"homeserver", "homeserver_url", "homeServer"})).value_or(QString()),
        .refreshToken = strictText(field(json, {"refreshToken", "refresh_token"})),
        .expiresAt = expiresAt ? parseIsoTime(*expiresAt) : std::nullopt,
    });
}

ModelJson MatrixCredentials::toJson() const
{
    ModelJson json = ModelJson::object();
    json["userId"] = text(f_.userId);
    json["accessToken"] = text(f_.accessToken);
    json["deviceId"] = text(f_.deviceId);
    json["homeserver"] = text(f_.homeserver);
    if (f_.refreshToken)
        json["refreshToken"] = text(*f_.refreshToken);
    if (f_.expiresAt)
        json["expiresAt"] = text(isoText(*f_.expiresAt));
    return json;
}

} // namespace tessaly::core
