#pragma once

#include <QString>

namespace tessaly::core {

enum class MatrixServiceState { uninitialized, initializing, loggingIn, loggedIn, syncing, loggedOut, error };

// "MatrixServiceState." followed by the value's name.
QString toText(MatrixServiceState state);

} // namespace tessaly::core
