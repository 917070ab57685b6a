/*
 * Runs the vault against preference-backed blobs and an in-memory credential store, checking both
 * what it returns and what it leaves in the two stores. Most tests write through update(), then
 * inspect or damage the blob and the key under the names that blobKey() and keyName() derive from
 * the vault's namespace. A read that finds nothing usable gives nullopt, whereas a failed update
 * or removal throws. A console capture tells the absences that are logged from the silent ones.
 */
#include "core/stores/encrypted_json_vault.h"

#include "core/stores/stored_blob.h"
#include "core/utils/debug_console.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kUser = QStringLiteral("@an:hs1.example");

class EncryptedJsonVaultTest : public EncryptedStoreTest {
protected:
    // The prefix is spelled out here, not asked of the vault, so a vault that stores under another
    // name fails these tests.
    QString blobKey(const EncryptedJsonVault& of, const QString& user = kUser) const
    {
        return QStringLiteral("veska_vault_v1_") + of.namespaceFor(user);
    }
    QString keyName(const EncryptedJsonVault& of, const QString& user = kUser) const
    {
        return QStringLiteral("veska_vault_key_v1_") + of.namespaceFor(user);
    }

    // The updater ignores the current value, so this is a plain overwrite. An exception from the
    // vault reaches the caller through awaitTask().
    StoreJson update(const StoreJson& value, EncryptedJsonVault& into, const QString& user = kUser)
    {
        const EncryptedJsonVault::Updater updater = [value](const std::optional<StoreJson>&) { return value; };
        return awaitTask(into.update(user, updater));
    }
    std::optional<StoreJson> read(EncryptedJsonVault& from, const QString& user = kUser)
    {
        return awaitTask(from.read(user));
    }

    // Declared before the vault, so the capture is already running while the vault is constructed.
    DebugConsoleCapture console;
    EncryptedJsonVault vault{QStringLiteral("face_tag"), data, keys};
};

TEST_F(EncryptedJsonVaultTest, AValueReadsBackThroughItsSealedBlobAndNothingWasStoredBefore)
{
    EXPECT_EQ(read(vault), std::nullopt);
    EXPECT_TRUE(console.lines().isEmpty());

    const StoreJson tags = StoreJson::parse(R"({"faces":[{"id":"f1","user":"@binh:hs1"}],"consent":true})");
    EXPECT_EQ(update(tags, vault), tags);

    EXPECT_EQ(read(vault), tags);
    // The user id is part of the plaintext, so finding it here would mean the value was stored
    // unsealed.
    EXPECT_FALSE(stored(blobKey(vault))->contains(QStringLiteral("binh")));
    // A 32-byte key in Base64: 30 bytes give 40 characters, and the last two give three more and
    // one '='.
    EXPECT_EQ(secure.values.value(keyName(vault)).size(), 44);
    // The namespace hashes a JSON array, whose quotes and comma keep the two parts apart: names
    // "ab" and "c" cannot collide with "a" and "bc".
    EXPECT_EQ(vault.namespaceFor(kUser),
              QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("[\"face_tag\",\"@an:hs1.example\"]"),
                                                           QCryptographicHash::Sha256)
                                      .toHex()));
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(EncryptedJsonVaultTest, NullIsAStoredValue)
{
    update(StoreJson(nullptr), vault);

    const std::optional<StoreJson> value = read(vault);
    // A JSON null comes back as an optional that holds null; an empty optional is kept for
    // absence.
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->is_null());
    EXPECT_TRUE(secure.values.contains(keyName(vault)));
}

TEST_F(EncryptedJsonVaultTest, UpdatesInARowSeeEachOthersResult)
{
    const EncryptedJsonVault::Updater increment = [](const std::optional<StoreJson>& current) {
        return StoreJson(current ? current->get<int>() + 1 : 1);
    };
    secure.asynchronous = true;
    // Both updates start before either is awaited. If they overlapped, both could see an absent
    // value and return 1; run in turn, the second sees 1 and returns 2.
    QCoro::Task<StoreJson> first = vault.update(kUser, increment);
    QCoro::Task<StoreJson> second = vault.update(kUser, increment);

    EXPECT_EQ(awaitTask(std::move(first)), StoreJson(1));
    EXPECT_EQ(awaitTask(std::move(second)), StoreJson(2));
    EXPECT_EQ(read(vault), StoreJson(2));
}

