/*
 * Runs composer draft sessions against an encrypted draft store and checks what they save, restore
 * and drop. Typically a test opens a session on a text controller, changes the controller or the
 * session, waits on ready(), flush() or pendingSave(), and then compares the durable copy with
 * session memory. The fixture's fields feed the callbacks given to a session, so a test steers a
 * running session by changing a field. A session works on a controller and a store it is handed by
 * reference, so both have to outlive it, and closing one waits for its last save.
 */
#include "features/chat/composer/composer_draft_session.h"

#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <QSet>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using core::DraftScope;
using core::EncryptedDraftStore;
using core::TextDraft;
using testing::awaitTask;

// Lets real time pass, for tests of the save delay itself; flush() would write at once and show
// nothing about the delay.
void sleepPast(std::chrono::milliseconds delay)
{
    awaitTask(QCoro::sleepFor(delay));
}

// Longer than the save delay.
constexpr auto kPastDelay = std::chrono::milliseconds(ComposerDraftSession::kSaveDelayMs + 300);

// Ends a session the way its view does, and waits for its last save, so
// that nothing of it outlives the test's store.
struct CloseSession {
    // unique_ptr skips its deleter for null, so a Session that was never filled needs no check
    // here. Several tests have already called dispose() themselves, so dispose() has to accept a
    // second call.
    void operator()(ComposerDraftSession* session) const
    {
        // The load comes first: a restore still running would otherwise reach a controller or
        // callback whose session is being deleted.
        awaitTask(session->ready());
        session->dispose();
        // Asked for after dispose(), so that a save started by the disposal is waited for as well.
        awaitTask(session->pendingSave());
        delete session;
    }
};
using Session = std::unique_ptr<ComposerDraftSession, CloseSession>;

// The store is a fixture member while sessions are locals of the test body, so the sessions are
// closed before the store is destroyed.
class ComposerDraftSessionTest : public core::EncryptedStoreTest {
protected:
    // Returns while the load may still be running, which lets a test act in the middle of it.
    // Without a store argument the session uses drafts_.
    Session open(TextEditingController& controller, const DraftScope& where, EncryptedDraftStore* store = nullptr)
    {
        // The callbacks capture the fixture and not a value, so a change to current_ or
        // knownSends_ takes effect at the session's next question, even for a session opened
        // earlier.
        return Session(new ComposerDraftSession(
            controller, [this] { return current_; },
            [this](TextDraft draft) -> QCoro::Task<void> {
                // Records each draft the session hands back, in order; an empty list shows that no
                // restore took place.
                restored_.push_back(draft);
                co_return;
            },
            where, store ? *store : drafts_,
            [this](const QString& transactionId) { return knownSends_.contains(transactionId); }));
    }
    // For tests that start after the load: whatever was stored is already in the controller when
    // this returns.
    Session openReady(TextEditingController& controller, const DraftScope& where)
    {
        Session session = open(controller, where);
        awaitTask(session->ready());
        return session;
    }

    // Puts a draft in the store without a session. The epoch is read at the time of the call, so
    // the loops that purge the account after each case can save again in the next one.
    void save(const DraftScope& where, const TextDraft& draft)
    {
        awaitTask(drafts_.save(where, draft, drafts_.epoch(where.owner())));
    }
    // Reads the durable copy, with nullopt for no draft. Together with inMemory() it shows where a
    // text has got to: while the delay runs, or after a refused write, the two differ.
    std::optional<TextDraft> durable(const DraftScope& where) { return awaitTask(drafts_.load(where)); }
    std::optional<TextDraft> inMemory(const DraftScope& where) { return awaitTask(drafts_.loadSession(where)); }

    // The log is shared by the whole process and may hold entries of earlier tests, so callers
    // compare with a count taken beforehand and not with a fixed number.
    static int warnings()
    {
        int count = 0;
        // The condition counts as 1 or 0: an entry is added only if both its tag and the start of
        // its message match.
        for (const core::LogEntry& entry : core::AppLogService::logs())
            count += entry.tag() == QStringLiteral("DRAFT")
                && entry.message().startsWith(QStringLiteral("DRAFT_DURABLE_UNAVAILABLE: session memory retained; "));
        return count;
    }

