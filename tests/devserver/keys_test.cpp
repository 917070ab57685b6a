#include "platform/matrix/crypto/signed_json.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/devserver/signing_key.h"
#include "tests/support/next_signal.h"


#include <algorithm>

namespace tessaly::devserver::testing {
namespace {

const QByteArray kKeys = "/_matrix/client/v3/keys/";

bool listed(const Json& list, const std::string& userId)
{
    return std::find(list.begin(), list.end(), userId) != list.end();
}

class KeysTest : public DevserverTest {
protected:
    Client signIn(const std::string& localpart, const Json& extra = Json::object())
    {
        Json request = {{"type", "m.login.password"}, {"user", localpart}, {"password", "secret-pass"}};
        request.update(extra);
        const HttpResult login = call("POST", "/_matrix/client/v3/login", request);
        EXPECT_EQ(login.status, 200) << login.body.toStdString();
        return whoami(login.json().value("access_token", ""));
    }

    // A one-time or fallback key signed by the client's device.
    static Json signedKey(const Client& client, const std::string& key, bool fallback = false)
    {
        Json out = {{"key", key}};
        if (fallback)
            out["fallback"] = true;
        return SigningKey(client.deviceId).sign(out, client.userId, client.deviceId);
    }

    HttpResult upload(const Client& client, const Json& body) { return call("POST", kKeys + "upload", body, client.token); }

    Json claim(const Client& by, const Client& of)
    {
        const HttpResult result = call("POST", kKeys + "claim",
                                       {{"one_time_keys", {{of.userId, {{of.deviceId, "signed_curve25519"}}}}}}, by.token);
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.json()["one_time_keys"];
    }

    Json query(const Client& by, const Json& deviceKeys)
    {
        const HttpResult result = call("POST", kKeys + "query", {{"device_keys", deviceKeys}}, by.token);
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.json();
    }

    Json sync(const Client& client, const std::string& since = {})
    {
        const QByteArray target = since.empty() ? QByteArray("/_matrix/client/v3/sync")
                                                : "/_matrix/client/v3/sync?since=" + path(since);
        const HttpResult result = call("GET", target, nullptr, client.token);
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.json();
    }

    HttpResult sendToDevice(const Client& from, const std::string& txnId, const Json& messages)
    {
        return call("PUT", "/_matrix/client/v3/sendToDevice/m.room_key_request/" + path(txnId), {{"messages", messages}},
                    from.token);
    }

    void join(const Client& client, const std::string& roomId)
    {
        ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId), Json::object(), client.token).status, 200);
    }

    // A public room of `owner` that `peer` joined.
    std::string sharedRoom(const Client& owner, const Client& peer)
    {
        const std::string roomId = createRoom(owner.token, {{"preset", "public_chat"}});
        join(peer, roomId);
        return roomId;
    }
};

TEST_F(KeysTest, UploadedDeviceKeysAreQueriedAsSentWithTheDisplayName)
{
    signUp("an");
    const Client an = signIn("an", {{"initial_device_display_name", "Máy tính của An"}});
    const Client binh = signUp("binh");
    const Json sent = signedDeviceKeys(an);
    const HttpResult uploaded =
        upload(an, {{"device_keys", sent},
                    {"one_time_keys", {{"signed_curve25519:AAAA", signedKey(an, "k1")}, {"signed_curve25519:AAAB", signedKey(an, "k2")},
                                       {"curve25519:AAAC", "bare-key"}}}});
    ASSERT_EQ(uploaded.status, 200) << uploaded.body.toStdString();
    EXPECT_EQ(uploaded.json()["one_time_key_counts"], Json({{"signed_curve25519", 2}, {"curve25519", 1}}));

    const Json all = query(binh, {{an.userId, Json::array()}, {"@nobody:localhost", Json::array()}});
    ASSERT_EQ(all["device_keys"][an.userId].size(), 1u) << "the registration device uploaded nothing";
    Json keys = all["device_keys"][an.userId][an.deviceId];
    EXPECT_EQ(keys["unsigned"]["device_display_name"], "Máy tính của An");
    keys.erase("unsigned");
    EXPECT_EQ(keys.dump(), sent.dump()) << "keys and signatures come back byte for byte";
    EXPECT_EQ(all["device_keys"]["@nobody:localhost"], Json::object());
    EXPECT_EQ(all["failures"], Json::object());
    for (const char* section : {"master_keys", "self_signing_keys", "user_signing_keys"})
        EXPECT_TRUE(all[section].is_object()) << section;

    EXPECT_EQ(query(binh, {{an.userId, {"OTHER"}}})["device_keys"][an.userId], Json::object());
    EXPECT_TRUE(query(binh, {{an.userId, {an.deviceId}}})["device_keys"][an.userId].contains(an.deviceId));

    const Json claimed = claim(binh, an)[an.userId][an.deviceId];
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed.begin().key().rfind("signed_curve25519:", 0), 0u);
    EXPECT_EQ(claimed.begin().value()["signatures"][an.userId].size(), 1u);
    EXPECT_EQ(sync(an)["device_one_time_keys_count"]["signed_curve25519"], 1);
}

