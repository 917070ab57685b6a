// Plays one account's part in the two-instance feed demonstration (scripts/demo-feed) while the app has
// no composer or post card: signs in the way the app does, into the data folder of its own HOME, and acts
// through the feed's state holder. Each run is one step:
//   feed_demo_actor <homeserver> <user> <password> sign-in
//   … post <text> [<group room id>]        a public post on the own wall, or on a group's wall
//   … follow <user id>
//   … respond <author id> <comment text>    a comment and a heart on the author's newest post
//   … story <caption> <media url>          e.g. a "gradient:3" text card
// Prints "demo-actor <step> done …" once the server holds what the step sent.
#include "core/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"
#include "tests/bench/bench_session.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <functional>

namespace {

using tessaly::core::FeedNotifier;
using tessaly::core::MatrixService;
using tessaly::core::MatrixSocialService;
using tessaly::core::PostDto;

// How many syncs a step waits through for what it expects; a sync returns at the latest after its
// long-poll, so this is a good many minutes.
constexpr int kSyncRounds = 60;
constexpr std::chrono::milliseconds kSyncWait{60000};

void say(const QString& line)
{
    std::printf("demo-actor %s\n", qPrintable(line));
    std::fflush(stdout);
}

QCoro::Task<bool> nextSync()
{
    auto& client = MatrixService::instance().client();
    const auto synced = co_await qCoro(&client, &tessaly::platform::matrix::MatrixClient::synced, kSyncWait);
    co_return synced.has_value();
}

// Syncs the feed again after each client sync until it holds a post the predicate picks.
QCoro::Task<std::optional<PostDto>> awaitFeedPost(FeedNotifier& feed, std::function<bool(const PostDto&)> picks)
{
    for (int round = 0; round < kSyncRounds; ++round) {
        co_await feed.refresh();
        for (const PostDto& post : feed.state().posts) {
            if (picks(post))
                co_return post;
        }
        co_await nextSync();
    }
    co_return std::nullopt;
}

// The post as the service reads it from the synced timeline: what the server gave back, not the
// optimistic copy of the feed.
QCoro::Task<bool> awaitTimelinePost(QString postId, std::function<bool(const PostDto&)> holds)
{
    for (int round = 0; round < kSyncRounds; ++round) {
        const auto data = co_await MatrixSocialService::instance().syncTimeline();
        for (const PostDto& post : data.posts) {
            if (post.id() == postId && holds(post))
                co_return true;
        }
        co_await nextSync();
    }
    co_return false;
}

QCoro::Task<int> respond(FeedNotifier& feed, QString authorId, QString comment)
{
    const auto post = co_await awaitFeedPost(feed, [&](const PostDto& p) {
        return p.author().id() == authorId || p.author().matrixId() == authorId;
    });
    if (!post) {
        std::fprintf(stderr, "feed_demo_actor: no post by %s reached the feed\n", qPrintable(authorId));
        co_return 1;
    }
    co_await feed.addComment(post->id(), comment);
    QString refused;
    QObject::connect(&feed, &FeedNotifier::actionFailed, &feed, [&refused](const QString& text) { refused = text; });
    feed.reactPost(post->id(), tessaly::core::ReactionType::love);
    const bool reacted = co_await awaitTimelinePost(
        post->id(), [](const PostDto& p) { return p.userReaction().has_value() && p.commentsCount() > 0; });
    if (!refused.isEmpty() || !reacted) {
        std::fprintf(stderr, "feed_demo_actor: the reaction was not taken: %s\n", qPrintable(refused));
        co_return 1;
    }
    say(QStringLiteral("respond done post=") + post->id());
    co_return 0;
}

QCoro::Task<int> act(QStringList args)
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn())
        co_await session.loginWithPassword(args[0], args[1], args[2]);
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "feed_demo_actor: the sign-in failed\n");
        co_return 1;
    }
    const QString step = args[3];
    if (step == QLatin1String("sign-in")) {
        if (!co_await nextSync()) {
            std::fprintf(stderr, "feed_demo_actor: no sync\n");
            co_return 1;
        }
        say(QStringLiteral("sign-in done"));
        co_return 0;
    }
    tessaly::platform::ProviderContainer providers;
    FeedNotifier& feed = providers.read(tessaly::core::feedProvider);
    const QString me = feed.me();
    if (step == QLatin1String("post") && (args.size() == 5 || args.size() == 6)) {
        const QString text = args[4];
        FeedNotifier::PostOptions options;
        if (args.size() == 6)
            options.targetGroupRoomId = args[5];
        co_await feed.createPost(text, true, options);
        const auto post = co_await awaitFeedPost(feed, [&](const PostDto& p) {
            return p.content() == text && (p.author().id() == me || p.author().matrixId() == me);
        });
        if (!post)
            co_return 1;
        say(QStringLiteral("post done post=") + post->id());
        co_return 0;
    }
    if (step == QLatin1String("follow") && args.size() == 5) {
        co_await feed.followUser(args[4]);
        if (!feed.state().followingUserIds.contains(args[4])) {
            std::fprintf(stderr, "feed_demo_actor: %s is not followed\n", qPrintable(args[4]));
            co_return 1;
        }
        say(QStringLiteral("follow done"));
        co_return 0;
    }
    if (step == QLatin1String("respond") && args.size() == 6)
        co_return co_await respond(feed, args[4], args[5]);
    if (step == QLatin1String("story") && args.size() == 6) {
        co_await feed.createStory(args[4], args[5]);
        say(QStringLiteral("story done"));
        co_return 0;
    }
    std::fprintf(stderr, "feed_demo_actor: unknown step %s\n", qPrintable(step));
    co_return 2;
}

QCoro::Task<int> guarded(QStringList args)
{
    try {
        co_return co_await act(std::move(args));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "feed_demo_actor: %s\n", error.what());
        co_return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: feed_demo_actor <homeserver> <user> <password> <step> [arguments]\n");
        return 2;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        guarded(args).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
