/*
 * Runs one set of tests against both the in-memory and the SQLite store, so that the two behave
 * alike. Each test gets a new store from a factory, writes records through the CryptoStore
 * interface and reads them back. The checks cover replacement of records with the same key, the
 * order of lists, absent records, rollback of transactions, and what survives forgetting the own
 * device or clearing. Behaviour added to one store has to hold in the other, or its half of the
 * typed suite fails.
 */
#include "crypto_store_records.h"

#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/sqlite_crypto_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// Stateless: a memory store needs nothing beside it to live in.
struct MemoryStoreFactory {
    std::unique_ptr<CryptoStore> open() { return std::make_unique<MemoryCryptoStore>(); }
};

// Keeps the database in a temporary directory of its own, so tests share no data.
struct SqliteStoreFactory {
    std::unique_ptr<CryptoStore> open()
    {
        return std::make_unique<SqliteCryptoStore>(dir.filePath("crypto.db").toStdString());
    }
    // QTemporaryDir deletes the directory when destroyed, so the factory has to outlive the store
    // it opened.
    QTemporaryDir dir;
};

// The member order matters. The factory is built first, because the store is opened from it, and
// destroyed last, so the SQLite store is gone before its directory is removed.
template <typename Factory>
class CryptoStoreConformance : public ::testing::Test {
protected:
    Factory factory;
    std::unique_ptr<CryptoStore> store = factory.open();
};

using Stores = ::testing::Types<MemoryStoreFactory, SqliteStoreFactory>;
// Runs each TYPED_TEST below once per factory, with TypeParam set to it.
TYPED_TEST_SUITE(CryptoStoreConformance, Stores);

TYPED_TEST(CryptoStoreConformance, AccountStateRoundTrips)
{
    // The fixture is a dependent base class in a typed test, so its members are reached through
    // this->.
    CryptoStore& store = *this->store;
    EXPECT_FALSE(store.accountPickle());
    EXPECT_FALSE(store.deviceKeysUploaded());

    // The flag is set before there is an account. That must work and must not make an empty pickle
    // appear, so accountPickle still reports nothing.
    store.setDeviceKeysUploaded(true);
    EXPECT_FALSE(store.accountPickle());
    store.saveAccountPickle("first");
    store.saveAccountPickle("second");
    EXPECT_EQ(store.accountPickle(), "second");
    EXPECT_TRUE(store.deviceKeysUploaded());
    // Flag, pickle and owner are written separately, and a write to one must leave the others as
    // they were.
    store.setDeviceKeysUploaded(false);
    EXPECT_FALSE(store.deviceKeysUploaded());
    EXPECT_EQ(store.accountPickle(), "second");

    EXPECT_FALSE(store.accountOwner());
    store.saveAccountOwner({"@alice:example.org", "DEV"});
    EXPECT_EQ(store.accountOwner(), (AccountOwner{"@alice:example.org", "DEV"}));
    EXPECT_EQ(store.accountPickle(), "second");
}