    const DraftScope room_{owner, QStringLiteral("!room:hs1")};
    // Built from data and keys of the base fixture, which exist before this member is initialised.
    EncryptedDraftStore drafts_{data, keys};
    // The answer to the session's question whether its view is still the current one.
    bool current_ = true;
    std::vector<TextDraft> restored_;
    // Transaction ids for which the session is told that the send is already known.
    QSet<QString> knownSends_;
};

// One run of the app: its draft store and the composers of a room and of one of its threads.
struct AppRun {
    // Each run makes its own storage object and store, so nothing held in the memory of one run
    // can reach the next.
    explicit AppRun(core::SecureDraftKeys keys) : store(std::make_shared<core::PreferenceDraftStorage>(), keys) {}

    // The member order matters. Members are destroyed in reverse, so both sessions close first,
    // while their controllers and this store still exist.
    EncryptedDraftStore store;
    TextEditingController roomText;
    TextEditingController threadText;
    // Null until the run is started, because a session can be opened only once the store and the
    // controllers are in place.
    Session inRoom;
    Session inThread;
};

// What carries over between the runs is the preferences file and the credential store. The store,
// the controllers and the sessions are all made anew.
TEST_F(ComposerDraftSessionTest, ADraftSurvivesARestartOverTheSameDataFolderAndCredentialStore)
{
    const DraftScope thread(owner, QStringLiteral("!room:hs1"), QStringLiteral("$root"));
    // Used for both runs, so that the second opens its composers exactly as the first did. Both
    // loads are finished before it returns.
    const auto start = [&] {
        auto run = std::make_unique<AppRun>(core::SecureDraftKeys(secure));
        run->inRoom = open(run->roomText, room_, &run->store);
        run->inThread = open(run->threadText, thread, &run->store);
        awaitTask(run->inRoom->ready());
        awaitTask(run->inThread->ready());
        return run;
    };
    auto first = start();
    first->roomText.setText(QStringLiteral("Chào buổi sáng"));
    first->inRoom->setReply(QStringLiteral("$reply"));
    first->threadText.setText(QStringLiteral("trong luồng"));
    // Quitting the app runs the flushers.
    awaitTask(first->store.flushAll());
    // Closes the first run's sessions before the preferences instance is replaced, so that no late
    // save of theirs goes to the new one.
    first.reset();

    // A new process: preferences read again from their file, a new store, new composers.
    platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(preferences.path()));
    const auto again = start();
    const TextEditingController& roomText = again->roomText;
    const TextEditingController& threadText = again->threadText;
    EXPECT_EQ(roomText.text(), QStringLiteral("Chào buổi sáng"));
    // The caret lands at the end of the restored text, which is 14 UTF-16 units long.
    EXPECT_EQ(roomText.value().selection, TextRange::collapsed(14));
    EXPECT_EQ(threadText.text(), QStringLiteral("trong luồng"));
    // The first run found nothing to restore, so both entries come from the second: the room's
    // draft with its reply, then the thread's without one.
    EXPECT_EQ(restored_, (std::vector<TextDraft>{{QStringLiteral("Chào buổi sáng"), QStringLiteral("$reply")},
                                                 {QStringLiteral("trong luồng"), std::nullopt}}));
    EXPECT_EQ(again->inRoom->snapshot(), (TextDraft{QStringLiteral("Chào buổi sáng"), QStringLiteral("$reply")}));
}

