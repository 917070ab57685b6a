#include "crypto_store_records.h"

#include "platform/matrix/crypto/sqlite_crypto_store.h"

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
}

TEST_F(SqliteCryptoStoreTest, ADatabaseFromBeforeTheSeedsTableGainsIt)
{
    {
        SqliteCryptoStore store(path());
        store.saveAccountPickle("kept");
    }
    {
        // Back to the schema before the seeds table.
        SqliteDatabase db(path());
        db.exec("DROP TABLE cross_signing_seeds; PRAGMA user_version=2;");
    }
    SqliteCryptoStore store(path());
    EXPECT_EQ(store.accountPickle(), "kept");
    EXPECT_FALSE(store.crossSigningSeeds());
    store.saveCrossSigningSeeds(sampleCrossSigningSeeds("new"));
    EXPECT_EQ(store.crossSigningSeeds(), sampleCrossSigningSeeds("new"));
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
