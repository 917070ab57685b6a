#pragma once

#include <QCoroTask>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::testing {

// The independent clients an interop test can talk to.
enum class PeerProgram {
    nio,   // matrix-nio with libolm, in Python
    jsSdk, // matrix-js-sdk with its Rust crypto, in Node.js
};

// Why the peer cannot run here, or nothing when it can.
std::optional<std::string> peerUnavailable(PeerProgram program);

// An encrypting peer, one process with its own key store, driven one JSON
// command at a time; both programs speak the same commands.
class E2eePeer {
public:
    explicit E2eePeer(PeerProgram program = PeerProgram::nio);
    // Another program that speaks JSON lines the same way.
    E2eePeer(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~E2eePeer();

    // Ends the peer at once, as a crash would.
    void kill();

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