// The two scopes name the same room and differ only in their owner, so a store that looked at the
// room alone would fail here.
TEST_F(ComposerDraftSessionTest, ASecondAccountNeverSeesTheFirstAccountsDrafts)
{
    TextEditingController text;
    auto first = openReady(text, room_);
    text.setText(QStringLiteral("bí mật"));
    awaitTask(first->flush());
    first->dispose();

    const DraftScope sameRoomOfOther(other, QStringLiteral("!room:hs1"));
    TextEditingController otherText;
    auto second = openReady(otherText, sameRoomOfOther);
    // Checked in the composer, in session memory and in the durable copy, since a leak could
    // happen in any one of them.
    EXPECT_EQ(otherText.text(), QString());
    EXPECT_EQ(inMemory(sameRoomOfOther), std::nullopt);
    EXPECT_EQ(durable(sameRoomOfOther), std::nullopt);
    // Typing there leaves the first account's draft as it was.
    otherText.setText(QStringLiteral("khác"));
    awaitTask(second->flush());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("bí mật"), std::nullopt}));
    EXPECT_EQ(durable(sameRoomOfOther), (TextDraft{QStringLiteral("khác"), std::nullopt}));
}

// Each case interferes between open() and the end of the load. The stored draft may be put in only
// if, by then, the composer is empty and untouched and the session still holds its scope.
TEST_F(ComposerDraftSessionTest, TheStoredDraftIsRestoredOnlyIntoAnUntouchedEmptyComposer)
{
    const TextDraft stored{QStringLiteral("đã lưu"), QStringLiteral("$e1")};
    struct Case {
        const char* name;
        std::function<void(TextEditingController&, ComposerDraftSession&)> during;
        bool restores;
    };
    // The first case is the control: without it, a session that restored nothing at all would pass
    // the others. The purge is spawned and not awaited, so that it overlaps the load.
    const Case cases[] = {
        {"untouched", [](auto&, auto&) {}, true},
        {"typed during the load", [](auto& text, auto&) { text.setText(QStringLiteral("mới")); }, false},
        {"reply picked during the load", [](auto&, auto& session) { session.setReply(QStringLiteral("$x")); },
         false},
        {"editing", [](auto&, auto& session) { session.setEditing(true); }, false},
        {"view no longer current", [this](auto&, auto&) { current_ = false; }, false},
        {"a newer session took the scope", [this](auto&, auto&) { drafts_.claim(room_); }, false},
        {"the account's drafts were purged",
         [this](auto&, auto&) { core::spawn(drafts_.purge(owner)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with a purge, and one sets current_ to false, so the stored draft and the
        // fields are set up afresh.
        save(room_, stored);
        current_ = true;
        restored_.clear();
        TextEditingController text;
        auto session = open(text, room_);
        c.during(text, *session);
        awaitTask(session->ready());
        // Compares two truths: the composer shows the stored text exactly when the case restores.
        // Text typed during the load differs from it and counts as not restored.
        EXPECT_EQ(text.text() == stored.text, c.restores);
        EXPECT_EQ(restored_.size(), c.restores ? 1u : 0u);
        if (c.restores) {
            EXPECT_EQ(session->snapshot(), stored);
        }
        // Disposed before the purge, so that the purge leaves an empty store for the next case and
        // no open session on it.
        session->dispose();
        awaitTask(drafts_.purge(owner));
    }
}

// Complements the case above: the typed text is not just left in the composer, it also replaces
// the older stored draft.
TEST_F(ComposerDraftSessionTest, TextTypedDuringTheLoadIsWhatGetsSaved)
{
    save(room_, {QStringLiteral("cũ"), std::nullopt});
    TextEditingController text;
    auto session = open(text, room_);
    text.setText(QStringLiteral("mới gõ"));
    awaitTask(session->ready());
    awaitTask(session->flush());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("mới gõ"), std::nullopt}));
}

// Before the load ends an empty composer says nothing about the user's wish. If it were saved as
// an empty draft, the stored text would be gone before it could be shown.
TEST_F(ComposerDraftSessionTest, AnEmptyComposerBeforeItsLoadNeverErasesTheStoredDraft)
{
    save(room_, {QStringLiteral("giữ lại"), std::nullopt});
    // Taken after the setup save, so any later difference is a write by the session.
    const auto writes = data->written.size();
    secure.asynchronous = true;
    TextEditingController text;
    auto session = open(text, room_);
    // Both ways to force a save, flush() and leaving the foreground, are tried before ready() is
    // awaited.
    awaitTask(session->flush());
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::paused);
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    awaitTask(session->pendingSave());
    EXPECT_EQ(data->written.size(), writes);
    awaitTask(session->ready());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("giữ lại"), std::nullopt}));
}

