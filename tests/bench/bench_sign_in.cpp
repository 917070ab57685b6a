// Signs an account in the way the app does, into the app's own data folder and
// credential store, and waits for its first sync, so that the app started next
// restores the session with its rooms already stored. Used by the start-up
// benchmark: bench_sign_in <homeserver> <user> <password>.
#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "tests/bench/bench_session.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_sign_in <homeserver> <user> <password>\n");
        return 2;
    }
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        signIn(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))
            .then([&](int result) {
                status = result;
                QCoreApplication::quit();
            });
    });
    QGuiApplication::exec();
    return status;
}
