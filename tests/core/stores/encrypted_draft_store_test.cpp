/*
 * Tests the store that keeps unsent texts encrypted for each account, on top of the fixture's
 * preferences and a secure storage that can be told to fail. An owner's drafts share one sealed
 * blob in the preferences, while its key lies in the secure storage. Beside these durable
 * operations there is a session memory that goes on answering when the blob cannot be read. Writes
 * carry an epoch that a purge raises, which turns writes from before the purge into no-ops.
 * Flushers, by contrast, are registered on the shared instance, not on the fixture's own store.
 */
#include "core/stores/encrypted_draft_store.h"

#include "core/services/app_log_service.h"
#include "core/utils/server_reply_id.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

class EncryptedDraftStoreTest : public EncryptedStoreTest {
protected:
    // The registered callbacks capture this fixture, while the shared instance outlives it; one
    // left behind would be run by a later flushAll on a destroyed object. A test may have
    // unregistered one of these ids itself, so the call is repeated for an id already gone.
    ~EncryptedDraftStoreTest() override
    {
        for (int id : ids_)
            EncryptedDraftStore::instance().unregisterFlusher(id);
    }

    DraftScope scope(const QString& room, std::optional<QString> thread = std::nullopt) const
    {
        return DraftScope(owner, room, std::move(thread));
    }

    // Epoch 0 is that of an owner who has not been purged. After a purge this helper writes
    // nothing, so tests that go on from there pass the epoch themselves.
    void save(const DraftScope& where, const TextDraft& draft) { awaitTask(drafts.save(where, draft, 0)); }
    std::optional<TextDraft> load(const DraftScope& where) { return awaitTask(drafts.load(where)); }

    // Both names are spelled out here and not asked of the store: if either changed, drafts
    // already on a device would no longer be found.
    QString blobKey() const { return QStringLiteral("veska_drafts_v1_") + owner.storageNamespace(); }
    QString keyName() const { return QStringLiteral("veska_drafts_key_v1_") + owner.storageNamespace(); }

    // Counts only entries that match in level, tag and full text. The log is shared, so a test
    // that uses the count clears it first.
    static int warnings()
    {
        const QString warning = QStringLiteral("DRAFT_DURABLE_UNAVAILABLE: session memory retained; DraftUnavailable");
        int count = 0;
        for (const LogEntry& entry : AppLogService::logs())
            count += entry.level() == LogLevel::warn && entry.tag() == QStringLiteral("DRAFT")
                && entry.message() == warning;
        return count;
    }

    // A flush that notes its start and its end, with the event loop in between.
    int addFlush(const QString& name, bool fails = false)
    {
        // The captures live in the closure, not in the coroutine frame, so the registered function
        // has to stay alive until the flush has ended. The zero sleep gives the event loop a turn,
        // in which another flush can start.
        const int id = EncryptedDraftStore::instance().registerFlusher([this, name, fails]() -> QCoro::Task<void> {
            events_ << name + QStringLiteral(" started");
            co_await QCoro::sleepFor(0ms);
            events_ << name + QStringLiteral(" ended");
            if (fails)
                throw std::runtime_error("flush failed");
        });
        ids_ << id;
        return id;
    }

    EncryptedDraftStore drafts{data, keys};
    QStringList events_;

private:
    QList<int> ids_;
};

TEST_F(EncryptedDraftStoreTest, DraftsComeBackFromTheSealedBlobOfTheirOwner)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    const DraftScope thread = scope(QStringLiteral("!r:hs1"), QStringLiteral("$root"));
    save(room, {QStringLiteral("xin chào"), QStringLiteral("$reply")});
    save(thread, {QStringLiteral("trong luồng"), std::nullopt});

    EXPECT_EQ(load(room), (TextDraft{QStringLiteral("xin chào"), QStringLiteral("$reply")}));
    EXPECT_EQ(load(thread), (TextDraft{QStringLiteral("trong luồng"), std::nullopt}));
    EXPECT_EQ(load(scope(QStringLiteral("!other:hs1"))), std::nullopt);
    // An account that has stored nothing gets no draft, not an error.
    EXPECT_EQ(load(DraftScope(other, QStringLiteral("!r:hs1"))), std::nullopt);

    // Nothing readable on disk: a version-1 blob whose parts are base64, and the key elsewhere.
    const QString blob = stored(blobKey()).value_or(QString());
    EXPECT_TRUE(blob.startsWith(QStringLiteral("{\"v\":1,\"iv\":\""))) << blob.toStdString();
    EXPECT_FALSE(blob.contains(QStringLiteral("chào")) || blob.contains(QStringLiteral("reply")));
    // A key of 32 bytes takes 44 base64 characters: eleven groups of four.
    EXPECT_EQ(secure.values.value(keyName()).size(), 44);
    // A new store object reads what the first one wrote.
    EncryptedDraftStore again(data, keys);
    // The two store objects share only the data and the keys, so this answer cannot come from the
    // first one's memory.
    EXPECT_EQ(awaitTask(again.load(room)), (TextDraft{QStringLiteral("xin chào"), QStringLiteral("$reply")}));
}

