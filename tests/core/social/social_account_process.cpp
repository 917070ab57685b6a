// One account of ours in a process of its own, over the app's libraries: its data, preferences and keyring
// are the ones its environment names. It takes one JSON command a line on stdin and answers each with one
// JSON line on stdout, {"ok": true, ...} or {"ok": false, "error": ...}.
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/rooms/room_sessions.h"
#include "core/services/guarded_zone.h"
#include "core/security/matrix_crypto_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/support/next_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Both services are single instances for the whole process, which is why a second account needs a
// second process.
MatrixSocialService& social() { return MatrixSocialService::instance(); }
platform::matrix::MatrixClient& client() { return MatrixService::instance().client(); }

// A missing key gives an empty string. A value that is not a string throws, and serve turns that
// into an error answer.
QString text(const Json& command, const char* key) { return QString::fromStdString(command.value(key, std::string())); }

std::optional<QString> optionalText(const Json& command, const char* key)
{
    // Keeps absent apart from empty: without "reply_to" there is no value, while "reply_to": ""
    // gives an empty string.
    if (!command.contains(key))
        return std::nullopt;
    return text(command, key);
}


// Stored and, when encrypted, opened with the keys this device holds.
bool readable(const std::string& room, const std::string& eventId)
{
    // Looks only in the local database, so an event that has not arrived by sync yet counts as
    // unreadable.
    const auto event = client().database().event(room, eventId);
    if (!event)
        return false;
    if (event->type != "m.room.encrypted")
        return true;
    // Decryption reports failure through the type of the event it returns. An encrypted event is
    // also unreadable while the client has no encryption set up.
    return client().encryption() && client().encryption()->decrypt(room, *event).type != "m.bad.encrypted";
}

std::string membership(const std::string& room, const std::string& user)
{
    // An unknown room or member gives an empty string, which never equals "join", so callers can
    // keep asking until the sync delivers the membership.
    const auto joined = client().getRoomById(room);
    const auto member = joined ? joined->memberState(user) : std::nullopt;
    return member ? member->content.value("membership", "") : std::string();
}

QCoro::Task<bool> holds(std::function<bool()> done)
{
    // Bound to the client's synced signal, because the conditions passed in look at data that a
    // sync brings. A false result reaches the parent as an answer with ok false, not as an
    // exception.
    const bool held = co_await testing::holdsBy(&client(), &platform::matrix::MatrixClient::synced, std::move(done));
    co_return held;
}

QCoro::Task<bool> joined(std::string room, std::string user)
{
    // Captures copies of both ids, so the condition stays valid wherever it is kept while the
    // coroutine is suspended.
    std::function<bool()> done = [room, user] { return membership(room, user) == "join"; };
    const bool held = co_await holds(std::move(done));
    co_return held;
}

Json strings(const QStringList& list)
{
    // Starts as an array, so an empty list is written as [] and not as null.
    Json out = Json::array();
    for (const QString& item : list)
        out.push_back(item.toStdString());
    return out;
}

// Flattens a post for comparison in the parent. Reactors are looked up in the social service by
// post id; likes, votes and comment counts come from the post itself.
Json postJson(const PostDto& post)
{
    Json reactors = Json::object();
    for (const auto& [user, key] : social().getPostReactors(post.id()))
        reactors[user.toStdString()] = key.toStdString();
    Json votes = Json::object();
    if (post.pollData()) {
        // JSON object keys are strings, so option 1 with one voter becomes {"1":
        // ["@user:server"]}. A post without a poll gives an empty object.
        for (const auto& [option, voters] : post.pollData()->votesByOption().entries())
            votes[std::to_string(option)] = strings(voters);
    }
    return {{"id", post.id().toStdString()},     {"room_id", post.roomId().value_or(QString()).toStdString()},
            {"author", post.author().matrixId().toStdString()}, {"content", post.content().toStdString()},
            {"likes", post.likesCount()},         {"reactors", reactors},
            {"votes", votes},                     {"going", strings(post.eventData() ? post.eventData()->goingUserIds() : QStringList())},
            {"comments", post.commentsCount()}};
}