TEST_F(KeysTest, ClaimsTakeOneTimeKeysThenHandOutTheFallbackKey)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    ASSERT_EQ(upload(an, {{"device_keys", signedDeviceKeys(an)},
                          {"one_time_keys", {{"signed_curve25519:AAAA", signedKey(an, "once")}}},
                          {"fallback_keys", {{"signed_curve25519:FFFF", signedKey(an, "spare", true)}}}})
                  .status,
              200);
    Json synced = sync(an);
    EXPECT_EQ(synced["device_one_time_keys_count"]["signed_curve25519"], 1);
    EXPECT_EQ(synced["device_unused_fallback_key_types"], Json::array({"signed_curve25519"}));

    const Json first = claim(binh, an)[an.userId][an.deviceId];
    EXPECT_EQ(first["signed_curve25519:AAAA"]["key"], "once");
    synced = sync(an, synced["next_batch"]);
    EXPECT_EQ(synced["device_one_time_keys_count"]["signed_curve25519"], 0);
    EXPECT_EQ(synced["device_unused_fallback_key_types"], Json::array({"signed_curve25519"}));

    for (int round = 0; round < 2; ++round) {
        const Json fallback = claim(binh, an)[an.userId][an.deviceId];
        EXPECT_EQ(fallback["signed_curve25519:FFFF"]["key"], "spare") << "round " << round;
    }
    synced = sync(an, synced["next_batch"]);
    EXPECT_EQ(synced["device_unused_fallback_key_types"], Json::array());

    // A new fallback key is unused again; claims for unknown algorithms find nothing.
    ASSERT_EQ(upload(an, {{"fallback_keys", {{"signed_curve25519:GGGG", signedKey(an, "fresh", true)}}}}).status, 200);
    EXPECT_EQ(claim(binh, an)[an.userId][an.deviceId]["signed_curve25519:GGGG"]["key"], "fresh");
    const HttpResult other = call("POST", kKeys + "claim", {{"one_time_keys", {{an.userId, {{an.deviceId, "other.alg"}}}}}}, binh.token);
    EXPECT_EQ(other.json()["one_time_keys"], Json::object());
}

TEST_F(KeysTest, ToDeviceMessagesStayUntilASyncAcknowledgesThem)
{
    const Client an = signUp("an");
    const Client anPhone = signIn("an");
    const Client binh = signUp("binh");
    const std::string since = sync(an)["next_batch"];
    const std::string phoneSince = sync(anPhone)["next_batch"];
    const Json content = {{"action", "request"}, {"body", "khoá phòng"}};
    ASSERT_EQ(sendToDevice(binh, "td1", {{an.userId, {{"*", content}}}}).status, 200);
    EXPECT_EQ(sendToDevice(binh, "td1", {{an.userId, {{"*", content}}}}).body, "{}") << "a retried transaction";

    const Json first = sync(an, since);
    const Json expected = Json::array({{{"sender", binh.userId}, {"type", "m.room_key_request"}, {"content", content}}});
    EXPECT_EQ(first["to_device"]["events"], expected);
    EXPECT_EQ(sync(an, since)["to_device"]["events"], expected) << "the answer may have been lost";
    const Json acknowledged = sync(an, first["next_batch"]);
    EXPECT_EQ(acknowledged["to_device"]["events"], Json::array());
    EXPECT_EQ(sync(an, since)["to_device"]["events"], Json::array()) << "gone once acknowledged";

    EXPECT_EQ(sync(anPhone, phoneSince)["to_device"]["events"], expected) << "every device has its own queue";

    ASSERT_EQ(sendToDevice(binh, "td2", {{an.userId, {{anPhone.deviceId, {{"only", "phone"}}}}},
                                         {"@nobody:localhost", {{"*", content}}}})
                  .status,
              200);
    EXPECT_EQ(sync(an, acknowledged["next_batch"])["to_device"]["events"], Json::array());
    EXPECT_EQ(sync(anPhone, phoneSince)["to_device"]["events"].back()["content"], Json({{"only", "phone"}}));
}

