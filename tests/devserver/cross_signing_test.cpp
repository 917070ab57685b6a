#include "tests/devserver/devserver_fixture.h"
#include "tests/devserver/signing_key.h"

#include <algorithm>

namespace tessaly::devserver::testing {
namespace {

const QByteArray kKeysPath = "/_matrix/client/v3/keys/";

std::string publicKey(const std::string& name)
{
    return SigningKey(name).publicKey();
}

// The cross-signing key SigningKey(name), signed by SigningKey(signer) unless empty.
Json crossSigningKey(const std::string& userId, const std::string& usage, const std::string& name,
                     const std::string& signer = {})
{
    const Json key = {{"user_id", userId}, {"usage", {usage}}, {"keys", {{"ed25519:" + publicKey(name), publicKey(name)}}}};
    return signer.empty() ? key : SigningKey(signer).sign(key, userId);
}

class DevserverCrossSigningTest : public DevserverTest {
protected:
    // Master "<prefix>M", self-signing "<prefix>S" and user-signing "<prefix>U", the last two signed by the master.
    static Json keySet(const Client& client, const std::string& prefix)
    {
        return {{"master_key", crossSigningKey(client.userId, "master", prefix + "M")},
                {"self_signing_key", crossSigningKey(client.userId, "self_signing", prefix + "S", prefix + "M")},
                {"user_signing_key", crossSigningKey(client.userId, "user_signing", prefix + "U", prefix + "M")}};
    }

    // "an" with device keys and the key set "a", "binh" with the key set "b".
    std::pair<Client, Client> signUpCrossSigned()
    {
        const Client an = signUp("an");
        const Client binh = signUp("binh");
        EXPECT_EQ(call("POST", kKeysPath + "upload", {{"device_keys", signedDeviceKeys(an)}}, an.token).status, 200);
        EXPECT_EQ(uploadSigning(an, keySet(an, "a")).status, 200);
        EXPECT_EQ(uploadSigning(binh, keySet(binh, "b")).status, 200);
        return {an, binh};
    }

    HttpResult uploadSigning(const Client& client, const Json& body)
    {
        return call("POST", kKeysPath + "device_signing/upload", body, client.token);
    }

    HttpResult uploadSignatures(const Client& client, const Json& body)
    {
        return call("POST", kKeysPath + "signatures/upload", body, client.token);
    }

    Json query(const Client& by, const std::vector<std::string>& users)
    {
        Json wanted = Json::object();
        for (const std::string& user : users)
            wanted[user] = Json::array();
        const HttpResult result = call("POST", kKeysPath + "query", {{"device_keys", wanted}}, by.token);
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.json();
    }

    std::string nextBatch(const Client& client, const std::string& since = {})
    {
        return sync(client, since).value("next_batch", "");
    }

    Json sync(const Client& client, const std::string& since = {})
    {
        const QByteArray target = since.empty() ? QByteArray("/_matrix/client/v3/sync")
                                                : "/_matrix/client/v3/sync?since=" + path(since);
        return call("GET", target, nullptr, client.token).json();
    }
};

TEST_F(DevserverCrossSigningTest, TheFirstUploadNeedsNoAuthAndLaterOnesThePassword)
{
    const Client an = signUp("an");
    const HttpResult first = uploadSigning(an, keySet(an, "a1"));
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    EXPECT_EQ(query(an, {an.userId})["master_keys"][an.userId], keySet(an, "a1")["master_key"]);

    const HttpResult challenge = uploadSigning(an, keySet(an, "a2"));
    ASSERT_EQ(challenge.status, 401);
    const Json flows = challenge.json()["flows"];
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0]["stages"], Json::array({"m.login.password"}));
    const std::string session = challenge.json().value("session", "");
    ASSERT_FALSE(session.empty());

    Json replaced = keySet(an, "a2");
    replaced["auth"] = {{"type", "m.login.password"}, {"session", session}, {"password", "wrong"},
                        {"identifier", {{"type", "m.id.user"}, {"user", "an"}}}};
    EXPECT_EQ(uploadSigning(an, replaced).status, 401) << "a wrong password";
    EXPECT_EQ(query(an, {an.userId})["master_keys"][an.userId]["keys"], keySet(an, "a1")["master_key"]["keys"]);

    replaced["auth"]["password"] = "secret-pass";
    ASSERT_EQ(uploadSigning(an, replaced).status, 200);
    EXPECT_EQ(query(an, {an.userId})["self_signing_keys"][an.userId], keySet(an, "a2")["self_signing_key"]);
}

TEST_F(DevserverCrossSigningTest, TheUserSigningKeyIsOnlyShownToItsOwner)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    ASSERT_EQ(uploadSigning(an, keySet(an, "a")).status, 200);

    Json own = query(an, {an.userId});
    EXPECT_EQ(own["user_signing_keys"][an.userId], keySet(an, "a")["user_signing_key"]);
    Json other = query(binh, {an.userId});
    EXPECT_EQ(other["master_keys"][an.userId], keySet(an, "a")["master_key"]);
    EXPECT_EQ(other["self_signing_keys"][an.userId], keySet(an, "a")["self_signing_key"]);
    EXPECT_EQ(other["user_signing_keys"], Json::object());
}

