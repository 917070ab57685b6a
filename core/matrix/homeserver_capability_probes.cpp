/*
 * Turns raw answers from homeserver probes into partial capability records, one function per
 * endpoint, and merges them into one. Each function decodes the body to a JSON object and leaves
 * fields unset where the answer settles nothing. A missing response is accepted everywhere, but a
 * body that breaks its declared charset throws out of the probe function.
 */
#include "core/matrix/homeserver_capability_probes.h"

#include "core/utils/json_fields.h"
#include "platform/matrix/crypto/bounded_json.h"

#include <QSet>
#include <QStringDecoder>
#include <stdexcept>

namespace tessaly::core::capability_probes {
namespace {

using Json = nlohmann::ordered_json;

// Only the comparison is lower-cased; the value keeps its case and loses its quotes.
// 'application/json; Charset="UTF-8"' gives UTF-8, as mid(8) skips the eight characters of
// "charset=".
std::optional<QByteArray> declaredCharset(const QByteArray& contentType)
{
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            return trimmed.mid(8).trimmed().replace('"', QByteArray());
    }
    return std::nullopt;
}

// A 404 alone is not enough, since a proxy or a wrong path can cause one too; the Matrix error
// code must confirm that the server does not know the endpoint.
bool isUnrecognized(const ProbeResponse& response)
{
    if (response.status != 404)
        return false;
    return json_fields::stringMember(decode(response).value_or(Json()), "errcode") == QStringLiteral("M_UNRECOGNIZED");
}

// A missing body or list gives an empty result, and entries that are not objects are dropped, so
// callers can look up keys in each flow directly.
std::vector<Json> flowList(const std::optional<Json>& body)
{
    std::vector<Json> flows;
    if (!body || !body->contains("flows") || !(*body)["flows"].is_array())
        return flows;
    for (const Json& flow : (*body)["flows"])
        if (flow.is_object())
            flows.push_back(flow);
    return flows;
}

std::optional<std::chrono::milliseconds> retryAfter(const ProbeResponse& response, const std::optional<Json>& body)
{
    // The body's milliseconds win over the header, which counts in whole seconds: "30" gives 30000
    // ms. A header in date form does not parse as a number and is passed over.
    if (body && body->contains("retry_after_ms") && (*body)["retry_after_ms"].is_number_integer())
        return std::chrono::milliseconds((*body)["retry_after_ms"].get<long long>());
    bool isNumber = false;
    const qlonglong seconds = response.retryAfterHeader.value_or(QByteArray()).trimmed().toLongLong(&isNumber);
    if (isNumber)
        return std::chrono::seconds(seconds);
    // A 429 without a usable delay still yields zero, so the result shows that the server was
    // limiting requests.
    if (response.status == 429)
        return std::chrono::milliseconds(0);
    return std::nullopt;
}

// Absent means allowed; a non-object says nothing.
std::optional<bool> enabledFlag(const Json& capabilities, const char* name)
{
    // For one entry, {"enabled": false} gives false, while {} or a non-boolean "enabled" gives
    // true.
    if (!capabilities.contains(name))
        return true;
    const Json& value = capabilities[name];
    if (!value.is_object())
        return std::nullopt;
    if (value.contains("enabled") && value["enabled"].is_boolean())
        return value["enabled"].get<bool>();
    return true;
}

// An unset value never erases a known one.
template <class T>
void takeKnown(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

} // namespace

// Gives an object or nothing: an empty body, an array or a bare value all yield nullopt, so
// callers may use contains() on the result without checking its type.
std::optional<Json> decode(const ProbeResponse& response)
{
    QString text;
    const std::optional<QByteArray> charset = declaredCharset(response.contentType);
    // A charset name Qt does not know makes the decoder invalid, and the body is then read as
    // UTF-8.
    QStringDecoder declared(charset ? charset->constData() : "UTF-8");
    if (charset && declared.isValid()) {
        text = declared.decode(response.body);
        // Bad bytes under a declared charset are an error, whereas the UTF-8 fallback replaces
        // them and carries on.
        if (declared.hasError())
            throw std::runtime_error("capability probe body is not valid " + charset->toStdString());
    } else {
        // JSON without a (known) charset is UTF-8.
        text = QString::fromUtf8(response.body);
    }
    if (text.isEmpty())
        return std::nullopt;
    Json json = platform::matrix::crypto::parseBoundedJson(text.toStdString());
    if (!json.is_object())
        return std::nullopt;
    return json;
}

HomeserverCapabilities registration(const std::optional<ProbeResponse>& response)
{
    if (!response)
        return {};
    const std::optional<Json> body = decode(*response);
    // A null value stands in for a missing body, so the status still gets judged when there is
    // nothing to parse.
    const Json fields = body.value_or(Json());
    return HomeserverCapabilities::fromRegisterProbe(json_fields::stringMember(fields, "errcode"),
                                                     json_fields::stringMember(fields, "error"), flowList(body),
                                                     retryAfter(*response, body), response->status);
}

HomeserverCapabilities loginFlows(const std::optional<ProbeResponse>& response)
{
    HomeserverCapabilities result;
    if (!response)
        return result;
    // Tested before the 200 check, because this one failure is a definite "no"; other statuses
    // leave all three fields unknown.
    if (isUnrecognized(*response)) {
        result.loginFlowsAvailable = false;
        result.passwordLoginSupported = false;
        result.ssoLoginSupported = false;
        return result;
    }
    const std::optional<Json> body = response->status == 200 ? decode(*response) : std::nullopt;
    if (!body)
        return result;
    QSet<QString> types;
    for (const Json& flow : flowList(body))
        if (flow.contains("type") && flow["type"].is_string())
            types.insert(QString::fromStdString(flow["type"].get<std::string>()));
    // A 200 with an object body counts as available even when it lists no flows; password and SSO
    // are then both false.
    result.loginFlowsAvailable = true;
    result.passwordLoginSupported = types.contains(QStringLiteral("m.login.password"));
    // The token type counts as SSO because a Matrix SSO login ends by trading a login token for a
    // session.
    result.ssoLoginSupported =
        types.contains(QStringLiteral("m.login.sso")) || types.contains(QStringLiteral("m.login.token"));
    return result;
}

HomeserverCapabilities accountCapabilities(const std::optional<ProbeResponse>& response)
{
    HomeserverCapabilities result;
    const std::optional<Json> body = response && response->status == 200 ? decode(*response) : std::nullopt;
    // Without the "capabilities" object both flags stay unknown, but an entry missing inside it
    // means allowed.
    if (!body || !body->contains("capabilities") || !(*body)["capabilities"].is_object())
        return result;
    const Json& capabilities = (*body)["capabilities"];
    result.changePasswordEnabled = enabledFlag(capabilities, "m.change_password");
    result.threePidChangesEnabled = enabledFlag(capabilities, "m.3pid_changes");
    return result;
}

HomeserverCapabilities authMetadata(const std::optional<ProbeResponse>& response)
{
    HomeserverCapabilities result;
    if (response && isUnrecognized(*response)) {
        result.authMetadataSupported = false;
    } else if (response && response->status == 200) {
        // A 200 whose body is empty or not an object sets neither the support flag nor the failure
        // flag.
        result.authMetadata = decode(*response);
        if (result.authMetadata)
            result.authMetadataSupported = true;
    } else {
        // Reached with no response at all as well as with any status that is neither 200 nor an
        // unrecognised 404.
        result.authMetadataProbeFailed = true;
    }
    return result;
}

// Registration fields are not taken from the later record, so the registration result has to be
// the base.
HomeserverCapabilities merged(HomeserverCapabilities base, const HomeserverCapabilities& later)
{
    takeKnown(base.loginFlowsAvailable, later.loginFlowsAvailable);
    takeKnown(base.passwordLoginSupported, later.passwordLoginSupported);
    takeKnown(base.ssoLoginSupported, later.ssoLoginSupported);
    takeKnown(base.authMetadataSupported, later.authMetadataSupported);
    takeKnown(base.changePasswordEnabled, later.changePasswordEnabled);
    takeKnown(base.threePidChangesEnabled, later.threePidChangesEnabled);
    takeKnown(base.authMetadata, later.authMetadata);
    // A plain bool has no unknown state, so the later value wins even when it is false. A failure
    // noted in the base lasts only if the later record carries it too, which makes the merge order
    // matter.
    base.authMetadataProbeFailed = later.authMetadataProbeFailed;
    return base;
}

} // namespace tessaly::core::capability_probes
