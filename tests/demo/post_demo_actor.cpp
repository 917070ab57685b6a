// Plays one account's part in the post card demonstration (scripts/demo-post) where the script does not
// click: signs in the way the app does, into the data folder of its own HOME, and acts through the feed's
// state holder. Each run is one step:
//   post_demo_actor <homeserver> <user> <password> sign-in
//   … post-media <text> <file>…            uploads the files; pictures and films become the post's
//                                           media, any other file an attachment
//   … post-unsafe <text>                   media "/etc/hostname" and "file:///etc/hostname", file
//                                           link "javascript:alert(1)"
//   … post-poll <question> <option>…       … post-event <title>
//   … comment <author id> <text> [<picture> [<mentioned id>…]]  on the author's newest post with
//                                           media; "" for no picture
//   … reply <author id> <text>             answers the newest comment on that post that is not
//                                           one's own
//   … clipboard <picture>                  signs nothing in: puts the picture on the display's
//                                           clipboard and keeps it there until stopped
//   … refusals <author id>                 votes on the author's poll, answers the event and reacts
//                                           to a comment, each refused by the server; says whether
//                                           the holder put each back
// Prints "demo-actor <step> done …" once the server holds what the step sent.
#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"
#include "tests/demo/demo_actor.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeDatabase>

#include <cstdio>
#include <functional>

