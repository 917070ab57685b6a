/*
 * Exercises how a user's chat room sort choice is loaded, changed and saved. A notifier takes its
 * first value from the room service, then a queued call brings in the text stored under that
 * user's key, so the tests run the queued calls between the two checks. Accepted changes go to the
 * room service and to the preferences. The room service is one shared instance, so the fixture
 * resets its options around each test, while the preferences are temporary. The last fixture puts
 * a provider container on top, to switch between users.
 */
#include "core/matrix/matrix_service.h"
#include "core/providers/chat_room_sort_options_provider.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/next_turn.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessaly::core {
namespace {

using M = ChatRoomSortMode;
using testing::runQueuedCalls;

MatrixRoomService& rooms()
{
    return MatrixRoomService::instance(MatrixService::instance());
}

class ChatRoomSortOptionsNotifierTest : public ::testing::Test {
protected:
    // The room service outlives the fixture, and a new notifier starts from what it holds. Without
    // a reset on both sides, the last choice of one test would be the starting value of the next.
    ChatRoomSortOptionsNotifierTest() { rooms().setSortOptions(ChatRoomSortOptions(), false); }
    ~ChatRoomSortOptionsNotifierTest() override { rooms().setSortOptions(ChatRoomSortOptions(), false); }

    std::optional<QString> stored(const std::optional<QString>& userId) const
    {
        return prefs_.store().getString(ChatRoomSortOptionsNotifier::storageKey(userId));
    }
    void store(const QString& userId, const QString& text) const
    {
        prefs_.store().setString(ChatRoomSortOptionsNotifier::storageKey(userId), text);
    }