TEST_F(EncryptedJsonVaultTest, ADamagedValueReadsAsAbsentAndTheNextUpdateReplacesIt)
{
    update(StoreJson("original"), vault);
    const QString blob = *stored(blobKey(vault));
    const QString key = secure.values.value(keyName(vault));
    // Changes the version marker alone; iv and cipher stay as the vault wrote them.
    const QString version2 = QString(blob).replace(QStringLiteral("\"v\":1"), QStringLiteral("\"v\":2"));
    // A key of the proper length that did not seal this blob, unlike the short key, which cannot
    // be used at all.
    const QString otherKey = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    const QString badBase64 = QStringLiteral("{\"v\":1,\"iv\":\"***\",\"cipher\":\"***\"}");
    struct Case {
        const char* what;
        std::function<void()> damage;
        // True where the vault must report the read with exactly one console line, false where
        // absence must stay silent.
        bool logged;
    };
    const Case cases[] = {
        {"not JSON", [&] { put(blobKey(vault), QStringLiteral("{oops")); }, true},
        {"bad base64", [&] { put(blobKey(vault), badBase64); }, true},
        {"short key", [&] { secure.values.insert(keyName(vault), QStringLiteral("AAAA")); }, true},
        {"unreadable store", [&] { secure.failReads = true; }, true},
        {"version 2", [&] { put(blobKey(vault), version2); }, false},
        {"no key", [&] { secure.values.remove(keyName(vault)); }, false},
        {"other key", [&] { secure.values.insert(keyName(vault), otherKey); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage persists from case to case, so each round restores blob, key and read flag.
        // Reading "original" first proves that the later nullopt comes from this case's damage.
        put(blobKey(vault), blob);
        secure.values.insert(keyName(vault), key);
        secure.failReads = false;
        ASSERT_EQ(read(vault), StoreJson("original"));
        // Starts a fresh capture after the healthy read, so the count of one line covers this case
        // only.
        std::optional<DebugConsoleCapture> lines;
        lines.emplace();
        c.damage();

        EXPECT_EQ(read(vault), std::nullopt);
        if (c.logged) {
            ASSERT_EQ(lines->lines().size(), 1);
            EXPECT_TRUE(lines->lines().first().startsWith(
                QStringLiteral("⚠️ EncryptedJsonVault(face_tag): không đọc được: ")))
                << lines->lines().first().toStdString();
        } else {
            EXPECT_TRUE(lines->lines().isEmpty());
        }
    }
    // Blob and key are now both unusable. The updater must be handed nullopt, which yields
    // "replaced", and the vault needs a new key before it can seal that value.
    secure.failReads = false;
    secure.values.remove(keyName(vault));
    put(blobKey(vault), QStringLiteral("{oops"));
    const EncryptedJsonVault::Updater sawNothing = [](const std::optional<StoreJson>& current) {
        return StoreJson(current ? "saw something" : "replaced");
    };
    EXPECT_EQ(awaitTask(vault.update(kUser, sawNothing)), StoreJson("replaced"));
    EXPECT_EQ(read(vault), StoreJson("replaced"));
}

TEST_F(EncryptedJsonVaultTest, ABlobOfAnotherVaultOrUserReadsAsAbsent)
{
    EncryptedJsonVault summaries(QStringLiteral("ai_summary_history"), data, keys);
    update(StoreJson("faces of an"), vault);
    const QString blob = *stored(blobKey(vault));
    const QString key = secure.values.value(keyName(vault));
    // The first target differs in vault name, the second in user. Each gets the blob together with
    // its matching key, so neither a missing record nor a wrong key can explain the nullopt.
    const std::pair<EncryptedJsonVault*, QString> targets[] = {{&summaries, kUser},
                                                               {&vault, QStringLiteral("@binh:hs1.example")}};
    for (const auto& [target, user] : targets) {
        SCOPED_TRACE(target->name().toStdString() + " " + user.toStdString());
        EXPECT_NE(target->namespaceFor(user), vault.namespaceFor(kUser));
        put(blobKey(*target, user), blob);
        secure.values.insert(keyName(*target, user), key);
        EXPECT_EQ(read(*target, user), std::nullopt);
    }
}

TEST_F(EncryptedJsonVaultTest, AFailedUpdateLeavesTheEarlierValue)
{
    update(StoreJson("kept"), vault);
    const EncryptedJsonVault::Updater throwing = [](const std::optional<StoreJson>&) -> StoreJson {
        throw std::runtime_error("updater failed");
    };
    EXPECT_THROW(awaitTask(vault.update(kUser, throwing)), std::runtime_error);
    // One refusal is enough to fail the update, so the vault does not retry the write; a second
    // attempt would have succeeded.
    data->refusals = 1;
    EXPECT_THROW(update(StoreJson("lost"), vault), DraftUnavailable);
    EXPECT_EQ(read(vault), StoreJson("kept"));
}

TEST_F(EncryptedJsonVaultTest, RemoveDeletesValueAndKeyAndTheNextUpdateMakesANewKey)
{
    update(StoreJson(1), vault);
    const QString key = secure.values.value(keyName(vault));

    awaitTask(vault.remove(kUser));

    EXPECT_EQ(read(vault), std::nullopt);
    EXPECT_EQ(stored(blobKey(vault)), std::nullopt);
    EXPECT_FALSE(secure.values.contains(keyName(vault)));
    update(StoreJson(2), vault);
    // Removal ends the life of the key too: the next value is sealed under a fresh one, not the
    // earlier one.
    EXPECT_NE(secure.values.value(keyName(vault)), key);
    EXPECT_EQ(read(vault), StoreJson(2));
}

TEST_F(EncryptedJsonVaultTest, ARemovalThatFailsStillTriesTheKeyAndReports)
{
    update(StoreJson(1), vault);
    // The blob stays behind here, but the key must go all the same, since without it the blob can
    // no longer be read.
    data->removalRefusals = 1;
    EXPECT_THROW(awaitTask(vault.remove(kUser)), DraftUnavailable);
    EXPECT_FALSE(secure.values.contains(keyName(vault)));

    update(StoreJson(1), vault);
    // The reverse case: the blob goes, the key's removal fails, and the caller gets the credential
    // store's own error type.
    secure.failRemoves = true;
    EXPECT_THROW(awaitTask(vault.remove(kUser)), plugins::SecureStorageError);
    EXPECT_EQ(stored(blobKey(vault)), std::nullopt);
}

// The session core removes the face tags through a vault made for the call.
QCoro::Task<void> removeThroughATemporaryVault(std::shared_ptr<RefusingBlobStorage> data, SecureDraftKeys keys,
                                               QString user)
{
    // The temporary vault lives until the whole co_await expression ends, so it outlasts any
    // suspension inside remove(). The parameters are taken by value and therefore live in the
    // coroutine frame.
    co_await EncryptedJsonVault(QStringLiteral("face_tag"), data, keys).remove(user);
}

TEST_F(EncryptedJsonVaultTest, AVaultMadeForOneCallRemovesTheValue)
{
    update(StoreJson("tags"), vault);
    secure.asynchronous = true;

    awaitTask(removeThroughATemporaryVault(data, keys, kUser));

    EXPECT_EQ(read(vault), std::nullopt);
    EXPECT_FALSE(secure.values.contains(keyName(vault)));
    // A count of 3 would mean that the temporary vault or a coroutine frame still held its copy of
    // the pointer.
    EXPECT_EQ(data.use_count(), 2) << "the fixture and the vault; nothing else holds the storage";
}

} // namespace
} // namespace tessaly::core
