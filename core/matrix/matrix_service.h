#pragma once

#include "core/matrix/matrix_session_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::core {

// The one Matrix session of the process. This first form knows no saved
// accounts yet: initialisation ends logged out, so the sign-in screens show.
class MatrixService : public QObject {
    Q_OBJECT
public:
    static MatrixService& instance();

    QCoro::Task<void> initialize();

    MatrixSessionState currentState() const { return state_; }
    bool isLoggedIn() const
    {
        return state_ == MatrixSessionState::loggedIn || state_ == MatrixSessionState::syncing;
    }
    // The signed-in user's Matrix id; absent without a client.
    std::optional<QString> userId() const { return userId_; }

Q_SIGNALS:
    void stateChanged(tessaly::core::MatrixSessionState state);

private:
    void setState(MatrixSessionState state);

    MatrixSessionState state_ = MatrixSessionState::uninitialized;
    std::optional<QString> userId_;
};

} // namespace tessaly::core