TEST_F(DevserverCrossSigningTest, UploadedSignaturesAppearInQueries)
{
    const auto [an, binh] = signUpCrossSigned();

    const Json signedDevice = SigningKey("aS").sign(signedDeviceKeys(an), an.userId);
    const Json signedMaster = SigningKey(an.deviceId).sign(keySet(an, "a")["master_key"], an.userId, an.deviceId);
    const Json binhMaster = SigningKey("aU").sign(keySet(binh, "b")["master_key"], an.userId);
    const HttpResult result = uploadSignatures(an, {{an.userId, {{an.deviceId, signedDevice}, {publicKey("aM"), signedMaster}}},
                                                    {binh.userId, {{publicKey("bM"), binhMaster}}}});
    ASSERT_EQ(result.status, 200) << result.body.toStdString();
    EXPECT_EQ(result.json()["failures"], Json::object());

    Json seen = query(binh, {an.userId, binh.userId});
    const Json deviceSignatures = seen["device_keys"][an.userId][an.deviceId]["signatures"][an.userId];
    EXPECT_EQ(deviceSignatures, signedDevice["signatures"][an.userId]);
    EXPECT_EQ(seen["master_keys"][an.userId]["signatures"][an.userId], signedMaster["signatures"][an.userId]);
    EXPECT_EQ(seen["master_keys"][binh.userId]["signatures"][an.userId], binhMaster["signatures"][an.userId]);

    // Uploading the same device keys again keeps the signatures; new identity keys drop them.
    ASSERT_EQ(call("POST", kKeysPath + "upload", {{"device_keys", signedDeviceKeys(an)}}, an.token).status, 200);
    const std::string sskId = "ed25519:" + publicKey("aS");
    EXPECT_TRUE(query(binh, {an.userId})["device_keys"][an.userId][an.deviceId]["signatures"][an.userId].contains(sskId));
    ASSERT_EQ(call("POST", kKeysPath + "upload", {{"device_keys", signedDeviceKeys(an, "new-curve")}}, an.token).status, 200);
    EXPECT_FALSE(query(binh, {an.userId})["device_keys"][an.userId][an.deviceId]["signatures"][an.userId].contains(sskId));
}

TEST_F(DevserverCrossSigningTest, SignaturesOfUnknownOrForeignKeysAreReportedPerKey)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    ASSERT_EQ(uploadSigning(an, keySet(an, "a")).status, 200);
    ASSERT_EQ(uploadSigning(binh, keySet(binh, "b")).status, 200);
    const Json binhMaster = SigningKey("aS").sign(keySet(binh, "b")["master_key"], an.userId);
    const Json binhSelf = SigningKey("aU").sign(keySet(binh, "b")["self_signing_key"], an.userId);
    Json altered = keySet(an, "a")["master_key"];
    altered["keys"] = {{"ed25519:" + publicKey("aM"), "other"}};
    altered = SigningKey("x").sign(altered, an.userId);
    Json unsignedSelf = keySet(an, "a")["self_signing_key"];
    unsignedSelf["signatures"].erase(an.userId);
    const Json unknown = crossSigningKey(an.userId, "master", "zz", "aS");

    struct Case {
        std::string userId;
        std::string keyId;
        Json object;
        const char* errcode;
    };
    const Case cases[] = {
        {an.userId, publicKey("zz"), unknown, "M_NOT_FOUND"},
        {binh.userId, publicKey("bM"), binhMaster, "M_INVALID_SIGNATURE"},
        {binh.userId, publicKey("bS"), binhSelf, "M_NOT_FOUND"},
        {an.userId, publicKey("aM"), altered, "M_INVALID_SIGNATURE"},
        {an.userId, publicKey("aS"), unsignedSelf, "M_INVALID_SIGNATURE"},
    };
    for (const Case& c : cases) {
        const HttpResult result = uploadSignatures(an, {{c.userId, {{c.keyId, c.object}}}});
        ASSERT_EQ(result.status, 200) << result.body.toStdString();
        EXPECT_EQ(result.json()["failures"][c.userId][c.keyId]["errcode"], c.errcode) << c.keyId;
    }
    Json seen = query(an, {an.userId, binh.userId});
    EXPECT_EQ(seen["master_keys"][binh.userId], keySet(binh, "b")["master_key"]) << "failed signatures are not stored";
    EXPECT_EQ(seen["master_keys"][an.userId], keySet(an, "a")["master_key"]);
}

