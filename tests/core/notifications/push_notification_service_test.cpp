/*
 * Checks which cards the notification service puts up, what a user's answer to a card does, and
 * when cards are withdrawn. The service runs between two recording fakes: the desktop keeps shown
 * cards, withdrawn ids and the response handler, while the session turns each call it receives
 * into a line of text. A typical test shows a card, calls the stored handler as a user's press
 * would, lets the event loop run and compares the session's lines. The active account lives in the
 * request store and has to be set before a card aimed at an account is accepted. Later tests use a
 * bare service to cover start-up and the messaging token.
 */
#include "core/notifications/push_notification_service.h"

#include "core/notifications/notification_id.h"
#include "core/notifications/notification_session.h"
#include "core/notifications/push_request_store.h"
#include "core/notifications/system_notification_service.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include "core/notifications/notification_settings_service.h"
#include "platform/plugins/firebase_core_plugin.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;

const QString kMe = QStringLiteral("@me:hs");
const QString kCardRoom = QStringLiteral("!room:hs");

// Kept apart from the fake that fills it, because the service takes ownership of that fake through
// a unique_ptr. The test and the fake share this record, so the test can read it without reaching
// into the service.
struct Desktop {
    int initialized = 0;
    std::vector<SystemNotification> shown;
    std::vector<int> withdrawn;
    SystemNotificationService::ResponseHandler respond;
};

class RecordingDesktop final : public SystemNotificationService {
public:
    explicit RecordingDesktop(std::shared_ptr<Desktop> desktop) : desktop_(std::move(desktop)) {}
    void initialize() override { ++desktop_->initialized; }
    void show(const SystemNotification& card) override { desktop_->shown.push_back(card); }
    // Scheduled cards leave no trace in the record, so these tests can't tell whether one was
    // scheduled.
    void schedule(const SystemNotification&, const QDateTime&) override {}
    void cancel(int id) override { desktop_->withdrawn.push_back(id); }
    // Keeping the handler lets a test answer a card by calling it directly, with an id, action,
    // input and payload of its choice.
    void setResponseHandler(ResponseHandler handler) override { desktop_->respond = std::move(handler); }

private:
    std::shared_ptr<Desktop> desktop_;
};

// What the cards' answers did, in order.
class RecordingSession final : public NotificationSession {
public:
    QStringList done;
    bool muted = false;

    std::optional<QString> currentUserId() override { return kMe; }
    QCoro::Task<bool> switchToSavedAccount(QString) override { co_return false; }
    bool isRoomMuted(const QString&) override { return muted; }
    // The room id alone decides here: "!wall:hs" is social, "!chat:hs" and "!room:hs" are not.
    // Payloads with an ordinary room therefore show whether their other fields make them social.
    bool isSocialRoom(const QString& roomId) override { return roomId.startsWith(QLatin1String("!wall")); }
    // Keyed by event id. An event that isn't in the table resolves to nullopt, which stands for a
    // post that could not be looked up.
    QHash<QString, SocialTapTarget> socialTargets;
    QCoro::Task<std::optional<SocialTapTarget>> resolveSocialPost(QString eventId, QString) override
    {
        const auto found = socialTargets.constFind(eventId);
        co_return found == socialTargets.constEnd() ? std::nullopt : std::optional<SocialTapTarget>(*found);
    }
    // note returns void, so co_return can take the call itself; the line is recorded when the
    // coroutine body runs. The room is left out of the text, so a receipt sent to a wrong room
    // would not show up in a comparison.
    QCoro::Task<void> sendReadReceipt(QString, QString eventId) override { co_return note(QStringLiteral("receipt ") + eventId); }
    QCoro::Task<void> markRoomRead(QString roomId) override { co_return note(QStringLiteral("read ") + roomId); }
    QCoro::Task<void> addReaction(QString, QString eventId, QString key) override
    {
        co_return note(QStringLiteral("react ") + eventId + u' ' + key);
    }
    QCoro::Task<void> sendText(QString, QString text) override { co_return note(QStringLiteral("text ") + text); }
    QCoro::Task<void> sendReply(QString, QString eventId, QString text) override
    {
        co_return note(QStringLiteral("reply ") + eventId + u' ' + text);
    }
    QCoro::Task<void> markSocialNotificationsRead(QStringList ids) override
    {
        co_return note(QStringLiteral("social read ") + ids.join(u','));
    }
    QCoro::Task<void> reactToSocialTarget(QString roomId, QString targetId, QString key) override
    {
        co_return note(QStringLiteral("social react ") + roomId + u' ' + targetId + u' ' + key);
    }
    QCoro::Task<void> commentOnSocialPost(QString roomId, QString postId, std::optional<QString> replyTo, QString text) override
    {
        // A missing replyTo is written as "-", which tells a comment on the post from a reply to a
        // comment. An empty room id leaves two spaces in a row, as in "comment  $p - Ok".
        co_return note(QStringLiteral("comment ") + roomId + u' ' + postId + u' ' + replyTo.value_or(QStringLiteral("-")) + u' ' + text);
    }
    // Neither media call yields bytes, so a card's large icon in these tests can't come from the
    // session's pictures.
    QCoro::Task<std::optional<QByteArray>> thumbnail(QString, int, int) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> mediaBytes(QString, QString, bool, int) override { co_return std::nullopt; }
    bool canNavigate() override { return true; }
    void navigate(const QString& route, bool) override { note(QStringLiteral("open ") + route); }

private:
    void note(const QString& what) { done << what; }
};

class PushNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PushRequestStore::setInstanceForTesting(&ledger_);
        // Without a stored active user, a card that names a target account is refused, so this
        // must run before the first show.
        awaitTask(PushRequestStore::rememberActiveUser(kMe));
        service_.setSystemNotifications(std::make_unique<RecordingDesktop>(desktop_));
        service_.setSession(&session_);
    }
    void TearDown() override
    {
        // The service holds a plain pointer to the session, and the store a plain pointer to the
        // ledger. Both are cleared before the fixture's members are destroyed.
        service_.setSession(nullptr);
        PushRequestStore::setInstanceForTesting(nullptr);
    }

    // Runs the request to its end and returns whether the service accepted the card. Title and
    // room are the same each time, so two requests without an event id differ only by their body
    // or target.
    bool show(const QString& eventId, const QString& body = QStringLiteral("Chào"), const QString& target = kMe)
    {
        EventNotificationRequest request{body, QStringLiteral("An"), eventId, kCardRoom};
        request.senderName = QStringLiteral("An");
        request.targetUserId = target;
        return awaitTask(service_.showNotification(std::move(request)));
    }
    // The user's answer to the last card; its work runs to its end.
    void answer(std::optional<QString> action, const QString& input = QString(), const QString& payload = QString())
    {
        // The id comes from the last card shown, so a successful show must come first. An empty
        // payload means the card's own; a test passes another one to try a payload shape that show
        // doesn't build.
        desktop_->respond({desktop_->shown.back().id, std::move(action), input,
                           payload.isEmpty() ? desktop_->shown.back().payload : payload});
        // Work the handler left in the event queue has to run before the caller looks at the
        // session's record.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    tessaly::testing::TemporaryPreferences prefs_;
    QTemporaryDir ledgerFolder_;
    // Must stay below ledgerFolder_, whose path the first callback reads, so that the folder
    // exists before the ledger and outlives it.
    PushRequestStore ledger_{[this] { return ledgerFolder_.path(); }, [] { return QDateTime::currentMSecsSinceEpoch(); }};
    std::shared_ptr<Desktop> desktop_ = std::make_shared<Desktop>();
    RecordingSession session_;
    // Declared last and so destroyed first, while the session, the desktop record and the ledger
    // still exist.
    PushNotificationService service_;
};

TEST_F(PushNotificationServiceTest, ShowsACardOnceAndOnlyForTheStoredActiveAccount)
{
    // An event id identifies a card, so the second "$1" is a duplicate. Without an event id the
    // content decides: "Một" twice gives one card, and "Hai" is a new one.
    ASSERT_TRUE(show(QStringLiteral("$1")));
    EXPECT_FALSE(show(QStringLiteral("$1"))) << "the same event within 15 s";
    EXPECT_FALSE(show(QStringLiteral("$other"), QStringLiteral("Chào"), QStringLiteral("@else:hs")));
    EXPECT_TRUE(show(QString(), QStringLiteral("Một")));
    EXPECT_FALSE(show(QString(), QStringLiteral("Một"))) << "same title, body and payload";
    EXPECT_TRUE(show(QString(), QStringLiteral("Hai")));
    // Uses an event id not seen before, so only the mute can be the cause of the refusal.
    session_.muted = true;
    EXPECT_FALSE(show(QStringLiteral("$muted")));
    session_.muted = false;

    awaitTask(PushRequestStore::rememberActiveUser(std::nullopt));
    EXPECT_FALSE(show(QStringLiteral("$unknown"))) << "no stored account blocks an account's card";
    // Several cards were shown by now, yet the desktop was set up a single time, by the service
    // itself and without an explicit start.
    EXPECT_EQ(desktop_->initialized, 1);

    const SystemNotification& first = desktop_->shown.front();
    EXPECT_EQ(first.id, NotificationId::forSource(QStringLiteral("$1")));
    // Compared as text, so the order of the keys and the lack of spaces count as well as the
    // values.
    EXPECT_EQ(first.payload, QStringLiteral(R"({"room_id":"!room:hs","event_id":"$1","target_user_id":"@me:hs"})"));
    ASSERT_EQ(first.actions.size(), 3);
    EXPECT_EQ(first.actions[0].inputPlaceholder, QStringLiteral("Nhập tin nhắn trả lời..."));
    EXPECT_FALSE(first.largeIcon.isEmpty());
}