    testing::TemporaryPreferences prefs_;
    const QString an_ = QStringLiteral("@an:hs1");
};

TEST_F(ChatRoomSortOptionsNotifierTest, TheKeyIsTheTrimmedUserIdOrGuest)
{
    struct Case {
        std::optional<QString> userId;
        QString key;
    };
    // Trimming removes outer whitespace only: the second id loses its leading spaces and the
    // trailing space and newline but keeps its dot and hyphen. An id of nothing but spaces trims
    // to nothing and shares the guest key with a missing id.
    const Case cases[] = {
        {QStringLiteral("@an:hs1"), QStringLiteral("veska_chat_room_sort_v1_@an:hs1")},
        {QStringLiteral("  @an.b-c:hs1 \n"), QStringLiteral("veska_chat_room_sort_v1_@an.b-c:hs1")},
        {QStringLiteral("   "), QStringLiteral("veska_chat_room_sort_v1_guest")},
        {QString(), QStringLiteral("veska_chat_room_sort_v1_guest")},
        {std::nullopt, QStringLiteral("veska_chat_room_sort_v1_guest")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(ChatRoomSortOptionsNotifier::storageKey(c.userId), c.key);
    }
}

TEST_F(ChatRoomSortOptionsNotifierTest, StartsFromTheRoomServiceThenTakesTheStoredChoice)
{
    // Differs from the default in mode and pinned order, so a load that wrongly fell back to the
    // default would show.
    const ChatRoomSortOptions held{M::directFirst, false, false};
    struct Case {
        const char* name;
        std::optional<QString> storedText;
        ChatRoomSortOptions loaded;
    };
    // Text that can't be read as an object leaves the held value alone. A readable object replaces
    // it whole: an unknown mode becomes latestActivity and absent switches take their defaults, so
    // keepPinnedOrder turns true although the held value has false.
    const Case cases[] = {
        {"nothing stored", std::nullopt, held},
        {"empty text", QString(), held},
        {"a stored choice", R"({"mode":"alphabetical","keepPinnedOrder":true,"deprioritizeMuted":true})",
         {M::alphabetical, true, true}},
        {"an unknown mode without switches", R"({"mode":"sideways"})", {M::latestActivity, true, false}},
        {"not JSON", "{mode", held},
        {"not an object", "[\"alphabetical\"]", held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms().setSortOptions(held, false);
        if (c.storedText)
            store(an_, *c.storedText);
        ChatRoomSortOptionsNotifier notifier(an_);
        // Checked before the queued calls run, while the stored choice can't have arrived yet.
        EXPECT_EQ(notifier.value(), held);
        runQueuedCalls();
        EXPECT_EQ(notifier.value(), c.loaded);
        EXPECT_EQ(rooms().sortOptions(), c.loaded);
        // The cases share one store and one key, so the text must go before the next case.
        prefs_.store().remove(ChatRoomSortOptionsNotifier::storageKey(an_));
    }
}

TEST_F(ChatRoomSortOptionsNotifierTest, AChoiceLoadedAfterDisposalChangesNothing)
{
    store(an_, R"({"mode":"unreadFirst"})");
    ChatRoomSortOptionsNotifier notifier(an_);
    // Disposed while the load is still queued. The stored mode isn't the default, so a late load
    // would show in the notifier or in the room service.
    notifier.dispose();
    runQueuedCalls();
    EXPECT_EQ(notifier.value(), ChatRoomSortOptions());
    EXPECT_EQ(rooms().sortOptions(), ChatRoomSortOptions());
}

TEST_F(ChatRoomSortOptionsNotifierTest, EveryChangeReachesTheRoomServiceAndTheUsersKeyOnly)
{
    ChatRoomSortOptionsNotifier notifier(an_);
    // Lets the initial load finish first, so it can't land among the changes below.
    runQueuedCalls();
    using Change = std::function<QCoro::Task<void>(ChatRoomSortOptionsNotifier&)>;
    struct Case {
        const char* name;
        Change change;
        ChatRoomSortOptions expected;
    };
    // The cases run in order on one notifier, and each expected value builds on the one before:
    // after the mode is set, turning off the pinned order must keep managedGroupsFirst. Reordering
    // them breaks the expectations.
    const Case cases[] = {
        {"mode", [](auto& n) { return n.setMode(M::managedGroupsFirst); }, {M::managedGroupsFirst, true, false}},
        {"pinned order", [](auto& n) { return n.setKeepPinnedOrder(false); }, {M::managedGroupsFirst, false, false}},
        {"muted", [](auto& n) { return n.setDeprioritizeMuted(true); }, {M::managedGroupsFirst, false, true}},
        {"update", [](auto& n) { return n.update({M::unreadFirst, true, true}); }, {M::unreadFirst, true, true}},
        {"reset", [](auto& n) { return n.resetToDefault(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::awaitTask(c.change(notifier));
        EXPECT_EQ(notifier.value(), c.expected);
        EXPECT_EQ(rooms().sortOptions(), c.expected);
        EXPECT_EQ(stored(an_), QString::fromStdString(c.expected.toJson().dump()));
        // What a restart reads back.
        EXPECT_EQ(ChatRoomSortOptions::fromJson(nlohmann::ordered_json::parse(stored(an_)->toStdString())),
                  c.expected);
    }
    // Neither another user's key nor the guest key may receive what was saved for this user.
    EXPECT_EQ(stored(QStringLiteral("@binh:hs1")), std::nullopt);
    EXPECT_EQ(stored(std::nullopt), std::nullopt);
}

TEST_F(ChatRoomSortOptionsNotifierTest, AnUnchangedValueWritesNothing)
{
    ChatRoomSortOptionsNotifier notifier(an_);
    runQueuedCalls();
    int changes = 0;
    // Destroyed before the counter it guards, which ends the connection while the notifier still
    // exists.
    QObject context;
    QObject::connect(&notifier, &platform::Observable::changed, &context, [&changes] { ++changes; });
    // Each call passes what the notifier already holds by default: latestActivity, pinned order
    // kept, muted rooms not moved down. None may write or emit.
    testing::awaitTask(notifier.setMode(M::latestActivity));
    testing::awaitTask(notifier.setKeepPinnedOrder(true));
    testing::awaitTask(notifier.setDeprioritizeMuted(false));
    testing::awaitTask(notifier.update(ChatRoomSortOptions()));
    testing::awaitTask(notifier.resetToDefault());
    EXPECT_EQ(stored(an_), std::nullopt);
    EXPECT_EQ(changes, 0);
}

// The provider over a user id the test sets.
class ChatRoomSortOptionsProviderTest : public ChatRoomSortOptionsNotifierTest {
protected:
    ChatRoomSortOptionsProviderTest()
    {
        // Watching the test's own value makes the current user follow each set() on it, with no
        // real session needed.
        container_.override(currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [this](platform::Ref& ref) { return ref.watch(userId_).value(); }));
    }

    // Declared before the container, so it is destroyed after the container that holds its value.
    const platform::Provider<platform::ObservableValue<std::optional<QString>>> userId_{
        QStringLiteral("testUserId"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<QString>>>();
        }};
    platform::ProviderContainer container_;
};

TEST_F(ChatRoomSortOptionsProviderTest, EachUserGetsANotifierOfTheirOwnThatLoadsTheirChoice)
{
    const QString binh = QStringLiteral("@binh:hs1");
    store(an_, R"({"mode":"directFirst"})");
    store(binh, R"({"mode":"alphabetical","keepPinnedOrder":false})");
    auto& options = container_.read(chatRoomSortOptionsProvider);
    runQueuedCalls();
    // Without a user id, neither of the two stored choices may be picked up.
    EXPECT_EQ(options.value(), ChatRoomSortOptions());

    container_.read(userId_).set(an_);
    runQueuedCalls();
    // The stored text names only a mode, so the switches come from the defaults, true and false.
    EXPECT_EQ(options.value(), (ChatRoomSortOptions{M::directFirst, true, false}));
    ChatRoomSortOptionsNotifier* ofAn = &options.notifier();
    testing::awaitTask(ofAn->setDeprioritizeMuted(true));
    EXPECT_EQ(options.value(), (ChatRoomSortOptions{M::directFirst, true, true}));

    container_.read(userId_).set(binh);
    // The new user's notifier starts from what the room service holds.
    EXPECT_EQ(options.value(), (ChatRoomSortOptions{M::directFirst, true, true}));
    runQueuedCalls();
    EXPECT_NE(&options.notifier(), ofAn);
    // The muted switch is absent from this user's text and falls back to false, rather than
    // keeping the true set by the previous user.
    EXPECT_EQ(options.value(), (ChatRoomSortOptions{M::alphabetical, false, false}));
    EXPECT_EQ(rooms().sortOptions(), options.value());
    // Switching users must leave the first user's saved text as their own last change wrote it.
    EXPECT_EQ(stored(an_), QStringLiteral(R"({"mode":"directFirst","keepPinnedOrder":true,"deprioritizeMuted":true})"));
}

} // namespace
} // namespace tessaly::core
