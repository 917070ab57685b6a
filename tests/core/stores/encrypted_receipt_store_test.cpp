/*
 * Exercises the receipt store on preference-backed blobs and an in-memory credential store,
 * checking results, errors and the records left behind. A save names the generation it belongs to.
 * A purge moves that generation on, in memory as soon as it starts and in the credential store
 * once it succeeds, so a save from before it returns false and writes nothing. The races are built
 * by starting a coroutine, changing state while it is suspended, and awaiting it afterwards. Stale
 * requests are refused quietly, but unreadable data makes load and save throw DraftUnavailable.
 */
#include "core/stores/encrypted_receipt_store.h"

#include "core/stores/receipt_evidence.h"
#include "core/stores/stored_blob.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using testing::OnceGate;

constexpr qint64 kNowMs = 1'750'000'000'000;

// The native cipher, held at its seal until the test lets it go.
class HeldCipher final : public ReceiptCipher {
public:
    // The flag is held by reference and must outlive the cipher; the gate is shared, so it stays
    // alive while a seal waits on it.
    HeldCipher(const QByteArray& key, bool& sealing, std::shared_ptr<OnceGate> release)
        : native_(key), sealing_(sealing), release_(std::move(release))
    {
    }

    QCoro::Task<platform::crypto::MediaUploadSealed> seal(QByteArray plaintext) override
    {
        // Set before the wait, so a test can see that the save has got this far. The await resumes
        // on a signal emitted after it began, which is why tests assert the flag before opening
        // the gate.
        sealing_ = true;
        co_await qCoro(release_.get(), &OnceGate::opened);
        co_return co_await native_.seal(std::move(plaintext));
    }
    QCoro::Task<QByteArray> open(platform::crypto::MediaUploadSealed sealed) override
    {
        // Opening is not held back, so a store with this cipher can still read existing blobs
        // while its seals wait.
        return native_.open(std::move(sealed));
    }

private:
    NativeReceiptCipher native_;
    bool& sealing_;
    std::shared_ptr<OnceGate> release_;
};

class EncryptedReceiptStoreTest : public EncryptedStoreTest {
protected:
    // Room, event and the "global" field are fixed; entries differ only in reader, receipt time
    // and the time first seen.
    static ReceiptEntry entry(const QString& reader, qint64 receiptTs, qint64 firstSeenMs)
    {
        return {QStringLiteral("!r:hs1"), QStringLiteral("global"), reader, QStringLiteral("$e"), receiptTs,
                firstSeenMs};
    }

    // The staleness check of a request that stays valid throughout.
    static bool current() { return true; }

    // Generation 0 is the one an account has before its first purge.
    bool save(const std::vector<ReceiptEntry>& entries, quint64 generation = 0)
    {
        return awaitTask(receipts.save(owner, entries, generation, current));
    }
    std::vector<ReceiptEntry> load() { return awaitTask(receipts.load(owner, current)); }

    // Blob, key and generation share one namespace per account. A purge deletes the first two
    // records and advances the third.
    QString blobKey() const { return QStringLiteral("veska_receipts_v1_") + owner.storageNamespace(); }
    QString keyName() const { return QStringLiteral("veska_receipts_key_v1_") + owner.storageNamespace(); }
    QString generationKey() const
    {
        return QStringLiteral("veska_receipts_generation_v1_") + owner.storageNamespace();
    }

    // The stored plaintext, opened with the stored key.
    StoreJson opened() const
    {
        // Goes around the store, so tests see the exact JSON it sealed. Blob and key must exist,
        // so call this after a successful save. If decryption fails, an empty text goes to the
        // parser.
        const auto texts = parseStoredBlob(*stored(blobKey()));
        const auto cipher = platform::crypto::MediaUploadCipher::fromKeyBytes(
            QByteArray::fromBase64(secure.values.value(keyName()).toLatin1()));
        const auto plaintext = cipher.open(
            {QByteArray::fromBase64(texts->iv.toLatin1()), QByteArray::fromBase64(texts->cipher.toLatin1())});
        return parsePlaintext(plaintext.value_or(QByteArray()));
    }

