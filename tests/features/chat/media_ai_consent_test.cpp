/*
 * Checks when a room's files may go to the AI: the consent store decides from the room's
 * encryption and the choice recorded, and the room gate asks the user when the store says no.
 * One-time consents live in memory in the shared store, while permanent ones are also written to
 * the preferences under a key built from user and room. The fixture gives each test its own
 * preferences and clears the in-memory consents before and after, since the shared store outlives
 * a test. The gate is tested with a scripted view that answers at once and records the questions.
 */
#include "core/utils/debug_console.h"
#include "features/chat/media_ai/ai_room_consent_gate.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using testing::awaitTask;

const QString kRoom = QStringLiteral("!room:example.org");

class MediaAiConsentTest : public ::testing::Test {
protected:
    void SetUp() override { store().clearSessionConsents(); }
    void TearDown() override { store().clearSessionConsents(); }

    static MediaAiConsentStore& store() { return MediaAiConsentStore::instance(); }

    // A restart: one-time consents are gone, the preferences are read again from their file.
    void restart()
    {
        // Both halves are needed: clearing drops what is in memory, and a new preferences object
        // on the same path can only know what reached the file.
        store().clearSessionConsents();
        platform::PreferencesStore::setInstanceForTesting(
            std::make_unique<platform::PreferencesStore>(prefs_.path()));
    }

    testing::TemporaryPreferences prefs_;
};

// One row of the table. A missing choice means nothing was recorded at all, which is kept apart
// from a recorded cancel. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct ConsentCase {
    const char* name;
    bool encrypted;
    std::optional<MediaAiConsentChoice> given;
    bool expected;
    MediaAiConsentStatus status;
};

class MediaAiConsentTableTest : public MediaAiConsentTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(MediaAiConsentTableTest, ConsentFollowsTheRoomsEncryptionAndTheChoiceGiven)
{
    const ConsentCase& c = GetParam();
    if (c.given)
        store().recordConsent(*c.given, kRoom);
    // The two answers are independent. A room without encryption is allowed even with status none,
    // yet its status still reports a recorded choice; an encrypted room is allowed only by a
    // one-time or permanent choice.
    EXPECT_EQ(store().hasConsent(c.encrypted, kRoom), c.expected);
    EXPECT_EQ(store().getConsentStatus(kRoom), c.status);
    // Another room of the same user is not covered.
    EXPECT_EQ(store().hasConsent(c.encrypted, QStringLiteral("!other:example.org")), !c.encrypted);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, MediaAiConsentTableTest,
    ::testing::Values(
        ConsentCase{"plainWithoutConsent", false, std::nullopt, true, MediaAiConsentStatus::none},
        ConsentCase{"plainOnce", false, MediaAiConsentChoice::oneTime, true, MediaAiConsentStatus::oneTime},
        ConsentCase{"plainAlways", false, MediaAiConsentChoice::alwaysForRoom, true,
                    MediaAiConsentStatus::alwaysForRoom},
        ConsentCase{"encryptedWithoutConsent", true, std::nullopt, false, MediaAiConsentStatus::none},
        ConsentCase{"encryptedCancelled", true, MediaAiConsentChoice::cancel, false, MediaAiConsentStatus::none},
        ConsentCase{"encryptedOnce", true, MediaAiConsentChoice::oneTime, true, MediaAiConsentStatus::oneTime},
        ConsentCase{"encryptedAlways", true, MediaAiConsentChoice::alwaysForRoom, true,
                    MediaAiConsentStatus::alwaysForRoom}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

// The ids are encoded separately and joined by an underscore. The six bytes of the user id fill
// two groups of three and need no padding; the four bytes of the room id leave one byte over, so
// that part ends in "==". Keys already stored depend on this form, and a change to it would leave
// those consents unfound.
TEST_F(MediaAiConsentTest, TheStorageKeyIsTheUrlSafeBase64OfTheTrimmedIdsWithPadding)
{
    // "@a?b:x" gives "/" in standard base64, "_" in the URL-safe form.
    EXPECT_EQ(MediaAiConsentStore::storageKey(QStringLiteral(" @a?b:x "), QStringLiteral("!r:x\t")),
              QStringLiteral("veska_media_ai_consent_QGE_Yjp4_IXI6eA=="));
    // Spaces around either id must not lead to a second key, or a consent recorded with one
    // spelling would be missed with the other.
    EXPECT_EQ(MediaAiConsentStore::storageKey(QStringLiteral("@a?b:x"), QStringLiteral("!r:x")),
              MediaAiConsentStore::storageKey(QStringLiteral(" @a?b:x "), QStringLiteral(" !r:x ")));
}

TEST_F(MediaAiConsentTest, AOneTimeConsentLastsUntilRestartAndAPermanentOneSurvivesIt)
{
    // Two rooms get one kind of consent each, so the same restart shows the first lost and the
    // second kept.
    store().recordConsent(MediaAiConsentChoice::oneTime, kRoom);
    store().recordConsent(MediaAiConsentChoice::alwaysForRoom, QStringLiteral("!kept:example.org"));
    restart();
    EXPECT_FALSE(store().hasConsent(true, kRoom));
    EXPECT_TRUE(store().hasConsent(true, QStringLiteral("!kept:example.org")));
    EXPECT_EQ(store().getPersistentStatus(QStringLiteral("!kept:example.org")), MediaAiConsentStatus::alwaysForRoom);
}

TEST_F(MediaAiConsentTest, SignedOutConsentsAreKeptUnderAnonymousAndRoomIdsAreTrimmed)
{
    store().recordConsent(MediaAiConsentChoice::alwaysForRoom, QStringLiteral("  ") + kRoom + QStringLiteral(" "));
    // With nobody signed in, the word "anonymous" takes the place of the user id in the key, so
    // the stored value can be read straight from the preferences here.
    const QString key = MediaAiConsentStore::storageKey(QStringLiteral("anonymous"), kRoom);
    EXPECT_EQ(prefs_.store().getString(key), QStringLiteral("alwaysForRoom"));
    EXPECT_TRUE(store().hasConsent(true, kRoom));
    EXPECT_EQ(store().getPersistentStatus(kRoom, QStringLiteral(" anonymous ")), MediaAiConsentStatus::alwaysForRoom);
    // A permanent consent belongs to the user it was stored for; another user in the same room
    // starts without one.
    EXPECT_EQ(store().getPersistentStatus(kRoom, QStringLiteral("@someone:example.org")), MediaAiConsentStatus::none);
}

TEST_F(MediaAiConsentTest, RevokingRemovesBothConsentsOfTheRoom)
{
    store().recordConsent(MediaAiConsentChoice::alwaysForRoom, kRoom);
    store().revokeConsent(kRoom);
    // A permanent choice is also held in memory, so removing only the stored value would still
    // leave the room allowed. This line covers both places and the next one the stored key itself.
    EXPECT_FALSE(store().hasConsent(true, kRoom));
    EXPECT_FALSE(prefs_.store().contains(MediaAiConsentStore::storageKey(QStringLiteral("anonymous"), kRoom)));
}

TEST_F(MediaAiConsentTest, OnlyTheExactStoredValueCountsAsPermanentConsent)
{
    // The value is written past the store, so nothing is held in memory and only the stored text
    // can decide. It differs from the accepted "alwaysForRoom" in its first letter alone.
    prefs_.store().setString(MediaAiConsentStore::storageKey(QStringLiteral("anonymous"), kRoom),
                             QStringLiteral("AlwaysForRoom"));
    EXPECT_EQ(store().getPersistentStatus(kRoom), MediaAiConsentStatus::none);
    EXPECT_FALSE(store().hasConsent(true, kRoom));
}

TEST_F(MediaAiConsentTest, AnUnreadablePreferencesFileCountsAsNoConsentAndSaysSo)
{
    store().recordConsent(MediaAiConsentChoice::alwaysForRoom, kRoom);
    // Without this the copy in memory would answer yes and the preferences would not matter to the
    // result.
    store().clearSessionConsents();
    // A folder where the file should be: it exists but cannot be read or written.
    QTemporaryDir folder;
    platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(folder.path()));
    core::DebugConsoleCapture console;
    // A failed read counts as a refusal, so a broken file can never open an encrypted room to the
    // AI. The error is logged instead of thrown to the caller.
    EXPECT_FALSE(store().hasConsent(true, kRoom));
    EXPECT_TRUE(console.lines().value(0).startsWith(QStringLiteral("[MediaAiConsentStore] Error reading consent: ")));

    // The one-time part of a consent that cannot be saved still holds.
    store().recordConsent(MediaAiConsentChoice::alwaysForRoom, kRoom);
    EXPECT_TRUE(console.lines().last().startsWith(QStringLiteral("[MediaAiConsentStore] Error saving consent: ")));
    EXPECT_EQ(store().getConsentStatus(kRoom), MediaAiConsentStatus::oneTime);
}

// A view that answers the consent modal as told.
class ScriptedConsentView : public QObject, public MediaAiConsentView {
public:
    QObject* viewObject() override { return this; }
    bool isMounted() const override { return mounted; }
    // Finishes without suspending. The number of recorded messages is therefore the number of
    // times the user was asked.
    QCoro::Task<std::optional<MediaAiConsentChoice>> showConsentModal(std::optional<QString> message) override
    {
        messages.push_back(message);
        co_return answer;
    }

