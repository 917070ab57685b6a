/*
 * Prepares a benchmark process and carries its coroutine's result out as the exit status.
 * runBenchModes picks the mode, then builds the application and a BenchSession before runStep
 * enters the event loop. A step can await restoreStoredSession, which works on the same
 * MatrixService singleton that BenchSession's constructor installed the services on.
 */
#include "tests/bench/bench_session.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/security/matrix_crypto_service.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"

#include "platform/plugins/process_memory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace tessaly::bench {

BenchSession::BenchSession()
{
    // The host's name, so that the data folder is the app's.
    QCoreApplication::setApplicationName(QStringLiteral("tessaly"));
    plugins_.registerPlugin(plugins::createKeychainSecureStorage(QStringLiteral("Tessaly")));
    // The store is handed a pointer to this member, so the BenchSession must outlive any
    // credential access.
    core::MatrixSecureStore::setPluginRegistry(&plugins_);
    core::MatrixCryptoService::install(core::MatrixService::instance());
    core::RoomSessions::install(core::MatrixService::instance());
}

QCoro::Task<bool> restoreStoredSession(const char* program)
{
    core::MatrixService& session = core::MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "%s: no stored session; run bench_sign_in first\n", program);
        co_return false;
    }
    core::MatrixRoomService::instance(session);
    co_return true;
}

int runStep(const std::function<QCoro::Task<int>()>& step)
{
    // Stays 1 if the loop is quit before the step delivers a result.
    int status = 1;
    // Fires once exec() runs, since a quit() before that would have no effect. The captured locals
    // stay alive because exec() blocks here.
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        // Named, not a temporary: this compiler's coroutines destroy a temporary task's frame too early.
        auto run = step();
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QCoreApplication::exec();
    return status;
}

int runBenchModes(int argc, char** argv, const char* program, void (*prepareHost)(), const std::vector<BenchMode>& modes)
{
    const QByteArray wanted = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    const auto mode = std::find_if(modes.begin(), modes.end(), [&wanted](const BenchMode& m) { return m.first == wanted; });
    if (mode == modes.end()) {
        // With modes measure and open, the usage ends in "measure|open".
        QByteArrayList names;
        for (const BenchMode& m : modes)
            names << m.first;
        std::fprintf(stderr, "usage: %s %s\n", program, names.join('|').constData());
        return 2;
    }
    plugins::keepLargeBlocksOutOfHeap();
    prepareHost();
    QGuiApplication app(argc, argv);
    // Declared after app, so it is destroyed before it.
    const BenchSession session;
    return runStep(mode->second);
}

} // namespace tessaly::bench