TYPED_TEST(CryptoStoreConformance, DevicesRoundTripAndReplaceAUsersList)
{
    CryptoStore& store = *this->store;
    // The other extreme from the sample devices: an empty keys object, both flags off and the
    // remaining members empty, which must come back as such.
    StoredDevice plain{"@alice:example.org", "PLAIN", nlohmann::ordered_json::object(), false, false, {}, {}};
    store.saveDevice(sampleDevice("@alice:example.org", "OLD"));
    store.saveDevice(plain);
    store.saveDevice(sampleDevice("@bob:example.org", "BOB"));

    EXPECT_EQ(store.device("@alice:example.org", "OLD"), sampleDevice("@alice:example.org", "OLD"));
    EXPECT_EQ(store.device("@alice:example.org", "PLAIN"), plain);
    // The device exists, but under Bob. Lookup needs both user and device id to match.
    EXPECT_FALSE(store.device("@alice:example.org", "BOB"));
    // The keys object keeps its member order.
    EXPECT_EQ(store.device("@alice:example.org", "OLD")->keys.dump(),
              sampleDevice("@alice:example.org", "OLD").keys.dump());

    plain.verified = true;
    // Saving under the same user and device id overwrites the record.
    store.saveDevice(plain);
    EXPECT_TRUE(store.device("@alice:example.org", "PLAIN")->verified);

    // The new list takes the place of OLD and PLAIN, with nothing merged. It is passed as NEW2,
    // NEW1 and read back as NEW1, NEW2, so the order is by device id and not by insertion. Bob's
    // list is untouched.
    store.replaceDevices("@alice:example.org",
                         {sampleDevice("@alice:example.org", "NEW2"), sampleDevice("@alice:example.org", "NEW1")});
    const std::vector<StoredDevice> alice = store.devices("@alice:example.org");
    ASSERT_EQ(alice.size(), 2u);
    EXPECT_EQ(alice[0].deviceId, "NEW1");
    EXPECT_EQ(alice[1].deviceId, "NEW2");
    EXPECT_FALSE(store.device("@alice:example.org", "OLD"));
    EXPECT_EQ(store.devices("@bob:example.org"), std::vector{sampleDevice("@bob:example.org", "BOB")});

    // An empty list is a valid replacement and removes all of the user's devices.
    store.replaceDevices("@alice:example.org", {});
    EXPECT_TRUE(store.devices("@alice:example.org").empty());
}

TYPED_TEST(CryptoStoreConformance, CrossSigningKeysAndTrackedUsers)
{
    CryptoStore& store = *this->store;
    store.saveCrossSigningKey(sampleCrossSigningKey("@alice:example.org", "self"));
    store.saveCrossSigningKey(sampleCrossSigningKey("@alice:example.org", "master"));
    store.saveCrossSigningKey(sampleCrossSigningKey("@bob:example.org", "master"));
    // The same user and key name as the first record, so saving it replaces that one instead of
    // adding a third for Alice.
    StoredCrossSigningKey unverified = sampleCrossSigningKey("@alice:example.org", "self");
    unverified.verified = false;
    store.saveCrossSigningKey(unverified);

    // "self" was saved first, yet "master" comes first: the list is sorted, not kept in order of
    // saving.
    EXPECT_EQ(store.crossSigningKeys("@alice:example.org"),
              (std::vector{sampleCrossSigningKey("@alice:example.org", "master"), unverified}));
    // Bob has a key named "master" too, which must survive, since deletion is limited to the given
    // user.
    store.deleteCrossSigningKey("@alice:example.org", "master");
    EXPECT_EQ(store.crossSigningKeys("@alice:example.org"), std::vector{unverified});
    EXPECT_EQ(store.crossSigningKeys("@bob:example.org").size(), 1u);

    store.saveTrackedUser({"@bob:example.org", true});
    store.saveTrackedUser({"@alice:example.org", true});
    // The second save for Alice changes her flag and adds no entry. The list comes back ordered by
    // user id, though Bob was saved first.
    store.saveTrackedUser({"@alice:example.org", false});
    EXPECT_EQ(store.trackedUsers(),
              (std::vector<TrackedUser>{{"@alice:example.org", false}, {"@bob:example.org", true}}));
    store.removeTrackedUser("@bob:example.org");
    EXPECT_EQ(store.trackedUsers(), (std::vector<TrackedUser>{{"@alice:example.org", false}}));
}

