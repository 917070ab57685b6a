/*
 * Feeds hand-built sync answers with m.receipt events into a MatrixStore on disk and checks which
 * receipt of each user is kept. The receive() helper wraps receipt contents into a sync, which
 * SyncChanges parses and the store applies; state() reads the outcome back through Room, and some
 * tests also ask the store for one user in one thread. Receipts pile up in the store across
 * receive() calls, so the order of those calls is part of each test.
 */
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

const std::string kRoom = "!room:example.org";
const std::string kMe = "@me:example.org";
const std::string kAn = "@an:example.org";
const std::string kBinh = "@binh:example.org";

// Without a threadId the thread_id key is left out rather than set to null, which makes the
// receipt unthreaded. With "main" it counts for the main thread, with an event id such as "$root"
// for that thread.
Json read(long long ts, std::optional<std::string> threadId = std::nullopt)
{
    Json data{{"ts", ts}};
    if (threadId)
        data["thread_id"] = *threadId;
    return data;
}

class LatestReceiptsTest : public ::testing::Test {
protected:
    // Names kMe as the account's own user; the states expected below leave that user's receipts
    // out.
    void SetUp() override { store_.storeClientRecord({{"user_id", kMe}}); }

    // One sync whose ephemeral section carries these m.receipt contents.
    void receive(std::vector<Json> contents)
    {
        Json events = Json::array();
        for (Json& content : contents)
            events.push_back({{"type", "m.receipt"}, {"content", std::move(content)}});
        const Json sync{{"next_batch", "s" + std::to_string(++batch_)},
                        {"rooms", {{"join", {{kRoom, {{"ephemeral", {{"events", events}}}}}}}}}};
        store_.applySync(SyncChanges::parse(sync));
    }
    LatestReceiptState state() { return Room(store_, kRoom).latestReceipts(); }

    QTemporaryDir dir_;
    // Must follow dir_: the path comes from it, and the store is destroyed before its directory is
    // removed.
    MatrixStore store_{dir_.filePath("account.db").toStdString()};
    int batch_ = 0;
};

TEST_F(LatestReceiptsTest, EachUsersLatestReceiptIsKeptPerScopeAcrossSyncsWithoutTheOwnOnes)
{
    receive({{{"$1", {{"m.read", {{kAn, read(100)}, {kMe, read(100)}, {kBinh, read(110, "main")}}}}}}});
    // kAn moves from $1 at 100 to $2 at 200. kBinh keeps $1 in the main thread, because the later
    // $r2 belongs to the thread $root.
    receive({{{"$2", {{"m.read", {{kAn, read(200)}}}, {"m.read.private", {{kMe, read(200)}}}}}},
             {{"$r2", {{"m.read", {{kBinh, read(210, "$root")}}}}}}});

    LatestReceiptState expected;
    expected.unthreaded = {{kAn, {"$2", 200}}};
    expected.mainThread = {{kBinh, {"$1", 110}}};
    expected.threads = {{"$root", {{kBinh, {"$r2", 210}}}}};
    EXPECT_EQ(state(), expected);
}

TEST_F(LatestReceiptsTest, AReceiptOlderThanTheKeptOneDoesNotReplaceIt)
{
    receive({{{"$2", {{"m.read", {{kAn, read(200)}}}}}}});
    receive({{{"$1", {{"m.read", {{kAn, read(100)}}}}}}});
    EXPECT_EQ(state().unthreaded, (ReceiptsByUser{{kAn, {"$2", 200}}}));
    receive({{{"$3", {{"m.read", {{kAn, read(200)}}}}}}});
    EXPECT_EQ(state().unthreaded, (ReceiptsByUser{{kAn, {"$3", 200}}})) << "the same time: the later report wins";
}

TEST_F(LatestReceiptsTest, MalformedReceiptsAreSkippedAndTheRestKept)
{
    // The malformed shapes are a string for an event's receipts, a ts that is text, a number for a
    // receipt, a string for the users and a receipt without ts.
    receive({{{"$bad", "not an object"},
              {"$1", {{"m.read", {{kAn, read(100)}, {kBinh, {{"ts", "soon"}}}, {"@c:example.org", 5}}}}},
              {"$2", {{"m.read", "nobody"}}},
              {"$3", {{"m.read", {{"@d:example.org", Json::object()}}}}}}});
    EXPECT_EQ(state(), (LatestReceiptState{{{kAn, {"$1", 100}}}, {}, {}}));
}

TEST_F(LatestReceiptsTest, ClearingTheSyncedDataForgetsTheReceipts)
{
    receive({{{"$1", {{"m.read", {{kAn, read(100)}}}}}}});
    receive({{{"$1", {{"m.read.private", {{kMe, read(100, "$root")}}}}}}});
    store_.clearSynced();
    EXPECT_EQ(state(), LatestReceiptState{});
    // Own receipts do not show in state(), so the private one has to be looked up directly.
    EXPECT_FALSE(store_.latestReceiptOf(kRoom, "$root", kMe));
}

TEST_F(LatestReceiptsTest, AUsersReceiptInAThreadIsTheLaterOfThePublicAndThePrivateOne)
{
    const auto own = [this] { return store_.latestReceiptOf(kRoom, "$root", kMe); };
    EXPECT_FALSE(own());
    receive({{{"$r1", {{"m.read", {{kMe, read(100, "$root")}, {kAn, read(500, "$root")}}}}}}});
    EXPECT_EQ(own(), (LatestReceipt{"$r1", 100}));
    receive({{{"$r2", {{"m.read.private", {{kMe, read(200, "$root")}}}}}}});
    EXPECT_EQ(own(), (LatestReceipt{"$r2", 200}));
    receive({{{"$r0", {{"m.read.private", {{kMe, read(50, "$root")}}}}}, {{"$r3", {{"m.read", {{kMe, read(300)}}}}}}}});
    EXPECT_EQ(own(), (LatestReceipt{"$r2", 200})) << "an older private one and an unthreaded one leave it";
    EXPECT_FALSE(store_.latestReceiptOf(kRoom, "$other", kMe));
    EXPECT_EQ(store_.latestReceiptOf(kRoom, "$root", kAn), (LatestReceipt{"$r1", 500}));
}

} // namespace
} // namespace tessaly::platform::matrix