// Follows the number of durable writes: one for three quick changes, none for a selection or an
// unfinished composition, and one more for the committed word.
TEST_F(ComposerDraftSessionTest, ABurstIsSavedOnceAfterTheDelayAndCaretMovesOrCompositionsSaveNothing)
{
    TextEditingController text;
    auto session = openReady(text, room_);
    const auto writes = data->written.size();
    for (const char* typed : {"x", "xi", "xin"})
        text.setText(QString::fromUtf8(typed));
    // Session memory has the text at once, the durable copy only after the delay.
    EXPECT_EQ(inMemory(room_), (TextDraft{QStringLiteral("xin"), std::nullopt}));
    // Read straight after typing, well within the delay, so the durable copy must still be
    // missing.
    EXPECT_EQ(durable(room_), std::nullopt);
    sleepPast(kPastDelay);
    EXPECT_EQ(data->written.size(), writes + 1);
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("xin"), std::nullopt}));

    // First the same text with a selection over it, then new text whose last three characters, 4
    // to 7, are still being composed. Neither is a draft change yet.
    text.setValue({QStringLiteral("xin"), TextRange{0, 3}, TextRange()});
    text.setValue({QStringLiteral("xin chà"), TextRange::collapsed(7), TextRange{4, 7}});
    sleepPast(kPastDelay);
    EXPECT_EQ(data->written.size(), writes + 1);
    // Session memory is held back too, so a half-composed word cannot come back from there.
    EXPECT_EQ(inMemory(room_), (TextDraft{QStringLiteral("xin"), std::nullopt}));

    // The word is committed.
    text.setValue({QStringLiteral("xin chào"), TextRange::collapsed(8), TextRange()});
    sleepPast(kPastDelay);
    EXPECT_EQ(data->written.size(), writes + 2);
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("xin chào"), std::nullopt}));
}

// Covers each state other than resumed. The wait is on pendingSave(), because flush() would itself
// write the text and hide a missing save.
TEST_F(ComposerDraftSessionTest, LeavingTheForegroundSavesAtOnce)
{
    for (const auto state : {platform::AppLifecycleState::inactive, platform::AppLifecycleState::hidden,
                             platform::AppLifecycleState::paused, platform::AppLifecycleState::detached}) {
        SCOPED_TRACE(int(state));
        TextEditingController text;
        auto session = openReady(text, room_);
        // Nothing is purged between rounds, so the draft of the previous state is still stored. A
        // text of its own for each state keeps that older draft from passing the check.
        const QString typed = QStringLiteral("trạng thái %1").arg(int(state));
        text.setText(typed);
        platform::AppLifecycle::instance().report(state);
        awaitTask(session->pendingSave());
        EXPECT_EQ(durable(room_), (TextDraft{typed, std::nullopt}));
        // Back to the foreground, so that the next round starts with a real change of state.
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
        session->dispose();
    }
}

// Opening a session on a scope takes the right to write from the session that had it, with no call
// on the older one.
TEST_F(ComposerDraftSessionTest, TheNewestSessionOfAScopeWinsAndTheOldOneStopsWriting)
{
    TextEditingController firstText;
    auto first = openReady(firstText, room_);
    firstText.setText(QStringLiteral("cửa sổ một"));
    awaitTask(first->flush());
    ASSERT_TRUE(first->isActive());

    TextEditingController secondText;
    auto second = openReady(secondText, room_);
    EXPECT_EQ(secondText.text(), QStringLiteral("cửa sổ một"));
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    // The old composer can still be typed in, but its text must not overwrite the draft that now
    // belongs to the second session.
    firstText.setText(QStringLiteral("không được lưu"));
    awaitTask(first->flush());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("cửa sổ một"), std::nullopt}));
    // A replaced session may not start a send either; capturing throws instead of returning a
    // draft that could not be stored.
    EXPECT_THROW(first->captureSendSnapshot(firstText.text(), std::nullopt), core::DraftUnavailable);
}

