/*
 * Carries a failed request's HTTP status, Matrix error code, message and extra body fields in one
 * exception. Code that has to refuse a request throws through fail() or a helper that fixes the
 * status and code, and body() later merges the extra fields with errcode and error into the JSON
 * to answer with. Json is the ordered nlohmann type, so object keys keep their insertion order.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace tessaly::devserver {

using Json = nlohmann::ordered_json;

// Thrown by handlers; the router turns it into a Matrix error response.
class MatrixError : public std::runtime_error {
public:
    MatrixError(int status, std::string errcode, const std::string& message, Json extra = Json::object())
        : std::runtime_error(message), status_(status), errcode_(std::move(errcode)), extra_(std::move(extra))
    {
    }

    int status() const { return status_; }
    const std::string& errcode() const { return errcode_; }
    const Json& extra() const { return extra_; }

    Json body() const
    {
        // A bare user-interactive auth challenge carries no errcode.
        Json out = extra_;
        // With status 404, code M_NOT_FOUND, message "gone" and no extra fields, the body is
        // {"errcode":"M_NOT_FOUND","error":"gone"}.
        if (!errcode_.empty()) {
            out["errcode"] = errcode_;
            out["error"] = what();
        }
        return out;
    }

private:
    int status_;
    std::string errcode_;
    Json extra_;
};

[[noreturn]] inline void fail(int status, const std::string& errcode, const std::string& message)
{
    throw MatrixError(status, errcode, message);
}

[[noreturn]] inline void badJson(const std::string& message) { fail(400, "M_BAD_JSON", message); }
[[noreturn]] inline void forbidden(const std::string& message) { fail(403, "M_FORBIDDEN", message); }
[[noreturn]] inline void notFound(const std::string& message) { fail(404, "M_NOT_FOUND", message); }
[[noreturn]] inline void invalidParam(const std::string& message) { fail(400, "M_INVALID_PARAM", message); }
[[noreturn]] inline void invalidSignature(const std::string& message) { fail(400, "M_INVALID_SIGNATURE", message); }

} // namespace tessaly::devserver