Json timelineJson(const MatrixSocialTimelineData& data)
{
    // The lists are created before they are filled, so a timeline with nothing in it still has
    // each key and the parent need not test for them.
    Json out = {{"ok", true}, {"posts", Json::array()}, {"comments", Json::object()},
                {"notifications", Json::array()}, {"stories", Json::array()}};
    for (const PostDto& post : data.posts)
        out["posts"].push_back(postJson(post));
    // Comments are grouped under the id of their post. One that answers no other comment gets an
    // empty reply_to.
    for (auto it = data.commentsByPost.begin(); it != data.commentsByPost.end(); ++it) {
        Json list = Json::array();
        for (const PostComment& comment : it.value())
            list.push_back({{"id", comment.id().toStdString()}, {"author", comment.authorId().toStdString()},
                            {"content", comment.content().toStdString()}, {"likes", comment.likesCount()},
                            {"reply_to", comment.replyToCommentId().value_or(QString()).toStdString()}});
        out["comments"][it.key().toStdString()] = list;
    }
    for (const SocialNotificationItem& n : data.notifications)
        out["notifications"].push_back({{"type", n.type().toStdString()}, {"post_id", n.postId().toStdString()},
                                        {"comment_id", n.commentId().value_or(QString()).toStdString()},
                                        {"actor", n.actorId().toStdString()}});
    for (const StoryItem& story : data.stories)
        out["stories"].push_back({{"id", story.id.toStdString()}, {"author", story.authorId.toStdString()},
                                  {"caption", story.caption.value_or(QString()).toStdString()}, {"is_me", story.isMe}});
    return out;
}

QCoro::Task<Json> publish(Json command)
{
    PostPublication publication{.content = text(command, "content"),
                                .visibility = postVisibilityFromJson(text(command, "visibility"))};
    // Poll and event are each optional and independent of the other; without the key the
    // publication simply lacks that part.
    if (command.contains("poll")) {
        QStringList options;
        for (const auto& option : command["poll"]["options"])
            options << QString::fromStdString(option.get<std::string>());
        publication.pollData = SocialPollData({.question = text(command["poll"], "question"), .options = options});
    }
    if (command.contains("event"))
        publication.eventData = SocialEventData({.title = text(command["event"], "title"), .dateIso = text(command["event"], "date")});
    const PostDto post = co_await social().publishPost(std::move(publication));
    // Success is judged by the id: a Matrix event id begins with a dollar sign, so a post that
    // came back with another kind of id is reported as not ok.
    co_return Json{{"ok", post.id().startsWith(u'$')}, {"id", post.id().toStdString()},
                   {"room_id", post.roomId().value_or(QString()).toStdString()}};
}

QCoro::Task<Json> awaitedTimeline(Json command)
{
    std::vector<std::pair<std::string, std::string>> awaited;
    // Each item is a pair of room id and event id. An item with fewer than two entries throws in
    // at() and ends as an error answer.
    for (const auto& item : command.value("await", Json::array()))
        awaited.emplace_back(item.at(0).get<std::string>(), item.at(1).get<std::string>());
    // With no "await" in the command the list is empty, all_of is true at once, and the timeline
    // is read without waiting for particular events.
    std::function<bool()> done = [awaited] {
        return std::all_of(awaited.begin(), awaited.end(), [](const auto& e) { return readable(e.first, e.second); });
    };
    const bool all = co_await holds(std::move(done));
    if (!all)
        co_return Json{{"ok", false}, {"error", "the awaited events never became readable"}};
    // Read only after the awaited events can be opened; before that, the timeline could lack them
    // and the parent could not tell late from lost.
    const MatrixSocialTimelineData data = co_await social().syncTimeline(true);
    Json out = timelineJson(data);
    // Which of the awaited events the server held encrypted.
    out["sealed"] = Json::array();
    // Looks at the stored events again, not at the timeline: opening an event for reading gives a
    // separate result, so the stored type still shows how it was received.
    for (const auto& [room, id] : awaited) {
        const auto event = client().database().event(room, id);
        if (event && event->type == "m.room.encrypted")
            out["sealed"].push_back(id);
    }
    co_return out;
}

