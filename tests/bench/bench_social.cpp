// The social timeline benchmark's program, run by scripts/bench-social on an account bench_sign_in signed in:
//   bench_social prepare  restores the session and loads the stored history of every social wall, so that the
//                         timeline syncs that follow read all of it from the store;
//   bench_social measure  restores the session on the stored data and times a timeline sync over the stored
//                         rooms, then a deep one that also asks six walls for older events; prints
//                         "social-sync sync-ms=… deep-ms=… posts=… comments=…".
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "tests/bench/bench_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

namespace {

using tessaly::core::MatrixService;
using tessaly::core::MatrixSocialService;
using tessaly::core::MatrixSocialTimelineData;

QCoro::Task<int> run(bool prepare)
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "bench_social: no stored session; run bench_sign_in first\n");
        co_return 1;
    }
    MatrixSocialService& social = MatrixSocialService::instance();
    std::vector<std::string> walls;
    for (const tessaly::platform::matrix::Room& room : session.client().rooms()) {
        if (room.membership() == "join" && MatrixSocialService::isSocialRoom(room))
            walls.push_back(room.id());
    }
    if (walls.empty()) {
        std::fprintf(stderr, "bench_social: the account holds no social walls\n");
        co_return 1;
    }
    if (prepare) {
        for (const std::string& wall : walls)
            co_await social.ensureRoomHistoryLoaded(wall, 5, 80);
        std::printf("social-prepared walls=%zu\n", walls.size());
        co_return 0;
    }
    QElapsedTimer timer;
    timer.start();
    const MatrixSocialTimelineData data = co_await social.syncTimeline();
    const qint64 syncMs = timer.elapsed();
    timer.restart();
    co_await social.syncTimeline(true);
    const qint64 deepMs = timer.elapsed();
    qsizetype comments = 0;
    for (const auto& list : data.commentsByPost)
        comments += list.size();
    std::printf("social-sync sync-ms=%lld deep-ms=%lld posts=%lld comments=%lld\n", static_cast<long long>(syncMs),
                static_cast<long long>(deepMs), static_cast<long long>(data.posts.size()), static_cast<long long>(comments));
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString mode = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("prepare") && mode != QLatin1String("measure")) {
        std::fprintf(stderr, "usage: bench_social prepare|measure\n");
        return 2;
    }
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        auto task = run(mode == QLatin1String("prepare"));
        std::move(task).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