TEST_F(EncryptedDraftStoreTest, TextsUpToTheByteLimitSaveAndOneByteMoreFailsWithoutChange)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    save(room, {QStringLiteral("before"), std::nullopt});
    const QString before = *stored(blobKey());
    struct Case {
        QString text;
        bool saves;
    };
    // The limit is 65536 bytes of UTF-8, not characters. 32768 × é is exactly 65536 bytes and
    // fits; one more a makes 65537 and fails, though that is only 32769 characters.
    const Case cases[] = {
        {QString(65536, u'a'), true},
        {QString(32768, QChar(0x00E9)), true}, // two bytes each
        {QString(65537, u'a'), false},
        {QString(32768, QChar(0x00E9)) + u'a', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        if (c.saves) {
            save(room, {c.text, std::nullopt});
            EXPECT_EQ(load(room)->text, c.text);
            // Puts the known text back, so that a later failing case can show it was left alone.
            save(room, {QStringLiteral("before"), std::nullopt});
        } else {
            try {
                save(room, {c.text, std::nullopt});
                ADD_FAILURE() << "saved";
            } catch (const DraftUnavailable& error) {
                EXPECT_STREQ(error.what(), "Không thể hoàn tất lưu hoặc xóa nháp bền vững trên thiết bị.");
            }
            EXPECT_EQ(load(room)->text, QStringLiteral("before"));
        }
    }
}

TEST_F(EncryptedDraftStoreTest, ReplyTargetsUpToTheirLimitAreKeptAndLocalIdsStoredAsNull)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    // The dollar sign counts: 1 + 4095 = 4096 characters is the longest target that is kept. One
    // more makes the save fail and leaves the stored draft as it was, whereas a local id is
    // dropped without failing.
    const QString longest = u'$' + QString(4095, u'x');
    save(room, {QStringLiteral("t"), longest});
    EXPECT_EQ(load(room)->replyEventId, longest);

    EXPECT_THROW(save(room, {QStringLiteral("t"), longest + u'x'}), DraftUnavailable);
    EXPECT_EQ(load(room)->replyEventId, longest);

    // A reply to a message the server has not accepted yet keeps its text only.
    save(room, {QStringLiteral("t"), QStringLiteral("local-echo-1")});
    EXPECT_EQ(load(room), (TextDraft{QStringLiteral("t"), std::nullopt}));
    save(room, {QString(), QStringLiteral("local-echo-1")});
    // The draft had a reply target when it was saved, so it did not count as empty and its entry
    // was not removed. Once the local id is dropped an empty draft remains, which is not the same
    // as none.
    EXPECT_EQ(load(room), (TextDraft{QString(), std::nullopt}));
}