// What a command names.
struct Arguments {
    // Members are initialised in the order they are declared, and hints copies roomId. Moving
    // hints above roomId in the struct would make it read a value that does not exist yet.
    explicit Arguments(const Json& command)
        : name(command.value("command", "")), room(command.value("room_id", "")), user(command.value("user", "")),
          option(command.value("option", 0)), roomId(optionalText(command, "room_id")), replyTo(optionalText(command, "reply_to")),
          caption(optionalText(command, "caption")), hints{.roomId = roomId, .rootPostIdHint = optionalText(command, "post_id"),
                                                           .commentIdHint = optionalText(command, "comment_id")}
    {
        // Only the keys listed here can be read with the brackets below. A command that needs a
        // new text argument has to add its key, or it will get an empty string without any error.
        for (const char* key : {"url", "user", "password", "partition", "post_id", "text", "key", "target", "answer", "media"})
            texts[QLatin1String(key)] = text(command, key);
    }
    QString operator[](const char* key) const { return texts.value(QLatin1String(key)); }

    std::string name;
    std::string room;
    std::string user;
    int option;
    // The same "room_id" as room, but with absent kept apart from empty, for the calls that take
    // an optional room.
    std::optional<QString> roomId;
    std::optional<QString> replyTo;
    std::optional<QString> caption;
    SocialReactionHints hints;
    QHash<QString, QString> texts;
};

// Takes the command by value, so it lives in the coroutine's frame through each suspension. The
// names are compared one after another, and each branch returns its own answer; errors are left to
// serve.
QCoro::Task<Json> handle(Json command)
{
    const Arguments a(command);
    if (a.name == "register") {
        const QString url = a["url"], user = a["user"], password = a["password"];
        co_await MatrixService::instance().initialize();
        co_await MatrixService::instance().registerAccount(url, user, password);
        // The social service is reset once the new session exists, so that it starts from this
        // account and keeps nothing from before; "resume" does the same.
        social().resetForNewAccount();
        co_return Json{{"ok", MatrixService::instance().isLoggedIn()}, {"user_id", client().userId().value_or("")}};
    }
    // The session this environment's data and keyring hold, as the app finds it when it starts again.
    if (a.name == "resume") {
        co_await MatrixService::instance().initialize();
        social().resetForNewAccount();
        co_return Json{{"ok", MatrixService::instance().isLoggedIn()}, {"user_id", client().userId().value_or("")}};
    }
    if (a.name == "room") {
        const QString partition = a["partition"];
        const auto room = co_await social().ensureMySocialRoom(true, partition);
        co_return Json{{"ok", room.has_value()}, {"room_id", room.value_or("")}};
    }
    if (a.name == "publish") {
        const Json published = co_await publish(command);
        co_return published;
    }
    if (a.name == "follow") {
        const QString user = a["user"];
        const bool followed = co_await social().followUser(user);
        co_return Json{{"ok", followed}};
    }
    if (a.name == "befriend") {
        const QString user = a["user"];
        const FriendSharingOutcome outcome = co_await social().acceptFriendSharing(user);
        // Besides the overall result this names the steps that were left undone, so a failing test
        // can say where sharing stopped.
        co_return Json{{"ok", outcome.complete()}, {"unfinished", strings(outcome.unfinishedSteps)}};
    }
    if (a.name == "join") {
        co_await client().api()->join(a.room);
        const std::string own = client().userId().value_or("");
        // The join request alone is not enough: the answer waits until the local state shows this
        // account as a member, so the next command finds the room.
        const bool held = co_await joined(a.room, own);
        co_return Json{{"ok", held}};
    }
    if (a.name == "await_member") {
        // Unlike "join" this sends nothing; it waits until this account's own view of the room
        // shows the other user as joined.
        const bool held = co_await joined(a.room, a.user);
        co_return Json{{"ok", held}};
    }
    if (a.name == "comment") {
        const QString post = a["post_id"], body = a["text"];
        const auto id = co_await social().addComment(post, a.replyTo, a.roomId, body);
        co_return Json{{"ok", id && id->startsWith(u'$')}, {"id", id.value_or(QString()).toStdString()}};
    }
    if (a.name == "react") {
        const QString key = a["key"], target = a["target"];
        co_await social().sendReaction(key, target, a.hints);
        // Here ok means that the call returned without throwing; "vote" and "rsvp" answer the same
        // way. Whether the effect arrived is seen through "timeline".
        co_return Json{{"ok", true}};
    }
    if (a.name == "vote") {
        const QString post = a["post_id"];
        // A command without "option" votes for option 0.
        co_await social().votePollOption(false, a.option, post, a.roomId);
        co_return Json{{"ok", true}};
    }
    if (a.name == "rsvp") {
        const QString post = a["post_id"], answer = a["answer"];
        co_await social().rsvpEvent(post, a.roomId, answer);
        co_return Json{{"ok", true}};
    }
    if (a.name == "story") {
        const QString media = a["media"];
        const QString id = co_await social().publishStory(a.caption, media);
        co_return Json{{"ok", id.startsWith(u'$')}, {"id", id.toStdString()}};
    }
    if (a.name == "timeline") {
        const Json timeline = co_await awaitedTimeline(command);
        co_return timeline;
    }
    co_return Json{{"ok", false}, {"error", "unknown command " + a.name}};
}