TEST_F(KeysTest, ToDeviceMessagesWakeOrSkipTheLongPoll)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    const std::string since = sync(an)["next_batch"];

    // The polls ask to wait longer than the test awaits an answer: one that
    // comes was woken or skipped, never timed out.
    HttpConnection waiting(port_);
    ASSERT_TRUE(waiting.sendRaw(HttpConnection::buildRequest(
        "GET", "/_matrix/client/v3/sync?timeout=300000&since=" + path(since), {}, an.token)));
    ASSERT_EQ(sendToDevice(binh, "w1", {{an.userId, {{an.deviceId, {{"n", 1}}}}}}).status, 200);
    const auto woken = waiting.readResponse(tessaly::testing::kAwaitCeilingMs);
    ASSERT_TRUE(woken.has_value());
    EXPECT_EQ(woken->json()["to_device"]["events"][0]["content"]["n"], 1);

    // Still unacknowledged: a long-poll from the same token answers at once.
    ASSERT_TRUE(waiting.sendRaw(HttpConnection::buildRequest(
        "GET", "/_matrix/client/v3/sync?timeout=300000&since=" + path(since), {}, an.token)));
    const auto again = waiting.readResponse(tessaly::testing::kAwaitCeilingMs);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->json()["to_device"]["events"].size(), 1u);
}

TEST_F(KeysTest, DeviceListsFollowKeyChangesAndSharedRooms)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    const Client chi = signUp("chi");
    const std::string roomId = sharedRoom(an, binh);
    const std::string start = sync(binh)["next_batch"];
    const std::string anStart = sync(an)["next_batch"];

    ASSERT_EQ(upload(an, {{"device_keys", signedDeviceKeys(an)}}).status, 200);
    ASSERT_EQ(upload(chi, {{"device_keys", signedDeviceKeys(chi)}}).status, 200);
    const Json afterUpload = sync(binh, start);
    EXPECT_EQ(afterUpload["device_lists"]["changed"], Json::array({an.userId})) << "chi shares no room with binh";
    EXPECT_TRUE(listed(sync(an, anStart)["device_lists"]["changed"], an.userId)) << "the uploader sees itself";

    ASSERT_EQ(upload(an, {{"device_keys", signedDeviceKeys(an)}}).status, 200);
    const Json unchanged = sync(binh, afterUpload["next_batch"]);
    EXPECT_EQ(unchanged["device_lists"]["changed"], Json::array()) << "the same keys again change nothing";

    join(chi, roomId);
    const Json chiJoined = sync(binh, unchanged["next_batch"]);
    EXPECT_TRUE(listed(chiJoined["device_lists"]["changed"], chi.userId)) << "a new room peer";

    ASSERT_EQ(call("POST", "/_matrix/client/v3/rooms/" + path(roomId) + "/leave", Json::object(), binh.token).status, 200);
    const Json left = sync(an, anStart);
    EXPECT_TRUE(listed(left["device_lists"]["left"], binh.userId));
    EXPECT_FALSE(listed(left["device_lists"]["left"], chi.userId));

    const auto changes = [&](const std::string& from, const std::string& to) {
        return call("GET", kKeys + "changes?from=" + path(from) + "&to=" + path(to), nullptr, binh.token).json();
    };
    const std::string end = left["next_batch"];
    EXPECT_EQ(changes(start, afterUpload["next_batch"]), Json({{"changed", {an.userId}}, {"left", Json::array()}}));
    EXPECT_EQ(changes(start, end), Json({{"changed", Json::array()}, {"left", {an.userId}}}))
        << "binh left the only room shared with an";
    EXPECT_EQ(changes(end, end), Json({{"changed", Json::array()}, {"left", Json::array()}}));
}

