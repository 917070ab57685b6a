// Call benchmark, run by scripts/bench-call: this process and the call peer
// program on the development homeserver in an encrypted direct room, test
// media on both sides. It places RUNS video calls that the peer answers as
// soon as they ring and prints one line per call:
//   call-bench run=<n> connect-ms=<start to connected> rss-idle-kib=<before> rss-call-kib=<during>
//     picture-ms=<start to the peer's first picture>
// the memory read once the peer's pictures flowed for a second's worth of frames.
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/process_memory.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/core/voip/call_endpoint.h"
#include "tests/core/voip/call_peer_program.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <iostream>

namespace tessaly {
namespace {

using core::VeskaCallState;

core::MatrixService& session() { return core::MatrixService::instance(); }
core::MatrixRoomService& rooms() { return core::MatrixRoomService::instance(session()); }

// Returns the exit code, so a failed step can report and leave bench in one statement.
int fail(const std::string& why)
{
    std::cerr << "call-bench: " << why << std::endl;
    return 1;
}

// Stops at the first failure. Lines already printed for earlier runs stay valid, but the exit code
// is then 1.
int bench(int runs)
{
    testing::TestHomeserver server;
    if (server.url().isEmpty())
        return fail("no homeserver: " + server.error().toStdString());
    testing::awaitTask(session().initialize());
    testing::awaitTask(session().registerAccount(server.url().toString(),
                                                 QString::fromStdString(testing::uniqueLocalpart("caller")),
                                                 QStringLiteral("pw-call-bench")));
    core::CallPeerProgram peer;
    const std::string peerId = peer.registerAccount(server.url(), testing::uniqueLocalpart("callee"));
    if (peerId.empty())
        return fail("the peer could not register");
    const QString roomId = testing::awaitTask(rooms().createDM(QString::fromStdString(peerId)));
    // Set once before the loop, so the peer needs no command to answer the single calls and no
    // such exchange enters the timings.
    if (!peer.joinAndPrepare(roomId) || !testing::ok(peer.run({{"command", "auto_answer"}, {"video", true}})))
        return fail("the peer could not join the room");
    if (!core::awaitJoined(session().client(), rooms(), roomId, peerId))
        return fail("the peer's join never came");

    // One endpoint serves all the runs, which keeps its preparation out of the measured times.
    core::CallEndpoint endpoint(session().client(), rooms());
    testing::awaitTask(endpoint.prepare());
    for (int run = 1; run <= runs; ++run) {
        // Done before the idle reading, to keep memory freed after the previous call out of that
        // figure.
        plugins::releaseFreedMemory();
        const long idleKib = plugins::residentMemoryKib();
        // Without this, the connected state recorded in the previous run could satisfy the wait
        // below at once.
        endpoint.forgetStates();
        QElapsedTimer clock;
        // Started before the call is placed, so connect-ms includes the time startVideoCall itself
        // takes.
        clock.start();
        testing::awaitTask(endpoint.manager().startVideoCall(roomId, QString::fromStdString(peerId)));
        if (!testing::awaitTask(endpoint.reaches(VeskaCallState::connected)))
            return fail("call " + std::to_string(run) + " never connected");
        const qint64 connectMs = clock.elapsed();
        if (!testing::awaitTask(endpoint.receivesFrames(1)))
            return fail("call " + std::to_string(run) + " showed no pictures");
        const qint64 pictureMs = clock.elapsed();
        // With the frame awaited above this makes 30. The picture time is already taken, so the
        // longer wait affects only the memory reading.
        if (!testing::awaitTask(endpoint.receivesFrames(29)))
            return fail("call " + std::to_string(run) + " showed no pictures");
        // Has to be read before the hang-up, while the call still holds its media resources.
        const long callKib = plugins::residentMemoryKib();
        std::cout << "call-bench run=" << run << " connect-ms=" << connectMs << " rss-idle-kib=" << idleKib
                  << " rss-call-kib=" << callKib << " picture-ms=" << pictureMs << std::endl;
        endpoint.manager().hangUp();
        // Both ends must be idle before the next run, or a new call could meet one that is still
        // closing.
        if (!testing::awaitTask(endpoint.reaches(VeskaCallState::idle)) || !peer.reaches(VeskaCallState::idle))
            return fail("call " + std::to_string(run) + " never ended");
        peer.must({{"command", "forget"}});
    }
    return 0;
}

} // namespace
} // namespace tessaly

int main(int argc, char** argv)
{
    using namespace tessaly;
    QGuiApplication app(argc, argv);
    // Created before the first use of session(), so that the session starts inside the sandbox,
    // and after the application object, which therefore outlives it.
    tessaly::testing::SessionSandbox sandbox;
    core::RoomSessions::install(session());
    // Gives 0 when RUNS is unset or not a number. RUNS=3 places three calls, while RUNS=-1 or
    // RUNS=abc falls back to ten.
    const int runs = qEnvironmentVariableIntValue("RUNS");
    const int outcome = bench(runs > 0 ? runs : 10);
    // bench can fail before the account is registered, so there may be no session to end. The
    // outcome is stored first, and logging out does not alter the exit code.
    if (session().isLoggedIn())
        tessaly::testing::awaitTask(session().logout());
    return outcome;
}