// While editing, the same controller shows an existing message. Its text and reply must stay out
// of the draft, or leaving edit mode would lose what was being written before.
TEST_F(ComposerDraftSessionTest, EditModeSavesTheDraftFirstAndNeverDraftsTheEditedText)
{
    TextEditingController text;
    auto session = openReady(text, room_);
    text.setText(QStringLiteral("nháp trước khi sửa"));
    session->setEditing(true);
    // Switching to edit mode starts the save by itself, with no flush() and no wait for the delay.
    awaitTask(session->pendingSave());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("nháp trước khi sửa"), std::nullopt}));
    text.setText(QStringLiteral("tin nhắn đang sửa"));
    session->setReply(QStringLiteral("$while-editing"));
    EXPECT_EQ(inMemory(room_), (TextDraft{QStringLiteral("nháp trước khi sửa"), std::nullopt}));
    // Leaving the foreground normally saves at once; here it must leave the stored draft as it is.
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::paused);
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    awaitTask(session->pendingSave());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("nháp trước khi sửa"), std::nullopt}));
    session->setEditing(false);
    // With editing over, changes to the controller count as the draft again.
    text.setText(QStringLiteral("sau khi sửa"));
    awaitTask(session->flush());
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("sau khi sửa"), std::nullopt}));
}

// A kept id starts with a dollar sign, has something after it and holds no space. Others are
// dropped without an error, and the text is still saved.
TEST_F(ComposerDraftSessionTest, OnlyServerEventIdsAreKeptAsReplyTargets)
{
    TextEditingController text;
    auto session = openReady(text, room_);
    text.setText(QStringLiteral("trả lời"));
    struct Case {
        std::optional<QString> given;
        std::optional<QString> kept;
    };
    // The cases share one session, so order matters: the second shows that a refused id also
    // clears the "$server" kept before it, and the last that nullopt clears "$again".
    const Case cases[] = {
        {QStringLiteral("$server"), QStringLiteral("$server")},
        {QStringLiteral("local-echo-1"), std::nullopt},
        {QStringLiteral("$"), std::nullopt},
        {QStringLiteral("$with space"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("$again"), QStringLiteral("$again")},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.value_or(QStringLiteral("none")).toStdString());
        session->setReply(c.given);
        awaitTask(session->flush());
        EXPECT_EQ(session->snapshot().replyEventId, c.kept);
        EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("trả lời"), c.kept}));
    }
    // A reply alone is a draft.
    text.setText(QString());
    session->setReply(QStringLiteral("$only-reply"));
    awaitTask(session->flush());
    EXPECT_EQ(durable(room_), (TextDraft{QString(), QStringLiteral("$only-reply")}));
}