TEST_F(EncryptedDraftStoreTest, ServerReplyIdsAreDollarAndPrintableCharacters)
{
    // Spaces of any width, the line separator, the byte order mark and control characters are
    // refused, while letters outside ASCII pass. A dollar sign alone is too short, and 4096
    // characters after it are one too many.
    const std::pair<std::optional<QString>, bool> cases[] = {
        {QStringLiteral("$abc:hs1"), true},
        {QStringLiteral("$"), false},
        {QStringLiteral("abc"), false},
        {std::nullopt, false},
        {u'$' + QString(4095, u'a'), true},
        {u'$' + QString(4096, u'a'), false},
        {QStringLiteral("$a b"), false},
        {QStringLiteral("$a\u00a0b"), false},
        {QStringLiteral("$a\u2003b"), false},
        {QStringLiteral("$a\ufeffb"), false},
        {QStringLiteral("$a\u2028b"), false},
        {QStringLiteral("$a\u007fb"), false},
        {QStringLiteral("$a\u0001b"), false},
        {QStringLiteral("$sự_kiện"), true},
    };
    for (const auto& [id, server] : cases) {
        SCOPED_TRACE(id.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(isServerReplyId(id), server);
    }
}

TEST_F(EncryptedDraftStoreTest, TheTwoHundredthDraftIsTheLastNewOne)
{
    for (int i = 0; i < EncryptedDraftStore::kMaxDrafts; ++i)
        save(scope(QStringLiteral("!r%1:hs1").arg(i)), {QStringLiteral("d%1").arg(i), std::nullopt});

    // The limit holds for new scopes only. At 200 drafts an existing one can still be changed, and
    // removing one by saving it empty makes room for another.
    EXPECT_THROW(save(scope(QStringLiteral("!new:hs1")), {QStringLiteral("one too many"), std::nullopt}),
                 DraftUnavailable);
    EXPECT_EQ(load(scope(QStringLiteral("!new:hs1"))), std::nullopt);
    save(scope(QStringLiteral("!r7:hs1")), {QStringLiteral("changed"), std::nullopt});
    EXPECT_EQ(load(scope(QStringLiteral("!r7:hs1")))->text, QStringLiteral("changed"));
    save(scope(QStringLiteral("!r8:hs1")), TextDraft());
    save(scope(QStringLiteral("!new:hs1")), {QStringLiteral("fits again"), std::nullopt});
    EXPECT_EQ(load(scope(QStringLiteral("!new:hs1")))->text, QStringLiteral("fits again"));
}

TEST_F(EncryptedDraftStoreTest, TheEmptyDraftRemovesItsEntryAndTheLastOneTheBlobButNotTheKey)
{
    const DraftScope a = scope(QStringLiteral("!a:hs1"));
    const DraftScope b = scope(QStringLiteral("!b:hs1"));
    save(a, {QStringLiteral("a"), std::nullopt});
    save(b, {QStringLiteral("b"), std::nullopt});

    save(a, TextDraft());
    EXPECT_EQ(load(a), std::nullopt);
    EXPECT_EQ(load(b)->text, QStringLiteral("b"));

    const QString key = secure.values.value(keyName());
    save(b, TextDraft());
    // With no draft left the blob is removed, not rewritten as an empty one. The key stays, and
    // the next save reuses it without making another.
    EXPECT_EQ(stored(blobKey()), std::nullopt);
    EXPECT_EQ(secure.values.value(keyName()), key);
    // The kept key seals the next draft.
    save(a, {QStringLiteral("again"), std::nullopt});
    EXPECT_EQ(secure.values.value(keyName()), key);
    EXPECT_EQ(load(a)->text, QStringLiteral("again"));
}

TEST_F(EncryptedDraftStoreTest, AUnreadableBlobFailsEveryDurableOperationButNotTheSession)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    save(room, {QStringLiteral("typed"), std::nullopt});
    const QString blob = *stored(blobKey());
    const QString key = secure.values.value(keyName());
    // Works on a copy because replace changes the string in place, and the undamaged blob is
    // needed again for the next case.
    const auto version2 = [&] { return QString(blob).replace(QStringLiteral("\"v\":1"), QStringLiteral("\"v\":2")); };
    const auto tamperedCipher = [&] {
        QString damaged = blob;
        // The searched text is 10 characters long, so + 12 lands on the third character of the
        // ciphertext. Swapping one base64 letter for another keeps the blob well formed, so the
        // damage can only come to light when it is opened.
        const qsizetype at = damaged.indexOf(QStringLiteral("\"cipher\":\"")) + 12;
        damaged[at] = damaged[at] == u'A' ? u'B' : u'A';
        return damaged;
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // The cases reach different checks. A 31-byte key also takes 44 base64 characters, so it shows
    // as short only once decoded, while the other 32-byte key has the right form and fails on the
    // blob itself.
    const Case cases[] = {
        {"tampered ciphertext", [&] { put(blobKey(), tamperedCipher()); }},
        {"not JSON", [&] { put(blobKey(), QStringLiteral("{\"v\":1,")); }},
        {"version 2", [&] { put(blobKey(), version2()); }},
        {"key gone", [&] { secure.values.remove(keyName()); }},
        {"another key", [&] { secure.values.insert(keyName(), QString::fromLatin1(QByteArray(32, 'k').toBase64())); }},
        {"short key", [&] { secure.values.insert(keyName(), QString::fromLatin1(QByteArray(31, 'k').toBase64())); }},
        {"too long", [&] { put(blobKey(), QString(EncryptedDraftStore::kMaxBlobLength + 1, u' ')); }},
        {"unreadable key", [&] { secure.failReads = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the good blob and key and proves that they load, so the failures
        // below come from this one damage and not from the round before.
        put(blobKey(), blob);
        secure.values.insert(keyName(), key);
        secure.failReads = false;
        ASSERT_EQ(load(room)->text, QStringLiteral("typed"));
        c.damage();

        EXPECT_THROW(load(room), DraftUnavailable);
        // All drafts of the owner are in the one blob, so saving one means reading the others
        // first. An unreadable blob therefore fails the save; it is not replaced by a new one
        // holding this draft alone.
        EXPECT_THROW(save(room, {QStringLiteral("newer"), std::nullopt}), DraftUnavailable);
        const TextDraft typed{QStringLiteral("typed"), std::nullopt};
        EXPECT_THROW(awaitTask(drafts.clearMatching(room, typed, 0)), DraftUnavailable);
    }
}

TEST_F(EncryptedDraftStoreTest, ABlobCopiedFromAnotherAccountIsRefused)
{
    save(scope(QStringLiteral("!r:hs1")), {QStringLiteral("an's words"), std::nullopt});
    const QString otherNs = other.storageNamespace();
    // The key is copied along with the blob, so it does fit. The refusal has to come from the blob
    // being bound to the owner it was sealed for.
    put(QStringLiteral("veska_drafts_v1_") + otherNs, *stored(blobKey()));
    secure.values.insert(QStringLiteral("veska_drafts_key_v1_") + otherNs, secure.values.value(keyName()));

    EXPECT_THROW(awaitTask(drafts.load(DraftScope(other, QStringLiteral("!r:hs1")))), DraftUnavailable);
}

TEST_F(EncryptedDraftStoreTest, AKeyThatDoesNotReadBackFailsTheFirstWrite)
{
    // The secure storage now keeps something other than what it was given. A blob sealed with the
    // intended key could never be opened again, so the key is read back before any blob is
    // written.
    secure.alterWrites = true;
    EXPECT_THROW(save(scope(QStringLiteral("!r:hs1")), {QStringLiteral("x"), std::nullopt}), DraftUnavailable);
    EXPECT_EQ(stored(blobKey()), std::nullopt);

    secure.alterWrites = false;
    // Removes the altered key, so that the next save has to make one again and meets the refused
    // write.
    secure.values.clear();
    secure.failWrites = true;
    EXPECT_THROW(save(scope(QStringLiteral("!r:hs1")), {QStringLiteral("x"), std::nullopt}), DraftUnavailable);
    // Now the key can be written but the blob cannot: the save still fails, and nothing is left in
    // the preferences.
    data->refusals = 1;
    secure.failWrites = false;
    EXPECT_THROW(save(scope(QStringLiteral("!r:hs1")), {QStringLiteral("x"), std::nullopt}), DraftUnavailable);
    EXPECT_EQ(stored(blobKey()), std::nullopt);
}

TEST_F(EncryptedDraftStoreTest, LoadSessionAnswersFromMemoryAndWarnsOnceAboutTheDurableStore)
{
    AppLogService::clear();
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    save(room, {QStringLiteral("durable"), std::nullopt});
    // Nothing has been retained for this scope yet, so the answer comes from the durable store.
    EXPECT_EQ(awaitTask(drafts.loadSession(room))->text, QStringLiteral("durable"));

    put(blobKey(), QStringLiteral("damaged"));
    // Where load would throw, loadSession answers with no draft and logs a warning. The second
    // call fails in the same way but adds no second warning.
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), std::nullopt);
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), std::nullopt);
    EXPECT_EQ(warnings(), 1);

    // A retained draft is answered from memory, so the damaged blob no longer matters for this
    // scope.
    drafts.retainSession(room, {QStringLiteral("typing"), std::nullopt}, 0);
    EXPECT_EQ(awaitTask(drafts.loadSession(room))->text, QStringLiteral("typing"));

    // A purge need not be able to read the blob it removes. It also ends the silence about the
    // durable store: the next failure is logged again, which makes two.
    awaitTask(drafts.purge(owner));
    put(blobKey(), QStringLiteral("damaged again"));
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), std::nullopt) << "the purge took the session memory";
    EXPECT_EQ(warnings(), 2);
}

