// Signs an account in the way the app does, into the app's own data folder and
// credential store. Used by the start-up benchmark:
//   bench_sign_in <homeserver> <user> <password>
//       waits for the first sync, so that the app started next restores the
//       session with its rooms already stored;
//   bench_sign_in <homeserver> <user> <password> --show-rows
//       a new sign-in as a user makes it: signs out a stored session first,
//       prints "sign-in-start epoch-ms=…", signs in, then shows the home screen
//       as the app does after a sign-in; the start-up probe reports its drawn
//       and settled room list (TESSALY_ROOMS_DRAWN_REPORT). Runs until killed.
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/process_memory.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

using tessaly::core::MatrixService;

QCoro::Task<int> signIn(QString homeserver, QString user, QString password)
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    // The answer says whether key recovery is due, not whether it worked.
    if (!session.isLoggedIn())
        co_await session.loginWithPassword(homeserver, user, password);
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "bench_sign_in: the sign-in failed\n");
        co_return 1;
    }
    auto& client = session.client();
    auto firstSync = qCoro(&client, &tessaly::platform::matrix::MatrixClient::synced, std::chrono::milliseconds(60000));
    const auto synced = co_await std::move(firstSync);
    if (!synced) {
        std::fprintf(stderr, "bench_sign_in: no sync within 60 s\n");
        co_return 1;
    }
    co_await session.stopSync();
    co_return 0;
}

QCoro::Task<int> signInToRows(QString homeserver, QString user, QString password,
                              std::unique_ptr<tessaly::bench::BenchView>& view)
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (session.isLoggedIn())
        co_await session.logout();
    tessaly::core::MatrixRoomService::instance(session);
    std::printf("sign-in-start epoch-ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
    co_await session.loginWithPassword(homeserver, user, password);
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "bench_sign_in: the sign-in failed\n");
        co_return 1;
    }
    view = std::make_unique<tessaly::bench::BenchView>(QSize(1280, 720));
    if (!view->show("import Tessaly.Home\nHomeScreen {}\n"))
        co_return 1;
    // The probe reports; the script stops the program.
    co_await QCoro::sleepFor(std::chrono::hours(1));
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the app does at start.
    tessaly::plugins::keepLargeBlocksOutOfHeap();
    // As the app's host does, before the application object.
    tessaly::host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    const bool showRows = argc == 5 && QByteArray(argv[4]) == "--show-rows";
    if (argc != 4 && !showRows) {
        std::fprintf(stderr, "usage: bench_sign_in <homeserver> <user> <password> [--show-rows]\n");
        return 2;
    }
    const tessaly::bench::BenchSession benchSession;
    std::unique_ptr<tessaly::bench::BenchView> view;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        const QString homeserver = QString::fromLocal8Bit(argv[1]);
        const QString user = QString::fromLocal8Bit(argv[2]);
        const QString password = QString::fromLocal8Bit(argv[3]);
        auto run = showRows ? signInToRows(homeserver, user, password, view) : signIn(homeserver, user, password);
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    view.reset();
    return status;
}
