/*
 * Runs user directory searches for one signed-in session and turns the homeserver's JSON answer
 * into a page of profiles. A search first checks that the session is still the captured one, then
 * sends the request and passes the answer through the strict check, which hands it on to the
 * lenient parser. The classifier stands apart from that path: a caller gives it the exception a
 * search ended with and gets one failure kind back.
 */
#include "features/contacts/repositories/matrix_directory_search_gateway.h"

#include "core/matrix/matrix_service_error.h"
#include "core/utils/with_timeout.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::features::contacts {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixError;

std::optional<QString> stringField(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool isOptionalString(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() || found->is_string();
}

MatrixDirectorySearchFailure classifyMatrixError(const MatrixError& error)
{
    const std::string& code = error.errcode();
    // Rate limiting is tested first, so a 403 that carries M_LIMIT_EXCEEDED counts as rateLimited
    // and not as unavailable.
    if (error.httpStatus() == 429 || code == "M_LIMIT_EXCEEDED")
        return MatrixDirectorySearchFailure::rateLimited;
    if (error.httpStatus() == 403 || error.httpStatus() == 404 || code == "M_FORBIDDEN" || code == "M_NOT_FOUND" ||
        code == "M_UNRECOGNIZED")
        return MatrixDirectorySearchFailure::unavailable;
    return MatrixDirectorySearchFailure::unexpected;
}

} // namespace

MatrixDirectoryPage matrixDirectoryPageFromJson(const Json& json)
{
    MatrixDirectoryPage page;
    if (!json.is_object())
        return page;
    if (const auto results = json.find("results"); results != json.end() && results->is_array()) {
        for (const Json& element : *results) {
            if (!element.is_object())
                continue;
            const std::optional<QString> userId = stringField(element, "user_id");
            // The strict check lets an empty user id through, so this skip matters on the
            // gateway's path too: three results with one empty id give a page of two.
            if (!userId || userId->isEmpty())
                continue;
            page.results.append({*userId, stringField(element, "display_name"), stringField(element, "avatar_url"),
                                 core::PeerAvailabilityStatus::active});
        }
    }
    const auto limited = json.find("limited");
    page.limited = limited != json.end() && limited->is_boolean() && limited->get<bool>();
    return page;
}

MatrixDirectoryPage typedMatrixDirectoryPage(const Json& answer)
{
    // find on a JSON value that is no object returns end(), so both lookups may come before the
    // is_object test.
    const auto results = answer.find("results");
    const auto limited = answer.find("limited");
    if (!answer.is_object() || results == answer.end() || !results->is_array() || limited == answer.end() ||
        !limited->is_boolean())
        throw MalformedDirectoryResponse();
    for (const Json& result : *results) {
        // A null display_name or avatar_url passes here and becomes nullopt in stringField; one
        // bad element rejects the whole answer.
        if (!result.is_object() || !result.contains("user_id") || !result["user_id"].is_string() ||
            !isOptionalString(result, "display_name") || !isOptionalString(result, "avatar_url"))
            throw MalformedDirectoryResponse();
    }
    return matrixDirectoryPageFromJson(answer);
}

// Needs a non-null exception_ptr, as rethrow_exception does. MalformedDirectoryResponse matches
// none of the typed handlers and ends as unexpected.
MatrixDirectorySearchFailure classifyMatrixDirectorySearchFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const core::TimeoutError&) {
        return MatrixDirectorySearchFailure::timeout;
    } catch (const MatrixError& matrixError) {
        return classifyMatrixError(matrixError);
    } catch (const platform::http::HttpError&) {
        return MatrixDirectorySearchFailure::network;
    } catch (...) {
        return MatrixDirectorySearchFailure::unexpected;
    }
}

// The initialisers run in the order the members are declared: client_ has to be set before userId_
// tests it. Without a client the user id stays empty and isSessionCurrent is false for good.
SdkMatrixDirectorySearchGateway::SdkMatrixDirectorySearchGateway(core::MatrixService& service)
    : service_(service), client_(service.clientOrNull()), generation_(service.sessionGeneration()),
      userId_(client_ ? service.userId() : std::nullopt)
{
}

bool SdkMatrixDirectorySearchGateway::isSessionCurrent() const
{
    return client_ && service_.clientOrNull() == client_ && service_.sessionGeneration() == generation_;
}

std::optional<QString> SdkMatrixDirectorySearchGateway::boundUserId() const
{
    return userId_;
}

QCoro::Task<MatrixDirectoryPage> SdkMatrixDirectorySearchGateway::searchUserDirectory(QString query, int limit)
{
    if (!isSessionCurrent() || !service_.isLoggedIn())
        throw core::MatrixServiceError(QStringLiteral("Not logged in"));
    const auto api = client_->api();
    const Json answer = co_await api->searchUsers(query.toStdString(), limit);
    co_return typedMatrixDirectoryPage(answer);
}

} // namespace tessaly::features::contacts