TYPED_TEST(CryptoStoreConformance, CrossSigningSeedsAreOneRecordReplacedWhole)
{
    CryptoStore& store = *this->store;
    EXPECT_FALSE(store.crossSigningSeeds());
    // Deleting when nothing is stored is allowed and does nothing.
    store.deleteCrossSigningSeeds();
    store.saveCrossSigningSeeds(sampleCrossSigningSeeds("first"));
    store.saveCrossSigningSeeds(sampleCrossSigningSeeds("second"));
    EXPECT_EQ(store.crossSigningSeeds(), sampleCrossSigningSeeds("second"));

    // The exception has to pass through transaction() to the caller after the deletion is undone.
    // A store that swallowed it would fail here, and one that kept the deletion would fail on the
    // next check.
    EXPECT_THROW(store.transaction([&] {
        store.deleteCrossSigningSeeds();
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.crossSigningSeeds(), sampleCrossSigningSeeds("second"));
    store.deleteCrossSigningSeeds();
    EXPECT_FALSE(store.crossSigningSeeds());
}

TYPED_TEST(CryptoStoreConformance, TheEnabledBackupIsOneRecordWithAnOptionalKey)
{
    CryptoStore& store = *this->store;
    EXPECT_FALSE(store.enabledBackup());
    store.saveEnabledBackup(sampleBackup("1"));
    EXPECT_EQ(store.enabledBackup(), sampleBackup("1"));

    // A newer version without its key replaces the old one, key and all.
    const StoredBackup keyless{"2", "other public key", std::nullopt};
    // Saving inside a transaction that returns normally must last just like a plain save.
    store.transaction([&] { store.saveEnabledBackup(keyless); });
    EXPECT_EQ(store.enabledBackup(), keyless);
    // Sealed keys are text of any content, empty included.
    const StoredBackup emptyKey{"3", "public key", std::string()};
    // No key and an empty key are different values. A store that turned empty text into null, or
    // null into empty text, would fail one of these two comparisons.
    store.saveEnabledBackup(emptyKey);
    EXPECT_EQ(store.enabledBackup(), emptyKey);

    EXPECT_THROW(store.transaction([&] {
        store.deleteEnabledBackup();
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.enabledBackup(), emptyKey);
    store.deleteEnabledBackup();
    EXPECT_FALSE(store.enabledBackup());
    // A repeated delete is harmless.
    store.deleteEnabledBackup();
    EXPECT_FALSE(store.enabledBackup());
}

TYPED_TEST(CryptoStoreConformance, OlmSessionsComeNewestUseFirst)
{
    CryptoStore& store = *this->store;
    // The last argument orders the sessions, highest first: 30, 10 and 20 for a, b and c give a,
    // c, b. The session of the other sender has 99 and must not show up in this list.
    store.saveOlmSession(sampleOlmSession("sender", "a", 30));
    store.saveOlmSession(sampleOlmSession("sender", "b", 10));
    store.saveOlmSession(sampleOlmSession("sender", "c", 20));
    store.saveOlmSession(sampleOlmSession("other sender", "d", 99));

    const auto ids = [&] {
        std::vector<std::string> out;
        for (const StoredOlmSession& session : store.olmSessions("sender"))
            out.push_back(session.sessionId);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "c", "b"}));

    // Using a session again moves it to the front.
    store.saveOlmSession(sampleOlmSession("sender", "b", 40));
    // With b raised from 10 to 40 the values are 40, 30 and 20, hence b, a, c.
    EXPECT_EQ(ids(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(store.olmSessions("sender").front(), sampleOlmSession("sender", "b", 40));
    EXPECT_EQ(store.olmSessions("other sender"), std::vector{sampleOlmSession("other sender", "d", 99)});
    EXPECT_TRUE(store.olmSessions("nobody").empty());
    // A session saved again is the same one.
    EXPECT_EQ(store.olmSessionCount(), 4u);
}

TYPED_TEST(CryptoStoreConformance, GroupSessionsRoundTrip)
{
    CryptoStore& store = *this->store;
    store.saveInboundGroupSession(sampleInboundSession("!room:example.org", "s2"));
    store.saveInboundGroupSession(sampleInboundSession("!room:example.org", "s1"));
    // The same session id in another room is a separate record, since the key is room and session
    // together.
    store.saveInboundGroupSession(sampleInboundSession("!other:example.org", "s1"));
    StoredInboundGroupSession direct = sampleInboundSession("!room:example.org", "s2");
    // Replaces s2 with one that was not imported and has an empty forwarding chain. The old chain
    // must not linger.
    direct.imported = false;
    direct.forwardingChain.clear();
    store.saveInboundGroupSession(direct);

    EXPECT_EQ(store.inboundGroupSession("!room:example.org", "s2"), direct);
    EXPECT_FALSE(store.inboundGroupSession("!room:example.org", "s3"));
    EXPECT_EQ(store.inboundGroupSessions("!room:example.org"),
              (std::vector{sampleInboundSession("!room:example.org", "s1"), direct}));
    // Four saves, but s2 in the first room was saved twice, so three records remain.
    EXPECT_EQ(store.inboundGroupSessionCount(), 3u);

    EXPECT_FALSE(store.outboundGroupSession("!room:example.org"));
    // Outbound sessions are looked up by room alone, so there is one for each room, and deleting
    // one leaves the other room's in place.
    store.saveOutboundGroupSession(sampleOutboundSession("!room:example.org"));
    store.saveOutboundGroupSession(sampleOutboundSession("!other:example.org"));
    EXPECT_EQ(store.outboundGroupSession("!room:example.org"), sampleOutboundSession("!room:example.org"));
    store.deleteOutboundGroupSession("!room:example.org");
    EXPECT_FALSE(store.outboundGroupSession("!room:example.org"));
    EXPECT_TRUE(store.outboundGroupSession("!other:example.org"));
}

TYPED_TEST(CryptoStoreConformance, BackupMarksHoldPerVersionUntilASessionIsSavedAgain)
{
    CryptoStore& store = *this->store;
    // Saved out of order, so that the ids coming back sorted shows the store orders them.
    for (const char* id : {"s3", "s1", "s2"})
        store.saveInboundGroupSession(sampleInboundSession("!room:example.org", id));
    auto ids = [&](const std::string& version, std::size_t limit) {
        std::vector<std::string> out;
        for (const StoredInboundGroupSession& session : store.inboundGroupSessionsToBackUp(version, limit))
            out.push_back(session.sessionId);
        return out;
    };
    // The limit is applied after sorting: of s1, s2 and s3, a limit of 2 yields the first two.
    EXPECT_EQ(ids("1", 2), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(store.inboundGroupSessionsToBackUp("1", 1).front(), sampleInboundSession("!room:example.org", "s1"));

    // Marking a session the store does not have is ignored and neither throws nor adds a record.
    store.markInboundGroupSessionsBackedUp("1", {{"!room:example.org", "s1"}, {"!room:example.org", "unknown"}});
    EXPECT_EQ(ids("1", 10), (std::vector<std::string>{"s2", "s3"}));
    // Another version starts from nothing.
    EXPECT_EQ(ids("2", 10), (std::vector<std::string>{"s1", "s2", "s3"}));

    store.markInboundGroupSessionsBackedUp("1", {{"!room:example.org", "s2"}, {"!room:example.org", "s3"}});
    EXPECT_TRUE(ids("1", 10).empty());
    // Saving clears the mark even when the record is unchanged, so s2 is due for backup again,
    // while s1 and s3 stay marked.
    store.saveInboundGroupSession(sampleInboundSession("!room:example.org", "s2"));
    EXPECT_EQ(ids("1", 10), (std::vector<std::string>{"s2"}));
}

TYPED_TEST(CryptoStoreConformance, OpenedMessageIndexesAreKeptPerSessionAndIndex)
{
    CryptoStore& store = *this->store;
    // 4294967295 does not fit a signed 32-bit integer, so a store that narrowed the index would
    // lose or confuse it. Together with 0 it covers both ends of the range.
    const std::uint32_t last = std::numeric_limits<std::uint32_t>::max();
    EXPECT_FALSE(store.openedMessageIndex(kSampleGroupSession, 0));
    store.saveOpenedMessageIndex(kSampleGroupSession, 0, sampleOpenedIndex("$first"));
    store.saveOpenedMessageIndex(kSampleGroupSession, last, {"$last", 0});

    EXPECT_EQ(store.openedMessageIndex(kSampleGroupSession, 0), sampleOpenedIndex("$first"));
    EXPECT_EQ(store.openedMessageIndex(kSampleGroupSession, last), (OpenedMessageIndex{"$last", 0}));
    // These three lookups each change one part of the key, first the index, then the session, then
    // the room, and each must find nothing.
    EXPECT_FALSE(store.openedMessageIndex(kSampleGroupSession, 1));
    EXPECT_FALSE(store.openedMessageIndex({kSampleGroupSession.roomId, "other session"}, 0));
    EXPECT_FALSE(store.openedMessageIndex({"!other:example.org", kSampleGroupSession.sessionId}, 0));

    // The index record belongs to the transaction, so a message whose handling is interrupted does
    // not count as opened.
    EXPECT_THROW(store.transaction([&] {
        store.saveOpenedMessageIndex(kSampleGroupSession, 1, sampleOpenedIndex("$rolled back"));
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store.openedMessageIndex(kSampleGroupSession, 1));
}

TYPED_TEST(CryptoStoreConformance, KeyRequestsRoundTrip)
{
    CryptoStore& store = *this->store;
    store.saveKeyRequest(sampleKeyRequest("r2", "s2"));
    store.saveKeyRequest(sampleKeyRequest("r1", "s1"));
    // The same request id as the first record, so the save updates that request and does not add
    // another.
    StoredKeyRequest unsent = sampleKeyRequest("r2", "s2");
    unsent.sent = false;
    store.saveKeyRequest(unsent);

    EXPECT_EQ(store.keyRequests(), (std::vector{sampleKeyRequest("r1", "s1"), unsent}));
    // Requests are saved and deleted by request id but found here by room and session, so a store
    // has to support both ways in.
    EXPECT_EQ(store.keyRequest("!room:example.org", "s2"), unsent);
    EXPECT_FALSE(store.keyRequest("!other:example.org", "s2"));
    store.deleteKeyRequest("r2");
    EXPECT_FALSE(store.keyRequest("!room:example.org", "s2"));
    EXPECT_EQ(store.keyRequests().size(), 1u);
}

TYPED_TEST(CryptoStoreConformance, TransactionKeepsAllOrNothing)
{
    CryptoStore& store = *this->store;
    store.saveAccountPickle("before");
    store.saveTrackedUser({"@kept:example.org", true});

    // Touches several kinds of record, with an overwrite, an insertion and a removal, so a
    // rollback that covered only some of them would show.
    EXPECT_THROW(store.transaction([&] {
        store.saveAccountPickle("during");
        store.replaceDevices("@alice:example.org", {sampleDevice("@alice:example.org", "DEV")});
        store.removeTrackedUser("@kept:example.org");
        // The inner transaction has finished normally when the outer one throws. Had it committed
        // by itself, the Olm session would still be there.
        store.transaction([&] { store.saveOlmSession(sampleOlmSession("sender", "inner", 1)); });
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.accountPickle(), "before");
    EXPECT_TRUE(store.devices("@alice:example.org").empty());
    EXPECT_EQ(store.trackedUsers().size(), 1u);
    // The inner transaction joined the outer one and went with it.
    EXPECT_TRUE(store.olmSessions("sender").empty());

    // The same nesting without an exception: the end of the inner transaction must not stop the
    // outer one from committing both writes.
    store.transaction([&] {
        store.saveAccountPickle("after");
        store.transaction([&] { store.saveOlmSession(sampleOlmSession("sender", "inner", 1)); });
    });
    EXPECT_EQ(store.accountPickle(), "after");
    EXPECT_EQ(store.olmSessions("sender").size(), 1u);
}

TYPED_TEST(CryptoStoreConformance, ForgettingTheOwnDeviceKeepsWhatOtherDevicesCanUse)
{
    CryptoStore& store = *this->store;
    fillStore(store);
    // A second device of the same user, to show that just the own device's record goes and not the
    // user's whole list.
    store.saveDevice(sampleDevice("@alice:example.org", "OTHER"));
    // Marked before forgetting, so the later check can tell whether the mark survived.
    store.markInboundGroupSessionsBackedUp("1", {kSampleGroupSession});
    store.forgetOwnDevice();

    // From here to the key requests are the records tied to the device itself: account, owner, Olm
    // sessions, outbound sessions and requests. They must all be gone.
    EXPECT_FALSE(store.accountPickle());
    EXPECT_FALSE(store.deviceKeysUploaded());
    EXPECT_FALSE(store.accountOwner());
    EXPECT_EQ(store.devices("@alice:example.org"), std::vector{sampleDevice("@alice:example.org", "OTHER")});
    EXPECT_TRUE(store.olmSessions("sender").empty());
    EXPECT_EQ(store.olmSessionCount(), 0u);
    EXPECT_FALSE(store.outboundGroupSession("!room:example.org"));
    EXPECT_TRUE(store.keyRequests().empty());

    // What follows does not depend on the own device and has to stay intact, inbound sessions
    // above all, since they are what old messages are read with.
    EXPECT_EQ(store.inboundGroupSessionCount(), 1u);
    EXPECT_EQ(store.inboundGroupSession("!room:example.org", "megolm session"),
              sampleInboundSession("!room:example.org", "megolm session"));
    // The session is still stored, as the count above shows, so an empty list means its backup
    // mark was kept.
    EXPECT_TRUE(store.inboundGroupSessionsToBackUp("1", 10).empty());
    // The record of opened indexes stays with the inbound session it describes.
    EXPECT_EQ(store.openedMessageIndex(kSampleGroupSession, 3), sampleOpenedIndex("$opened"));
    EXPECT_EQ(store.trackedUsers(), (std::vector<TrackedUser>{{"@alice:example.org", false}}));
    EXPECT_EQ(store.crossSigningKeys("@alice:example.org"),
              std::vector{sampleCrossSigningKey("@alice:example.org", "master key")});
    EXPECT_EQ(store.crossSigningSeeds(), sampleCrossSigningSeeds("sample"));
    EXPECT_EQ(store.enabledBackup(), sampleBackup("1"));
}

TYPED_TEST(CryptoStoreConformance, ClearForgetsEverything)
{
    CryptoStore& store = *this->store;
    fillStore(store);
    // Unlike forgetOwnDevice, this also drops inbound sessions, opened indexes, cross-signing
    // data, tracked users and the backup.
    store.clear();

    EXPECT_FALSE(store.accountPickle());
    EXPECT_FALSE(store.accountOwner());
    EXPECT_FALSE(store.deviceKeysUploaded());
    EXPECT_TRUE(store.devices("@alice:example.org").empty());
    EXPECT_TRUE(store.crossSigningKeys("@alice:example.org").empty());
    EXPECT_TRUE(store.trackedUsers().empty());
    EXPECT_TRUE(store.olmSessions("sender").empty());
    EXPECT_TRUE(store.inboundGroupSessions("!room:example.org").empty());
    // Counts cannot be negative, so a sum of zero means both are zero, whichever sender or room a
    // leftover might belong to.
    EXPECT_EQ(store.olmSessionCount() + store.inboundGroupSessionCount(), 0u);
    EXPECT_FALSE(store.outboundGroupSession("!room:example.org"));
    EXPECT_TRUE(store.keyRequests().empty());
    EXPECT_FALSE(store.crossSigningSeeds());
    EXPECT_FALSE(store.enabledBackup());
    EXPECT_FALSE(store.openedMessageIndex(kSampleGroupSession, 3));

    // The store must stay usable after clearing. Filling it again would fail if, for instance, the
    // SQLite store had dropped its tables without creating them anew.
    fillStore(store);
    EXPECT_EQ(store.accountPickle(), "account pickle");
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
