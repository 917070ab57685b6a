// The stored assistant conversations: their JSON, the preferences entry of
// each user and the list's state holder.
#include "features/ai/models/ai_session_service.h"
#include "features/ai/models/ai_sessions_notifier.h"

#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/features/ai/unwritable_preferences.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using core::ModelJson;
using testing::awaitTask;

const QString kUser = QStringLiteral("@an:veska.test");
// Derived from kUser: the leading @ is dropped, the colon becomes an underscore and the dot stays,
// so @an:veska.test ends the key as an_veska.test.
const QString kUserKey = QStringLiteral("veska_ai_sessions_v2_an_veska.test");

// Accepts lower-case hex without braces only. The third group must begin with 4, the version, and
// the fourth with 8, 9, a or b, the variant; the anchors refuse any text around the id.
bool isUuidV4(const QString& id)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return form.match(id).hasMatch();
}

// The texts carry no offset, so Qt reads them as local time. A malformed text gives an invalid
// QDateTime and no error, so a typing slip here shows up only in a later comparison.
QDateTime local(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// Title and id are the same, and the creation time is fixed, so updatedAt is the one time that
// differs between two such sessions and decides their order. Provider and model differ from the
// defaults that fromJson falls back to, so a lost value would be noticed.
AIChatSession session(const QString& id, const QString& updatedAt, QList<AIChatSessionMessage> messages = {})
{
    return {.id = id,
            .title = id,
            .createdAt = core::MicroDateTime(local(QStringLiteral("2025-03-01T08:00:00.000"))),
            .updatedAt = core::MicroDateTime(local(updatedAt)),
            .messages = std::move(messages),
            .providerId = QStringLiteral("openai"),
            .model = QStringLiteral("gpt-4o")};
}

TEST(AIChatSessionJson, WritesKeysInOrderWithLocalTimesAndMicrosecondsOnlyWhenThereAreAny)
{
    // The first message adds 456 microseconds to a time ending in .123 and must be written as
    // .123456. The second has none and keeps three digits, .000. It also has no pictures or
    // attachment names, so those two keys must be missing from its object, not null.
    AIChatSession stored =
        session(QStringLiteral("s1"), QStringLiteral("2025-03-01T09:15:42.123"),
                {{.role = QStringLiteral("user"),
                  .content = QStringLiteral("Chào"),
                  .timestamp = core::MicroDateTime(local(QStringLiteral("2025-03-01T09:15:42.123")), 456),
                  .images = QStringList{QStringLiteral("iVBOR")},
                  .attachmentNames = QStringList{QStringLiteral("a.png")}},
                 {.role = QStringLiteral("assistant"),
                  .content = QStringLiteral("Xin chào"),
                  .timestamp = core::MicroDateTime(local(QStringLiteral("2025-03-01T09:15:43.000")))}});
    // The whole text is compared, so a change in key order fails here even if the values are
    // right. Pictures do appear at this level; it is the service that keeps them out of storage.
    EXPECT_EQ(stored.toJson().dump(),
              R"({"id":"s1","title":"s1","createdAt":"2025-03-01T08:00:00.000","updatedAt":"2025-03-01T09:15:42.123",)"
              R"("messages":[{"role":"user","content":"Chào","timestamp":"2025-03-01T09:15:42.123456",)"
              R"("images":["iVBOR"],"attachmentNames":["a.png"]},)"
              R"({"role":"assistant","content":"Xin chào","timestamp":"2025-03-01T09:15:43.000"}],)"
              R"("providerId":"openai","model":"gpt-4o"})");
    EXPECT_EQ(AIChatSession::fromJson(stored.toJson()), stored) << "the JSON form reads back as it was";
}

TEST(AIChatSessionJson, MissingAndOddValuesTakeTheirDefaults)
{
    // The two clock readings enclose the parse. A fallback to the current time cannot be compared
    // with an exact value, but it must lie between them.
    const QDateTime before = QDateTime::currentDateTime();
    const AIChatSession read = AIChatSession::fromJson(ModelJson::parse(
        R"({"title":7,"createdAt":1740816942123,"updatedAt":"nicht datum","providerId":null,
            "messages":[{"role":"assistant","content":null,"images":"no list","attachmentNames":[1,null,"b.pdf"]},
                        "not an object",{"timestamp":1740816942123}]})"));
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_TRUE(isUuidV4(read.id)) << read.id.toStdString();
    // A number where text belongs is turned into text, while the null provider and the missing
    // model take their defaults.
    EXPECT_EQ(read.title, QStringLiteral("7"));
    EXPECT_EQ(read.createdAt.dateTime(), QDateTime::fromMSecsSinceEpoch(1740816942123));
    EXPECT_EQ(read.createdAt.dateTime().timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(read.updatedAt.dateTime() >= before && read.updatedAt.dateTime() <= after) << "unparseable text is now";
    EXPECT_EQ(read.providerId, QStringLiteral("gemini"));
    EXPECT_EQ(read.model, QStringLiteral("gemini-2.0-flash"));
    ASSERT_EQ(read.messages.size(), 2) << "elements that are not objects are skipped";
    EXPECT_EQ(read.messages[0].content, QString());
    // A value that is no list counts as no pictures at all, whereas the elements of a real list
    // are each turned into text, so null becomes the word "null".
    EXPECT_EQ(read.messages[0].images, std::nullopt);
    EXPECT_EQ(read.messages[0].attachmentNames, (QStringList{"1", "null", "b.pdf"}));
    // This was the third element of the array. It moved up to index 1 because the string before it
    // was skipped, and having no role it becomes a user message.
    EXPECT_EQ(read.messages[1].role, QStringLiteral("user"));
    EXPECT_EQ(read.messages[1].timestamp.dateTime(), QDateTime::fromMSecsSinceEpoch(1740816942123));
    // An object where the array belongs gives a session without messages, not an exception.
    EXPECT_EQ(AIChatSession::fromJson(ModelJson::parse(R"({"messages":{}})")).messages.size(), 0);
}

// The limit is 8640000000000000 milliseconds either side of the epoch and is itself still allowed;
// one more throws. A single message out of range is enough to make its whole session unreadable.
TEST(AIChatSessionJson, MillisecondsOutsideTheDateRangeMakeTheSessionUnreadable)
{
    EXPECT_NO_THROW(AIChatSession::fromJson(ModelJson::parse(R"({"createdAt":8640000000000000})")));
    EXPECT_NO_THROW(AIChatSession::fromJson(ModelJson::parse(R"({"createdAt":-8640000000000000})")));
    EXPECT_ANY_THROW(AIChatSession::fromJson(ModelJson::parse(R"({"createdAt":8640000000000001})")));
    EXPECT_ANY_THROW(AIChatSession::fromJson(ModelJson::parse(R"({"messages":[{"timestamp":-8640000000000001}]})")));
    // This is the largest unsigned 64-bit number. Squeezed into a signed one it would become -1, a
    // perfectly valid time just before the epoch, so the range has to be checked before any such
    // conversion.
    EXPECT_ANY_THROW(AIChatSession::fromJson(ModelJson::parse(R"({"updatedAt":18446744073709551615})")));
}

// Each test gets its own preferences and its own service object instead of the shared instance, so
// nothing saved in one test is there for the next.
class AISessionServiceTest : public ::testing::Test {
protected:
    testing::TemporaryPreferences preferences;
    AISessionService service;

    // A missing entry and an empty one both read as an empty string here.
    QString stored(const QString& key = kUserKey) { return preferences.store().getString(key).value_or(QString()); }
};

TEST_F(AISessionServiceTest, EachUserHasOwnEntryAndNobodyIsAnonymous)
{
    EXPECT_EQ(AISessionService::storageKeyFor(QStringLiteral("@user:server")),
              QStringLiteral("veska_ai_sessions_v2_user_server"));
    EXPECT_EQ(AISessionService::storageKeyFor(std::nullopt), QStringLiteral("veska_ai_sessions_v2_anonymous"));
    // An empty id is treated like no id, so it cannot create a second entry beside the anonymous
    // one.
    EXPECT_EQ(AISessionService::storageKeyFor(QString()), QStringLiteral("veska_ai_sessions_v2_anonymous"));

    // All three saves come before the first load. If two users shared a key, the later save would
    // have replaced the earlier one and the wrong id would come back. value(0) yields a default
    // session for an empty list, so a lost entry fails the comparison instead of reading out of
    // range.
    ASSERT_TRUE(awaitTask(service.saveSessions({session("mine", "2025-03-01T09:00:00.000")}, kUser)));
    ASSERT_TRUE(awaitTask(
        service.saveSessions({session("theirs", "2025-03-01T09:00:00.000")}, QStringLiteral("@binh:veska.test"))));
    ASSERT_TRUE(awaitTask(service.saveSessions({session("nobody", "2025-03-01T09:00:00.000")})));
    EXPECT_EQ(awaitTask(service.loadSessions(kUser)).value(0).id, QStringLiteral("mine"));
    EXPECT_EQ(awaitTask(service.loadSessions(QStringLiteral("@binh:veska.test"))).value(0).id,
              QStringLiteral("theirs"));
    EXPECT_EQ(awaitTask(service.loadSessions()).value(0).id, QStringLiteral("nobody"));
    EXPECT_FALSE(stored(QStringLiteral("veska_ai_sessions_v2_anonymous")).isEmpty());
}

TEST_F(AISessionServiceTest, PicturesNeverReachStorageAndTheListLoadsNewestFirst)
{
    const AIChatSessionMessage withPicture{.role = QStringLiteral("assistant"),
                                           .content = QStringLiteral("🎨 Ảnh"),
                                           .timestamp =
                                               core::MicroDateTime(local(QStringLiteral("2025-03-01T09:00:00.000"))),
                                           .images = QStringList{QStringLiteral("iVBORw0KGgo=")},
                                           .attachmentNames = QStringList{QStringLiteral("image_1.png")}};
    // Saved oldest first, so the newest-first result below cannot simply be the order the list was
    // handed over in.
    ASSERT_TRUE(awaitTask(service.saveSessions(
        {session("older", "2025-03-01T09:00:00.000", {withPicture}), session("newer", "2025-03-02T09:00:00.000")},
        kUser)));
    EXPECT_FALSE(stored().contains(QStringLiteral("iVBOR")));
    // The key itself must be gone too, not just emptied, so that the loaded message has no picture
    // list. The attachment names stay and still tell which pictures there were.
    EXPECT_FALSE(stored().contains(QStringLiteral("\"images\"")));

    const QList<AIChatSession> loaded = awaitTask(service.loadSessions(kUser));
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].id, QStringLiteral("newer"));
    EXPECT_EQ(loaded[1].messages.value(0).images, std::nullopt);
    EXPECT_EQ(loaded[1].messages.value(0).attachmentNames, QStringList{QStringLiteral("image_1.png")});
}