namespace {

using tessaly::core::FeedNotifier;
using tessaly::core::MatrixService;
using tessaly::core::PostComment;
using tessaly::core::PostDto;
using tessaly::demo::kSyncRounds;
using tessaly::demo::nextSync;
using tessaly::demo::say;

int fail(const QString& why)
{
    return tessaly::demo::fail("post_demo_actor", why);
}

bool byAuthor(const PostDto& post, const QString& userId)
{
    return post.author().id() == userId || post.author().matrixId() == userId;
}

// Syncs the feed again after each client sync until the predicate holds.
QCoro::Task<bool> awaitFeed(FeedNotifier& feed, std::function<bool()> holds)
{
    for (int round = 0; round < kSyncRounds; ++round) {
        co_await feed.refresh();
        if (holds())
            co_return true;
        co_await nextSync();
    }
    co_return false;
}

// The author's newest post that the predicate picks, once the feed holds one.
QCoro::Task<std::optional<PostDto>> awaitPost(FeedNotifier& feed, QString authorId, std::function<bool(const PostDto&)> picks)
{
    std::optional<PostDto> found;
    co_await awaitFeed(feed, [&] {
        for (const PostDto& post : feed.state().posts) {
            if (byAuthor(post, authorId) && picks(post) && (!found || found->createdAt().dateTime() < post.createdAt().dateTime()))
                found = post;
        }
        return found.has_value();
    });
    co_return found;
}

QCoro::Task<std::optional<QString>> upload(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::string mxc = co_await MatrixService::instance().client().uploadContent(
        bytes, QFileInfo(path).fileName().toStdString());
    co_return QString::fromStdString(mxc);
}

QCoro::Task<int> publish(FeedNotifier& feed, QString text, FeedNotifier::PostOptions options)
{
    co_await feed.createPost(text, true, std::move(options));
    const auto post = co_await awaitPost(feed, feed.me(), [&](const PostDto& p) { return p.content() == text; });
    if (!post)
        co_return fail(QStringLiteral("the post did not come back"));
    say(QStringLiteral("post done post=%1 room=%2").arg(post->id(), post->roomId().value_or(QString())));
    co_return 0;
}

QCoro::Task<int> postMedia(FeedNotifier& feed, QString text, QStringList files)
{
    FeedNotifier::PostOptions options;
    const QMimeDatabase mimes;
    for (const QString& path : files) {
        const auto mxc = co_await upload(path);
        if (!mxc)
            co_return fail(QStringLiteral("cannot read ") + path);
        const QString mime = mimes.mimeTypeForFile(path).name();
        if (mime.startsWith(QLatin1String("image/")) || mime.startsWith(QLatin1String("video/"))) {
            options.mediaUrls << *mxc;
            options.mediaTypes << (mime.startsWith(QLatin1String("image/")) ? QStringLiteral("image") : QStringLiteral("video"));
        } else {
            options.fileAttachments << tessaly::core::SocialFileAttachment(
                {.url = *mxc, .name = QFileInfo(path).fileName(), .sizeBytes = QFileInfo(path).size(), .mimeType = mime});
        }
    }
    co_return co_await publish(feed, text, std::move(options));
}

bool hasMedia(const PostDto& post)
{
    return !post.mediaUrls().isEmpty();
}

// The comment's id once it came back from the server: a room event's id in the feed's comments of the post.
QCoro::Task<std::optional<QString>> storedComment(FeedNotifier& feed, QString postId, QString text)
{
    std::optional<QString> id;
    co_await awaitFeed(feed, [&] {
        for (const PostComment& c : feed.state().commentsByPost.value(postId)) {
            if (c.content() == text && c.id().startsWith(u'$'))
                id = c.id();
        }
        return id.has_value();
    });
    co_return id;
}

QCoro::Task<int> comment(FeedNotifier& feed, QString authorId, QString text, QString picture, QStringList mentions)
{
    const auto post = co_await awaitPost(feed, authorId, hasMedia);
    if (!post)
        co_return fail(QStringLiteral("no post with media by ") + authorId);
    FeedNotifier::CommentOptions options{.mentions = mentions};
    if (!picture.isEmpty()) {
        options.imageUrl = co_await upload(picture);
        if (!options.imageUrl)
            co_return fail(QStringLiteral("cannot read ") + picture);
    }
    co_await feed.addComment(post->id(), text, std::nullopt, std::nullopt, options);
    const std::optional<QString> stored = co_await storedComment(feed, post->id(), text);
    if (!stored)
        co_return fail(QStringLiteral("the comment did not come back"));
    say(QStringLiteral("comment done post=%1 room=%2 comment=%3").arg(post->id(), post->roomId().value_or(QString()), *stored));
    co_return 0;
}

QCoro::Task<int> reply(FeedNotifier& feed, QString authorId, QString text)
{
    const auto post = co_await awaitPost(feed, authorId, hasMedia);
    if (!post)
        co_return fail(QStringLiteral("no post with media by ") + authorId);
    const QString me = feed.me();
    std::optional<PostComment> target;
    for (const PostComment& c : feed.state().commentsByPost.value(post->id())) {
        if (c.authorId() != me && (!target || target->createdAt().dateTime() < c.createdAt().dateTime()))
            target = c;
    }
    if (!target)
        co_return fail(QStringLiteral("nothing to answer"));
    co_await feed.addComment(post->id(), text, target->authorName(), target->id());
    const std::optional<QString> stored = co_await storedComment(feed, post->id(), text);
    if (!stored)
        co_return fail(QStringLiteral("the answer did not come back"));
    say(QStringLiteral("reply done comment=") + target->id());
    co_return 0;
}

// Runs one refused action and says whether what it changed came back: "undone (<text>)" or
// "kept (<text>)"; the text is what the holder said of the refusal.
QCoro::Task<QString> refused(FeedNotifier& feed, const std::function<QCoro::Task<void>()>& action,
                             const std::function<bool()>& asBefore)
{
    QString said;
    QObject watching;
    QObject::connect(&feed, &FeedNotifier::actionFailed, &watching, [&said](const QString& text) { said = text; });
    try {
        co_await action();
    } catch (...) {
        said = tessaly::core::feedActionErrorText(std::current_exception());
    }
    // A background send answers within a few syncs; the state is read after each.
    for (int round = 0; round < 10 && said.isEmpty(); ++round)
        co_await nextSync();
    co_return (asBefore() ? QStringLiteral("undone (") : QStringLiteral("kept (")) + said + u')';
}

std::optional<PostDto> postById(const FeedNotifier& feed, const QString& id)
{
    for (const PostDto& post : feed.state().posts) {
        if (post.id() == id)
            return post;
    }
    return std::nullopt;
}

QCoro::Task<int> refusals(FeedNotifier& feed, QString authorId)
{
    const auto poll = co_await awaitPost(feed, authorId, [](const PostDto& p) { return p.pollData().has_value(); });
    const auto event = co_await awaitPost(feed, authorId, [](const PostDto& p) { return p.eventData().has_value(); });
    const auto media = co_await awaitPost(feed, authorId, hasMedia);
    if (!poll || !event || !media || feed.state().commentsByPost.value(media->id()).isEmpty())
        co_return fail(QStringLiteral("the poll, the event or a comment is missing"));
    const QString pollId = poll->id();
    const QString eventId = event->id();
    const QString mediaId = media->id();
    const PostComment target = feed.state().commentsByPost.value(mediaId).first();
    const std::function<QCoro::Task<void>()> voting = [&feed, pollId] { return feed.votePoll(pollId, 0); };
    const std::function<bool()> voteUndone = [&] { return postById(feed, pollId)->pollData() == poll->pollData(); };
    const QString vote = co_await refused(feed, voting, voteUndone);
    const std::function<QCoro::Task<void>()> answering = [&feed, eventId] {
        return feed.rsvpEvent(eventId, QStringLiteral("going"));
    };
    const std::function<bool()> answerUndone = [&] { return postById(feed, eventId)->eventData() == event->eventData(); };
    const QString answer = co_await refused(feed, answering, answerUndone);
    const std::function<QCoro::Task<void>()> reacting = [&feed, mediaId, target]() -> QCoro::Task<void> {
        feed.reactComment(mediaId, target.id(), tessaly::core::ReactionType::love);
        co_return;
    };
    const std::function<bool()> reactionUndone = [&] {
        for (const PostComment& c : feed.state().commentsByPost.value(mediaId)) {
            if (c.id() == target.id())
                return c.userReaction() == target.userReaction() && c.likesCount() == target.likesCount();
        }
        return false;
    };
    const QString reaction = co_await refused(feed, reacting, reactionUndone);
    say(QStringLiteral("refusals done vote=%1 answer=%2 reaction=%3").arg(vote, answer, reaction));
    co_return 0;
}

QCoro::Task<int> act(QStringList args)
{
    const QString step = args[3];
    const QStringList rest = args.mid(4);
    tessaly::platform::ProviderContainer providers;
    FeedNotifier& feed = providers.read(tessaly::core::feedProvider);
    if (step == QLatin1String("post-media") && rest.size() >= 2)
        co_return co_await postMedia(feed, rest[0], rest.mid(1));
    if (step == QLatin1String("post-unsafe") && rest.size() == 1) {
        FeedNotifier::PostOptions options;
        options.mediaUrls = {QStringLiteral("/etc/hostname"), QStringLiteral("file:///etc/hostname")};
        options.mediaTypes = {QStringLiteral("image"), QStringLiteral("image")};
        options.fileAttachments << tessaly::core::SocialFileAttachment(
            {.url = QStringLiteral("javascript:alert(1)"), .name = QStringLiteral("hostname.txt")});
        co_return co_await publish(feed, rest[0], std::move(options));
    }
    if (step == QLatin1String("post-poll") && rest.size() >= 3) {
        FeedNotifier::PostOptions options;
        options.pollData = tessaly::core::SocialPollData({.question = rest[0], .options = rest.mid(1)});
        co_return co_await publish(feed, rest[0], std::move(options));
    }
    if (step == QLatin1String("post-event") && rest.size() == 1) {
        FeedNotifier::PostOptions options;
        options.eventData = tessaly::core::SocialEventData(
            {.title = rest[0], .dateIso = QStringLiteral("2027-01-15"), .timeText = QStringLiteral("09:00")});
        co_return co_await publish(feed, rest[0], std::move(options));
    }
    if (step == QLatin1String("comment") && rest.size() >= 2)
        co_return co_await comment(feed, rest[0], rest[1], rest.value(2), rest.mid(3));
    if (step == QLatin1String("reply") && rest.size() == 2)
        co_return co_await reply(feed, rest[0], rest[1]);
    if (step == QLatin1String("refusals") && rest.size() == 1)
        co_return co_await refusals(feed, rest[0]);
    std::fprintf(stderr, "post_demo_actor: unknown step %s\n", qPrintable(step));
    co_return 2;
}

// Owns the display's clipboard with the picture until it is stopped.
int holdClipboard(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QImage picture(QString::fromLocal8Bit(argv[5]));
    if (picture.isNull())
        return fail(QStringLiteral("cannot read ") + QString::fromLocal8Bit(argv[5]));
    QGuiApplication::clipboard()->setImage(picture);
    say(QStringLiteral("clipboard done"));
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && qstrcmp(argv[4], "clipboard") == 0)
        return holdClipboard(argc, argv);
    return tessaly::demo::runActor(argc, argv, "post_demo_actor", act);
}
