/*
 * Gives the store tests a blob storage that can be told to refuse writes and removals, and a
 * fixture that joins it to temporary preferences and an in-memory credential store. Stores under
 * test go through `data` and `keys`, while stored() and put() reach the preferences directly.
 */
#pragma once

#include "core/stores/draft_owner.h"
#include "core/stores/draft_storage.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tessaly::core {

// Preferences that refuse their next writes, as a full disk does.
class RefusingBlobStorage final : public SealedBlobStorage {
public:
    // These are mutable because the storage interface's methods are const.
    mutable int refusals = 0;
    mutable int removalRefusals = 0;
    mutable QStringList written;

    std::optional<QString> read(const QString& key) const override { return preferences_.read(key); }
    void write(const QString& key, const QString& value) const override
    {
        // Counts down per attempt: with 1, the next write throws and the one after it succeeds.
        // Refused values do not reach `written`.
        if (refusals > 0) {
            --refusals;
            throw DraftUnavailable();
        }
        written << value;
        preferences_.write(key, value);
    }
    void remove(const QString& key) const override
    {
        if (removalRefusals > 0) {
            --removalRefusals;
            throw DraftUnavailable();
        }
        preferences_.remove(key);
    }

private:
    PreferenceDraftStorage preferences_;
};

// Empty preferences and an empty in-memory credential store for each test.
class EncryptedStoreTest : public ::testing::Test {
protected:
    std::optional<QString> stored(const QString& key) const { return preferences.store().getString(key); }
    void put(const QString& key, const QString& value) const
    {
        // Bypasses the refusing storage, so it uses up no refusal and does not appear in
        // `written`.
        preferences.store().setString(key, value);
        preferences.store().sync();
    }

    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    std::shared_ptr<RefusingBlobStorage> data = std::make_shared<RefusingBlobStorage>();
    SecureDraftKeys keys{secure};
    const DraftOwner owner{QStringLiteral("https://hs1.example"), QStringLiteral("@an:hs1.example")};
    // Same server as `owner`, so only the user tells the two accounts apart.
    const DraftOwner other{QStringLiteral("https://hs1.example"), QStringLiteral("@binh:hs1.example")};
};

} // namespace tessaly::core
