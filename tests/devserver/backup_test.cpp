#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

const QByteArray kBackup = "/_matrix/client/v3/room_keys/";
const std::string kRoom = "!room:localhost";
const Json kAuthData = {{"public_key", "cGsxMjM"}, {"signatures", {{"@an:localhost", {{"ed25519:DEV", "sig"}}}}}};

Json backupKey(int firstIndex, int forwarded, bool verified, const std::string& marker)
{
    return {{"first_message_index", firstIndex},
            {"forwarded_count", forwarded},
            {"is_verified", verified},
            {"session_data", {{"ciphertext", marker}, {"ephemeral", "e"}, {"mac", "m"}}}};
}

class BackupTest : public SignedInTest {
protected:
    std::string createVersion(const Json& authData = kAuthData)
    {
        const HttpResult result = call("POST", kBackup + "version",
                                       {{"algorithm", "m.megolm_backup.v1.curve25519-aes-sha2"}, {"auth_data", authData}},
                                       token_);
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.json().value("version", "");
    }

    // room_keys/keys[/room[/session]]?version=
    static QByteArray keysTarget(const std::string& version, const std::string& roomId = {},
                                 const std::string& sessionId = {})
    {
        QByteArray target = kBackup + "keys";
        if (!roomId.empty())
            target += "/" + path(roomId);
        if (!sessionId.empty())
            target += "/" + path(sessionId);
        return target + "?version=" + path(version);
    }

    HttpResult putSession(const std::string& version, const std::string& sessionId, const Json& key)
    {
        return call("PUT", keysTarget(version, kRoom, sessionId), key, token_);
    }
};

TEST_F(BackupTest, VersionsAreCreatedReadUpdatedAndDeleted)
{
    const HttpResult none = call("GET", kBackup + "version", nullptr, token_);
    EXPECT_EQ(none.status, 404);
    EXPECT_EQ(none.errcode(), "M_NOT_FOUND");

    const std::string first = createVersion();
    Json info = call("GET", kBackup + "version", nullptr, token_).json();
    EXPECT_EQ(info["version"], first);
    EXPECT_EQ(info["algorithm"], "m.megolm_backup.v1.curve25519-aes-sha2");
    EXPECT_EQ(info["auth_data"].dump(), kAuthData.dump()) << "auth data is kept exactly as sent";
    EXPECT_EQ(info["count"], 0);
    EXPECT_TRUE(info["etag"].is_string());

    const std::string second = createVersion({{"public_key", "bmV3"}});
    EXPECT_NE(second, first);
    EXPECT_EQ(call("GET", kBackup + "version", nullptr, token_).json()["version"], second) << "the newest is current";
    EXPECT_EQ(call("GET", kBackup + "version/" + path(first), nullptr, token_).json()["auth_data"], kAuthData);

    const Json changed = {{"public_key", "bmV3"}, {"extra", 1}};
    EXPECT_EQ(call("PUT", kBackup + "version/" + path(second),
                   {{"algorithm", "m.megolm_backup.v1.curve25519-aes-sha2"}, {"auth_data", changed}, {"version", second}},
                   token_)
                  .status,
              200);
    EXPECT_EQ(call("GET", kBackup + "version/" + path(second), nullptr, token_).json()["auth_data"], changed);
    EXPECT_EQ(call("PUT", kBackup + "version/" + path(second), {{"algorithm", "other"}, {"auth_data", changed}}, token_)
                  .errcode(),
              "M_INVALID_PARAM")
        << "the algorithm cannot change";

    EXPECT_EQ(call("DELETE", kBackup + "version/" + path(second), nullptr, token_).status, 200);
    EXPECT_EQ(call("GET", kBackup + "version/" + path(second), nullptr, token_).status, 404);
    EXPECT_EQ(call("GET", kBackup + "version", nullptr, token_).json()["version"], first);
    EXPECT_EQ(call("DELETE", kBackup + "version/" + path(second), nullptr, token_).status, 404);
    EXPECT_NE(createVersion(), second) << "a deleted version's name is not reused";

    const std::string other = registerUser("binh");
    EXPECT_EQ(call("GET", kBackup + "version/" + path(first), nullptr, other).status, 404) << "backups are per user";
}

TEST_F(BackupTest, TheBetterKeyOfASessionIsKept)
{
    const std::string version = createVersion();
    struct Step {
        Json key;
        const char* kept;
    };
    // Each step uploads a key for the same session; `kept` names the stored one afterwards.
    const Step steps[] = {
        {backupKey(5, 1, false, "a"), "a"},
        {backupKey(6, 0, false, "worse-index"), "a"},
        {backupKey(5, 2, false, "worse-forwards"), "a"},
        {backupKey(5, 0, false, "fewer-forwards"), "fewer-forwards"},
        {backupKey(2, 3, false, "lower-index"), "lower-index"},
        {backupKey(9, 9, true, "verified"), "verified"},
        {backupKey(0, 0, false, "unverified"), "verified"},
        {backupKey(9, 9, true, "same-rank"), "verified"},
    };
    std::string etag;
    for (const Step& step : steps) {
        const HttpResult put = putSession(version, "s1", step.key);
        ASSERT_EQ(put.status, 200) << put.body.toStdString();
        EXPECT_EQ(put.json()["count"], 1);
        const bool replaced = step.key["session_data"]["ciphertext"] == step.kept;
        EXPECT_EQ(put.json()["etag"] != etag, replaced || etag.empty()) << step.kept;
        etag = put.json()["etag"];
        Json stored = call("GET", keysTarget(version, kRoom, "s1"), nullptr, token_).json();
        EXPECT_EQ(stored["session_data"]["ciphertext"], step.kept) << step.key.dump();
    }
}

