// Call benchmark, run by scripts/bench-call: this process and the call peer
// program on the development homeserver in an encrypted direct room, test
// media on both sides. It places RUNS video calls that the peer answers as
// soon as they ring, each shown on the real active call screen while it
// runs, and prints one line per call:
//   call-bench run=<n> connect-ms=<start to connected> rss-idle-kib=<before the call>
//     rss-call-kib=<during> picture-ms=<start to the peer's first picture on screen>
//     cpu-cores=<the process's CPU over CPU_SECONDS (5) of the call> ui-thread-cores=<the UI thread's share>
//     remote-fps=<its pictures shown a second>
//     local-fps=<the own camera's pictures shown a second>
//   call-bench ended run=<n> rss-idle-kib=<once the call ended and its screen closed>
// and first the cores each side runs on:
//   call-bench cores app=<this process's> peer=<the peer's and the homeserver's>
// PEER_CORES ("12-13") names the peer's cores; by default they are the machine's
// last two outside this process's, so that the figures are this process's alone.
// CALL_SHOT names a file for a picture of the first call's screen.
#include "core/matrix/matrix_service.h"
#include "core/providers/call_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/process_memory.h"
#include "shared/widgets/media/video_surface.h"
#include "tests/bench/bench_cores.h"
#include "tests/bench/bench_view.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/core/voip/call_endpoint.h"
#include "tests/core/voip/call_peer_program.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <ctime>
#include <iostream>
#include <optional>