    // Seals the plaintext text under the stored key as the store would.
    void storePlaintext(const std::string& plaintext)
    {
        // Needs the key of an earlier save. As the blob is sealed under the right key, a load that
        // rejects it does so for its content, not for a failed decryption.
        const auto cipher = platform::crypto::MediaUploadCipher::fromKeyBytes(
            QByteArray::fromBase64(secure.values.value(keyName()).toLatin1()));
        put(blobKey(), encodeStoredBlob(cipher.seal(QByteArray::fromStdString(plaintext))));
    }

    // A store whose seals wait for `release`; `sealing` tells that one does.
    std::unique_ptr<EncryptedReceiptStore> heldStore()
    {
        // The factory captures the fixture and hands its flag and gate to each cipher, so the
        // store must not outlive the test.
        return std::make_unique<EncryptedReceiptStore>(data, keys, [this](const QByteArray& key) {
            return std::unique_ptr<ReceiptCipher>(std::make_unique<HeldCipher>(key, sealing, release));
        });
    }

    qint64 now = kNowMs;
    // The clock returns `now`, which is declared first and so is set before the store is built.
    // With a fixed time, age limits can be hit to the millisecond.
    EncryptedReceiptStore receipts{data, keys, createReceiptCipher, [this] { return now; }};
    bool sealing = false;
    std::shared_ptr<OnceGate> release = std::make_shared<OnceGate>();
};

TEST_F(EncryptedReceiptStoreTest, SavedEvidenceLoadsBackOldestFirstFromItsSealedBlob)
{
    EXPECT_EQ(awaitTask(receipts.openSession(owner)), 0u);
    EXPECT_TRUE(load().empty());
    // Given newest first, so that the load below shows the sorting: the entry seen 20 ms ago comes
    // before the one seen 10 ms ago.
    const std::vector<ReceiptEntry> given = {entry(QStringLiteral("@b:hs1"), 2, kNowMs - 10),
                                             entry(QStringLiteral("@a:hs1"), 1, kNowMs - 20)};

    EXPECT_TRUE(save(given));

    EXPECT_EQ(load(), (std::vector<ReceiptEntry>{given[1], given[0]}));
    // An entry is stored as a six-element array: room, "global", reader, event, receipt time,
    // first-seen time.
    EXPECT_EQ(opened().dump(), StoreJson::parse(R"({"owner":")" + owner.storageNamespace().toStdString()
                                                + R"(","generation":0,"receipts":[["!r:hs1","global","@a:hs1","$e",1,)"
                                                + std::to_string(kNowMs - 20) + R"(],["!r:hs1","global","@b:hs1","$e",2,)"
                                                + std::to_string(kNowMs - 10) + "]]}")
                                   .dump());
    EXPECT_FALSE(stored(blobKey())->contains(QStringLiteral("@a:hs1")));
    EXPECT_EQ(secure.values.value(keyName()).size(), 44);
    // Another store object of the same account reads it too.
    EncryptedReceiptStore again(data, keys);
    EXPECT_EQ(awaitTask(again.load(owner, current)).size(), 2u);
}

TEST_F(EncryptedReceiptStoreTest, StoredEvidenceAgesOutAtTheNextSave)
{
    const qint64 limit = EncryptedReceiptStore::kMaxAgeMs;
    // One entry sits exactly at the limit and one a millisecond beyond it. Both survive this save,
    // because age is applied to entries already stored, not to those being added.
    ASSERT_TRUE(save({entry(QStringLiteral("@exact:hs1"), 1, kNowMs - limit),
                      entry(QStringLiteral("@older:hs1"), 1, kNowMs - limit - 1)}));
    EXPECT_EQ(load().size(), 2u);

    // Adds nothing, but still rewrites the stored list and drops what is too old: exactly at the
    // limit stays, one millisecond more goes.
    ASSERT_TRUE(save({}));

    const std::vector<ReceiptEntry> left = load();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].userId, QStringLiteral("@exact:hs1"));
}

