#include "core/matrix/matrix_service.h"

namespace tessaly::core {

MatrixService& MatrixService::instance()
{
    static MatrixService service;
    return service;
}

QCoro::Task<void> MatrixService::initialize()
{
    if (state_ != MatrixSessionState::uninitialized)
        co_return;
    setState(MatrixSessionState::initializing);
    setState(MatrixSessionState::loggedOut);
}

void MatrixService::setState(MatrixSessionState state)
{
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

} // namespace tessaly::core