namespace tessaly {
namespace {

using core::VeskaCallState;

core::MatrixService& session() { return core::MatrixService::instance(); }
core::MatrixRoomService& rooms() { return core::MatrixRoomService::instance(session()); }

int fail(const std::string& why)
{
    std::cerr << "call-bench: " << why << std::endl;
    return 1;
}

long idleMemoryKib()
{
    plugins::releaseFreedMemory();
    return plugins::residentMemoryKib();
}

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The CPU of the calling thread, which runs the UI's event loop here.
double uiThreadCpuSeconds()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + spent.tv_nsec / 1e9;
}

// Pictures a surface of the call screen put on screen.
class ShownPictures {
public:
    explicit ShownPictures(QQuickItem* surface)
    {
        if (auto* video = qobject_cast<widgets::VideoSurface*>(surface))
            QObject::connect(video, &widgets::VideoSurface::frameShown, video, [this] { ++count_; });
    }
    int count() const { return count_; }
    bool awaitCount(int count) const
    {
        return QTest::qWaitFor([&] { return count_ >= count; }, testing::kAwaitCeilingMs);
    }

private:
    int count_ = 0;
};

int placeCalls(int runs, int seconds)
{
    const cpu_set_t appCores = bench::ownCores();
    const QString named = qEnvironmentVariable("PEER_CORES");
    const cpu_set_t peerCores = named.isEmpty() ? bench::otherCores(appCores, 2) : bench::coresNamed(named);
    std::cout << "call-bench cores app=" << bench::coreList(appCores).toStdString()
              << " peer=" << bench::coreList(CPU_COUNT(&peerCores) ? peerCores : appCores).toStdString() << std::endl;
    std::optional<testing::TestHomeserver> server;
    std::optional<core::CallPeerProgram> started;
    {
        const bench::ThreadOnCores onPeerCores(peerCores);
        server.emplace();
        started.emplace();
    }
    core::CallPeerProgram& peer = *started;
    if (server->url().isEmpty())
        return fail("no homeserver: " + server->error().toStdString());
    testing::awaitTask(session().initialize());
    testing::awaitTask(session().registerAccount(server->url().toString(),
                                                 QString::fromStdString(testing::uniqueLocalpart("caller")),
                                                 QStringLiteral("pw-call-bench")));
    const std::string peerId = peer.registerAccount(server->url(), testing::uniqueLocalpart("callee"));
    if (peerId.empty())
        return fail("the peer could not register");
    const QString roomId = testing::awaitTask(rooms().createDM(QString::fromStdString(peerId)));
    if (!peer.joinAndPrepare(roomId) || !testing::ok(peer.run({{"command", "auto_answer"}, {"video", true}})))
        return fail("the peer could not join the room");
    if (!core::awaitJoined(session().client(), rooms(), roomId, peerId))
        return fail("the peer's join never came");

    core::CallEndpoint endpoint(session().client(), rooms());
    testing::awaitTask(endpoint.prepare());
    bench::BenchView view;
    // The screens see the endpoint's call manager, which the endpoint owns.
    view.providers().override(core::callManagerProvider,
                              std::make_unique<platform::Computed<std::shared_ptr<core::CallManager>>>(
                                  [&endpoint](platform::Ref&) {
                                      return std::shared_ptr<core::CallManager>(&endpoint.manager(),
                                                                                [](core::CallManager*) {});
                                  }));
    for (int run = 1; run <= runs; ++run) {
        const long idleKib = idleMemoryKib();
        endpoint.forgetStates();
        QElapsedTimer clock;
        clock.start();
        testing::awaitTask(endpoint.manager().startVideoCall(roomId, QString::fromStdString(peerId)));
        if (!testing::awaitTask(endpoint.reaches(VeskaCallState::connected)))
            return fail("call " + std::to_string(run) + " never connected");
        const qint64 connectMs = clock.elapsed();
        QQuickItem* screen =
            view.show("import Tessaly.Calls\nActiveCallScreen { isVideo: true; peerName: \"Peer\" }\n");
        if (!screen)
            return fail("the call screen could not be made");
        const ShownPictures remote(testing::findItem(screen, QStringLiteral("remoteVideo")));
        const ShownPictures local(testing::findItem(screen, QStringLiteral("localVideo")));
        if (!remote.awaitCount(1))
            return fail("call " + std::to_string(run) + " showed no pictures");
        const qint64 pictureMs = clock.elapsed();
        if (!remote.awaitCount(30) || !local.awaitCount(30))
            return fail("call " + std::to_string(run) + " showed too few pictures");
        const long callKib = plugins::residentMemoryKib();
        if (run == 1 && !qEnvironmentVariableIsEmpty("CALL_SHOT"))
            view.window().grabWindow().save(qEnvironmentVariable("CALL_SHOT"));
        const double cpuBefore = cpuSeconds();
        const double uiCpuBefore = uiThreadCpuSeconds();
        const int remoteBefore = remote.count();
        const int localBefore = local.count();
        QElapsedTimer span;
        span.start();
        QTest::qWait(seconds * 1000);
        const double spent = span.elapsed() / 1000.0;
        std::cout << "call-bench run=" << run << " connect-ms=" << connectMs << " rss-idle-kib=" << idleKib
                  << " rss-call-kib=" << callKib << " picture-ms=" << pictureMs
                  << " cpu-cores=" << (cpuSeconds() - cpuBefore) / spent
                  << " ui-thread-cores=" << (uiThreadCpuSeconds() - uiCpuBefore) / spent
                  << " remote-fps=" << (remote.count() - remoteBefore) / spent
                  << " local-fps=" << (local.count() - localBefore) / spent << std::endl;
        endpoint.manager().hangUp();
        if (!testing::awaitTask(endpoint.reaches(VeskaCallState::idle)) || !peer.reaches(VeskaCallState::idle))
            return fail("call " + std::to_string(run) + " never ended");
        view.clear();
        peer.must({{"command", "forget"}});
        std::cout << "call-bench ended run=" << run << " rss-idle-kib=" << idleMemoryKib() << std::endl;
    }
    view.printWarnings();
    return 0;
}

} // namespace
} // namespace tessaly

int main(int argc, char** argv)
{
    using namespace tessaly;
    // As the app does at start, and its host before the application object.
    plugins::keepLargeBlocksOutOfHeap();
    host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    tessaly::testing::SessionSandbox sandbox;
    core::RoomSessions::install(session());
    const int runs = qEnvironmentVariableIntValue("RUNS");
    const int seconds = qEnvironmentVariableIntValue("CPU_SECONDS");
    const int outcome = placeCalls(runs > 0 ? runs : 10, seconds > 0 ? seconds : 5);
    if (session().isLoggedIn())
        tessaly::testing::awaitTask(session().logout());
    return outcome;
}
