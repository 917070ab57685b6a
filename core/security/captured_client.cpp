/*
 * Records the client, user id and session generation at construction, and later compares them with
 * the live session, which is held by plain pointer and must outlive this object.
 */
#include "core/security/captured_client.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

CapturedClient::CapturedClient(const MatrixService& session, platform::matrix::MatrixClient& client)
    : session_(&session), client_(&client), userId_(client.userId()), generation_(session.sessionGeneration())
{
}

bool CapturedClient::isCurrent() const
{
    // The null check comes first because later terms dereference the client.
    return client_ && session_->clientOrNull() == client_.data() && client_->userId() == userId_
        && session_->sessionGeneration() == generation_ && client_->isLogged();
}

} // namespace tessaly::core