// A send has three steps: captureSendSnapshot() stores what is being sent, the composer may change
// meanwhile, and finishSend() settles the draft. Success removes the sent text but spares newer
// text; failure keeps it and puts it back into an emptied composer.
TEST_F(ComposerDraftSessionTest, ASendSettlesTheDraftByItsOutcomeAndWhatWasTypedMeanwhile)
{
    const QString sentText = QStringLiteral("gửi đi");
    struct Case {
        const char* name;
        // Between the capture and the end of the send: what the composer shows.
        std::optional<QString> composerAfterCapture;
        bool succeeded;
        // The view is gone before the send ends, so finishSend() is called on a disposed session
        // and must still settle the stored draft.
        bool disposeBeforeEnd;
        // The durable draft once the send has ended; nullopt means that none is left.
        std::optional<TextDraft> stored;
    };
    const Case cases[] = {
        {"success, composer unchanged", std::nullopt, true, false, std::nullopt},
        {"success, composer emptied by the echo", QString(), true, false, std::nullopt},
        {"success, new text typed meanwhile", QStringLiteral("tiếp theo"), true, false,
         TextDraft{QStringLiteral("tiếp theo"), std::nullopt}},
        {"failure after the composer was emptied", QString(), false, false, TextDraft{sentText, QStringLiteral("$r")}},
        {"failure, composer unchanged", std::nullopt, false, false, TextDraft{sentText, QStringLiteral("$r")}},
        {"success after the view left", std::nullopt, true, true, std::nullopt},
        {"failure after the view left", QString(), false, true, TextDraft{sentText, QStringLiteral("$r")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditingController text;
        auto session = openReady(text, room_);
        text.setText(sentText);
        session->setReply(QStringLiteral("$r"));
        awaitTask(session->pendingSave());
        // The draft is stored at the capture, so the text is on disk before the outcome is known.
        const TextDraft captured = session->captureSendSnapshot(sentText, QStringLiteral("$r"));
        awaitTask(session->pendingSave());
        EXPECT_EQ(captured, (TextDraft{sentText, QStringLiteral("$r")}));
        EXPECT_EQ(durable(room_), captured);
        if (c.composerAfterCapture) {
            text.setText(*c.composerAfterCapture);
            session->setReply(std::nullopt);
            awaitTask(session->flush());
            // While the send is in flight an emptied composer still stores the text being sent.
            if (c.composerAfterCapture->isEmpty()) {
                EXPECT_EQ(durable(room_), captured);
            }
        }
        if (c.disposeBeforeEnd) {
            session->dispose();
            awaitTask(session->pendingSave());
        }
        awaitTask(session->finishSend(captured, c.succeeded));
        awaitTask(session->pendingSave());
        EXPECT_EQ(durable(room_), c.stored);
        if (!c.disposeBeforeEnd) {
            // An open composer must agree with the store. After a failure with an emptied
            // composer, both hold the sent text and its reply again; after a plain success, both
            // are empty.
            EXPECT_EQ(session->snapshot(), c.stored.value_or(TextDraft()));
        } else if (c.succeeded) {
            // Session memory has to be cleared as well, or the next composer opened on this room
            // would show the sent text again.
            EXPECT_EQ(inMemory(room_), std::nullopt);
        }
        session->dispose();
        awaitTask(drafts_.purge(owner));
    }
}

// A stored draft can carry the transaction id of a send that was cut off. On opening, the session
// asks whether that id is known: if so the text is not shown again, otherwise it comes back and
// waits for sendConfirmed().
TEST_F(ComposerDraftSessionTest, ATextLeftBehindByItsSendComesBackOnlyWhileThatSendIsUnknown)
{
    const QString sent = QStringLiteral("đã gửi đi");
    const QString txn = QStringLiteral("txn-cut-off");
    struct Case {
        const char* name;
        std::optional<QString> storedTransactionId;
        bool sendKnown;
        QString typedAfterRestore; // empty: nothing typed
        QString composerAfterConfirmation;
    };
    const Case cases[] = {
        {"its send is in the room or kept to be sent", txn, true, QString(), QString()},
        {"unknown send, confirmed later", txn, false, QString(), QString()},
        {"unknown send, typed on before the confirmation", txn, false, QStringLiteral(" và thêm"),
         sent + QStringLiteral(" và thêm")},
        {"a plain draft", std::nullopt, true, QString(), sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(room_, {sent, std::nullopt, c.storedTransactionId});
        knownSends_ = c.sendKnown ? QSet<QString>{txn} : QSet<QString>();
        TextEditingController text;
        auto session = openReady(text, room_);
        // Both parts are needed. The plain draft has no id, so it is restored even though the id
        // is in knownSends_.
        const bool restored = !(c.storedTransactionId && c.sendKnown);
        EXPECT_EQ(text.text(), restored ? sent : QString());
        // Sent again unchanged, it goes under its first id, so the server keeps it once.
        EXPECT_EQ(session->earlierTransactionId(sent), restored ? c.storedTransactionId : std::nullopt);
        if (!c.typedAfterRestore.isEmpty()) {
            text.setText(sent + c.typedAfterRestore);
            // One more word makes it a different message, which must not go out under the id of
            // the first.
            EXPECT_EQ(session->earlierTransactionId(text.text()), std::nullopt);
        }
        // Called in every case. It clears a composer that still shows the sent text, but leaves
        // extended text and a plain draft alone.
        session->sendConfirmed(txn);
        awaitTask(session->flush());
        if (restored)
            EXPECT_EQ(text.text(), c.composerAfterConfirmation);
        const std::optional<TextDraft> left = durable(room_);
        // A missing draft counts as an empty text, so store and composer must agree whichever way
        // the session leaves it.
        EXPECT_EQ(left ? left->text : QString(), text.text());
        // Closes the session completely, last save included, before the purge clears the store for
        // the next case.
        session.reset();
        awaitTask(drafts_.purge(owner));
    }
}

// No other session takes the scope here; the purge alone ends the right to write. Otherwise text
// typed after it would bring a draft back into the purged account.
TEST_F(ComposerDraftSessionTest, APurgeEndsTheSessionsRightToWrite)
{
    TextEditingController text;
    auto session = openReady(text, room_);
    text.setText(QStringLiteral("trước khi đăng xuất"));
    awaitTask(session->flush());
    awaitTask(drafts_.purge(owner));
    EXPECT_FALSE(session->isActive());
    text.setText(QStringLiteral("sau khi đăng xuất"));
    awaitTask(session->flush());
    EXPECT_EQ(durable(room_), std::nullopt);
    // Caught by hand and not with EXPECT_THROW, because the message is checked too.
    try {
        session->captureSendSnapshot(text.text(), std::nullopt);
        ADD_FAILURE() << "captured";
    } catch (const core::DraftUnavailable& error) {
        EXPECT_STREQ(error.what(), "Không thể hoàn tất lưu hoặc xóa nháp bền vững trên thiết bị.");
    }
    current_ = true;
    TextEditingController again;
    // The purge ends existing sessions only; one opened afterwards can write again.
    auto next = openReady(again, room_);
    EXPECT_TRUE(next->isActive());
    // The right to write also hangs on the view: the session still holds its scope, yet it is
    // inactive as soon as the callback says false.
    current_ = false;
    EXPECT_FALSE(next->isActive());
    EXPECT_THROW(next->captureSendSnapshot(QStringLiteral("x"), std::nullopt), core::DraftUnavailable);
}

// Three failures in a row, one read and two writes, give a single warning, while session memory
// keeps following the composer.
TEST_F(ComposerDraftSessionTest, AFailingDurableStoreIsReportedOnceAndSessionMemoryKeepsTheDraft)
{
    save(room_, {QStringLiteral("trước"), std::nullopt});
    const int before = warnings();
    secure.failReads = true;
    TextEditingController text;
    auto session = openReady(text, room_);
    EXPECT_EQ(text.text(), QString());
    EXPECT_EQ(warnings(), before + 1);
    // Reads work again from here on, so that durable() below can show what the store still holds.
    secure.failReads = false;
    // One refusal for each of the two flushes that follow, so the older draft stays the durable
    // one.
    data->refusals = 2;
    text.setText(QStringLiteral("đĩa đầy"));
    awaitTask(session->flush());
    text.setText(QStringLiteral("đĩa vẫn đầy"));
    awaitTask(session->flush());
    EXPECT_EQ(warnings(), before + 1);
    EXPECT_EQ(durable(room_), (TextDraft{QStringLiteral("trước"), std::nullopt}));
    EXPECT_EQ(inMemory(room_), (TextDraft{QStringLiteral("đĩa vẫn đầy"), std::nullopt}));
    // A view opening the composer again sees the text without a durable copy.
    data->refusals = 1;
    // Closing may try one more save, which the refusal set just above is there to stop.
    session.reset();
    TextEditingController again;
    auto reopened = openReady(again, room_);
    EXPECT_EQ(again.text(), QStringLiteral("đĩa vẫn đầy"));
}

} // namespace
} // namespace tessaly::features::chat
