/*
 * Writes one record each through the draft store, the receipt store and a JSON vault, then checks
 * which key names they leave in the credential store before and after a purge. The fixture swaps
 * in its own credential store for the length of a test, so the process-wide instances put their
 * keys where the test can list them. Key names end in a namespace derived from the owner or the
 * user id.
 */
#include "core/stores/encrypted_draft_store.h"
#include "core/stores/encrypted_json_vault.h"
#include "core/stores/encrypted_receipt_store.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// The process-wide stores, over a credential store of the test's own.
class EncryptedStoreInstancesTest : public EncryptedStoreTest {
protected:
    // The process-wide hook receives the address of a fixture member, so the destructor clears it
    // while that member still exists; derived destructors run before base members go.
    EncryptedStoreInstancesTest() { setCredentialStoreForTesting(&secure); }
    ~EncryptedStoreInstancesTest() override { setCredentialStoreForTesting(nullptr); }

    QStringList keyNames() const
    {
        QStringList names = secure.values.keys();
        names.sort();
        return names;
    }
};

TEST_F(EncryptedStoreInstancesTest, KeepTheirKeysInTheProcessCredentialStoreAndPurgeThem)
{
    const QString ns = owner.storageNamespace();
    const TextDraft draft{QStringLiteral("nháp"), std::nullopt};
    const DraftScope room(owner, QStringLiteral("!r:hs1"));
    auto& drafts = EncryptedDraftStore::instance();
    auto& receipts = EncryptedReceiptStore::instance();
    awaitTask(drafts.save(room, draft, drafts.epoch(owner)));
    const quint64 generation = awaitTask(receipts.openSession(owner));
    const std::vector<ReceiptEntry> entries = {
        {QStringLiteral("!r:hs1"), QStringLiteral("global"), QStringLiteral("@b:hs1"), QStringLiteral("$e"), 1, 1}};
    const EncryptedReceiptStore::IsCurrent current = [] { return true; };
    ASSERT_TRUE(awaitTask(receipts.save(owner, entries, generation, current)));
    EncryptedJsonVault faceTags(QStringLiteral("face_tag"));
    const EncryptedJsonVault::Updater tags = [](const std::optional<StoreJson>&) { return StoreJson::array(); };
    awaitTask(faceTags.update(owner.userId(), tags));

    // The comparison is exact, so it also shows that opening a session and saving have not yet
    // written a generation entry.
    EXPECT_EQ(keyNames(), (QStringList{QStringLiteral("veska_drafts_key_v1_") + ns,
                                       QStringLiteral("veska_receipts_key_v1_") + ns,
                                       QStringLiteral("veska_vault_key_v1_") + faceTags.namespaceFor(owner.userId())}));
    EXPECT_EQ(awaitTask(drafts.load(room)), draft);

    awaitTask(drafts.purge(owner));
    awaitTask(receipts.purge(owner));
    awaitTask(faceTags.remove(owner.userId()));

    // Purging receipts removes their key but leaves a generation one higher than the session's: a
    // session opened as 4 leaves "5".
    EXPECT_EQ(keyNames(), QStringList{QStringLiteral("veska_receipts_generation_v1_") + ns});
    EXPECT_EQ(secure.values.value(QStringLiteral("veska_receipts_generation_v1_") + ns),
              QString::number(generation + 1));
    for (const QString& key : {QStringLiteral("veska_drafts_v1_") + ns, QStringLiteral("veska_receipts_v1_") + ns})
        EXPECT_EQ(stored(key), std::nullopt) << key.toStdString();
}

} // namespace
} // namespace tessaly::core