void answer(const Json& line)
{
    // dump() without an indent escapes line breaks inside strings, so the only real newline is the
    // one added here and the parent can read line by line.
    const std::string out = line.dump() + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Output to a pipe is buffered in blocks, so without the flush the parent would wait for an
    // answer that is still held in this process.
    std::fflush(stdout);
}

// Takes the line by value: the caller passes a temporary, which is gone once the coroutine first
// suspends.
QCoro::Task<void> serve(std::string line)
{
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object. The
    // one check below therefore covers it together with valid JSON of another kind, such as a
    // list.
    const Json command = Json::parse(line, nullptr, false);
    if (!command.is_object()) {
        answer({{"ok", false}, {"error", "not a JSON object"}});
        co_return;
    }
    // "close" ends the process as the app's window does, signed in, for a later "resume"; "quit" signs out.
    static bool closing = false;
    // After "close", lines that were already read are dropped, so no new work starts while the
    // application is shutting down.
    if (closing)
        co_return;
    if (command.value("command", "") == "close") {
        closing = true;
        // Answered and flushed before the event loop is told to stop, so the parent has its
        // confirmation before the process ends.
        answer({{"ok", true}});
        QCoreApplication::quit();
        co_return;
    }
    if (command.value("command", "") == "quit") {
        // The logout is awaited before quit, because it needs the running event loop to finish.
        // Without a session there is nothing to sign out of.
        if (MatrixService::instance().isLoggedIn())
            co_await MatrixService::instance().logout();
        QCoreApplication::quit();
        co_return;
    }
    // A command that fails costs only its own answer: the error text goes back to the parent and
    // the process stays ready for the next line.
    try {
        const Json handled = co_await handle(command);
        answer(handled);
    } catch (const std::exception& error) {
        answer({{"ok", false}, {"error", error.what()}});
    }
}

} // namespace
} // namespace tessaly::core

int main(int argc, char** argv)
{
    using namespace tessaly;
    QCoreApplication app(argc, argv);
    // Only the address of the registry is handed on, so it has to live as long as the services may
    // use it; as a local of main it lasts until the event loop has returned.
    plugins::PluginRegistry registry;
    registry.registerPlugin(plugins::createKeychainSecureStorage(QStringLiteral("Tessaly")));
    core::MatrixSecureStore::setPluginRegistry(&registry);
    // Encryption and room sessions are installed before any command is read, so they are in place
    // when "register" or "resume" initialises the service.
    core::MatrixCryptoService::install(core::MatrixService::instance());
    core::RoomSessions::install(core::MatrixService::instance());

    // The parent sends one command and awaits its answer before the next.
    std::string pending;
    // Waits for input through the event loop instead of a blocking read, so syncs and suspended
    // commands go on between two lines.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        // Returns whatever is there, up to 4096 bytes: part of a line, one line or several. That
        // is why the bytes are collected in pending first.
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero is the end of input and a negative value an error. The notifier is switched off
        // because a closed stdin stays readable and would keep firing; the process then ends along
        // with its parent's pipe.
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<size_t>(got));
        // Serves each complete line and keeps the rest. With {"a":1}, a newline and {"b" in
        // pending, end is 7: seven characters are served, eight are erased, and {"b" waits for the
        // next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            core::spawn(core::serve(pending.substr(0, end)));
            pending.erase(0, end + 1);
        }
    });
    return app.exec();
}