TEST_F(PushNotificationServiceTest, EachAnswerRunsOnceOnTheCardsEventAndWithdrawsIt)
{
    // done is the one line the session must record, and withdrawn says whether the card has to be
    // taken down afterwards.
    struct Case {
        std::optional<QString> action;
        QString input;
        bool withEvent;
        QString done;
        bool withdrawn;
    };
    const QString chat = QStringLiteral("open /chats/%21room%3Ahs");
    // With an event, an action works on that event and takes the card down. Without one it falls
    // back to the room: a reply or a like becomes a plain text message, mark_read marks the whole
    // room, and the card stays. A reply of blanks only sends nothing and opens the chat, as a
    // plain tap does. Other input is trimmed, so " Được " is sent as "Được".
    const Case cases[] = {
        {QStringLiteral("veska.action.reply"), QStringLiteral(" Được "), true, QStringLiteral("reply $e Được"), true},
        {QStringLiteral("veska.action.reply"), QStringLiteral("   "), true, chat, false},
        {QStringLiteral("veska.action.reply"), QStringLiteral("Ừ"), false, QStringLiteral("text Ừ"), false},
        {QStringLiteral("veska.action.like"), QString(), true, QStringLiteral("react $e 👍"), true},
        {QStringLiteral("veska.action.like"), QString(), false, QStringLiteral("text 👍"), false},
        {QStringLiteral("veska.action.mark_read"), QString(), true, QStringLiteral("receipt $e"), true},
        {QStringLiteral("veska.action.mark_read"), QString(), false, QStringLiteral("read !room:hs"), false},
        {std::nullopt, QString(), true, chat, false},
    };
    for (const Case& c : cases) {
        // The cases reuse "$e" within moments, so without this the second one would be refused as
        // a duplicate.
        service_.forgetShownForTesting();
        desktop_->withdrawn.clear();
        session_.done.clear();
        ASSERT_TRUE(show(c.withEvent ? QStringLiteral("$e") : QString(), c.action.value_or(QStringLiteral("tap")) + c.input));
        answer(c.action, c.input);
        EXPECT_EQ(session_.done, QStringList{c.done}) << c.done.toStdString();
        EXPECT_EQ(!desktop_->withdrawn.empty(), c.withdrawn) << c.done.toStdString();
    }
    session_.done.clear();
    // The payload names an event but no room, so there is nowhere to send the like.
    answer(QStringLiteral("veska.action.like"), QString(), QStringLiteral(R"({"event_id":"$e"})"));
    EXPECT_TRUE(session_.done.isEmpty()) << "an answer without a room does nothing";
}

