/*
 * Lists the phases of a Matrix session, from uninitialized to error.
 */
#pragma once

namespace tessaly::core {

enum class MatrixSessionState { uninitialized, initializing, loggingIn, loggedIn, syncing, loggedOut, error };

} // namespace tessaly::core
