/*
 * Turns a command line into one signed-in step and an exit status. runActor checks and collects
 * the arguments, then starts signedIn from inside the Qt event loop; its result becomes the status
 * and ends the loop. The steps and nextSync share the session singleton, so they run only after it
 * is initialized.
 */
#include "tests/demo/demo_actor.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "tests/bench/bench_session.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

namespace tessaly::demo {
namespace {

constexpr std::chrono::milliseconds kSyncWait{60000};

QCoro::Task<int> signedIn(QStringList args, const char* program, std::function<QCoro::Task<int>(QStringList)> play)
{
    try {
        core::MatrixService& session = core::MatrixService::instance();
        co_await session.initialize();
        // initialize() may already leave the session logged in; the password is then not used.
        if (!session.isLoggedIn())
            co_await session.loginWithPassword(args[0], args[1], args[2]);
        if (!session.isLoggedIn())
            co_return fail(program, QStringLiteral("the sign-in failed"));
        // Awaited inside the try, so that what play throws reaches the catch below.
        if (args[3] != QLatin1String("sign-in"))
            co_return co_await play(args);
        if (!co_await nextSync())
            co_return fail(program, QStringLiteral("no sync"));
        say(QStringLiteral("sign-in done"));
        co_return 0;
    } catch (...) {
        co_return fail(program, core::feedActionErrorText(std::current_exception()));
    }
}

} // namespace

void say(const QString& line)
{
    std::printf("demo-actor %s\n", qPrintable(line));
    // Output to a pipe is buffered, so without the flush a waiting reader could miss the line
    // until exit.
    std::fflush(stdout);
}

int fail(const char* program, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(why));
    return 1;
}

QCoro::Task<bool> nextSync()
{
    auto& client = core::MatrixService::instance().client();
    // Only a sync that ends after this point counts; on timeout the optional is empty.
    const auto synced = co_await qCoro(&client, &platform::matrix::MatrixClient::synced, kSyncWait);
    co_return synced.has_value();
}

int runActor(int argc, char** argv, const char* program, std::function<QCoro::Task<int>(QStringList)> play)
{
    QGuiApplication app(argc, argv);
    // Five entries are the program name and four arguments, so args[0] to args[3] exist in
    // signedIn.
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <homeserver> <user> <password> <step> [arguments]\n", program);
        return 2;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bench::BenchSession benchSession;
    int status = 1;
    // Started from the running loop, because a quit() before exec() would have no effect and the
    // program would hang.
    QTimer::singleShot(0, &app, [&] {
        signedIn(args, program, play).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}

} // namespace tessaly::demo