TEST_F(PushNotificationServiceTest, ASocialCardAnswersOnTheSocialNetwork)
{
    // Three ways a payload can point at a post: by its own post and comment ids, by a room id of
    // the form "social_post:" plus the post id, or by neither, in which case the event id stands
    // for the post.
    const char* onComment = R"({"room_id":"!wall:hs","event_id":"$n","social_post_id":"$post","social_comment_id":"$c"})";
    const char* onPostRoom = R"({"room_id":"social_post:$p","event_id":"$n","social_kind":"comment"})";
    const char* onWall = R"({"room_id":"!wall:hs","event_id":"$n"})";
    // Fields are payload, action, input, expected session lines and whether the card goes.
    // mark_read lists event, comment and post ids, so onWall yields "$n,$n" because its event is
    // also its post. onPostRoom has no real room: its room argument is empty and no receipt
    // follows. A like or reply aims at the comment if there is one, otherwise at the post. The
    // last case has a post id but no event id, and its like does nothing.
    const std::vector<std::tuple<const char*, QString, QString, QStringList, bool>> cases = {
        {onComment, QStringLiteral("veska.action.mark_read"), QString(),
         {QStringLiteral("social read $n,$c,$post"), QStringLiteral("receipt $n")}, true},
        {onComment, QStringLiteral("veska.action.reply"), QStringLiteral(" Cảm ơn "),
         {QStringLiteral("comment !wall:hs $post $c Cảm ơn")}, true},
        {onPostRoom, QStringLiteral("veska.action.reply"), QStringLiteral("Ok"), {QStringLiteral("comment  $p - Ok")}, true},
        {onPostRoom, QStringLiteral("veska.action.mark_read"), QString(), {QStringLiteral("social read $n,$p")}, true},
        {onWall, QStringLiteral("veska.action.mark_read"), QString(),
         {QStringLiteral("social read $n,$n"), QStringLiteral("receipt $n")}, true},
        {onWall, QStringLiteral("veska.action.reply"), QStringLiteral("  "), {QStringLiteral("open /posts/%24n?roomId=%21wall%3Ahs")}, false},
        {onComment, QStringLiteral("veska.action.like"), QString(), {QStringLiteral("social react !wall:hs $c ❤️")}, true},
        {onPostRoom, QStringLiteral("veska.action.like"), QString(), {QStringLiteral("social react  $p ❤️")}, true},
        {R"({"room_id":"!wall:hs","social_post_id":"post_1_2"})", QStringLiteral("veska.action.like"), QString(), {}, false},
    };
    for (const auto& [payload, action, input, done, withdrawn] : cases) {
        service_.forgetShownForTesting();
        desktop_->withdrawn.clear();
        session_.done.clear();
        ASSERT_TRUE(show(QStringLiteral("$e"), action + input));
        // The card itself was shown for "$e" in an ordinary room. Only the replaced payload makes
        // the answer a social one.
        answer(action, input, QString::fromUtf8(payload));
        // Social answers may need more turns of the event loop than answer gives them. For an
        // empty list the condition holds at once, and the comparison below checks that nothing was
        // recorded.
        EXPECT_TRUE(tessaly::testing::runUntil([&] { return session_.done.size() >= done.size(); })) << payload;
        EXPECT_EQ(session_.done, done) << payload << ' ' << action.toStdString();
        EXPECT_EQ(!desktop_->withdrawn.empty(), withdrawn) << payload << ' ' << action.toStdString();
    }
}

TEST_F(PushNotificationServiceTest, ASocialTapOpensWhatTheEventStandsFor)
{
    // "$reaction" resolves to a post in another room, "$like" to a person's profile, and "$own" to
    // a post without a room, for which the payload's room is used.
    session_.socialTargets.insert(QStringLiteral("$reaction"), {.postId = QStringLiteral("$post"),
                                                                .postRoomId = QStringLiteral("!other:hs"),
                                                                .commentId = QStringLiteral("$comment")});
    session_.socialTargets.insert(QStringLiteral("$like"), {.profileUserId = QStringLiteral("@lan:hs")});
    session_.socialTargets.insert(QStringLiteral("$own"), {.postId = QStringLiteral("post_1")});
    // An unresolved event such as "$gone" is opened as if it were the post, and a social room
    // without an event leads to the feed. In an ordinary room "$like" opens the profile only if
    // social_kind is present, otherwise the chat. An explicit route wins over everything else.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"room_id":"!wall:hs","event_id":"$reaction"})", "open /posts/%24post?roomId=%21other%3Ahs&commentId=%24comment"},
        {R"({"room_id":"!wall:hs","event_id":"$like"})", "open /social-profile/%40lan%3Ahs"},
        {R"({"room_id":"!wall:hs","event_id":"$own"})", "open /posts/post_1?roomId=%21wall%3Ahs"},
        {R"({"room_id":"!wall:hs","event_id":"$gone"})", "open /posts/%24gone?roomId=%21wall%3Ahs"},
        {R"({"room_id":"!wall:hs"})", "open /feed"},
        {R"({"room_id":"!chat:hs","event_id":"$like","social_kind":"reaction"})", "open /social-profile/%40lan%3Ahs"},
        {R"({"room_id":"!chat:hs","event_id":"$like"})", "open /chats/%21chat%3Ahs"},
        {R"({"room_id":"!wall:hs","event_id":"$like","route":"/feed"})", "open /feed"},
    };
    for (const auto& [payload, opened] : cases) {
        session_.done.clear();
        service_.handlePayloadTap(QString::fromUtf8(payload));
        // The target is looked up by a coroutine, so the navigation need not have happened when
        // handlePayloadTap returns.
        EXPECT_TRUE(tessaly::testing::runUntil([&] { return !session_.done.isEmpty(); })) << payload;
        EXPECT_EQ(session_.done, QStringList{QString::fromUtf8(opened)}) << payload;
    }
}

