/*
 * Checks that read-modify-write changes to account data, which Matrix replaces as a whole object,
 * lose nothing when they overlap. Changes are passed as mutators that receive the current content
 * and return the next; the tests start several before awaiting any, then compare the server's copy
 * with the local one. They cover changes from another device, a write the server refuses, a
 * bounded list of read ids and a change of account while writes are waiting.
 */
#include "platform/matrix/matrix_error.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/platform/matrix/devserver_client.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Preferences and liked profiles are stored under this type as well, and the hold path in
// SocialAccountSwitchTest spells it out again; the two must stay the same.
constexpr const char* kType = "im.veska.social.preferences";

// True only when the task throws this one error with this exact message. A task that completes
// gives false, and other exceptions pass through to the test.
bool failsUnauthenticated(QCoro::Task<void> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const SocialDeletionException& error) {
        return error.code() == SocialDeletionErrorCode::unauthenticated &&
               error.message() == QStringLiteral("Người dùng chưa đăng nhập Matrix.");
    }
    return false;
}

// Sets one key over what the mutator is given, and remembers what that was.
MatrixSocialService::Mutator setting(const char* key, int value, std::optional<Json>* seen = nullptr)
{
    // Captures by value, the pointer included, so what seen points to must live until the write
    // has run. With nothing stored yet it starts from an empty object.
    return [=](const std::optional<Json>& current) {
        if (seen)
            *seen = current;
        Json next = current.value_or(Json::object());
        next[key] = value;
        return next;
    };
}

using SocialAccountDataDevserverTest = SocialDevserverTest;

TEST_F(SocialAccountDataDevserverTest, WritesOfOneTypeRunInOrderEachOnTheLastOnesContent)
{
    std::optional<Json> secondSaw;
    // Both writes are started before either is awaited. If the second read its base too early it
    // would see nothing, and its write would then erase key a.
    auto first = social()._mutateAccountData(kType, setting("a", 1));
    auto second = social()._mutateAccountData(kType, setting("b", 2, &secondSaw));
    awaitTask(std::move(first));
    awaitTask(std::move(second));

    ASSERT_TRUE(secondSaw);
    EXPECT_EQ(*secondSaw, (Json{{"a", 1}}));
    EXPECT_EQ(serverAccountData(kType), (Json{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(social()._readAccountData(kType), (Json{{"a", 1}, {"b", 2}}));
}

TEST_F(SocialAccountDataDevserverTest, AnotherDevicesChangeBetweenTwoOfOurWritesIsKept)
{
    awaitTask(social()._mutateAccountData(kType, setting("ours", 1)));
    // Our own account on another device.
    nioAsMe({"request", "PUT", QStringLiteral("user/{user_id}/account_data/") + QLatin1String(kType), "--body",
             QStringLiteral(R"({"ours": 1, "theirs": 2})")});
    // Waits until the sync has brought the other device's change into the local copy. An absent
    // value becomes JSON null, for which contains is false, so the wait simply goes on.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [] {
        return social()._readAccountData(kType).value_or(Json()).contains("theirs");
    }));

    awaitTask(social()._mutateAccountData(kType, setting("later", 3)));
    EXPECT_EQ(serverAccountData(kType), (Json{{"ours", 1}, {"theirs", 2}, {"later", 3}}));
}

TEST_F(SocialAccountDataDevserverTest, PreferencesAndLikesKeepEveryOtherKey)
{
    const QString profile = QStringLiteral("@lan:example.org");
    EXPECT_EQ(MatrixSocialService::getPreference(QStringLiteral("notify_new_posts"), true), QJsonValue(true));
    // A blank id is turned down with false. For real ids the result is the new state: true after
    // liking, false after taking the like back.
    EXPECT_FALSE(awaitTask(social().toggleProfileLike(QStringLiteral("   "))));
    awaitTask(social().savePreference(QStringLiteral("allow_tag_scope"), QStringLiteral("NONE")));
    EXPECT_TRUE(awaitTask(social().toggleProfileLike(QStringLiteral("@binh:example.org"))));
    EXPECT_TRUE(awaitTask(social().toggleProfileLike(profile)));
    EXPECT_TRUE(social().isProfileLikedByMe(profile));
    const Json liked = serverAccountData(kType);
    // A braced list of plain strings makes a JSON array, here in the order the profiles were
    // liked.
    EXPECT_EQ(liked["liked_profiles"], (Json{"@binh:example.org", "@lan:example.org"}));
    EXPECT_TRUE(liked["updated_at"].is_string());

    EXPECT_FALSE(awaitTask(social().toggleProfileLike(profile)));
    awaitTask(social().savePreference(QStringLiteral("notify_new_posts"), false));
    const Json stored = serverAccountData(kType);
    EXPECT_EQ(stored["liked_profiles"], (Json{"@binh:example.org"}));
    EXPECT_EQ(stored["allow_tag_scope"], "NONE");
    EXPECT_EQ(stored["notify_new_posts"], false);
    // The stored false must win over the default of true, which applies only while nothing is
    // stored.
    EXPECT_EQ(MatrixSocialService::getPreference(QStringLiteral("notify_new_posts"), true), QJsonValue(false));
    EXPECT_FALSE(social().isProfileLikedByMe(profile));
}

