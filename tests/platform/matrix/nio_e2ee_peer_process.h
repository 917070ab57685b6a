#pragma once

#include <QCoroTask>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::testing {

// The encrypting matrix-nio peer, one process with its own key store,
// driven one JSON command at a time.
class NioE2eePeer {
public:
    NioE2eePeer();
    ~NioE2eePeer();

    // Sends the command and awaits its answer line; the answer has "ok" and,
    // on failure, "error". The event loop keeps running meanwhile.
    QCoro::Task<nlohmann::json> command(nlohmann::json command);
    // The same, waited for in place.
    nlohmann::json run(nlohmann::json command);

private:
    QProcess process_;
};

// Succeeds for an answer with "ok": true; otherwise shows the answer.
::testing::AssertionResult ok(const nlohmann::json& answer);

} // namespace tessaly::testing