TEST_F(PushNotificationServiceTest, AMediaRefreshIsStoppedOnlyByAWithdrawal)
{
    EventNotificationRequest refresh{QStringLiteral("Ảnh"), QStringLiteral("An"), QStringLiteral("$pic"), kCardRoom};
    refresh.targetUserId = kMe;
    refresh.isMediaRefresh = true;
    ASSERT_TRUE(awaitTask(service_.showNotification(refresh))) << "an event of the sync has no claim rows";
    // A refresh replaces a card the user has already been told about, so it must stay silent.
    EXPECT_FALSE(desktop_->shown.back().playSound);
    service_.cancelForEvent(QStringLiteral("$pic"), kCardRoom);
    QCoreApplication::processEvents();
    // The withdrawal outlives the card: a refresh that finishes late must not bring it back.
    EXPECT_FALSE(awaitTask(service_.showNotification(refresh)));
}

TEST_F(PushNotificationServiceTest, WithoutPreviewsTheCardSaysOnlyThatSomethingCame)
{
    // The settings service is one instance for the whole process, so the test starts from default
    // settings whatever ran before it.
    NotificationSettingsService::instance().setCurrent({});
    NotificationSettings quiet;
    quiet.showMessagePreview = false;
    awaitTask(NotificationSettingsService::instance().updateSettings(quiet, kMe));
    ASSERT_TRUE(show(QStringLiteral("$secret"), QStringLiteral("Mật khẩu là 1234")));
    const SystemNotification& card = desktop_->shown.back();
    // Sender, text, picture and actions would each give something away, so all of them are
    // replaced or left out, and the card is also marked private.
    EXPECT_EQ(card.title, QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(card.body, QStringLiteral("Bạn có tin nhắn mới"));
    EXPECT_TRUE(card.actions.isEmpty());
    EXPECT_TRUE(card.largeIcon.isEmpty());
    EXPECT_TRUE(card.privateVisibility);
    // Puts the defaults back, since later tests in this process share the same settings instance.
    awaitTask(NotificationSettingsService::instance().updateSettings({}, kMe));
}

TEST_F(PushNotificationServiceTest, ARoomsCardsAreWithdrawnTogetherAndAnEventOnlyOnce)
{
    for (const char* event : {"$1", "$2"})
        ASSERT_TRUE(show(QString::fromLatin1(event)));
    service_.cancelForEvent(QStringLiteral("$1"));
    EXPECT_EQ(desktop_->withdrawn, std::vector<int>{NotificationId::forSource(QStringLiteral("$1"))});
    desktop_->withdrawn.clear();
    service_.cancelForRoom(kCardRoom);
    // "$1" was already withdrawn by its event, so the room's withdrawal covers only "$2".
    // Repeating it, or passing an empty event id, withdraws nothing.
    EXPECT_EQ(desktop_->withdrawn, std::vector<int>{NotificationId::forSource(QStringLiteral("$2"))});
    desktop_->withdrawn.clear();
    service_.cancelForRoom(kCardRoom);
    service_.cancelForEvent(QString());
    EXPECT_TRUE(desktop_->withdrawn.empty());
}

TEST(PushNotificationStartTest, TwoStartsAtOnceInitialiseTheDesktopOnceAndNoPusherWithoutToken)
{
    auto desktop = std::make_shared<Desktop>();
    PushNotificationService service;
    service.setSystemNotifications(std::make_unique<RecordingDesktop>(desktop));
    // Both tasks are created before either is awaited, so the second start may meet the first one
    // unfinished. They have to share a single desktop set-up.
    auto first = service.initialize();
    auto second = service.initialize();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(desktop->initialized, 1);
    EXPECT_EQ(service.state(), PushServiceState::ready);
    // There is neither a session nor a messaging plugin here. The service still becomes ready,
    // while the pusher stays waiting.
    EXPECT_EQ(service.pusherState(), MatrixPusherRegistrationState::waitingForClient);
    EXPECT_EQ(awaitTask(service.getToken()), std::nullopt);
    EXPECT_TRUE(awaitTask(service.areNotificationsEnabled()));
}

// A messaging service that always has this device's token.
class TokenMessaging final : public plugins::FirebaseCorePlugin {
public:
    std::optional<QString> messagingToken() const override { return QStringLiteral("device-token"); }
};

TEST(PushNotificationStartTest, EveryAskGetsTheSameMessagingToken)
{
    // Declared before the service, which is given its address, so that it is destroyed after it.
    TokenMessaging messaging;
    PushNotificationService service;
    service.setMessagingPlugin(&messaging);
    EXPECT_EQ(awaitTask(service.getToken()), QStringLiteral("device-token"));
    EXPECT_EQ(awaitTask(service.getToken()), QStringLiteral("device-token")) << "the first ask kept the token";
}

} // namespace
} // namespace tessaly::core