// The keys of an invented device are the server's own: signed by themselves, by no key of the user.
TEST_F(KeysTest, ADeviceTheServerInventsIsQueriedSelfSignedAndChangesTheList)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    sharedRoom(an, binh);
    const std::string start = sync(binh)["next_batch"];
    const HttpResult invented =
        call("POST", "/_devserver/keys/v1/invent_device", {{"user_id", an.userId}, {"device_id", "GHOST"}});
    ASSERT_EQ(invented.status, 200) << invented.body.toStdString();

    const Json keys = query(binh, {{an.userId, Json::array()}})["device_keys"][an.userId]["GHOST"];
    EXPECT_EQ(keys, invented.json()["device_keys"]);
    EXPECT_EQ(keys["user_id"], an.userId);
    EXPECT_EQ(keys["device_id"], "GHOST");
    const std::string signingKey = keys["keys"].value("ed25519:GHOST", "");
    EXPECT_EQ(keys["keys"].value("curve25519:GHOST", "").size(), 43u);
    EXPECT_TRUE(platform::matrix::crypto::hasValidSignature(keys, an.userId, "GHOST", signingKey));
    EXPECT_EQ(keys["signatures"].size(), 1u);
    EXPECT_EQ(keys["signatures"][an.userId].size(), 1u);
    EXPECT_TRUE(listed(sync(binh, start)["device_lists"]["changed"], an.userId));
    EXPECT_EQ(query(binh, {{an.userId, {an.deviceId}}})["device_keys"][an.userId], Json::object())
        << "asked for another device, the invented one stays out";
    EXPECT_EQ(claim(binh, Client{"", an.userId, "GHOST"})[an.userId], nullptr) << "it has no one-time keys";

    const QByteArray invent = "/_devserver/keys/v1/invent_device";
    EXPECT_EQ(call("POST", invent, {{"user_id", "@nobody:localhost"}, {"device_id", "X"}}).status, 404);
    EXPECT_EQ(call("POST", invent, {{"user_id", an.userId}}).status, 400);
}

TEST_F(KeysTest, SigningADeviceOutDropsItsKeysAndMessages)
{
    const Client an = signUp("an");
    const Client anPhone = signIn("an");
    const Client binh = signUp("binh");
    sharedRoom(an, binh);
    ASSERT_EQ(upload(anPhone, {{"device_keys", signedDeviceKeys(anPhone)},
                               {"one_time_keys", {{"signed_curve25519:AAAA", signedKey(anPhone, "k")}}}})
                  .status,
              200);
    ASSERT_EQ(sendToDevice(binh, "g1", {{an.userId, {{anPhone.deviceId, {{"n", 1}}}}}}).status, 200);
    const std::string since = sync(binh)["next_batch"];

    ASSERT_EQ(call("POST", "/_matrix/client/v3/logout", Json::object(), anPhone.token).status, 200);
    EXPECT_EQ(query(binh, {{an.userId, Json::array()}})["device_keys"][an.userId], Json::object());
    EXPECT_EQ(claim(binh, anPhone), Json::object());
    EXPECT_TRUE(listed(sync(binh, since)["device_lists"]["changed"], an.userId));

    const Client again = signIn("an", {{"device_id", anPhone.deviceId}});
    ASSERT_EQ(again.deviceId, anPhone.deviceId);
    const Json fresh = sync(again);
    EXPECT_EQ(fresh["to_device"]["events"], Json::array());
    EXPECT_EQ(fresh["device_one_time_keys_count"]["signed_curve25519"], 0);
}

