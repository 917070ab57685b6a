#pragma once

#include "core/voip/veska_call_state.h"
#include "tests/platform/matrix/e2ee_peer_process.h"

#include <QUrl>

namespace tessaly::core {

using PeerJson = nlohmann::json;

// The program on the other side of a call: our session and call manager in a
// process of its own, signed in to the test's homeserver.
class CallPeerProgram {
public:
    CallPeerProgram() : process_(QStringLiteral(TESSALY_CALL_PEER_PATH), {}) {}

    // Registers the account and answers its user id, empty on failure.
    std::string registerAccount(const QUrl& server, const std::string& localpart)
    {
        const PeerJson answer = run({{"command", "register"}, {"url", server.toString().toStdString()},
                                     {"user", localpart}, {"password", "pw-call-peer"}});
        return answer.value("user_id", "");
    }
    // Joins the room it was invited to and readies its call manager.
    ::testing::AssertionResult joinAndPrepare(const QString& roomId)
    {
        const PeerJson joined = run({{"command", "join"}, {"room_id", roomId.toStdString()}});
        if (!testing::ok(joined))
            return testing::ok(joined);
        return testing::ok(run({{"command", "prepare"}}));
    }
    PeerJson run(PeerJson command) { return process_.run(std::move(command)); }
    // The answer, failing the test when it is no success.
    PeerJson must(PeerJson command)
    {
        const PeerJson answer = run(std::move(command));
        EXPECT_TRUE(testing::ok(answer)) << command.dump();
        return answer;
    }
    bool reaches(VeskaCallState state)
    {
        return must({{"command", "await_state"}, {"state", stateName(state).toStdString()}}).value("reached", false);
    }
    std::vector<std::string> states()
    {
        return status().value("states", std::vector<std::string>());
    }
    PeerJson status() { return must({{"command", "status"}}); }
    std::vector<std::string> callRows(const QString& roomId, int count)
    {
        std::vector<std::string> bodies;
        for (const PeerJson& row : must({{"command", "call_rows"}, {"room_id", roomId.toStdString()},
                                         {"count", count}})
                                       .value("rows", PeerJson::array()))
            bodies.push_back(row.value("body", ""));
        return bodies;
    }
    void kill() { process_.kill(); }

private:
    testing::E2eePeer process_;
};

} // namespace tessaly::core