TEST_F(EncryptedDraftStoreTest, ClearingAfterASendRemovesOnlyTheDraftThatWasSent)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    const TextDraft sent{QStringLiteral("gửi"), QStringLiteral("$e")};
    save(room, {QStringLiteral("gửi thêm"), QStringLiteral("$e")});
    // The user typed on while the message was being sent. The stored draft is no longer the one
    // that went out, so it stays and the call returns false.
    EXPECT_FALSE(awaitTask(drafts.clearMatching(room, sent, 0)));
    EXPECT_EQ(load(room)->text, QStringLiteral("gửi thêm"));

    save(room, {QStringLiteral("gửi"), std::nullopt});
    EXPECT_FALSE(awaitTask(drafts.clearMatching(room, sent, 0))) << "the reply target differs";
    save(room, sent);
    EXPECT_TRUE(awaitTask(drafts.clearMatching(room, sent, 0)));
    EXPECT_EQ(load(room), std::nullopt);
    // Nothing is left to match, so a repeated clear reports false and does not fail.
    EXPECT_FALSE(awaitTask(drafts.clearMatching(room, sent, 0)));
}

TEST_F(EncryptedDraftStoreTest, ClearingTheSessionCopyHidesTheDurableDraft)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    const TextDraft sent{QStringLiteral("sent"), std::nullopt};
    save(room, sent);
    drafts.retainSession(room, sent, 0);

    drafts.clearSessionMatching(room, {QStringLiteral("other"), std::nullopt}, 0);
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), sent);
    drafts.clearSessionMatching(room, sent, 0);
    // The durable copy is still there, as the next line shows, yet the session does not fall back
    // to it. Otherwise a text already sent would reappear in the composer until the durable clear
    // is done.
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), std::nullopt);
    EXPECT_EQ(load(room), sent);
}