TEST_F(BackupTest, KeysArePutReadAndDeletedAtEachLevel)
{
    const std::string version = createVersion();
    const std::string otherRoom = "!other:localhost";
    ASSERT_EQ(call("PUT", keysTarget(version),
                   {{"rooms", {{kRoom, {{"sessions", {{"s1", backupKey(0, 0, true, "1")}}}}},
                               {otherRoom, {{"sessions", {{"s3", backupKey(0, 0, true, "3")}}}}}}}},
                   token_)
                  .status,
              200);
    const HttpResult roomPut = call("PUT", keysTarget(version, kRoom), {{"sessions", {{"s2", backupKey(1, 0, false, "2")}}}}, token_);
    EXPECT_EQ(roomPut.json()["count"], 3);
    EXPECT_EQ(call("GET", kBackup + "version", nullptr, token_).json()["count"], 3);

    Json all = call("GET", keysTarget(version), nullptr, token_).json();
    EXPECT_EQ(all["rooms"][kRoom]["sessions"].size(), 2u);
    EXPECT_EQ(all["rooms"][otherRoom]["sessions"]["s3"], backupKey(0, 0, true, "3"));
    EXPECT_EQ(call("GET", keysTarget(version, kRoom), nullptr, token_).json()["sessions"]["s2"], backupKey(1, 0, false, "2"));
    EXPECT_EQ(call("GET", keysTarget(version, "!empty:localhost"), nullptr, token_).json(), Json({{"sessions", Json::object()}}));

    const HttpResult missing = call("GET", keysTarget(version, kRoom, "nope"), nullptr, token_);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.errcode(), "M_NOT_FOUND");

    EXPECT_EQ(call("DELETE", keysTarget(version, kRoom, "s1"), nullptr, token_).json()["count"], 2);
    EXPECT_EQ(call("GET", keysTarget(version, kRoom, "s1"), nullptr, token_).status, 404);
    EXPECT_EQ(call("DELETE", keysTarget(version, kRoom), nullptr, token_).json()["count"], 1);
    EXPECT_EQ(call("GET", keysTarget(version, kRoom), nullptr, token_).json()["sessions"], Json::object());
    EXPECT_EQ(call("DELETE", keysTarget(version), nullptr, token_).json()["count"], 0);
    EXPECT_EQ(call("GET", keysTarget(version), nullptr, token_).json()["rooms"], Json::object());
}

TEST_F(BackupTest, OnlyTheCurrentVersionTakesKeys)
{
    EXPECT_EQ(putSession("1", "s1", backupKey(0, 0, false, "x")).status, 404) << "no backup yet";
    const std::string old = createVersion();
    ASSERT_EQ(putSession(old, "s1", backupKey(0, 0, false, "old")).status, 200);
    const std::string current = createVersion();
    for (const std::string& wrong : {old, std::string("999"), std::string("garbage")}) {
        const HttpResult result = putSession(wrong, "s1", backupKey(0, 0, false, "x"));
        EXPECT_EQ(result.status, 403) << wrong;
        EXPECT_EQ(result.errcode(), "M_WRONG_ROOM_KEYS_VERSION") << wrong;
        EXPECT_EQ(result.json()["current_version"], current) << wrong;
    }
    EXPECT_EQ(call("GET", keysTarget(current, kRoom, "s1"), nullptr, token_).status, 404) << "versions keep their own keys";
    EXPECT_EQ(call("GET", keysTarget(old, kRoom, "s1"), nullptr, token_).json()["session_data"]["ciphertext"], "old");
    EXPECT_EQ(call("GET", keysTarget("999"), nullptr, token_).status, 404);
}

using BackupPersistenceTest = WithDatabase<BackupTest>;

TEST_F(BackupPersistenceTest, VersionsAndKeysSurviveARestart)
{
    const std::string dropped = createVersion();
    ASSERT_EQ(call("DELETE", kBackup + "version/" + path(dropped), nullptr, token_).status, 200);
    const std::string version = createVersion();
    const HttpResult put = putSession(version, "s1", backupKey(3, 0, true, "kept"));
    ASSERT_EQ(put.status, 200);

    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    Json info = call("GET", kBackup + "version", nullptr, token_).json();
    EXPECT_EQ(info["version"], version);
    EXPECT_EQ(info["auth_data"].dump(), kAuthData.dump());
    EXPECT_EQ(info["etag"], put.json()["etag"]);
    EXPECT_EQ(call("GET", keysTarget(version, kRoom, "s1"), nullptr, token_).json(), backupKey(3, 0, true, "kept"));
    const std::string next = createVersion();
    EXPECT_NE(next, dropped);
    EXPECT_NE(next, version);
}

} // namespace
} // namespace tessaly::devserver::testing