TEST_F(EncryptedReceiptStoreTest, AStaleRequestNeverWritesWhicheverCheckFindsItStale)
{
    const std::vector<ReceiptEntry> entries = {entry(QStringLiteral("@a:hs1"), 1, kNowMs)};
    // Puts the account back to no blob and an empty write log. Runs with and without a key are
    // kept apart because creating a key gives the save further steps at which it can turn stale.
    const auto reset = [&](bool withKey) {
        preferences.store().remove(blobKey());
        if (!withKey)
            secure.values.remove(keyName());
        data->written.clear();
    };
    for (const bool withKey : {false, true}) {
        reset(withKey);
        int checks = 0;
        // Answers true each time and counts the calls, so the loop below covers each check the
        // store makes without fixing their number here.
        const EncryptedReceiptStore::IsCurrent counting = [&checks] { return ++checks > 0; };
        ASSERT_TRUE(awaitTask(receipts.save(owner, entries, 0, counting)));
        ASSERT_GT(checks, 3);
        for (int staleAt = 1; staleAt <= checks; ++staleAt) {
            SCOPED_TRACE(std::to_string(staleAt) + (withKey ? " with a key" : " without a key"));
            reset(withKey);
            int seen = 0;
            // Turns stale at check number staleAt and stays so: with staleAt 3 the answers are
            // true, true, false.
            const EncryptedReceiptStore::IsCurrent staleLater = [&seen, staleAt] { return ++seen < staleAt; };

            EXPECT_FALSE(awaitTask(receipts.save(owner, entries, 0, staleLater)));
            EXPECT_TRUE(data->written.isEmpty());
            EXPECT_EQ(stored(blobKey()), std::nullopt);
        }
    }
    EXPECT_FALSE(save(entries, 1)) << "not the in-memory generation";
    EXPECT_TRUE(data->written.isEmpty());
}