TEST_F(EncryptedDraftStoreTest, APurgeMakesEveryOldEpochWriteANoOp)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    const TextDraft draft{QStringLiteral("before logout"), std::nullopt};
    save(room, draft);
    drafts.retainSession(room, draft, 0);

    QCoro::Task<void> purge = drafts.purge(owner);
    // The epoch rises as soon as purge is called, before its task is awaited, so a write that
    // comes in meanwhile with the old number is already stale. Each owner has an epoch of its own.
    EXPECT_EQ(drafts.epoch(owner), 1u);
    EXPECT_EQ(drafts.epoch(other), 0u);
    awaitTask(std::move(purge));
    EXPECT_EQ(stored(blobKey()), std::nullopt);
    EXPECT_FALSE(secure.values.contains(keyName()));

    // A stale save ends quietly, without an exception, and brings back neither the blob nor the
    // key. Without the epoch, a composer closing late would store a draft again after the logout.
    awaitTask(drafts.save(room, draft, 0));
    EXPECT_EQ(stored(blobKey()), std::nullopt);
    EXPECT_FALSE(secure.values.contains(keyName()));
    drafts.retainSession(room, draft, 0);
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), std::nullopt);
    awaitTask(drafts.save(room, draft, 1));
    // The draft matches, but the epoch is that from before the purge, so nothing is cleared and
    // the draft saved under epoch 1 stays.
    EXPECT_FALSE(awaitTask(drafts.clearMatching(room, draft, 0)));
    EXPECT_EQ(load(room), draft);
}

TEST_F(EncryptedDraftStoreTest, APurgeTriesBothRemovalsAndThenFails)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    save(room, {QStringLiteral("x"), std::nullopt});
    // The preferences refuse the next removal. The purge goes on to the key all the same, since
    // without it the blob left behind cannot be opened, and reports the failure afterwards.
    data->removalRefusals = 1;
    EXPECT_THROW(awaitTask(drafts.purge(owner)), DraftUnavailable);
    EXPECT_TRUE(stored(blobKey()).has_value());
    EXPECT_FALSE(secure.values.contains(keyName())) << "the key goes even when the blob could not";

    // The leftover blob has lost its key, and a save on top of it would fail as an unreadable one,
    // so it is removed by hand before the opposite case is set up.
    preferences.store().remove(blobKey());
    const TextDraft again{QStringLiteral("x"), std::nullopt};
    awaitTask(drafts.save(room, again, drafts.epoch(owner)));
    secure.failRemoves = true;
    EXPECT_THROW(awaitTask(drafts.purge(owner)), DraftUnavailable);
    EXPECT_EQ(stored(blobKey()), std::nullopt);
}

