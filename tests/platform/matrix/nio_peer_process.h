#pragma once

#include "tests/support/process_runner.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tessaly::testing {

// One step of the matrix-nio peer script (nio_peer.py), run to its end.
ProcessResult runNioPeer(const QStringList& arguments);
// Passes when the step exited 0; otherwise says why.
::testing::AssertionResult nioPeerSucceeded(const ProcessResult& result);

} // namespace tessaly::testing
