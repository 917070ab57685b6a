#include "crypto_store_records.h"

#include "platform/matrix/crypto/sqlite_crypto_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

class SqliteCryptoStoreTest : public ::testing::Test {
protected:
    std::string path() const { return dir_.filePath("crypto.db").toStdString(); }

    QTemporaryDir dir_;
};

TEST_F(SqliteCryptoStoreTest, EveryRecordSurvivesReopening)
{
    {
        SqliteCryptoStore store(path());
        fillStore(store);
    }
    SqliteCryptoStore store(path());
    EXPECT_EQ(store.accountPickle(), "account pickle");
    EXPECT_TRUE(store.deviceKeysUploaded());
    EXPECT_EQ(store.accountOwner(), (AccountOwner{"@alice:example.org", "DEV"}));
    EXPECT_EQ(store.devices("@alice:example.org"), std::vector{sampleDevice("@alice:example.org", "DEV")});
    EXPECT_EQ(store.crossSigningKeys("@alice:example.org"),
              std::vector{sampleCrossSigningKey("@alice:example.org", "master key")});
    EXPECT_EQ(store.trackedUsers(), (std::vector<TrackedUser>{{"@alice:example.org", false}}));
    EXPECT_EQ(store.olmSessions("sender"), std::vector{sampleOlmSession("sender", "olm session", 5)});
    EXPECT_EQ(store.inboundGroupSession("!room:example.org", "megolm session"),
              sampleInboundSession("!room:example.org", "megolm session"));
    EXPECT_EQ(store.outboundGroupSession("!room:example.org"), sampleOutboundSession("!room:example.org"));
    EXPECT_EQ(store.keyRequests(), std::vector{sampleKeyRequest("request", "megolm session")});
    EXPECT_EQ(store.crossSigningSeeds(), sampleCrossSigningSeeds("sample"));
    EXPECT_EQ(store.enabledBackup(), sampleBackup("1"));
    EXPECT_EQ(store.openedMessageIndex(kSampleGroupSession, 3), sampleOpenedIndex("$opened"));
}

TEST_F(SqliteCryptoStoreTest, AnOlderDatabaseGainsTheNewTablesAndKeepsItsRecords)
{
    struct Case {
        const char* name;
        const char* downgrade; // the rest of the way back to that schema version
        bool hasSeeds;
        bool hasBackup;
        bool hasOpenedIndex;
        bool hasIdentityChanges;
    };
    const std::string beforeConfirmations = "ALTER TABLE devices DROP COLUMN owner_confirmed;";
    const std::string beforeOwners =
        "ALTER TABLE account DROP COLUMN owner_user_id; ALTER TABLE account DROP COLUMN owner_device_id;";
    const std::string beforeIdentityChanges = "ALTER TABLE cross_signing_keys DROP COLUMN identity_changed;";
    const std::vector<Case> cases{
        {"version 2",
         "DROP TABLE cross_signing_seeds; DROP TABLE enabled_backup; DROP TABLE opened_message_indexes;"
         "PRAGMA user_version=2;",
         false, false, false, false},
        {"version 3", "DROP TABLE enabled_backup; DROP TABLE opened_message_indexes; PRAGMA user_version=3;", true,
         false, false, false},
        {"version 4", "DROP TABLE opened_message_indexes; PRAGMA user_version=4;", true, true, false, false},
        {"version 5", "PRAGMA user_version=5;", true, true, true, false},
        {"version 6", "PRAGMA user_version=6;", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(path()));
        {
            SqliteCryptoStore store(path());
            fillStore(store);
        }
        {
            SqliteDatabase db(path());
            db.exec(beforeConfirmations + beforeOwners
                    + (c.hasIdentityChanges ? std::string() : beforeIdentityChanges) + c.downgrade);
        }
        {
            SqliteCryptoStore store(path());
            EXPECT_EQ(store.accountPickle(), "account pickle");
            EXPECT_FALSE(store.accountOwner());
            EXPECT_EQ(store.inboundGroupSession("!room:example.org", "megolm session"),
                      sampleInboundSession("!room:example.org", "megolm session"));
            EXPECT_EQ(store.crossSigningSeeds().has_value(), c.hasSeeds);
            EXPECT_EQ(store.enabledBackup().has_value(), c.hasBackup);
            EXPECT_EQ(store.openedMessageIndex(kSampleGroupSession, 3).has_value(), c.hasOpenedIndex);
            StoredCrossSigningKey master = sampleCrossSigningKey("@alice:example.org", "master key");
            master.identityChanged = c.hasIdentityChanges;
            EXPECT_EQ(store.crossSigningKeys("@alice:example.org"), std::vector{master});
            StoredDevice device = sampleDevice("@alice:example.org", "DEV");
            device.ownerConfirmed = false;
            EXPECT_EQ(store.devices("@alice:example.org"), std::vector{device});
            store.saveAccountOwner({"@alice:example.org", "NEW"});
            store.saveCrossSigningSeeds(sampleCrossSigningSeeds("new"));
            store.saveEnabledBackup({"7", "public key", std::nullopt});
            store.saveOpenedMessageIndex(kSampleGroupSession, 3, sampleOpenedIndex("$new"));
        }
        SqliteCryptoStore store(path());
        EXPECT_EQ(store.accountOwner(), (AccountOwner{"@alice:example.org", "NEW"}));
        EXPECT_EQ(store.accountPickle(), "account pickle");
        EXPECT_EQ(store.crossSigningSeeds(), sampleCrossSigningSeeds("new"));
        EXPECT_EQ(store.enabledBackup(), (StoredBackup{"7", "public key", std::nullopt}));
        EXPECT_EQ(store.openedMessageIndex(kSampleGroupSession, 3), sampleOpenedIndex("$new"));
    }
}

TEST_F(SqliteCryptoStoreTest, AnOlderOutboundSessionHasItsDevicesAtItsCurrentIndex)
{
    {
        SqliteCryptoStore store(path());
        store.saveOutboundGroupSession(sampleOutboundSession("!room:example.org"));
    }
    {
        SqliteDatabase db(path());
        db.exec(R"(UPDATE outbound_group_sessions SET shared_with = '["@a:example.org|DEV1"]';)");
    }
    SqliteCryptoStore store(path());
    const std::optional<StoredOutboundGroupSession> session = store.outboundGroupSession("!room:example.org");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->sharedWith,
              (std::map<std::string, std::uint32_t>{{"@a:example.org|DEV1", session->messageCount}}));
}

TEST_F(SqliteCryptoStoreTest, RolledBackWorkIsNotOnDisk)
{
    {
        SqliteCryptoStore store(path());
        store.saveAccountPickle("committed");
        EXPECT_THROW(store.transaction([&] {
            store.saveAccountPickle("rolled back");
            throw std::runtime_error("interrupted");
        }),
                     std::runtime_error);
        store.transaction([&] { store.saveTrackedUser({"@alice:example.org", true}); });
    }
    SqliteCryptoStore store(path());
    EXPECT_EQ(store.accountPickle(), "committed");
    EXPECT_EQ(store.trackedUsers().size(), 1u);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