TEST_F(EncryptedReceiptStoreTest, EvidenceBeyondOneMebibyteLeavesOutTheOldest)
{
    std::vector<ReceiptEntry> many;
    // First-seen times rise with i, so the list is already oldest first. As compact JSON an entry
    // with a five-digit i takes 96 bytes plus a comma, one with four digits 92 plus a comma, so
    // about 11,100 of the 14,000 fit into a mebibyte.
    for (int i = 0; i < 14'000; ++i)
        many.push_back({QStringLiteral("!room%1:hs1.example").arg(i), QStringLiteral("global"),
                        QStringLiteral("@reader%1:hs1.example").arg(i), QStringLiteral("$event%1").arg(i), i,
                        kNowMs - 14'000 + i});
    ASSERT_TRUE(save(many));

    EXPECT_LE(encodePlaintext(opened()).size(), EncryptedReceiptStore::kMaxPlaintextBytes);
    const std::vector<ReceiptEntry> kept = load();
    ASSERT_GT(kept.size(), 9'000u);
    ASSERT_LT(kept.size(), many.size());
    // What is kept must be the unbroken tail of the list, that is, the newest entries.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), many.end() - qsizetype(kept.size())));
    // One more entry would not have fitted.
    const ReceiptEntry& next = many[many.size() - kept.size() - 1];
    // `next` is the newest entry left out: with 11,100 kept it would be number 2,899. The added 1
    // below stands for the comma that would join it to the list.
    const qsizetype room = EncryptedReceiptStore::kMaxPlaintextBytes - encodePlaintext(opened()).size();
    EXPECT_GT(encodePlaintext(receiptEntryToJson(next)).size() + 1, room);
}

TEST_F(EncryptedReceiptStoreTest, ARefusedWriteIsRetriedOnceWithTheNewerHalf)
{
    std::vector<ReceiptEntry> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(entry(QStringLiteral("@r%1:hs1").arg(i), 1, kNowMs - 100 + i));
    // The first write is refused and the retry succeeds. Of seven entries the newer half, rounded
    // down, is three: numbers 4, 5 and 6.
    data->refusals = 1;

    EXPECT_TRUE(save(seven));
    EXPECT_EQ(load(), (std::vector<ReceiptEntry>(seven.begin() + 4, seven.end())));

    // Now the retry is refused as well, so the save throws and the three entries stored before
    // remain.
    data->refusals = 2;
    EXPECT_THROW(save({entry(QStringLiteral("@late:hs1"), 1, kNowMs)}), DraftUnavailable);
    EXPECT_EQ(load().size(), 3u);
}

TEST_F(EncryptedReceiptStoreTest, ABlobThatIsNotCanonicalOrTooLongFailsTheLoad)
{
    ASSERT_TRUE(save({entry(QStringLiteral("@a:hs1"), 1, kNowMs)}));
    const QString blob = *stored(blobKey());
    const StoredBlobTexts texts = *parseStoredBlob(blob);
    // Rebuilds the stored layout around the given parts, so a case can alter one part and leave
    // the rest valid.
    const auto withParts = [](const QString& iv, const QString& cipher) {
        return QStringLiteral("{\"v\":1,\"iv\":\"") + iv + QStringLiteral("\",\"cipher\":\"") + cipher
            + QStringLiteral("\"}");
    };
    QString unpadded = texts.cipher;
    while (unpadded.endsWith(u'='))
        unpadded.chop(1);
    const QByteArray cipherBytes = QByteArray::fromBase64(texts.cipher.toLatin1());
    const QByteArray iv = QByteArray::fromBase64(texts.iv.toLatin1());
    struct Case {
        const char* what;
        QString blob;
    };
    // Each blob departs from the good one in a single respect. The last gets trailing spaces up to
    // one character over the limit, which JSON allows, so only its length can be the reason for
    // refusal.
    const Case cases[] = {
        {"no padding", withParts(texts.iv, unpadded)},
        {"url-safe alphabet", withParts(texts.iv, u'-' + texts.cipher.mid(1))},
        {"iv of 11 bytes", withParts(QString::fromLatin1(iv.left(11).toBase64()), texts.cipher)},
        {"ciphertext of 15 bytes", withParts(texts.iv, QString::fromLatin1(cipherBytes.left(15).toBase64()))},
        {"version as text", QString(blob).replace(QStringLiteral("\"v\":1"), QStringLiteral("\"v\":\"1\""))},
        {"too long", blob + QString(EncryptedReceiptStore::kMaxBlobLength - blob.size() + 1, u' ')},
    };
    ASSERT_NE(unpadded, texts.cipher) << "the sample needs padding";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(blobKey(), c.blob);
        EXPECT_THROW(load(), DraftUnavailable);
        // A save merges with what is stored, so it must fail as well and not overwrite evidence it
        // cannot read.
        EXPECT_THROW(save({}), DraftUnavailable);
    }
    put(blobKey(), blob);
    EXPECT_EQ(load().size(), 1u);
    // With the good blob back, removing the key alone is an error: a blob without its key does not
    // count as an empty store.
    secure.values.remove(keyName());
    EXPECT_THROW(load(), DraftUnavailable);
}

TEST_F(EncryptedReceiptStoreTest, AStoredEntryOfTheWrongShapeOrAForeignHeaderFailsTheLoad)
{
    ASSERT_TRUE(save({entry(QStringLiteral("@a:hs1"), 1, kNowMs)}));
    const std::string ns = owner.storageNamespace().toStdString();
    const std::string head = R"({"owner":")" + ns + R"(","generation":0,"receipts":[)";
    // In order: five elements where six belong, a number as room, a text as time, another
    // account's header, a generation other than the current 0, an object in place of the list, and
    // a document that is no object.
    const std::string cases[] = {
        head + R"(["!r","global","@a","$e",1]]})",
        head + R"([7,"global","@a","$e",1,2]]})",
        head + R"(["!r","global","@a","$e","1",2]]})",
        R"({"owner":")" + other.storageNamespace().toStdString() + R"(","generation":0,"receipts":[]})",
        R"({"owner":")" + ns + R"(","generation":3,"receipts":[]})",
        R"({"owner":")" + ns + R"(","generation":0,"receipts":{}})",
        "[1,2]",
    };
    for (const std::string& plaintext : cases) {
        SCOPED_TRACE(plaintext);
        storePlaintext(plaintext);
        EXPECT_THROW(load(), DraftUnavailable);
    }
    storePlaintext(R"({"owner":")" + ns + R"(","receipts":[]})");
    EXPECT_TRUE(load().empty()) << "an absent generation is 0";
}

TEST_F(EncryptedReceiptStoreTest, ADamagedGenerationFailsEveryOperationOfTheAccount)
{
    // None of these is a non-negative whole number, so none can be read as a generation.
    for (const QString& text : {QStringLiteral("-1"), QStringLiteral("two"), QStringLiteral("1.5")}) {
        SCOPED_TRACE(text.toStdString());
        secure.values.insert(generationKey(), text);
        EXPECT_THROW(awaitTask(receipts.openSession(owner)), DraftUnavailable);
        EXPECT_THROW(load(), DraftUnavailable);
        // The failed purge of the case before retired the generation in memory.
        EXPECT_THROW(save({entry(QStringLiteral("@a:hs1"), 1, kNowMs)}, receipts.epoch(owner)), DraftUnavailable);
        EXPECT_THROW(awaitTask(receipts.purge(owner)), DraftUnavailable);
        // The failed purge leaves the damaged text in place; it does not start over from a valid
        // generation.
        EXPECT_EQ(secure.values.value(generationKey()), text);
    }
}

TEST_F(EncryptedReceiptStoreTest, APurgeRetiresTheGenerationForGood)
{
    ASSERT_TRUE(save({entry(QStringLiteral("@a:hs1"), 1, kNowMs)}));

    QCoro::Task<void> purge = receipts.purge(owner);
    // The task runs up to its first suspension when called, so the generation has moved on before
    // the purge is awaited.
    EXPECT_EQ(receipts.epoch(owner), 1u);
    awaitTask(std::move(purge));

    EXPECT_EQ(secure.values.value(generationKey()), QStringLiteral("1"));
    EXPECT_EQ(stored(blobKey()), std::nullopt);
    EXPECT_FALSE(secure.values.contains(keyName()));
    EXPECT_FALSE(save({entry(QStringLiteral("@a:hs1"), 2, kNowMs)}, 0));
    EXPECT_EQ(stored(blobKey()), std::nullopt);

    // A new store object has no generation in memory, so the 1 it reports must come from the
    // credential store.
    EncryptedReceiptStore restarted(data, keys);
    EXPECT_EQ(awaitTask(restarted.openSession(owner)), 1u);
    const std::vector<ReceiptEntry> fresh = {entry(QStringLiteral("@a:hs1"), 2, kNowMs)};
    EXPECT_TRUE(awaitTask(restarted.save(owner, fresh, 1, current)));
    EXPECT_EQ(awaitTask(restarted.load(owner, current)).size(), 1u);
    // Purging one account leaves the generation of the other alone.
    EXPECT_EQ(receipts.epoch(other), 0u);
}

TEST_F(EncryptedReceiptStoreTest, AGenerationRetiredByAFailedPurgeIsNeverCurrentAgain)
{
    // The purge cannot record its new generation, yet memory has already moved from 0 to 1 and
    // must not go back.
    secure.failWrites = true;
    EXPECT_THROW(awaitTask(receipts.purge(owner)), DraftUnavailable);
    const quint64 retired = receipts.epoch(owner);
    ASSERT_EQ(retired, 1u);
    secure.failWrites = false;

    // The second purge moves memory on to 2 but records only 1. The save's generation 1 thus
    // matches the credential store in the end, and must still be refused because memory retired
    // it.
    QCoro::Task<void> purge = receipts.purge(owner);
    const std::vector<ReceiptEntry> late = {entry(QStringLiteral("@late:hs1"), 1, kNowMs)};
    QCoro::Task<bool> save = receipts.save(owner, late, retired, current);
    awaitTask(std::move(purge));

    EXPECT_FALSE(awaitTask(std::move(save)));
    EXPECT_EQ(stored(blobKey()), std::nullopt);
    EXPECT_EQ(secure.values.value(generationKey()), QStringLiteral("1"));
    EXPECT_EQ(receipts.epoch(owner), 2u);
    // A new session starts from the credential store's generation.
    EXPECT_EQ(awaitTask(receipts.openSession(owner)), 1u);
    EXPECT_TRUE(awaitTask(receipts.save(owner, late, 1, current)));
}

TEST_F(EncryptedReceiptStoreTest, APurgeByAnotherInstanceMakesThisOneStale)
{
    ASSERT_TRUE(save({entry(QStringLiteral("@a:hs1"), 1, kNowMs)}));
    EncryptedReceiptStore elsewhere(data, keys);
    // Records generation 1 in the shared credential store while `receipts` still holds 0 in
    // memory.
    awaitTask(elsewhere.purge(owner));
    const std::vector<ReceiptEntry> theirs = {entry(QStringLiteral("@b:hs1"), 1, kNowMs)};
    ASSERT_TRUE(awaitTask(elsewhere.save(owner, theirs, 1, current)));

    // Being behind is not damage: the load is empty and the save returns false, neither throws,
    // and the other instance's entry survives.
    EXPECT_TRUE(load().empty());
    EXPECT_FALSE(save({entry(QStringLiteral("@c:hs1"), 1, kNowMs)}));
    EXPECT_EQ(awaitTask(elsewhere.load(owner, current)).front().userId, QStringLiteral("@b:hs1"));
}

TEST_F(EncryptedReceiptStoreTest, APurgeWhileASaveWaitsOnItsWorkerStopsTheWrite)
{
    const std::unique_ptr<EncryptedReceiptStore> held = heldStore();
    const std::vector<ReceiptEntry> entries = {entry(QStringLiteral("@a:hs1"), 1, kNowMs)};
    // The save runs at once as far as the held seal; the flag confirms that it is suspended there.
    QCoro::Task<bool> saving = held->save(owner, entries, 0, current);
    ASSERT_TRUE(sealing);

    // Started before the gate opens, so the generation changes while the seal is pending. The save
    // has to check again after sealing, or it would write the evidence back behind the purge.
    QCoro::Task<void> purge = held->purge(owner);
    release->open();

    EXPECT_FALSE(awaitTask(std::move(saving)));
    awaitTask(std::move(purge));
    EXPECT_TRUE(data->written.isEmpty());
    EXPECT_EQ(stored(blobKey()), std::nullopt);
}

TEST_F(EncryptedReceiptStoreTest, APurgeByAnotherProcessDuringTheSealStopsTheWrite)
{
    const std::unique_ptr<EncryptedReceiptStore> held = heldStore();
    const std::vector<ReceiptEntry> entries = {entry(QStringLiteral("@a:hs1"), 1, kNowMs)};
    QCoro::Task<bool> saving = held->save(owner, entries, 0, current);
    ASSERT_TRUE(sealing);

    // The other process's purge reaches this one only through the credential store.
    secure.values.insert(generationKey(), QStringLiteral("1"));
    release->open();

    EXPECT_FALSE(awaitTask(std::move(saving)));
    EXPECT_TRUE(data->written.isEmpty());
    // Memory still says 0, so only a fresh look at the credential store after the seal can have
    // stopped the write.
    EXPECT_EQ(held->epoch(owner), 0u);
}

TEST_F(EncryptedReceiptStoreTest, SavesOfAnOwnerRunOneAfterTheOther)
{
    secure.asynchronous = true;
    const std::vector<ReceiptEntry> first = {entry(QStringLiteral("@a:hs1"), 1, kNowMs - 2)};
    const std::vector<ReceiptEntry> second = {entry(QStringLiteral("@b:hs1"), 1, kNowMs - 1)};
    // Both saves are under way before either is awaited. If they overlapped, the later write could
    // hold only its own entry and lose the other.
    QCoro::Task<bool> one = receipts.save(owner, first, 0, current);
    QCoro::Task<bool> two = receipts.save(owner, second, 0, current);

    EXPECT_TRUE(awaitTask(std::move(one)));
    EXPECT_TRUE(awaitTask(std::move(two)));
    EXPECT_EQ(load(), (std::vector<ReceiptEntry>{first[0], second[0]}));
    // Two writes show that each save stored its own result and that they were not merged into one.
    EXPECT_EQ(data->written.size(), 2);
}

} // namespace
} // namespace tessaly::core
