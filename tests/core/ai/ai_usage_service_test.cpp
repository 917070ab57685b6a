/*
 * Drives the AI usage log end to end: the JSON form of an event, the service that stores one list
 * of events per user under a preferences key, and the notifier that mirrors one user's list. The
 * fixture hands the service a clock that reads its now member, so a test moves time by assigning
 * now, and storeLog writes a log without going through the service. Reads and writes are tasks
 * that awaitTask finishes. The changes signal and the notifier's reaction to it can come on later
 * turns of the event loop, so tests wait for them with runUntil or runQueuedCalls before judging.
 */
#include "core/ai/ai_usage_notifier.h"
#include "core/ai/ai_usage_service.h"

#include "core/utils/debug_console.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/next_turn.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kUsageUser = QStringLiteral("@an:hs1.example");
const QString kOtherUser = QStringLiteral("@binh:hs1.example");
const QDateTime kUsageNow(QDate(2026, 3, 10), QTime(12, 0));

// Events built here differ only in time and model, and the tests use the model as a label to see
// which entries survived.
AIUsageEvent eventAt(const QDateTime& at, const QString& model = QStringLiteral("gpt-4o"))
{
    return {.at = at, .provider = QStringLiteral("openai"), .model = model, .feature = AIFeature::assistant,
            .inputTokens = 10, .outputTokens = 20, .estimated = false, .latencyMs = 300};
}

std::optional<AIUsageEvent> parse(const char* json)
{
    return AIUsageEvent::tryParse(ModelJson::parse(json));
}

TEST(AIUsageEventTest, TheStoredFormOmitsWhatIsAbsentAndReadsBack)
{
    AIUsageEvent event = eventAt(kUsageNow);
    // The exact text is compared, so the order of the keys counts, and an absent status or error
    // text must leave out its key instead of writing null.
    EXPECT_EQ(event.toJson().dump(),
              R"({"at":)" + std::to_string(kUsageNow.toMSecsSinceEpoch())
                  + R"(,"provider":"openai","model":"gpt-4o","feature":"assistant","outcome":"success",)"
                    R"("in":10,"out":20,"est":false,"ms":300})");
    event.outcome = AIUsageOutcome::error;
    event.statusCode = 429;
    event.errorSnippet = QStringLiteral("Too many requests");
    const ModelJson json = event.toJson();
    EXPECT_EQ(json.at("status"), 429);
    EXPECT_EQ(json.at("err"), "Too many requests");
    EXPECT_EQ(AIUsageEvent::tryParse(json), event);
}