    bool mounted = true;
    std::optional<MediaAiConsentChoice> answer;
    std::vector<std::optional<QString>> messages;
};

TEST_F(MediaAiConsentTest, TheRoomGateAsksOnlyEncryptedRoomsWithoutConsentAndRecordsTheAnswer)
{
    ScriptedConsentView view;
    EXPECT_TRUE(awaitTask(AiRoomConsentGate::ensure(view, false, kRoom)));
    EXPECT_TRUE(view.messages.empty()) << "a room without encryption is not asked";

    view.answer = MediaAiConsentChoice::cancel;
    EXPECT_FALSE(awaitTask(AiRoomConsentGate::ensure(view, true, kRoom)));
    // Closing the modal without an answer is treated like cancel: the gate refuses and records
    // nothing, so the next action asks again.
    view.answer = std::nullopt;
    EXPECT_FALSE(awaitTask(AiRoomConsentGate::ensure(view, true, kRoom)));
    EXPECT_EQ(store().getConsentStatus(kRoom), MediaAiConsentStatus::none);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[0], AiRoomConsentGate::kMessage);

    view.answer = MediaAiConsentChoice::oneTime;
    EXPECT_TRUE(awaitTask(AiRoomConsentGate::ensure(view, true, kRoom)));
    // The first call stored the one-time answer, so this one passes without the modal. The count
    // stays at three: cancel, no answer, one time.
    EXPECT_TRUE(awaitTask(AiRoomConsentGate::ensure(view, true, kRoom)));
    EXPECT_EQ(view.messages.size(), 3u) << "the second action in the room does not ask again";

    view.mounted = false;
    // Another room is used because the first one has consent by now and would pass without needing
    // the view.
    EXPECT_FALSE(awaitTask(AiRoomConsentGate::ensure(view, true, QStringLiteral("!other:example.org"))));
    EXPECT_EQ(view.messages.size(), 3u) << "a view that is gone asks nothing";
}

} // namespace
} // namespace tessaly::features::chat
