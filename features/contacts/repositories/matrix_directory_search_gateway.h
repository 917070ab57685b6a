#pragma once

#include "core/matrix/matrix_service.h"

#include <QCoroTask>
#include <QList>
#include <nlohmann/json.hpp>
#include <exception>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::contacts {

// One answer of the homeserver's user directory.
struct MatrixDirectoryPage {
    QList<core::MatrixProfile> results;
    // The server cut the list.
    bool limited = false;
};

// Lenient: elements that are no object or lack a user id are skipped, and
// "limited" counts only as the boolean true.
MatrixDirectoryPage matrixDirectoryPageFromJson(const nlohmann::ordered_json& json);

enum class MatrixDirectorySearchFailure { timeout, rateLimited, unavailable, network, unexpected };

MatrixDirectorySearchFailure classifyMatrixDirectorySearchFailure(std::exception_ptr error);

// An answer whose fields have the wrong types.
class MalformedDirectoryResponse : public std::runtime_error {
public:
    MalformedDirectoryResponse() : std::runtime_error("malformed user directory answer") {}
};

// The answer as the gateway takes it from the server: every field of the
// type the API names, else MalformedDirectoryResponse.
MatrixDirectoryPage typedMatrixDirectoryPage(const nlohmann::ordered_json& answer);

// The homeserver's user directory as the search reaches it.
class MatrixDirectorySearchGateway {
public:
    virtual ~MatrixDirectorySearchGateway() = default;
    // The gateway still belongs to the signed-in session.
    virtual bool isSessionCurrent() const = 0;
    virtual std::optional<QString> boundUserId() const = 0;
    virtual QCoro::Task<MatrixDirectoryPage> searchUserDirectory(QString query, int limit) = 0;
};

// Bound to the session's client of the moment it was made; raises
// MatrixServiceError "Not logged in" once that session is gone.
class SdkMatrixDirectorySearchGateway : public MatrixDirectorySearchGateway {
public:
    explicit SdkMatrixDirectorySearchGateway(core::MatrixService& service);

    bool isSessionCurrent() const override;
    std::optional<QString> boundUserId() const override;
    QCoro::Task<MatrixDirectoryPage> searchUserDirectory(QString query, int limit) override;

private:
    core::MatrixService& service_;
    platform::matrix::MatrixClient* client_;
    // Told apart from a later client at the same address.
    int generation_;
    std::optional<QString> userId_;
};

} // namespace tessaly::features::contacts
