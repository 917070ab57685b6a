#pragma once

#include "tests/support/process_runner.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tessaly::testing {

// One step of the matrix-nio peer script (nio_peer.py), run to its end.
ProcessResult runNioPeer(const QStringList& arguments);
// Passes when the step exited 0; otherwise says why.
::testing::AssertionResult nioPeerSucceeded(const ProcessResult& result);
// Registers an account for the peer over plain HTTP: a Python start costs more
// than most tests, and only what the peer does once signed in is its own. The
// full user id, or empty when the server refused.
QString registerPeerAccount(const QString& server, const QString& user, const QString& password);

} // namespace tessaly::testing