TEST_F(DevserverCrossSigningTest, SubkeysNotSignedByTheMasterKeyAreRefused)
{
    const Client an = signUp("an");
    Json swapped = keySet(an, "a");
    swapped["self_signing_key"]["keys"] = {{"ed25519:" + publicKey("aX"), publicKey("aX")}};
    Json forged = keySet(an, "a");
    forged["user_signing_key"] = SigningKey("aX").sign(crossSigningKey(an.userId, "user_signing", "aU"), an.userId, publicKey("aM"));
    for (const Json& body : {swapped, forged}) {
        const HttpResult result = uploadSigning(an, body);
        EXPECT_EQ(result.status, 400) << body.dump();
        EXPECT_EQ(result.errcode(), "M_INVALID_SIGNATURE") << body.dump();
    }
    EXPECT_EQ(query(an, {an.userId})["master_keys"], Json::object());

    Json deviceSigned = keySet(an, "a");
    deviceSigned["master_key"] = SigningKey(an.deviceId).sign(deviceSigned["master_key"], an.userId, an.deviceId);
    const HttpResult accepted = uploadSigning(an, deviceSigned);
    EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
}

TEST_F(DevserverCrossSigningTest, SignaturesThatDoNotVerifyAreReportedPerKeyAndNotStored)
{
    const auto [an, binh] = signUpCrossSigned();
    const SigningKey stranger("stranger");
    Json extended = signedDeviceKeys(an);
    extended["extra"] = "not in the stored keys";
    struct Case {
        std::string userId;
        std::string keyId;
        Json object;
    };
    const Case cases[] = {
        {an.userId, an.deviceId, stranger.sign(signedDeviceKeys(an), an.userId, publicKey("aS"))},
        {an.userId, an.deviceId, SigningKey("aS").sign(extended, an.userId)},
        {an.userId, publicKey("aM"), stranger.sign(keySet(an, "a")["master_key"], an.userId, an.deviceId)},
        {binh.userId, publicKey("bM"), stranger.sign(keySet(binh, "b")["master_key"], an.userId, publicKey("aU"))},
    };
    for (const Case& c : cases) {
        const HttpResult result = uploadSignatures(an, {{c.userId, {{c.keyId, c.object}}}});
        ASSERT_EQ(result.status, 200) << result.body.toStdString();
        EXPECT_EQ(result.json()["failures"][c.userId][c.keyId]["errcode"], "M_INVALID_SIGNATURE") << c.object.dump();
    }
    const Json seen = query(an, {an.userId, binh.userId});
    EXPECT_EQ(seen["device_keys"][an.userId][an.deviceId]["signatures"], signedDeviceKeys(an)["signatures"]);
    EXPECT_EQ(seen["master_keys"][an.userId], keySet(an, "a")["master_key"]);
    EXPECT_EQ(seen["master_keys"][binh.userId], keySet(binh, "b")["master_key"]);
}

TEST_F(DevserverCrossSigningTest, NewCrossSigningKeysShowInRoomPeersDeviceLists)
{
    const Client an = signUp("an");
    const Client binh = signUp("binh");
    const std::string roomId = createRoom(an.token, {{"preset", "public_chat"}});
    ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(roomId), Json::object(), binh.token).status, 200);
    const std::string since = nextBatch(binh);
    EXPECT_EQ(sync(binh, since)["device_lists"].value("changed", Json::array()), Json::array());

    ASSERT_EQ(uploadSigning(an, keySet(an, "a")).status, 200);
    const Json changed = sync(binh, since)["device_lists"]["changed"];
    EXPECT_NE(std::find(changed.begin(), changed.end(), an.userId), changed.end()) << changed.dump();
    Json lists = call("GET", kKeysPath + "changes?from=" + path(since) + "&to=" + path(nextBatch(binh)), nullptr, binh.token).json();
    EXPECT_NE(std::find(lists["changed"].begin(), lists["changed"].end(), an.userId), lists["changed"].end());
}

using CrossSigningPersistenceTest = WithDatabase<DevserverCrossSigningTest>;

TEST_F(CrossSigningPersistenceTest, KeysAndSignaturesSurviveARestart)
{
    const Client an = signUp("an");
    ASSERT_EQ(call("POST", kKeysPath + "upload", {{"device_keys", signedDeviceKeys(an)}}, an.token).status, 200);
    ASSERT_EQ(uploadSigning(an, keySet(an, "a")).status, 200);
    const Json signedDevice = SigningKey("aS").sign(signedDeviceKeys(an), an.userId);
    ASSERT_EQ(uploadSignatures(an, {{an.userId, {{an.deviceId, signedDevice}}}}).json()["failures"], Json::object());

    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    Json seen = query(an, {an.userId});
    EXPECT_EQ(seen["user_signing_keys"][an.userId], keySet(an, "a")["user_signing_key"]);
    EXPECT_EQ(seen["device_keys"][an.userId][an.deviceId]["signatures"], signedDevice["signatures"]);
    EXPECT_EQ(uploadSigning(an, keySet(an, "a2")).status, 401) << "the stored master key still asks for the password";
}

} // namespace
} // namespace tessaly::devserver::testing
