// Plays one account's part in the two-instance feed demonstration (scripts/demo-feed) while the app has
// no composer or post card: signs in the way the app does, into the data folder of its own HOME, and acts
// through the feed's state holder. Each run is one step:
//   feed_demo_actor <homeserver> <user> <password> sign-in
//   … post <text> [<group room id>]        a public post on the own wall, or on a group's wall
//   … follow <user id>
//   … respond <author id> <comment text>    a comment and a heart on the author's newest post
//   … story <caption> <media url>          e.g. a "gradient:3" text card
// Prints "demo-actor <step> done …" once the server holds what the step sent.
#include "core/social/feed/feed_notifier.h"
#include "core/social/matrix_social_service.h"
#include "platform/state/provider_container.h"
#include "tests/demo/demo_actor.h"

#include <cstdio>
#include <functional>

namespace {

using tessaly::core::FeedNotifier;
using tessaly::core::MatrixSocialService;
using tessaly::core::PostDto;
using tessaly::demo::kSyncRounds;
using tessaly::demo::nextSync;
using tessaly::demo::say;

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
    const QString step = args[3];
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

} // namespace

int main(int argc, char** argv)
{
    return tessaly::demo::runActor(argc, argv, "feed_demo_actor", act);
}