TEST_F(AISessionServiceTest, UnreadableTextOrSessionsAreLeftOutWithTheirDebugLine)
{
    core::DebugConsoleCapture console;
    struct Case {
        // The raw text of the entry, the ids that should survive it, and the start of the expected
        // debug line. A null line means that nothing may be logged.
        const char* stored;
        QStringList ids;
        const char* line;
    };
    // Empty text and a lone object count as no history and stay silent, while broken JSON is
    // logged. In the last case the number 3 and the session "late" are dropped with one line in
    // total. "bad" survives, because 9e99 is a double and so misses the range check that rejects
    // the integer in "late".
    const Case cases[] = {
        {"", {}, nullptr},
        {"{\"id\":\"x\"}", {}, nullptr},
        {"[oops", {}, "⚠️ Không đọc được lịch sử hội thoại AI: "},
        {R"([{"id":"ok","updatedAt":"2025-03-01T09:00:00.000"},3,{"id":"bad","createdAt":9e99},)"
         R"({"id":"late","messages":[{"timestamp":8640000000000001}]}])",
         {"ok", "bad"},
         "⚠️ Bỏ qua phiên hội thoại AI hỏng trong bộ nhớ: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        preferences.store().setString(kUserKey, QString::fromUtf8(c.stored));
        // The capture runs over all cases, so the lines of earlier ones are cut off by count.
        const qsizetype linesBefore = console.lines().size();
        QStringList ids;
        for (const AIChatSession& read : awaitTask(service.loadSessions(kUser)))
            ids.append(read.id);
        // A double time is no integer: parsed as text, it is now and sorts first.
        ids.sort();
        // Both lists are sorted, as this test is about which sessions survive and not about their
        // order.
        QStringList expected = c.ids;
        expected.sort();
        EXPECT_EQ(ids, expected);
        const QStringList newLines = console.lines().mid(linesBefore);
        EXPECT_EQ(newLines.size(), c.line ? 1 : 0);
        if (c.line && !newLines.isEmpty()) {
            EXPECT_TRUE(newLines[0].startsWith(QString::fromUtf8(c.line))) << newLines[0].toStdString();
        }
    }
}

// The new id is made while reading and is not written back, so it changes until the list is saved.
// An id from one load must not be used to find such a session in the next.
TEST_F(AISessionServiceTest, ASessionWithoutIdGetsANewOneAtEveryLoad)
{
    preferences.store().setString(kUserKey, QStringLiteral(R"([{"title":"cũ"}])"));
    const QString first = awaitTask(service.loadSessions(kUser)).value(0).id;
    const QString second = awaitTask(service.loadSessions(kUser)).value(0).id;
    EXPECT_TRUE(isUuidV4(first));
    EXPECT_NE(first, second);
}

TEST_F(AISessionServiceTest, AWriteTheStoreRefusesAnswersFalse)
{
    // Must stay alive until the save has been awaited. The refusal comes back as false, not as an
    // exception.
    const UnwritablePreferences unwritable(preferences.path());
    EXPECT_FALSE(awaitTask(service.saveSessions({session("s", "2025-03-01T09:00:00.000")}, kUser)));
}

// Loads only once the test lets it.
class HeldLoadService : public AISessionService {
public:
    // The user id is taken by value, so the suspended coroutine owns its copy and the caller's may
    // be gone by the time the load goes on.
    QCoro::Task<QList<AIChatSession>> loadSessions(std::optional<QString> userId) override
    {
        // Once release is complete, this load and later ones pass straight through. Tests that
        // need no delay complete it before they build the notifier.
        co_await core::SharedCompletion::wait(release);
        co_return co_await AISessionService::loadSessions(userId);
    }
    QCoro::Task<bool> saveSessions(QList<AIChatSession> sessions, std::optional<QString> userId) override
    {
        // Counted before the write is tried, so the number tells how often the notifier asked for
        // a save and not how often one succeeded.
        ++writes;
        co_return co_await AISessionService::saveSessions(std::move(sessions), userId);
    }

    std::shared_ptr<core::SharedCompletion> release = std::make_shared<core::SharedCompletion>();
    int writes = 0;
};

// Adds two stored sessions and a record of the reported errors to the service fixture. The
// notifiers are built in the tests themselves, since some need the held service and some the plain
// one.
class AISessionsNotifierTest : public AISessionServiceTest {
protected:
    void storeTwo()
    {
        ASSERT_TRUE(awaitTask(service.saveSessions(
            {session("b", "2025-03-02T09:00:00.000"), session("a", "2025-03-01T09:00:00.000")}, kUser)));
    }
    static QStringList ids(const QList<AIChatSession>& sessions)
    {
        QStringList ids;
        for (const AIChatSession& s : sessions)
            ids.append(s.id);
        return ids;
    }
    // Reads through the plain service, so it is neither held up by a HeldLoadService nor counted
    // there. The ids come in load order, newest first, which can differ from the order the
    // notifier shows.
    QStringList storedIds() { return ids(awaitTask(service.loadSessions(kUser))); }

    QStringList errors;
    // Collects each report, so a test can check how often an error was raised as well as its text.
    AISessionsNotifier::ErrorCallback onError = [this](const QString& text) { errors.append(text); };
};

TEST_F(AISessionsNotifierTest, ChangesBeforeTheFirstLoadWaitForItsMergeAndKeepTheStoredSessions)
{
    storeTwo();
    HeldLoadService held;
    // The constructor starts the load, which now hangs on held.release.
    AISessionsNotifier notifier(kUser, onError, held);
    std::optional<AIChatSession> made;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame. It
    // therefore needs a name that outlives the suspended call; invoking a temporary would leave
    // the references dangling.
    auto create = [&]() -> QCoro::Task<void> {
        made =
            co_await notifier.createSession(QStringLiteral("gpt-4o"), QStringLiteral("openai"), QStringLiteral("Mới"));
    };
    // Started but not awaited: createSession finishes only after the merge, and the release that
    // allows the merge comes further down, so awaiting here would block the test.
    QCoro::Task<void> creating = create();
    ASSERT_EQ(notifier.value().size(), 1) << "the new session shows at once";
    EXPECT_FALSE(notifier.isMerged());
    EXPECT_EQ(held.writes, 0) << "nothing is written before the stored list is in";

    held.release->complete();
    ASSERT_TRUE(testing::runUntil([&] { return made.has_value(); }));
    // Creating the session and merging the stored list cost one write together. The new session
    // stands in front of b and a in memory, and also after a reload, because its time is the
    // newest.
    EXPECT_EQ(held.writes, 1);
    EXPECT_EQ(ids(notifier.value()), (QStringList{made->id, "b", "a"}));
    EXPECT_EQ(storedIds(), (QStringList{made->id, "b", "a"}));
    EXPECT_EQ(made->title, QStringLiteral("Mới"));
    EXPECT_EQ(made->providerId, QStringLiteral("openai"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AISessionsNotifierTest, ALoadThatEndsAfterDisposalChangesAndWritesNothing)
{
    storeTwo();
    HeldLoadService held;
    AISessionsNotifier notifier(kUser, onError, held);
    // Creation begins while the load is held, so disposal falls between the visible change and the
    // merge.
    QCoro::Task<AIChatSession> creating =
        notifier.createSession(QStringLiteral("m"), QStringLiteral("openai"), QStringLiteral("Mới"));
    notifier.dispose();
    held.release->complete();
    // The waiting caller must still get its answer, or a coroutine that created a session would
    // hang once the notifier is disposed.
    ASSERT_TRUE(testing::runUntil([&] { return creating.isReady(); }));
    // Only the new session is there: b and a were not merged in after disposal, and the stored
    // entry still holds just those two.
    EXPECT_EQ(notifier.value().size(), 1);
    EXPECT_EQ(held.writes, 0);
    EXPECT_EQ(storedIds(), (QStringList{"b", "a"}));
}

TEST_F(AISessionsNotifierTest, RenameDeleteAndMessagesEachWriteTheWholeList)
{
    storeTwo();
    HeldLoadService held;
    // Completed before the notifier exists, so the load ends inside the constructor and isMerged
    // holds without running the event loop.
    held.release->complete();
    AISessionsNotifier notifier(kUser, onError, held);
    ASSERT_TRUE(notifier.isMerged());
    ASSERT_EQ(ids(notifier.value()), (QStringList{"b", "a"}));

    // A rename sets updatedAt to now, later than both stored dates, but does not sort. Memory
    // keeps b, a while a reload gives a, b, so the two orders may differ until the next sort.
    awaitTask(notifier.renameSession(QStringLiteral("a"), QString()));
    EXPECT_EQ(ids(notifier.value()), (QStringList{"b", "a"})) << "a rename keeps the place";
    EXPECT_EQ(notifier.value()[1].title, QString()) << "an empty title stays empty";
    EXPECT_TRUE(isNewerThan(notifier.value()[1].updatedAt, notifier.value()[0].updatedAt));
    EXPECT_EQ(storedIds(), (QStringList{"a", "b"})) << "the next load orders by the new time";

    const AIChatSessionMessage turn{
        .role = QStringLiteral("user"), .content = QStringLiteral("Hỏi"), .timestamp = localNow()};
    // Saving messages sorts by time. The rename had made a the newest; b is touched after it, so b
    // leads again. The title is left alone.
    awaitTask(notifier.updateSessionMessages(QStringLiteral("b"), {turn}));
    EXPECT_EQ(ids(notifier.value()), (QStringList{"b", "a"})) << "a message save orders the list";
    EXPECT_EQ(notifier.value()[0].messages, QList<AIChatSessionMessage>{turn});
    EXPECT_EQ(notifier.value()[0].title, QStringLiteral("b"));

    // Two calls with an unknown id add two writes. There is no early return, so a missing id is
    // neither an error nor a way to skip the save.
    const int writes = held.writes;
    awaitTask(notifier.deleteSession(QStringLiteral("not-there")));
    awaitTask(notifier.updateSessionMessages(QStringLiteral("not-there"), {turn}));
    EXPECT_EQ(held.writes, writes + 2) << "an unknown id still writes the list";
    awaitTask(notifier.deleteSession(QStringLiteral("b")));
    EXPECT_EQ(storedIds(), QStringList{"a"});
    awaitTask(notifier.clearAllSessions());
    // Clearing writes an empty array and does not remove the entry.
    EXPECT_EQ(stored(), QStringLiteral("[]"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AISessionsNotifierTest, ARefusedWriteKeepsTheChangeAndReportsTheSaveError)
{
    const UnwritablePreferences unwritable(preferences.path());
    // The list can still be read and merged while writes are refused. The new session stays
    // visible although it was not stored, and the error is reported exactly once.
    AISessionsNotifier notifier(kUser, onError, service);
    awaitTask(notifier.createSession(QStringLiteral("m"), QStringLiteral("openai"), QStringLiteral("Mới")));
    EXPECT_EQ(notifier.value().size(), 1);
    EXPECT_EQ(errors, QStringList{kHistorySaveError.toString()});
}

} // namespace
} // namespace tessaly::features::ai