TEST_F(SocialAccountDataDevserverTest, OverlappingReadMarksLoseNoneAndKeepTheLast400)
{
    // Starts with 395 ids, n0 to n394. The first call moves n0 to the end, drops the blank and
    // adds a, giving 396; the second adds five, giving 401, so the oldest one left, n1, is cut to
    // keep 400.
    QStringList stored;
    for (int i = 0; i < 395; ++i)
        stored << QStringLiteral("n%1").arg(i);
    awaitTask(social().saveReadNotificationIdsToAccountData(stored));
    auto first = social().markNotificationsReadInAccountData({QStringLiteral("n0"), QStringLiteral(" "), QStringLiteral("a")});
    auto second = social().markNotificationsReadInAccountData(
        {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
    awaitTask(std::move(first));
    awaitTask(std::move(second));

    const Json ids = serverAccountData("im.veska.social.read_notifications")["ids"];
    ASSERT_EQ(ids.size(), 400u);
    EXPECT_EQ(ids.front(), "n2") << "n0 moved to the end, n1 fell out of the window";
    const Json tail(ids.end() - 7, ids.end());
    EXPECT_EQ(tail, (Json{"n0", "a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(MatrixSocialService::loadReadNotificationIdsFromAccountData().size(), 400);
}

TEST_F(SocialAccountDataDevserverTest, ARefusedWriteBlocksNoneAfterItAndWritesNothing)
{
    awaitTask(social()._mutateAccountData(kType, setting("before", 1)));
    std::optional<Json> nextSaw;
    // Account data is an object: the server refuses a list.
    auto refused = social()._mutateAccountData(kType, [](const std::optional<Json>&) { return Json::array({1}); });
    // Queued while the refused write is still pending, so it shows that a failure neither stops
    // the queue nor passes its content on.
    auto next = social()._mutateAccountData(kType, setting("after", 3, &nextSaw));
    // The error belongs to the task that caused it and appears when that task is awaited.
    EXPECT_THROW(awaitTask(std::move(refused)), platform::matrix::MatrixError);
    awaitTask(std::move(next));

    EXPECT_EQ(nextSaw, (Json{{"before", 1}}));
    EXPECT_EQ(serverAccountData(kType), (Json{{"before", 1}, {"after", 3}}));
}

// The write of the first account is held at the server while the account changes.
class SocialAccountSwitchTest : public SocialDevserverTest {
protected:
    // Holds back only the first request on this path, so the later writes of the new account are
    // answered normally.
    SocialAccountSwitchTest() : SocialDevserverTest({"--hold-path", "account_data/im.veska.social.preferences", "--hold-first", "1"}) {}
};

TEST_F(SocialAccountSwitchTest, AWriteQueuedForOneAccountNeverReachesTheNext)
{
    // The queued mutator refers to this variable, which therefore has to outlive the task; the
    // task is awaited before the test ends.
    bool queuedRan = false;
    auto held = social()._mutateAccountData(kType, setting("first", 1));
    auto queued = social()._mutateAccountData(kType, [&](const std::optional<Json>& current) {
        queuedRan = true;
        return setting("second", 2)(current);
    });
    // Once the server reports one held answer, the first write is known to be under way and the
    // second is still waiting behind it.
    ASSERT_EQ(testing::awaitHeldAnswers(server_.url()), 1);
    awaitTask(session().logout());
    signIn(testing::uniqueLocalpart("binh"));
    social().resetForNewAccount();
    // Released only after the logout, the new sign-in and the reset. Earlier, the queued write
    // could have taken its turn while the first account was still signed in.
    testing::releaseHeldAnswers(server_.url());
    try {
        awaitTask(std::move(held));
    } catch (const std::exception&) {
        // Its turn came before the switch; how the old session's request ended is its own.
    }

    EXPECT_TRUE(failsUnauthenticated(std::move(queued)));
    // The queued write must fail before its mutator runs, since that would already have handed it
    // content to change.
    EXPECT_FALSE(queuedRan);
    // The new account starts with nothing, neither from the server nor left over from the previous
    // account's local copy.
    EXPECT_FALSE(social()._readAccountData(kType));
    // After the switch the new account's writes go through.
    awaitTask(social()._mutateAccountData(kType, setting("mine", 1)));
    EXPECT_EQ(serverAccountData(kType), (Json{{"mine", 1}}));
}

} // namespace
} // namespace tessaly::core