TEST_F(KeysTest, BadInputIsRefusedAndChangesNothing)
{
    const Client an = signUp("an");
    ASSERT_EQ(upload(an, {{"device_keys", signedDeviceKeys(an)}, {"one_time_keys", {{"signed_curve25519:AAAA", signedKey(an, "k")}}}})
                  .status,
              200);
    Json otherUser = signedDeviceKeys(an);
    otherUser["user_id"] = "@binh:localhost";
    Json otherDevice = signedDeviceKeys(an);
    otherDevice["device_id"] = "ELSEWHERE";
    Json unnamed = signedDeviceKeys(an);
    unnamed.erase("user_id");
    Json numericKeys = signedDeviceKeys(an);
    numericKeys["keys"] = {{"curve25519:X", 5}};
    Json badUnsigned = signedDeviceKeys(an);
    badUnsigned["unsigned"] = "note";
    const Json good = signedDeviceKeys(an, "new-curve-key");
    struct Case {
        QByteArray method;
        QByteArray target;
        Json body;
        int status;
        const char* errcode;
    };
    const QByteArray toDevice = "/_matrix/client/v3/sendToDevice/m.test/";
    const Case cases[] = {
        {"POST", kKeys + "upload", {{"device_keys", otherUser}}, 400, "M_INVALID_PARAM"},
        {"POST", kKeys + "upload", {{"device_keys", otherDevice}}, 400, "M_INVALID_PARAM"},
        {"POST", kKeys + "upload", {{"device_keys", unnamed}}, 400, "M_INVALID_PARAM"},
        {"POST", kKeys + "upload", {{"device_keys", "keys"}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "upload", {{"device_keys", numericKeys}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "upload", {{"device_keys", badUnsigned}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "upload", {{"device_keys", good}, {"one_time_keys", Json::array()}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "upload", {{"device_keys", good}, {"one_time_keys", {{"nocolon", "k"}}}}, 400, "M_INVALID_PARAM"},
        {"POST", kKeys + "upload", {{"one_time_keys", {{"signed_curve25519:B", 7}}}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "upload", {{"one_time_keys", {{"signed_curve25519:AAAA", signedKey(an, "other")}}}}, 400, "M_UNKNOWN"},
        {"POST", kKeys + "upload", {{"fallback_keys", "k"}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "query", Json::object(), 400, "M_MISSING_PARAM"},
        {"POST", kKeys + "query", {{"device_keys", {{an.userId, "all"}}}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "query", {{"device_keys", Json::object()}, {"timeout", "soon"}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "claim", {{"one_time_keys", {{an.userId, Json::array()}}}}, 400, "M_BAD_JSON"},
        {"POST", kKeys + "claim", {{"one_time_keys", {{an.userId, {{an.deviceId, 5}}}}}}, 400, "M_BAD_JSON"},
        {"GET", kKeys + "changes?from=s1", nullptr, 400, "M_MISSING_PARAM"},
        {"GET", kKeys + "changes?from=garbage&to=s1", nullptr, 400, "M_INVALID_PARAM"},
        {"PUT", toDevice + "t1", Json::object(), 400, "M_MISSING_PARAM"},
        {"PUT", toDevice + "t2", {{"messages", {{an.userId, Json::array()}}}}, 400, "M_BAD_JSON"},
        {"PUT", toDevice + "t3", {{"messages", {{an.userId, {{"*", "hi"}}}}}}, 400, "M_BAD_JSON"},
        {"PUT", toDevice + "bad%20txn", {{"messages", Json::object()}}, 400, "M_INVALID_PARAM"},
    };
    for (const Case& c : cases) {
        const HttpResult result = call(c.method, c.target, c.body, an.token);
        EXPECT_EQ(result.status, c.status) << c.target.toStdString() << " " << c.body.dump();
        EXPECT_EQ(result.errcode(), c.errcode) << c.target.toStdString() << " " << c.body.dump();
        EXPECT_FALSE(result.json().value("error", "").empty()) << c.target.toStdString();
    }
    EXPECT_EQ(query(an, {{an.userId, Json::array()}})["device_keys"][an.userId][an.deviceId]["keys"],
              signedDeviceKeys(an)["keys"])
        << "valid device keys next to bad one-time keys were not stored";
    EXPECT_EQ(claim(an, an)[an.userId][an.deviceId]["signed_curve25519:AAAA"]["key"], "k");
    EXPECT_EQ(sendToDevice(an, "t3", {{an.userId, {{"*", {{"ok", true}}}}}}).status, 200)
        << "a refused transaction id stays free";

    for (const auto& [method, target] : {std::pair<QByteArray, QByteArray>{"POST", kKeys + "upload"},
                                         {"POST", kKeys + "query"},
                                         {"POST", kKeys + "claim"},
                                         {"GET", kKeys + "changes?from=s1&to=s2"},
                                         {"PUT", toDevice + "t9"}}) {
        const HttpResult result = call(method, target, Json::object());
        EXPECT_EQ(result.status, 401) << target.toStdString();
        EXPECT_EQ(result.errcode(), "M_MISSING_TOKEN") << target.toStdString();
    }
}

TEST_F(KeysTest, UploadsNotSignedByTheDeviceAreRefusedWhole)
{
    const Client an = signUp("an");
    const SigningKey stranger("stranger");
    const Json good = signedDeviceKeys(an);
    Json swappedKey = good;
    swappedKey["keys"]["curve25519:" + an.deviceId] = "swapped-curve";
    Json unsignedKeys = good;
    unsignedKeys.erase("signatures");
    Json swappedOneTimeKey = signedKey(an, "k");
    swappedOneTimeKey["key"] = "swapped";
    const Json strangersKey = stranger.sign({{"key", "k"}}, an.userId, an.deviceId);
    const Json cases[] = {
        {{"device_keys", swappedKey}},
        {{"device_keys", stranger.sign(unsignedKeys, an.userId, an.deviceId)}},
        {{"device_keys", unsignedKeys}},
        {{"device_keys", good}, {"one_time_keys", {{"signed_curve25519:A", swappedOneTimeKey}}}},
        {{"device_keys", good}, {"one_time_keys", {{"signed_curve25519:A", strangersKey}}}},
        {{"device_keys", good}, {"fallback_keys", {{"signed_curve25519:F", stranger.sign({{"key", "f"}, {"fallback", true}}, an.userId, an.deviceId)}}}},
        {{"one_time_keys", {{"signed_curve25519:A", signedKey(an, "k")}}}},
    };
    for (const Json& body : cases) {
        const HttpResult result = upload(an, body);
        EXPECT_EQ(result.status, 400) << body.dump();
        EXPECT_EQ(result.errcode(), "M_INVALID_SIGNATURE") << body.dump();
    }
    EXPECT_EQ(query(an, {{an.userId, Json::array()}})["device_keys"][an.userId], Json::object());
    EXPECT_EQ(claim(an, an), Json::object());

    Json annotated = good;
    annotated["unsigned"] = {{"note", "not signed"}};
    const HttpResult accepted =
        upload(an, {{"device_keys", annotated}, {"one_time_keys", {{"signed_curve25519:A", signedKey(an, "k")}}}});
    EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
    EXPECT_EQ(upload(an, {{"one_time_keys", {{"signed_curve25519:B", strangersKey}}}}).errcode(), "M_INVALID_SIGNATURE")
        << "checked against the stored device key";
    EXPECT_EQ(upload(an, {{"fallback_keys", {{"signed_curve25519:F", signedKey(an, "f", true)}}}}).status, 200);
}

using KeysPersistenceTest = WithDatabase<KeysTest>;

TEST_F(KeysPersistenceTest, KeysAndWaitingMessagesSurviveARestart)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    const Json sent = signedDeviceKeys(an);
    ASSERT_EQ(upload(an, {{"device_keys", sent},
                          {"one_time_keys", {{"signed_curve25519:AAAA", signedKey(an, "k")}}},
                          {"fallback_keys", {{"signed_curve25519:FFFF", signedKey(an, "f", true)}}}})
                  .status,
              200);
    const std::string since = sync(an)["next_batch"];
    ASSERT_EQ(sendToDevice(binh, "p1", {{an.userId, {{an.deviceId, {{"kept", true}}}}}}).status, 200);

    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    const Json synced = sync(an, since);
    EXPECT_EQ(synced["to_device"]["events"][0]["content"], Json({{"kept", true}}));
    EXPECT_EQ(synced["device_one_time_keys_count"]["signed_curve25519"], 1);
    Json keys = query(binh, {{an.userId, Json::array()}})["device_keys"][an.userId][an.deviceId];
    keys.erase("unsigned");
    EXPECT_EQ(keys.dump(), sent.dump());
    EXPECT_EQ(claim(binh, an)[an.userId][an.deviceId]["signed_curve25519:AAAA"]["key"], "k");
    EXPECT_EQ(claim(binh, an)[an.userId][an.deviceId]["signed_curve25519:FFFF"]["key"], "f");
    EXPECT_EQ(sendToDevice(binh, "p1", {{an.userId, {{an.deviceId, {{"kept", false}}}}}}).status, 200);
    EXPECT_EQ(sync(an, synced["next_batch"])["to_device"]["events"], Json::array()) << "the transaction was remembered";

    ASSERT_EQ(sendToDevice(binh, "p2", {{an.userId, {{an.deviceId, {{"n", 2}}}}}}).status, 200);
    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    // Only syncs until the next restart: the acknowledgement alone must be saved.
    const Json delivered = sync(an, since);
    ASSERT_EQ(delivered["to_device"]["events"].size(), 1u);
    sync(an, delivered["next_batch"]);
    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sync(an, since)["to_device"]["events"], Json::array());
}

} // namespace
} // namespace tessaly::devserver::testing