TEST(AIUsageEventTest, ReadingDropsMalformedEntriesAndFillsTheRest)
{
    // The time must be present and a whole number: both "1700000000000" as a string and 1.5 are
    // refused. Other fields may be missing, but a count, est or status of the wrong type drops the
    // whole entry.
    const char* dropped[] = {
        R"({"provider":"openai"})", R"({"at":"1700000000000"})", R"({"at":1.5})", R"({"at":1,"in":"5"})",
        R"({"at":1,"est":"yes"})",  R"({"at":1,"status":true})", R"([1])",
    };
    for (const char* json : dropped) {
        SCOPED_TRACE(json);
        EXPECT_EQ(parse(json), std::nullopt);
    }
    // Unknown names do not drop an entry: the feature becomes other and the outcome success. A
    // missing est reads as true, and 3.9 tokens are cut to 3.
    const std::optional<AIUsageEvent> sparse = parse(R"({"at":1000,"feature":"nope","outcome":"lost","in":3.9})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->at, QDateTime::fromMSecsSinceEpoch(1000));
    EXPECT_EQ(sparse->provider, QStringLiteral("custom"));
    EXPECT_EQ(sparse->model, QString());
    EXPECT_EQ(sparse->feature, AIFeature::other);
    EXPECT_EQ(sparse->outcome, AIUsageOutcome::success);
    EXPECT_EQ(sparse->inputTokens, 3);
    EXPECT_TRUE(sparse->estimated);
    EXPECT_EQ(sparse->statusCode, std::nullopt);
    EXPECT_EQ(sparse->errorSnippet, std::nullopt);
    // A provider of the wrong type is turned into text, unlike a count, which would drop the
    // entry.
    EXPECT_EQ(parse(R"({"at":1,"provider":5,"feature":"chatTools"})")->provider, QStringLiteral("5"));
    EXPECT_EQ(parse(R"({"at":1,"feature":"chatTools"})")->feature, AIFeature::chatTools);
}

class AIUsageServiceTest : public ::testing::Test {
protected:
    // Replaces the user's whole log directly in the store: nothing is pruned and the service emits
    // no changes signal.
    void storeLog(const QString& user, const QList<AIUsageEvent>& events)
    {
        ModelJson log = ModelJson::array();
        for (const AIUsageEvent& event : events)
            log.push_back(event.toJson());
        preferences.store().setString(AIUsageService::storageKeyFor(user), QString::fromStdString(log.dump()));
    }
    QList<AIUsageEvent> load(const QString& user = kUsageUser) { return awaitTask(usage.load(user)); }

    // Members are built in this order and destroyed in reverse, so the temporary store exists
    // before the service and outlives it.
    testing::TemporaryPreferences preferences;
    QDateTime now = kUsageNow;
    // The lambda reads now at each call, so assigning to now takes effect at the service's next
    // look at the clock.
    AIUsageService usage{[this] { return now; }};
    DebugConsoleCapture console;
};

TEST_F(AIUsageServiceTest, TheKeyNamesTheUserWithoutColonsAndAtSigns)
{
    // The at sign is dropped and the colon becomes an underscore.
    EXPECT_EQ(AIUsageService::storageKeyFor(QStringLiteral("@anna:server")), QStringLiteral("veska_ai_usage_v1_anna_server"));
}

TEST_F(AIUsageServiceTest, RecordingKeepsAtMostFiveThousandEventsOfNinetyDays)
{
    QList<AIUsageEvent> full;
    // Event i lies 60 + i seconds inside the age limit, so at kUsageNow none is too old and only
    // the maximum count can push one out.
    for (int i = 0; i < AIUsageService::kMaxEvents; ++i)
        full.append(eventAt(kUsageNow.addSecs(-AIUsageService::kMaxAgeSeconds + 60 + i), QString::number(i)));
    storeLog(kUsageUser, full);

    awaitTask(usage.record(kUsageUser, eventAt(kUsageNow, QStringLiteral("newest"))));
    QList<AIUsageEvent> events = load();
    ASSERT_EQ(events.size(), AIUsageService::kMaxEvents);
    // The log was full, so recording one more event drops the oldest, "0".
    EXPECT_EQ(events.first().model, QStringLiteral("1"));
    EXPECT_EQ(events.last().model, QStringLiteral("newest"));

    // Past ninety days an event stays until the next recording.
    now = kUsageNow.addSecs(120);
    EXPECT_EQ(load().first().model, QStringLiteral("1"));
    // The clock moved on by 120 seconds, so event i stays only if 60 + i is at least 120. That
    // drops "1" to "59", 59 entries, before "later" is added.
    awaitTask(usage.record(kUsageUser, eventAt(now, QStringLiteral("later"))));
    events = load();
    // The one exactly at the cutoff stays.
    EXPECT_EQ(events.size(), AIUsageService::kMaxEvents - 59 + 1);
    EXPECT_EQ(events.first().model, QStringLiteral("60"));
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(AIUsageServiceTest, WritesOfEveryUserRunOneAfterAnotherAndLoseNothing)
{
    QSignalSpy changes(&usage, &AIUsageService::changes);
    // The tasks are not awaited, so ten writes are pending at once. Each has to start from the
    // list the previous one left; otherwise a later write would overwrite an earlier event.
    for (int i = 0; i < 5; ++i) {
        usage.record(kUsageUser, eventAt(kUsageNow.addSecs(i), QString::number(i)));
        usage.record(kOtherUser, eventAt(kUsageNow.addSecs(i), QString::number(i)));
    }
    // No signal is emitted from within record itself.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(load(kUsageUser).size(), 5);
    EXPECT_EQ(load(kOtherUser).size(), 5);
    ASSERT_TRUE(testing::runUntil([&] { return changes.count() == 10; }));
    // Signals come in the order of the requests, so the two users alternate.
    EXPECT_EQ(changes.at(0).at(0).toString(), kUsageUser);
    EXPECT_EQ(changes.at(1).at(0).toString(), kOtherUser);
}

TEST_F(AIUsageServiceTest, AnUnreadableLogCountsAsEmptyAndIsReplaced)
{
    preferences.store().setString(AIUsageService::storageKeyFor(kUsageUser), QStringLiteral("[{\"at\":1,"));
    EXPECT_TRUE(load().isEmpty());
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].startsWith(QStringLiteral("⚠️ AIUsageService: không đọc được nhật ký: ")));

    // Valid JSON that is not an array also counts as an empty log.
    preferences.store().setString(AIUsageService::storageKeyFor(kUsageUser),
                                  QStringLiteral(R"({"at":1})"));
    EXPECT_TRUE(load().isEmpty());
    storeLog(kUsageUser, {eventAt(kUsageNow)});
    // Taking off the closing bracket lets two malformed entries be appended: one with a text as
    // its time and a bare number.
    const QString withBad = preferences.store().getString(AIUsageService::storageKeyFor(kUsageUser))->chopped(1)
                            + QStringLiteral(R"(,{"at":"x"},7])");
    preferences.store().setString(AIUsageService::storageKeyFor(kUsageUser), withBad);
    awaitTask(usage.record(kUsageUser, eventAt(kUsageNow, QStringLiteral("second"))));
    // The stored event and "second" remain; the malformed entries are dropped without losing their
    // neighbours.
    EXPECT_EQ(load().size(), 2);
}