TEST_F(EncryptedDraftStoreTest, QueuedOperationsOfAnOwnerRunInCallOrder)
{
    // Key access now finishes later, so the operations below overlap and their order depends on
    // the store's queue.
    secure.asynchronous = true;
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    std::vector<QCoro::Task<void>> saves;
    for (int i = 1; i <= 5; ++i) {
        const TextDraft version{QStringLiteral("v%1").arg(i), std::nullopt};
        saves.push_back(drafts.save(room, version, 0));
    }
    QCoro::Task<std::optional<TextDraft>> loaded = drafts.load(room);
    const TextDraft newest{QStringLiteral("v6"), std::nullopt};
    QCoro::Task<void> last = drafts.save(room, newest, 0);
    for (QCoro::Task<void>& s : saves)
        awaitTask(std::move(s));

    // The load was called between the fifth save and the sixth, so it sees v5 even though v6 was
    // already queued when it was awaited.
    EXPECT_EQ(awaitTask(std::move(loaded))->text, QStringLiteral("v5"));
    awaitTask(std::move(last));
    EXPECT_EQ(load(room)->text, QStringLiteral("v6"));
    // Six saves, six writes: waiting ones are not merged into the newest.
    EXPECT_EQ(data->written.size(), 6);
}

TEST_F(EncryptedDraftStoreTest, ASaveUnderWayFinishesBeforeThePurgeDestroysItsWork)
{
    secure.asynchronous = true;
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    const TextDraft late{QStringLiteral("late"), std::nullopt};
    QCoro::Task<void> saving = drafts.save(room, late, 0);
    // Called while the save is still under way. That save had started under the valid epoch, so it
    // runs to its end, and the single write below proves it did. The purge follows and removes
    // what it wrote; the other way round, blob and key would survive the logout.
    QCoro::Task<void> purge = drafts.purge(owner);
    awaitTask(std::move(saving));
    EXPECT_EQ(data->written.size(), 1);
    awaitTask(std::move(purge));

    EXPECT_EQ(stored(blobKey()), std::nullopt);
    EXPECT_FALSE(secure.values.contains(keyName()));
}

TEST_F(EncryptedDraftStoreTest, TheLatestClaimOwnsTheScope)
{
    const DraftScope room = scope(QStringLiteral("!r:hs1"));
    const DraftScope thread = scope(QStringLiteral("!r:hs1"), QStringLiteral("$t"));
    const DraftClaim first = drafts.claim(room);
    const DraftClaim threadClaim = drafts.claim(thread);
    EXPECT_TRUE(drafts.owns(room, first));

    // A new claim takes the scope from the earlier holder without telling it, so a holder asks
    // owns before it acts. A claim counts for its own scope alone: not for a thread of the same
    // room, nor for the same room in another account.
    const DraftClaim second = drafts.claim(room);
    EXPECT_FALSE(drafts.owns(room, first));
    EXPECT_TRUE(drafts.owns(room, second));
    EXPECT_TRUE(drafts.owns(thread, threadClaim));
    EXPECT_FALSE(drafts.owns(thread, second));
    EXPECT_FALSE(drafts.owns(DraftScope(other, QStringLiteral("!r:hs1")), second));
}

TEST_F(EncryptedDraftStoreTest, FlushAllRunsEveryFlushAtOnce)
{
    addFlush(QStringLiteral("a"));
    addFlush(QStringLiteral("b"));
    // Registered and removed again before the flush, so its name must not turn up among the
    // events.
    EncryptedDraftStore::instance().unregisterFlusher(addFlush(QStringLiteral("gone")));

    awaitTask(EncryptedDraftStore::instance().flushAll());

    // Both start before either ends. Run one after the other, a would have ended before b started.
    EXPECT_EQ(events_, (QStringList{QStringLiteral("a started"), QStringLiteral("b started"), QStringLiteral("a ended"),
                                    QStringLiteral("b ended")}));
}

TEST_F(EncryptedDraftStoreTest, FlushAllFailsWhenOneFlushFailsButWaitsForTheOthers)
{
    // The failing flush is registered first, so its error is already there while b is still to
    // finish.
    addFlush(QStringLiteral("a"), true);
    addFlush(QStringLiteral("b"));

    EXPECT_THROW(awaitTask(EncryptedDraftStore::instance().flushAll()), std::runtime_error);
    EXPECT_TRUE(events_.contains(QStringLiteral("b ended")));
}

TEST_F(EncryptedDraftStoreTest, FlushAllWithoutFlushersCompletesAtOnce)
{
    // The fixture's own store has no flushers, because addFlush registers them on the shared
    // instance. The task is ready without a turn of the event loop, and awaiting it is still
    // allowed.
    QCoro::Task<void> flushing = drafts.flushAll();
    EXPECT_TRUE(flushing.isReady());
    awaitTask(std::move(flushing));
}

} // namespace
} // namespace tessaly::core