TEST_F(AIUsageServiceTest, AFailedWriteIsOnlyPrintedAndLaterWritesStillRun)
{
    QSignalSpy changes(&usage, &AIUsageService::changes);
    const QTemporaryDir dir;
    // A folder where the preferences file should be: it cannot be written.
    QDir(dir.path()).mkpath(QStringLiteral("prefs.ini"));
    // The store is swapped for the whole process, so the service meets the unwritable path from
    // its next call on.
    platform::PreferencesStore::setInstanceForTesting(
        std::make_unique<platform::PreferencesStore>(dir.filePath(QStringLiteral("prefs.ini"))));
    awaitTask(usage.record(kUsageUser, eventAt(kUsageNow)));
    // Clearing hands the failure to its caller, whereas recording swallows it after printing. That
    // is why there is just one console line below.
    EXPECT_THROW(awaitTask(usage.clear(kUsageUser)), std::runtime_error);
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].startsWith(QStringLiteral("⚠️ AIUsageService: không ghi được sự kiện: ")));

    platform::PreferencesStore::setInstanceForTesting(
        std::make_unique<platform::PreferencesStore>(preferences.path()));
    awaitTask(usage.record(kUsageUser, eventAt(kUsageNow)));
    ASSERT_TRUE(testing::runUntil([&] { return changes.count() == 1; }));
    // One more round gives a late signal from the failed write the chance to show before the count
    // is judged.
    testing::runQueuedCalls();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(AIUsageServiceTest, TheNotifierFollowsItsOwnUsersLog)
{
    storeLog(kUsageUser, {eventAt(kUsageNow)});
    AIUsageNotifier notifier(kUsageUser, usage);
    // Until the first load ends the value is nullopt, which is different from an empty list.
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value().has_value(); }));
    EXPECT_EQ(notifier.value()->size(), 1);

    int changes = 0;
    QObject::connect(&notifier, &platform::Observable::changed, [&] { ++changes; });
    awaitTask(usage.record(kOtherUser, eventAt(kUsageNow)));
    // The rounds give a reload set off by the other user's signal time to show up as a change.
    testing::runQueuedCalls();
    testing::runQueuedCalls();
    EXPECT_EQ(changes, 0);

    usage.record(kUsageUser, eventAt(kUsageNow.addSecs(1)));
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value()->size() == 2; }));
    awaitTask(notifier.clear());
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value()->isEmpty(); }));
    // Clearing removes the key altogether; it does not store an empty list.
    EXPECT_FALSE(preferences.store().contains(AIUsageService::storageKeyFor(kUsageUser)));
}

TEST_F(AIUsageServiceTest, WithoutAUserTheNotifierHoldsNothingAndReadsNothing)
{
    // Serves as a trap: reading this text would print a console line, so the empty console at the
    // end shows that no log was read under this key.
    preferences.store().setString(AIUsageService::storageKeyFor(QStringLiteral("anonymous")), QStringLiteral("not json"));
    AIUsageNotifier notifier(std::nullopt, usage);
    // Without a user there is nothing to wait for, so the value is an empty list from the start
    // instead of nullopt.
    EXPECT_EQ(notifier.value(), QList<AIUsageEvent>());
    awaitTask(notifier.reload());
    testing::runQueuedCalls();
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(AIUsageServiceTest, ADisposedNotifierStopsFollowingTheLog)
{
    storeLog(kUsageUser, {eventAt(kUsageNow)});
    AIUsageNotifier notifier(kUsageUser, usage);
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value().has_value(); }));
    notifier.dispose();
    QSignalSpy changes(&usage, &AIUsageService::changes);
    awaitTask(usage.record(kUsageUser, eventAt(kUsageNow)));
    // Waiting for the signal matters: checked earlier, the unchanged value would prove nothing
    // about the notifier.
    ASSERT_TRUE(testing::runUntil([&] { return changes.count() == 1; }));
    testing::runQueuedCalls();
    // The last value stays readable after dispose, with one event while the log already holds two.
    EXPECT_EQ(notifier.value()->size(), 1);
    EXPECT_EQ(load().size(), 2);
}

} // namespace
} // namespace tessaly::core
