/*
 * Runs the process-wide `MatrixService` against a test homeserver and checks the outcome from
 * several sides: the service's state, the credential store, files on disk, the logs, and what the
 * server lists or has received. The fixture gives a test its own data folder, preferences and
 * credential store, while the service instance lives on from test to test. Most tests register
 * users, act, and take ids, tokens and names before a logout or dispose makes them unavailable. A
 * restart is played by `_disposeCurrentClient()` followed by `initialize()`. Two derived fixtures
 * have the server hold answers back, so that an account can be switched or logged out while a
 * request is under way.
 */
#include "core/matrix/matrix_database_helper.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_secure_store_keys.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/session_removal_uia.h"
#include "core/matrix/social_post_drafts.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/media/cache/media_cache_files.h"
#include "core/rooms/room_sessions.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/stores/draft_storage.h"
#include "core/services/first_list_gate.h"
#include "core/utils/debug_console.h"
#include "platform/http/http_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/network_image_loader.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// A fresh process state: its own data folder, preferences and credential store.
class MatrixServiceDevserverTest : public ::testing::Test {
protected:
    // The server takes its flags when the member is constructed, so a derived fixture has to pass
    // them up through here; `SetUp` would be too late.
    explicit MatrixServiceDevserverTest(const QStringList& devserverFlags = {}) : server_(devserverFlags) {}

    // A server that didn't start ends the set-up at the first line, before process-wide state is
    // touched. The data folder is set next, so that it is in place before the services are
    // installed and a database path is asked for.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // Qt on Linux takes the generic data location from this variable, which puts the files
        // under the temporary folder that `allDataFiles()` searches.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        auto storage = std::make_unique<testing::InMemorySecureStorage>();
        // The raw pointer is taken before the move and stays valid after it, because moving a
        // `unique_ptr` doesn't move the object. Tests seed and inspect the entries through it.
        storage_ = storage.get();
        storageOwner_ = std::move(storage);
        MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(*storage_));
        // Drafts and receipts keep their keys in the same test store.
        setCredentialStoreForTesting(storage_);
        MatrixCryptoService::install(service());
        RoomSessions::install(service());
        homeserver_ = server_.url().toString();
    }

    // The gate is shared by the process. A test that stops half-way with the gate claimed would
    // otherwise leave the following ones waiting, so it is released and its ceiling put back here
    // and not at the end of the test that changed them.
    void TearDown() override
    {
        FirstListGate::instance().release();
        FirstListGate::instance().setCeilingForTesting(std::chrono::milliseconds(FirstListGate::kCeilingMs));
        // The storage dies with the fixture's members, after this method, so the global pointer to
        // it has to be cleared first.
        setCredentialStoreForTesting(nullptr);
    }

    // What the devserver received so far, oldest first: "METHOD path", "?since" added to a sync that
    // named one, " for @a @b" to a key query with the users it asked about.
    std::vector<std::string> requestLog()
    {
        // Declared before the reply on purpose: locals are destroyed in reverse order, so the
        // reply is deleted while its manager, which is also its parent, still exists.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(homeserver_ + QStringLiteral("/_devserver/requests/v1/log")))));
        // The lambda is a coroutine that reads `reply` through its closure. The closure is a
        // temporary that lives to the end of this statement, which is long enough because
        // `awaitTask` returns after the task has ended.
        awaitTask([&]() -> QCoro::Task<void> { co_await reply.get(); }());
        const nlohmann::json log = nlohmann::json::parse(reply->readAll().toStdString());
        std::vector<std::string> lines;
        for (const auto& entry : log.at("requests")) {
            // A sync without a token gives "GET /_matrix/client/v3/sync" and one with it "GET
            // /_matrix/client/v3/sync?since", so the tests can count initial and follow-up syncs
            // apart.
            std::string line = entry.at("method").get<std::string>() + " " + entry.at("path").get<std::string>()
                + (entry.at("since").get<bool>() ? "?since" : "");
            // The first user adds " for " and the name, later ones a space and the name, so two
            // users end the line with " for @a @b".
            for (const auto& user : entry.at("queried"))
                line += (line.find(" for ") == std::string::npos ? " for " : " ") + user.get<std::string>();
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // Compares whole lines: counting "GET /_matrix/client/v3/sync" leaves out the "?since" lines,
    // and a key query is not found without its users.
    static long countOf(const std::vector<std::string>& requests, const std::string& request)
    {
        return std::count(requests.begin(), requests.end(), request);
    }

    // The same object in all tests of the process, so a session that an earlier test left can
    // still be there when the next one begins.
    MatrixService& service() { return MatrixService::instance(); }

    // Registers a new user named after `name`, with the password "pw-<name>-123"; returns its localpart.
    QString registerUser(const QString& name)
    {
        // The localpart is made unique so that names can repeat between tests, while the password
        // comes from the plain name: a test can log "binh" in with the literal "pw-binh-123".
        // Called while somebody is signed in, it adds a second account and leaves the new one
        // active.
        const QString localpart = QString::fromStdString(testing::uniqueLocalpart(name.toStdString()));
        awaitTask(service().initialize());
        const QString password = QStringLiteral("pw-") + name + QStringLiteral("-123");
        awaitTask(service().registerAccount(homeserver_, localpart, password));
        return localpart;
    }

    // Without a session this is an empty string. Every string contains the empty one, so a check
    // that a log or file doesn't contain the token fails then, instead of passing for want of a
    // token.
    QString accessToken() { return QString::fromStdString(service().client().accessToken().value_or(std::string())); }

    // Every byte of every file under the app data folder.
    QByteArray allDataFiles() const
    {
        // Searches raw bytes and not database rows, so a value that lingers in freed space or in a
        // side file of a database is found too.
        QByteArray all;
        QDirIterator files(data_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    // One fixed name for whichever user signed in, unlike `MatrixService::dbNameForUser`, which
    // gives a user their own.
    static std::string oldDatabasePath()
    {
        return MatrixDatabaseHelper::databasePath(QStringLiteral("veska_matrix_db")).toStdString();
    }

    // Ends the signed-in session as an older build left it: its token in the
    // client record of the shared database. Returns the token.
    std::string moveSessionToOldClientRecord()
    {
        // The token and ids are copied into the record while the client exists. The reference must
        // not be used after the dispose below.
        auto& client = service().client();
        const std::string token = client.accessToken().value_or(std::string());
        const nlohmann::ordered_json record{{"token", token},
                                            {"user_id", client.userId().value_or(std::string())},
                                            {"device_id", client.deviceId().value_or(std::string())},
                                            {"homeserver_url", homeserver_.toStdString()}};
        awaitTask(service()._disposeCurrentClient());
        // The store is a temporary, closed again at the end of this statement, so the next
        // `initialize()` finds the file with nobody else holding it open.
        platform::matrix::MatrixStore(oldDatabasePath()).storeClientRecord(record);
        return token;
    }

    QString userKey(const QString& local) const
    {
        return QStringLiteral("@") + local + QLatin1Char(':') + server_.url().host();
    }

    // Declared first and so destroyed last, after the folder, preferences and storage that a test
    // used with it.
    testing::TestHomeserver server_;
    QTemporaryDir data_;
    testing::TemporaryPreferences preferences_;
    std::unique_ptr<testing::InMemorySecureStorage> storageOwner_;
    // Points into `storageOwner_` and is null until `SetUp` has run.
    testing::InMemorySecureStorage* storage_ = nullptr;
    QString homeserver_;
};

// Follows one session through sign-up, restart and logout, and looks for its token after each
// stage in a place where it must not be: data files, log entries, console lines and the credential
// store.
TEST_F(MatrixServiceDevserverTest, RegistrationSavesTheSessionAndARestartRestoresItWithoutALogin)
{
    // The session's real credential store, under a service of this test's own.
    const auto keychain = plugins::createKeychainSecureStorage(QStringLiteral("TessalyTest-")
                                                               + QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Replaces the in-memory store that `SetUp` put in, before the registration writes its first
    // entry, so the whole session is kept in the platform's store.
    MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(*keychain));
    // Starts before the registration, so the lines printed while signing in are searched as well.
    DebugConsoleCapture console;
    registerUser(QStringLiteral("an"));
    ASSERT_TRUE(service().isLoggedIn());
    // The id, the device and the token are kept as copies, because the client they come from is
    // gone after the dispose.
    const QString userId = *service().userId();
    const QString device = *service().deviceId();
    EXPECT_EQ(*service().databaseName(), MatrixService::dbNameForUser(userId));
    EXPECT_TRUE(QFile::exists(MatrixDatabaseHelper::databasePath(*service().databaseName())));
    const QString token = accessToken();
    // The databases never hold the token while they exist.
    EXPECT_FALSE(allDataFiles().contains(token.toUtf8())) << "signed in";

    // A restart: the client goes, and initialisation finds the saved session.
    awaitTask(service()._disposeCurrentClient());
    awaitTask(service().initialize());
    ASSERT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().userId(), userId);
    EXPECT_EQ(service().deviceId(), device);
    EXPECT_EQ(accessToken(), token);
    // The server's list is the proof: a login without a device id creates a device, so a restore
    // that logged in again would show two.
    const auto devices = awaitTask(service().client().getDevices());
    EXPECT_EQ(devices.size(), 1u) << "the restore must not log in again";
    EXPECT_FALSE(allDataFiles().contains(token.toUtf8())) << "restored";

    // No log line carries the token.
    awaitTask(service().logout());
    // Read after the logout, so that what the logout itself logs is covered too.
    for (const auto& entry : AppLogService::logs()) {
        EXPECT_FALSE(entry.message().contains(token));
        EXPECT_FALSE(entry.details().value_or(QString()).contains(token));
    }
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
    // Logout left no credentials behind in the credential store.
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().getAccessToken()), std::nullopt);
    EXPECT_TRUE(awaitTask(MatrixSecureStore::shared().getAccounts()).isEmpty());
    // The session entry is kept under its plain name, so it is looked up by that name, apart from
    // the token and account checks above.
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().readUnprefixed(QStringLiteral("matrix_credentials"))), std::nullopt);
    // `keychain` is a local of this test, so the shared store is pointed back at the fixture's
    // storage before it goes out of scope.
    MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(*storage_));
}

// With the credential store emptied, the old client record is the one place left that can supply
// the token, so being signed in afterwards shows that it was read from there.
TEST_F(MatrixServiceDevserverTest, ATokenLeftInAnOldClientRecordMovesToTheSecureStoreOnce)
{
    registerUser(QStringLiteral("giang"));
    const std::string token = moveSessionToOldClientRecord();
    // An older build's state: nothing in the secure store, the token in the client record.
    storage_->values.clear();
    awaitTask(service().initialize());
    ASSERT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().client().accessToken(), token);
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().getAccessToken()), QString::fromStdString(token));
    // Opens the old database a second time to see what the start left: the record itself stays and
    // has lost its "token" field.
    platform::matrix::MatrixStore old(oldDatabasePath());
    ASSERT_TRUE(old.clientRecord().has_value());
    EXPECT_FALSE(old.clientRecord()->contains("token"));
}

// The counterpart of the move above: as long as the token can't be saved, the old record has to
// keep it, or the session would be lost at the next start.
TEST_F(MatrixServiceDevserverTest, ATokenInAnOldClientRecordStaysThereWhileTheSecureStoreCannotTakeIt)
{
    registerUser(QStringLiteral("hanh"));
    // Worked out while the session exists, since the name is built from the signed-in user's id.
    const QString pickleKey = matrix_secure_keys::pickleKey + matrix_secure_keys::userKey(*service().userId());
    const std::string token = moveSessionToOldClientRecord();
    // Only the account's pickle key is left, so the session starts and only saving it fails.
    ASSERT_TRUE(storage_->values.contains(pickleKey));
    // The value has to be taken out before `clear()` and put back before `failWrites` is set;
    // after that the start can read the pickle key but can't save anything.
    const QString pickle = storage_->values.value(pickleKey);
    storage_->values.clear();
    storage_->values.insert(pickleKey, pickle);
    storage_->failWrites = true;
    awaitTask(service().initialize());
    ASSERT_TRUE(service().isLoggedIn());
    // Being signed in and having nothing saved go together here: the token is in use by the client
    // although the store refused it.
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().getAccessToken()), std::nullopt);
    const auto record = platform::matrix::MatrixStore(oldDatabasePath()).clientRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->value("token", std::string()), token);
}

// An older build kept the Olm account under a key two users may share; it
// moves to the account's own key, and the device keeps its identity from it.
TEST_F(MatrixServiceDevserverTest, AnOlmAccountUnderTheOldKeyMovesToTheAccountAndKeepsTheDeviceIdentity)
{
    // Plays an upgrade: the account's entry is renamed to the old key, the mark of the finished
    // move is taken away and the database is deleted, so the device's identity can come from
    // nowhere but the old entry.
    registerUser(QStringLiteral("khanh"));
    ASSERT_NE(service().client().encryption(), nullptr);
    const QString userId = *service().userId();
    // The device's public signing key belongs to the Olm account. A newly made account would have
    // another one, so an equal key after the restart means that the old account was loaded.
    const std::string identity = service().client().encryption()->machine().ed25519Key();
    const QString database = *service().databaseName();
    // `userKey` gives the account's own suffix and `userSuffix` the old one that two users may
    // share; the test needs both names for the same user.
    const QString entry = matrix_secure_keys::olmAccount + matrix_secure_keys::userKey(userId);
    const QString oldEntry = matrix_secure_keys::olmAccount + matrix_secure_keys::userSuffix(userId);
    awaitTask(service()._disposeCurrentClient());
    ASSERT_TRUE(storage_->values.contains(entry));
    // Only the secure store still holds the account: under the old key, and not yet moved.
    storage_->values.insert(oldEntry, storage_->values.take(entry));
    // With this mark still set, the start would take the move as done and leave the old entry
    // alone.
    preferences_.store().remove(matrix_secure_keys::accountKeysMoved);
    // Comes after the dispose, so the client no longer has the file open when it is deleted.
    MatrixDatabaseHelper::deleteDatabaseFile(database);

    awaitTask(service().initialize());
    ASSERT_TRUE(service().isLoggedIn());
    ASSERT_NE(service().client().encryption(), nullptr);
    EXPECT_EQ(service().client().encryption()->machine().ed25519Key(), identity);
    EXPECT_FALSE(storage_->values.contains(oldEntry));
    EXPECT_TRUE(storage_->values.contains(entry));
}

// A saved session that doesn't parse must end in the signed-out state, with the kind of error in
// the log but none of the text that failed to parse.
TEST_F(MatrixServiceDevserverTest, AMalformedSavedSessionIsReportedByItsErrorTypeOnly)
{
    DebugConsoleCapture console;
    // An unknown escape stops the parser inside the token, which its message would quote.
    const QString token = QStringLiteral("syt_malformed_record_token");
    // The entry reads {"user_id":"@an:hs","access_token":"syt_malformed_record_token\q"}. JSON has
    // no escape \q, so the parser stops there.
    storage_->values.insert(QStringLiteral("matrix_credentials"),
                            QStringLiteral(R"({"user_id":"@an:hs","access_token":")") + token + QStringLiteral(R"(\q"})"));
    // A start of the app, whatever session an earlier test left.
    awaitTask(service()._disposeCurrentClient());
    awaitTask(service().initialize());
    EXPECT_FALSE(service().isLoggedIn());
    std::optional<QString> details;
    // The message is Vietnamese for "restoring the session failed". It is compared whole, and the
    // last entry that matches gives the details.
    for (const auto& entry : AppLogService::logs()) {
        if (entry.message() == QStringLiteral("Khôi phục phiên thất bại"))
            details = entry.details();
    }
    ASSERT_TRUE(details.has_value());
    // The library's text would carry a position and the input last read; just the name of the
    // error may remain.
    EXPECT_EQ(*details, QStringLiteral("Error: parse_error"));
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
}

TEST_F(MatrixServiceDevserverTest, ThePasswordInAHomeserverAddressIsNeverLogged)
{
    const QString khanh = registerUser(QStringLiteral("khanh"));
    awaitTask(service().logout());
    // Starts after the first logout, because the secret enters the process with the login that
    // follows.
    DebugConsoleCapture console;
    const QString secret = QStringLiteral("address-password");
    QUrl address(homeserver_);
    address.setUserInfo(khanh + u':' + secret);
    // The account's password differs from the one in the address, so a hit in the logs can have
    // come from the address alone.
    awaitTask(service().loginWithPassword(address.toString(), khanh, QStringLiteral("pw-khanh-123")));
    ASSERT_TRUE(service().isLoggedIn());
    // A restart restores the session saved under that address.
    awaitTask(service()._disposeCurrentClient());
    awaitTask(service().initialize());
    ASSERT_TRUE(service().isLoggedIn());
    for (const auto& entry : AppLogService::logs()) {
        EXPECT_FALSE(entry.message().contains(secret)) << entry.message().toStdString();
        EXPECT_FALSE(entry.details().value_or(QString()).contains(secret));
    }
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

TEST_F(MatrixServiceDevserverTest, SyncStartNamesTheDeviceWithItsId)
{
    // The wait is set up before the registration, since the signal may be emitted while that is
    // still running and a later wait would miss it.
    auto checked = testing::nextEmission(&service(), &MatrixService::ownDeviceChecked);
    registerUser(QStringLiteral("em"));
    ASSERT_TRUE(awaitTask(std::move(checked)));
    const QString device = *service().deviceId();
    const auto devices = awaitTask(service().client().getDevices());
    // The name is read back from the server, so this shows that the rename arrived there and
    // didn't stay local.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(QString::fromStdString(devices.front().displayName.value_or(std::string())),
              QStringLiteral("Tessaly Windows · ") + device);
    // Without an id the name has no " · " and nothing after it.
    EXPECT_EQ(MatrixConfig::deviceDisplayNameFor(QString()), QStringLiteral("Tessaly Windows"));
}

// Looks at what a logout leaves on disk and in the credential store. The user is logged out once
// first, so the session under test comes from a password login and not from the registration.
TEST_F(MatrixServiceDevserverTest, LogoutPurgesTheDatabaseAndTheSecureEntries)
{
    const QString binh = registerUser(QStringLiteral("binh"));
    awaitTask(service().logout());
    ASSERT_EQ(service().currentState(), MatrixServiceState::loggedOut);

    EXPECT_TRUE(awaitTask(service().loginWithPassword(homeserver_, binh,
                                                      QStringLiteral("pw-binh-123")))
                == false);
    ASSERT_TRUE(service().isLoggedIn());
    // The database name and the token can't be asked for once the logout is done, so they are kept
    // here for the checks below.
    const QString database = *service().databaseName();
    const QString token = accessToken();
    EXPECT_EQ(awaitTask(service().isSsoSession()), false);
    awaitTask(service().logout());

    EXPECT_EQ(service().currentState(), MatrixServiceState::loggedOut);
    EXPECT_FALSE(QFile::exists(MatrixDatabaseHelper::databasePath(database)));
    EXPECT_TRUE(awaitTask(MatrixSecureStore::shared().getAccounts()).isEmpty());
    // Goes through the values of all entries, so a copy of the token under an unexpected name
    // would be found as well.
    for (auto it = storage_->values.begin(); it != storage_->values.end(); ++it)
        EXPECT_FALSE(it.value().contains(token)) << it.key().toStdString();
    EXPECT_FALSE(storage_->values.contains(QStringLiteral("matrix_credentials")));
}

// Two accounts hold a picture of the same address, so the user id is the one thing that tells the
// files apart when one account's are removed.
TEST_F(MatrixServiceDevserverTest, LogoutRemovesOnlyThatAccountsCachedPictures)
{
    // The picture loader of the process, with its disk cache here.
    struct PictureLoaderScope {
        explicit PictureLoaderScope(const QString& folder)
        {
            platform::NetworkImageLoader::setInstanceForTesting(std::make_unique<platform::NetworkImageLoader>(
                std::make_shared<platform::http::HttpClient>(), platform::ImageDiskCache(folder)));
        }
        // In a destructor, so the process gets its loader reset even when an assertion ends the
        // test early.
        ~PictureLoaderScope() { platform::NetworkImageLoader::setInstanceForTesting(nullptr); }
    };
    QTemporaryDir pictures;
    // Declared after the folder, so the loader is taken down before the folder is deleted.
    const PictureLoaderScope loader(pictures.path());
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    registerUser(QStringLiteral("binh"));
    const QString binh = *service().userId();
    // A second cache object on the same folder. The test reads and writes the files through it and
    // so sees the disk, not what the loader may have in memory.
    platform::ImageDiskCache disk(pictures.path());
    const QUrl avatar(homeserver_ + QStringLiteral("/_matrix/client/v1/media/download/localhost/face"));
    disk.write(an, avatar, "an's picture");
    disk.write(binh, avatar, "binh's picture");

    // The account registered last is the active one, so this logs "binh" out and "an" must keep
    // the picture.
    awaitTask(service().logout());
    EXPECT_FALSE(disk.read(binh, avatar));
    EXPECT_EQ(disk.read(an, avatar), QByteArray("an's picture"));
}

// A user can have one draft for their own wall and one for each group wall. A logout has to find
// them all by the user's id, without knowing the rooms.
TEST_F(MatrixServiceDevserverTest, LogoutRemovesThatAccountsPostDraftsOnly)
{
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    registerUser(QStringLiteral("binh"));
    const QString binh = *service().userId();
    auto& prefs = platform::PreferencesStore::instance();
    // An empty room id stands for the user's own wall.
    const QString ownWall = socialPostDraftKey(binh, QString());
    const QString groupWall = socialPostDraftKey(binh, QStringLiteral("!wall:localhost"));
    const QString others = socialPostDraftKey(an, QString());
    for (const QString& key : {ownWall, groupWall, others})
        prefs.setString(key, QStringLiteral("nháp"));

    awaitTask(service().logout());
    // Checks that the entries are gone and not merely empty.
    EXPECT_FALSE(prefs.contains(ownWall));
    EXPECT_FALSE(prefs.contains(groupWall));
    EXPECT_EQ(prefs.getString(others), QStringLiteral("nháp"));
}

// The first call is a task that may go to the server, the second a plain getter that can only
// return what the first one left behind.
TEST_F(MatrixServiceDevserverTest, TheOwnProfileReadStaysCached)
{
    registerUser(QStringLiteral("an"));
    const std::optional<MatrixProfile> read = awaitTask(service().getCurrentUserProfile());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->userId, service().userId());

    const std::optional<MatrixProfile> cached = service().cachedCurrentUserProfile();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->userId, read->userId);
    EXPECT_EQ(cached->displayName, read->displayName);
    EXPECT_EQ(cached->avatarUrl, read->avatarUrl);
}

// A profile kept from the previous session would show the next user somebody else's name and
// picture, so the first account gets both before it leaves.
TEST_F(MatrixServiceDevserverTest, TheNextAccountNeverTakesTheOwnProfileOfThePreviousOne)
{
    registerUser(QStringLiteral("an"));
    awaitTask(service().client().setDisplayName("An Trần"));
    awaitTask(service().client().setAvatarUrl("mxc://localhost/an"));
    // Reading the profile here puts it in the cache, picture included; without this there would be
    // nothing that could leak to the next account.
    ASSERT_TRUE(awaitTask(service().getCurrentUserProfile())->avatarUrl);
    awaitTask(service().logout());

    registerUser(QStringLiteral("binh"));
    const std::optional<MatrixProfile> read = awaitTask(service().getCurrentUserProfile());
    ASSERT_TRUE(read);
    // The new account never set a picture, so a value here could only be the previous account's.
    EXPECT_EQ(read->avatarUrl, std::nullopt);
    EXPECT_NE(read->displayName, QStringLiteral("An Trần"));
}

// Switches to "an" and back, and after each switch checks that the counter, the active user and,
// on the way out, the stored active id and the database have followed.
TEST_F(MatrixServiceDevserverTest, SwitchingBetweenTwoAccountsMovesTheGenerationOn)
{
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    // Leaves a remembered profile of "an", so the check of the cached profile at the end has
    // something to rule out.
    awaitTask(service().getCurrentUserProfile());
    registerUser(QStringLiteral("binh"));
    const QString binh = *service().userId();
    ASSERT_NE(an, binh);
    ASSERT_EQ(awaitTask(service().getSavedAccounts()).size(), 2);

    // Compared with "greater than" below, so a switch may move the counter by more than one step.
    // What counts is that work begun under the old number can tell it is outdated.
    const int before = service().sessionGeneration();
    EXPECT_EQ(awaitTask(service().switchAccount(an)), an);
    EXPECT_EQ(service().userId(), an);
    EXPECT_GT(service().sessionGeneration(), before);
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().getActiveUserId()), an);
    EXPECT_EQ(*service().databaseName(), MatrixService::dbNameForUser(an));

    const int middle = service().sessionGeneration();
    EXPECT_EQ(awaitTask(service().switchAccount(binh)), binh);
    EXPECT_EQ(service().userId(), binh);
    EXPECT_GT(service().sessionGeneration(), middle);
    // The profile remembered for the other account is not handed out for this one.
    EXPECT_FALSE(service().cachedCurrentUserProfile().has_value());
    EXPECT_EQ(service().currentState(), MatrixServiceState::syncing);
}

// After a failed switch the caller has to trust the returned id, so that id must be the account
// the service really is on, and not the one that was asked for.
TEST_F(MatrixServiceDevserverTest, ASwitchThatCannotRestoreFallsBackAndSaysWhichAccountIsActive)
{
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    registerUser(QStringLiteral("binh"));
    // The vault entry of "an" loses its token: its restore cannot work.
    auto accounts = awaitTask(MatrixSecureStore::shared().getAccounts());
    for (const auto& account : accounts) {
        // Only the entry of "an" is rewritten; the other account must stay usable.
        if (account.userId() != an)
            continue;
        // The third field, the token, is the empty `QString()`. The other fields are carried over,
        // so the account is still listed and the failure comes from the restore.
        auto fields = MatrixAccountSession::Fields{account.userId(), account.homeserver(), QString(), account.deviceId(),
                                                   account.displayName(), account.avatarUrl(), std::nullopt,
                                                   account.lastActive()};
        awaitTask(MatrixSecureStore::shared().saveAccount(MatrixAccountSession(fields)));
    }
    const QString active = awaitTask(service().switchAccount(an));
    EXPECT_NE(active, an);
    // Compares the two answers with each other, so the test doesn't depend on how the service gets
    // to the account it falls back to.
    EXPECT_EQ(service().userId(), active);
}

// Signs in with a token from the server's redirect. Whose token it is becomes known with the
// server's answer, so the session starts in a temporary database and must end in the user's own,
// with no temporary file left.
TEST_F(MatrixServiceDevserverTest, TokenLoginMovesTheSessionIntoTheUsersOwnDatabase)
{
    if (server_.external())
        GTEST_SKIP() << "needs the devserver's SSO redirect, which signs a named user in";
    const QString localpart = registerUser(QStringLiteral("chi"));
    const QString chi = *service().userId();
    awaitTask(service().logout());

    // The browser opens the redirect address; the server sends it back with a token.
    QNetworkAccessManager network;
    // Both arguments are awkward on purpose: the callback has a query of its own, and the
    // homeserver ends in two slashes.
    const QString address = service().getSsoRedirectUrl(QStringLiteral("http://127.0.0.1/done?from=app&x=1"),
                                                        homeserver_ + QStringLiteral("//"));
    // The slashes are dropped and the callback is encoded whole. Were its '&' left as it is, "x=1"
    // would become a parameter of the homeserver's address and be lost to the callback.
    ASSERT_EQ(address, homeserver_ + QStringLiteral("/_matrix/client/v3/login/sso/redirect?redirectUrl=")
                           + QStringLiteral("http%3A%2F%2F127.0.0.1%2Fdone%3Ffrom%3Dapp%26x%3D1"));
    // The extra `user` parameter tells the devserver whom to sign in, in place of a person at a
    // login page.
    QNetworkRequest request(QUrl(address + QStringLiteral("&user=") + localpart));
    // Following the redirect would mean a request to the callback address, where nothing of this
    // test listens. The token is read from the Location header instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    awaitTask([&]() -> QCoro::Task<void> { co_await reply.get(); }());
    const QUrl location(QString::fromUtf8(reply->rawHeader("Location")));
    const QString token = QUrlQuery(location).queryItemValue(QStringLiteral("loginToken"));
    ASSERT_FALSE(token.isEmpty());

    // A callback naming another homeserver than the one the flow opened is refused.
    try {
        // The same token is used again below and still signs in, so the refusal must not have
        // spent it.
        awaitTask(service().loginWithToken(QStringLiteral("https://elsewhere.example"), token));
        ADD_FAILURE() << "a token for another homeserver was accepted";
    } catch (const MatrixServiceError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("SSO_HOMESERVER_MISMATCH"));
    }
    EXPECT_EQ(service().currentState(), MatrixServiceState::loggedOut);

    // `homeserver_` is the address the flow was opened with, apart from the slashes, so the token
    // is accepted this time.
    awaitTask(service().loginWithToken(homeserver_, token));
    ASSERT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().userId(), chi);
    EXPECT_EQ(*service().databaseName(), MatrixService::dbNameForUser(chi));
    EXPECT_TRUE(awaitTask(service().isSsoSession()));
    // The temporary databases are recognised by their name prefix, whatever follows it.
    const QStringList leftovers = QDir(MatrixDatabaseHelper::databaseFolder())
                                      .entryList({QStringLiteral("veska_matrix_sso_*")}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
}

// Runs the same flow twice with a confirmation callback, first answered with no and then with yes,
// and checks that a refusal leaves neither a session nor a stored login method.
TEST_F(MatrixServiceDevserverTest, ATokenIsKeptOnlyOnceWhoseAccountItSignsInWasConfirmed)
{
    if (server_.external())
        GTEST_SKIP() << "needs the devserver's SSO redirect, which signs a named user in";
    const QString localpart = registerUser(QStringLiteral("dao"));
    const QString dao = *service().userId();
    awaitTask(service().logout());

    // A homeserver on this machine given as https is opened in the browser as the plain http it serves.
    QUrl typed(homeserver_);
    typed.setScheme(QStringLiteral("https"));
    const QString address = service().getSsoRedirectUrl(QStringLiteral("http://127.0.0.1/cb"), typed.toString());
    EXPECT_TRUE(address.startsWith(homeserver_ + QStringLiteral("/_matrix/client/v3/login/sso/redirect?")))
        << address.toStdString();
    // Goes through a whole redirect on each call: the second sign-in needs a token of its own, and
    // asking for the address also opens the flow whose homeserver `loginWithToken` compares with.
    const auto tokenFor = [&] {
        const QString redirect = service().getSsoRedirectUrl(QStringLiteral("http://127.0.0.1/cb"), homeserver_);
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(redirect + QStringLiteral("&user=") + localpart));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        awaitTask([&]() -> QCoro::Task<void> { co_await reply.get(); }());
        return QUrlQuery(QUrl(QString::fromUtf8(reply->rawHeader("Location"))))
            .queryItemValue(QStringLiteral("loginToken"));
    };

    QStringList asked;
    const auto answering = [&](bool keep) -> SsoAccountConfirmation {
        // `keep` is captured by value because the parameter is gone when `answering` returns;
        // `asked` belongs to the test and outlives both sign-ins, so a reference will do.
        return [&asked, keep](QString userId, QString server) -> QCoro::Task<bool> {
            asked << userId + u'|' + server;
            co_return keep;
        };
    };
    try {
        awaitTask(service().loginWithToken(homeserver_, tokenFor(), answering(false)));
        ADD_FAILURE() << "a declined account was signed in";
    } catch (const MatrixServiceError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("SSO_ACCOUNT_DECLINED"));
    }
    // One question, with the user id as the server gave it and the homeserver, joined by '|'.
    EXPECT_EQ(asked, QStringList{dao + u'|' + homeserver_});
    EXPECT_FALSE(service().isLoggedIn());
    // Compared with "sso" and not expected to be empty, since the earlier registration may have
    // left another method stored for this user.
    EXPECT_NE(awaitTask(MatrixSecureStore::shared().get(MatrixService::loginMethodKey(dao))),
              std::optional<QString>(QStringLiteral("sso")))
        << "nothing of the declined session is kept";

    awaitTask(service().loginWithToken(homeserver_, tokenFor(), answering(true)));
    // The second sign-in asks again; an earlier answer isn't reused.
    EXPECT_EQ(asked.size(), 2);
    ASSERT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().userId(), dao);
}

// Removing devices needs the user to authenticate again. Two devices are made by registering and
// then logging in, and the older one is removed with the password.
TEST_F(MatrixServiceDevserverTest, RemovingAnotherDeviceAnswersThePasswordStage)
{
    const QString dung = registerUser(QStringLiteral("dung"));
    const QString userId = *service().userId();
    awaitTask(service().loginWithPassword(homeserver_, dung, QStringLiteral("pw-dung-123")));
    const std::string own = *service().client().deviceId();
    // The second login left the registration's device behind on the server.
    std::vector<std::string> others;
    // Keeps the ids of all devices but the current one, which must survive the removal.
    for (const auto& device : awaitTask(service().client().getDevices()))
        if (device.deviceId != own)
            others.push_back(device.deviceId);
    ASSERT_FALSE(others.empty());

    // Counted so that the test can tell one prompt for the whole removal from one for each request
    // or device.
    int passwordPrompts = 0;
    SessionRemovalUia removal;
    auto& client = service().client();
    // The callbacks stand in for the user interface. The password one gives the right answer and
    // counts itself; the one that takes an address answers false, so the removal can't succeed by
    // that way. The one that deletes is handed the authentication as an optional, because the
    // first request goes out before the server has asked for any.
    const auto result = awaitTask(removal.run(
        []() -> QCoro::Task<bool> { co_return true; }, [](QUrl) -> QCoro::Task<bool> { co_return false; },
        client.homeserver(), [] { return true; },
        [&passwordPrompts]() -> QCoro::Task<std::optional<QString>> {
            ++passwordPrompts;
            co_return QStringLiteral("pw-dung-123");
        },
        false,
        [&client](QStringList ids, std::optional<nlohmann::ordered_json> auth) -> QCoro::Task<std::optional<int>> {
            std::vector<std::string> list;
            for (const QString& id : ids)
                list.push_back(id.toStdString());
            co_await client.deleteDevices(list, auth);
            // Reports how many ids it was given once the server accepted them; the result is
            // compared with the number of other devices. A refusal leaves `deleteDevices` by an
            // exception and doesn't get here.
            co_return static_cast<int>(list.size());
        },
        [&others] {
            QStringList ids;
            for (const auto& id : others)
                ids << QString::fromStdString(id);
            return ids;
        }(),
        userId));
    EXPECT_EQ(result, static_cast<int>(others.size()));
    EXPECT_EQ(passwordPrompts, 1);
    // Asks the server again, so the count that was returned isn't taken on its word.
    const auto remaining = awaitTask(client.getDevices());
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining.front().deviceId, own);
}

// Signing the account in again, as after an expired token, makes a new
// device on the same data: it publishes keys of its own, not the old device's.
TEST_F(MatrixServiceDevserverTest, ASecondSignInOfTheAccountPublishesTheNewDevicesOwnKeys)
{
    // Compares the device before and after a second login of the same user, and then what the
    // server lists for the new one.
    const QString giang = registerUser(QStringLiteral("giang"));
    ASSERT_NE(service().client().encryption(), nullptr);
    const std::string firstDevice = service().client().deviceId().value_or(std::string());
    // Copied as a string, because the login below replaces the client and the encryption object it
    // belongs to.
    const std::string firstCurve = service().client().encryption()->machine().curve25519Key();
    awaitTask(service().loginWithPassword(homeserver_, giang, QStringLiteral("pw-giang-123")));
    // Fetched again after the login; a reference taken before it would point to the previous
    // client.
    auto& client = service().client();
    auto* encryption = client.encryption();
    ASSERT_NE(encryption, nullptr);
    const std::string userId = client.userId().value_or(std::string());
    const std::string deviceId = client.deviceId().value_or(std::string());
    ASSERT_NE(deviceId, firstDevice);
    // Two devices with the same identity key couldn't be told apart by others, so the new one has
    // to start an Olm account of its own.
    EXPECT_NE(encryption->machine().curve25519Key(), firstCurve);

    // Sends what is still queued, key upload included, so the query below can't overtake it.
    awaitTask(encryption->sendOutgoingRequests());
    // An empty list after the user id asks for all of that user's devices.
    const nlohmann::ordered_json query{{"device_keys", {{userId, nlohmann::ordered_json::array()}}}};
    // Not const, because `operator[]` is used on it below. A device that isn't listed then gives a
    // null value, and the test ends at the assertion with its message.
    nlohmann::ordered_json listed = awaitTask(client.api()->queryKeys(query));
    const auto device =
        platform::matrix::crypto::checkedDevice(userId, deviceId, listed["device_keys"][userId][deviceId]);
    ASSERT_TRUE(device) << "the server lists no valid keys for the new device";
    EXPECT_EQ(platform::matrix::crypto::ed25519Of(*device), encryption->machine().ed25519Key());
}

// The room service, started before any session as at start-up, arms the
// reminders of whichever account is signed in.
TEST_F(MatrixServiceDevserverTest, TheRoomServiceArmsTheRemindersOfTheSignedInAccount)
{
    using Json = nlohmann::ordered_json;
    // Follows three reminders of "an" through a start, a sign-up of "binh" and a switch back. They
    // reach the service through the account data in the sync, so what is armed has to change with
    // the signed-in account.
    auto& reminders = TaskReminderService::instance();
    // The service is shared by the process, so reminders of an earlier test have to go first.
    reminders.forgetForTesting();
    // Taken once and used for all times below, so the identities worked out here match to the
    // millisecond.
    const QDateTime now = QDateTime::currentDateTime();
    const auto reminder = [&](const char* id, qint64 inSecs) {
        return PersonalMessageReminder{QString::fromLatin1(id), QStringLiteral("!r:hs"), QStringLiteral("$e"),
                                       QStringLiteral("Lan"), QStringLiteral("Gọi lại"), now.addSecs(inSecs), now};
    };
    // A reminder due at 1000 ms past the epoch with id "rem_next" gives "msg:rem_next@1000". As
    // the time is part of it, moving a reminder makes it a new one that may fire again.
    const auto identity = [](const PersonalMessageReminder& r) {
        return QStringLiteral("msg:") + r.id + u'@' + QString::number(r.remindAt.toMSecsSinceEpoch());
    };
    // Due in an hour, yet listed as fired below, so only that list can keep it from being armed.
    const PersonalMessageReminder fired = reminder("rem_fired", 3600);
    const PersonalMessageReminder next = reminder("rem_next", 7200);
    // Due a minute ago, which lies between the end of the earlier run's watch an hour ago and now,
    // so it counts as missed and has to be made up for.
    const PersonalMessageReminder past = reminder("rem_past", -60);
    // The list is stored as a JSON array of identities, here with a single one.
    preferences_.store().setString(QStringLiteral("veska_task_reminders_fired_v1"),
                                   QString::fromStdString(Json::array({identity(fired).toStdString()}).dump()));
    // That run watched the reminders until an hour ago.
    preferences_.store().setString(QStringLiteral("veska_task_reminders_watched_until_v1"),
                                   QString::number(now.addSecs(-3600).toMSecsSinceEpoch()));
    // Created before the registration, so it must pick up a session that begins later.
    MatrixRoomService::instance(service());
    // Whether the key is armed once the syncs brought the account data.
    const auto armedAfterSyncs = [&](const QString& key) {
        // Checks again as syncs come in. The outcome of the wait isn't asserted: if it runs out,
        // the optional returned below is empty and the caller's comparison fails.
        testing::waitUntil(&service().client(), &platform::matrix::MatrixClient::synced,
                           [&] { return reminders.armedIdentity(key).has_value(); });
        return reminders.armedIdentity(key);
    };

    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    // Written to the server and not to the service, so that it arrives the way another device's
    // change would.
    awaitTask(service().client().api()->setAccountData(
        an.toStdString(), "im.veska.personal_reminders",
        {{"reminders", Json::array({fired.toJson(), next.toJson(), past.toJson()})}}));
    // Waits for the reminder that must be armed. With that one in place, the account data was
    // handled, and the absence of "rem_fired" below means something.
    EXPECT_EQ(armedAfterSyncs(QStringLiteral("msg:rem_next")), identity(next));
    EXPECT_FALSE(reminders.armedIdentity(QStringLiteral("msg:rem_fired"))) << "it fired in an earlier run";
    // One that fell due before this start fires at once, and only once.
    while (reminders.armedIdentity(QStringLiteral("msg:rem_past")))
        ASSERT_TRUE(awaitTask(testing::nextEmission(&InAppNotificationService::instance(),
                                                    &InAppNotificationService::published)));

    // Signing a second user up takes the first one's reminders out of the service, though their
    // account stays saved.
    registerUser(QStringLiteral("binh"));
    EXPECT_FALSE(reminders.armedIdentity(QStringLiteral("msg:rem_next"))) << "another account's reminder";
    EXPECT_EQ(awaitTask(service().switchAccount(an)), an);
    EXPECT_EQ(armedAfterSyncs(QStringLiteral("msg:rem_next")), identity(next));
    EXPECT_FALSE(reminders.armedIdentity(QStringLiteral("msg:rem_fired")));
    // Having fired once in this run, it must have been added to the stored list; otherwise the
    // switch back would arm it anew.
    EXPECT_FALSE(reminders.armedIdentity(QStringLiteral("msg:rem_past"))) << "it fired before";
}

// Both accounts save different bytes under the same id, so bytes that come from the wrong account
// show at once.
TEST_F(MatrixServiceDevserverTest, ANewAccountEmptiesTheMediaMemoryAndLogoutRemovesOnlyThatAccountsMedia)
{
    auto& media = LocalMediaCacheService::instance();
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    MatrixRoomService::instance(service());
    awaitTask(media.saveMediaBytes(QStringLiteral("$photo"), "an's photo"));
    {
        // The block limits the capture to the second registration, so the line can't stem from the
        // first.
        DebugConsoleCapture console;
        registerUser(QStringLiteral("binh"));
        EXPECT_TRUE(console.contains(
            QStringLiteral("🧹 [LocalMediaCacheService] Memory cache and in-flight downloads reset")));
    }
    const QString binh = *service().userId();
    awaitTask(media.saveMediaBytes(QStringLiteral("$photo"), "binh's photo"));

    // Logs "binh" out, the account registered last.
    awaitTask(service().logout());
    // Names the owner explicitly, because nobody is signed in any more at this point.
    EXPECT_EQ(awaitTask(media.getMediaBytes(QStringLiteral("$photo"), binh)), std::nullopt);
    EXPECT_EQ(awaitTask(media.getMediaBytes(QStringLiteral("$photo"), an)), QByteArray("an's photo"));
}

// The server holds its answers to the given paths until the test lets them go.
class HeldAnswersTest : public MatrixServiceDevserverTest {
protected:
    // `holdFlags` is static because it runs before the base class exists.
    explicit HeldAnswersTest(const QStringList& paths) : MatrixServiceDevserverTest(holdFlags(paths)) {}

    // Repeats the flag for each path: {"/a", "/b"} becomes --hold-path /a --hold-path /b.
    static QStringList holdFlags(const QStringList& paths)
    {
        QStringList flags;
        for (const QString& path : paths)
            flags << QStringLiteral("--hold-path") << path;
        return flags;
    }

    // The skip returns before the base set-up, and the test body is then not run. A server that
    // was started elsewhere doesn't have these flags and would answer at once.
    void SetUp() override
    {
        if (server_.external())
            GTEST_SKIP() << "needs the devserver's request hold";
        MatrixServiceDevserverTest::SetUp();
    }

    // Returns the number of answers held. Waiting for it shows that the request has reached the
    // server, so what a test does next really happens in between.
    int awaitHeld() const { return testing::awaitHeldAnswers(server_.url()); }
    // Returns how many answers were let go, so a test can tell that the request was still waiting.
    int release() const { return testing::releaseHeldAnswers(server_.url()); }
};

class AccountSwitchInFlightTest : public HeldAnswersTest {
protected:
    // Three paths cover the four requests of the test, as a new avatar is uploaded first and is
    // held by the same path as a plain upload.
    AccountSwitchInFlightTest()
        : HeldAnswersTest({QStringLiteral("/members"), QStringLiteral("/media/v3/upload"),
                           QStringLiteral("m.ignored_user_list")})
    {
    }
};

TEST_F(AccountSwitchInFlightTest, AnAnswerThatArrivesAfterTheSwitchIsDroppedWithTheOutgoingClient)
{
    using Start = std::function<QCoro::Task<void>(const std::string& roomId)>;
    // The entries ask for `service().client()` when they are called, so they get the client of the
    // account signed in at that moment. The list lives until the test ends, which the upload entry
    // needs: it is a coroutine lambda and reads `this` from its closure after it was suspended.
    const std::vector<std::pair<const char*, Start>> requests{
        {"members",
         [this](const std::string& roomId) { return service().client().loadRoomMembers(roomId); }},
        {"upload",
         [this](const std::string&) -> QCoro::Task<void> {
             co_await service().client().uploadContent("bytes", "photo.png");
         }},
        {"ignore list", [this](const std::string&) { return service().client().ignoreUser("@someone:localhost"); }},
        {"own avatar",
         [this](const std::string&) { return service().updateAvatar("bytes", QStringLiteral("photo.png")); }},
    };
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    const nlohmann::ordered_json roomBody{{"name", "Phòng An"}};
    // The room is "an"'s alone, so finding it in "binh"'s client would mean that data had crossed
    // over.
    const std::string roomId = awaitTask(service().client().api()->createRoom(roomBody));
    // A second account signs up while the first is signed in.
    registerUser(QStringLiteral("binh"));
    const QString binh = *service().userId();
    for (const auto& [name, start] : requests) {
        SCOPED_TRACE(name);
        ASSERT_EQ(awaitTask(service().switchAccount(an)), an);
        // Turns null by itself when the client is deleted. This tells whether there is still a
        // `destroyed` signal to wait for; waiting for one that was already emitted would not end.
        const QPointer<platform::matrix::MatrixClient> outgoing(&service().client());
        QCoro::Task<void> request = start(roomId);
        // Switching earlier could cancel the request before it was sent, and the late answer would
        // not be tested.
        ASSERT_EQ(awaitHeld(), 1);
        ASSERT_EQ(awaitTask(service().switchAccount(binh)), binh);
        // The outgoing client is gone before its answer comes.
        if (outgoing) {
            ASSERT_TRUE(awaitTask(testing::nextEmission(outgoing.data(), &QObject::destroyed)));
        }
        ASSERT_EQ(release(), 1);
        // The caller must get an error: a task that ended normally would let it go on as if its
        // account were still active, and one that didn't end would hang it.
        EXPECT_ANY_THROW(awaitTask(std::move(request)));
        // Nothing of the outgoing account reached the one signed in now.
        EXPECT_EQ(service().userId(), binh);
        // Belongs to the "ignore list" request: "@someone:localhost" would appear here had the
        // answer been applied to the wrong client.
        EXPECT_TRUE(service().client().ignoredUsers().empty());
        // Belongs to the "members" request, which names a room that "binh" isn't in.
        EXPECT_FALSE(service().client().getRoomById(roomId).has_value());
        // Belongs to the avatar request: once its upload is answered, the next step would set the
        // picture, and with the wrong client it would be set on "binh". Read from the server,
        // where such a change would end up.
        EXPECT_EQ(awaitTask(service().client().getProfile(binh.toStdString())).avatarUrl, std::nullopt);
    }
}

class MediaPurgeRaceTest : public HeldAnswersTest {
protected:
    MediaPurgeRaceTest() : HeldAnswersTest({QStringLiteral("/download/")}) {}

    // Names of the media cache's data keys in the credential store.
    QStringList mediaKeyNames() const
    {
        // Matches a part of the name, so the keys are found whichever account they were made for.
        QStringList names;
        for (const QString& name : storage_->values.keys())
            if (name.contains(QStringLiteral("veska_media_cache_key")))
                names << name;
        return names;
    }
};

// A download that ends late wants to save its bytes, and saving makes the folder and the data key
// if they are missing. The test lets this happen after the logout has removed both.
TEST_F(MediaPurgeRaceTest, ADownloadThatEndsAfterTheLogoutPurgeLeavesNoFileAndNoKey)
{
    registerUser(QStringLiteral("an"));
    const QString an = *service().userId();
    MatrixRoomService& rooms = MatrixRoomService::instance(service());
    platform::matrix::MatrixClient& client = service().client();
    // The upload isn't held, since the fixture holds paths with "/download/".
    const std::string mxc = awaitTask(client.uploadContent("photo bytes", "photo.png"));
    const nlohmann::ordered_json roomBody{{"name", "Ảnh"}};
    const std::string roomId = awaitTask(client.api()->createRoom(roomBody));
    const nlohmann::ordered_json photo{{"msgtype", "m.image"}, {"body", "photo.png"}, {"url", mxc}};
    const std::string eventId = awaitTask(client.api()->sendMessageEvent(roomId, "m.room.message", "txn-photo", photo));
    const QString room = QString::fromStdString(roomId);
    // The room has to be known to the client before an attachment in it can be asked for, and it
    // gets there with a sync.
    ASSERT_TRUE(testing::waitUntil(&client, &platform::matrix::MatrixClient::synced,
                                   [&] { return rooms.getRoomById(room).has_value(); }));
    // An earlier picture made the account's data key.
    awaitTask(LocalMediaCacheService::instance().saveMediaBytes(QStringLiteral("$earlier"), "earlier picture"));
    // Shows that there is a key to remove; without it the empty list at the end would prove
    // nothing.
    ASSERT_EQ(mediaKeyNames().size(), 1);

    // Kept as a task and awaited further down, because its answer is held until the logout is
    // through.
    auto download = rooms.downloadAttachmentBytes(room, QString::fromStdString(eventId));
    ASSERT_EQ(awaitHeld(), 1);
    awaitTask(service().logout());
    ASSERT_EQ(release(), 1);
    // Whether the bytes are still handed over is left open; the task just has to end before the
    // folder is looked at.
    awaitTask(std::move(download));

    const std::optional<QString> folder = mediaCacheUserFolder(MediaCacheRoots::system(), mediaCacheUserPrefix(an));
    ASSERT_TRUE(folder);
    // A folder that doesn't exist gives an empty list too, so it may be gone or merely empty.
    EXPECT_EQ(QDir(*folder).entryList(QDir::Files), QStringList());
    EXPECT_EQ(mediaKeyNames(), QStringList());
}

// Signs in while the room list is claimed but not drawn, and uses the server's request log to see
// what goes out at once and what waits for `FirstListGate`. The log is read three times, and each
// part is told from the one before by its length: the sign-in, an encrypted send, and what follows
// the release.
TEST_F(MatrixServiceDevserverTest, ASignInsFirstSyncGoesFirstAndItsProfileDeviceAndKeyChecksWaitForTheDrawnList)
{
    if (server_.external())
        GTEST_SKIP() << "needs the devserver's request log";
    const QString lan = registerUser(QStringLiteral("lan"));
    const std::string lanId = service().userId()->toStdString();
    // A peer in an encrypted room with us, sending nothing by itself: the library would ask about its devices.
    const std::string mai = testing::uniqueLocalpart("mai");
    // Makes the account without touching `service()`, which stays signed in as "lan".
    const std::optional<std::string> maiId = testing::registerDevserverAccount(server_.url(), mai, "pw-mai-123");
    ASSERT_TRUE(maiId);
    platform::http::HttpClient http;
    // A bare API object with its own HTTP client. It doesn't sync or upload keys, so requests that
    // name the peer later come from the service under test.
    platform::matrix::MatrixApi peer(http, server_.url());
    peer.setAccessToken(awaitTask(peer.loginWithPassword(mai, "pw-mai-123")).accessToken);
    const platform::matrix::Json encryption = {
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    // Encryption is part of the room's initial state, so the room is encrypted by the time "lan"
    // joins.
    const std::string roomId = awaitTask(peer.createRoom(
        {{"invite", platform::matrix::Json::array({lanId})}, {"initial_state", platform::matrix::Json::array({encryption})}}));
    awaitTask(service().client().api()->join(roomId));
    // The room has to be there before the sign-in under test, so that the initial sync already
    // brings an encrypted room with a peer in it.
    awaitTask(service().logout());
    MatrixRoomService& rooms = MatrixRoomService::instance(service());
    FirstListGate& gate = FirstListGate::instance();
    // Far longer than the test runs, so the gate can't open by itself and make held requests look
    // released. `TearDown` puts the usual value back.
    gate.setCeilingForTesting(std::chrono::minutes(10));
    // The room list shown after the sign-in, not drawn yet.
    gate.claim();
    // Set up before the login, so the signal can't be missed; it is awaited after the gate is
    // released.
    auto checked = testing::nextEmission(&service(), &MatrixService::ownDeviceChecked);
    // The log only grows, so the entries from this position on belong to the sign-in.
    const std::size_t before = requestLog().size();
    awaitTask(service().loginWithPassword(homeserver_, lan, QStringLiteral("pw-lan-123")));
    // Looking at the log before the first sync was handled would prove little, as requests that
    // should wait might simply not have been due yet.
    ASSERT_TRUE(testing::waitUntil(&service().client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return !rooms.awaitsFirstSync(); }));
    bool profileFetched = false;
    // The task is kept in a variable while it waits behind the gate, and sets the flag once the
    // profile has come.
    auto fetch = service().getCurrentUserProfile().then([&](const std::optional<MatrixProfile>&) { profileFetched = true; });

    const std::vector<std::string> held = requestLog();
    const std::vector<std::string> signIn(held.begin() + static_cast<std::ptrdiff_t>(before), held.end());
    // An assertion and not an expectation, because the next lines index the first two entries.
    ASSERT_GE(signIn.size(), 2u);
    EXPECT_EQ(signIn[0], "POST /_matrix/client/v3/login");
    EXPECT_EQ(signIn[1], "GET /_matrix/client/v3/sync") << "the initial sync is the sign-in's first request";
    EXPECT_EQ(countOf(signIn, "POST /_matrix/client/v3/keys/upload"), 1) << "our device's keys go up at once";
    // The pieces are searched for anywhere in a line, so a path with a room, user or session id
    // after it is caught as well.
    for (const std::string& request : signIn) {
        // The backup version is asked for by the sign-in itself, whose answer says whether keys wait to be restored.
        for (const char* waiting : {"GET /_matrix/client/v3/profile/", "PUT /_matrix/client/v3/devices/",
                                    "/keys/claim", "/sendToDevice/", "/room_keys/keys"})
            EXPECT_EQ(request.find(waiting), std::string::npos) << request << " went before the list was drawn";
        // Our own keys may be asked for: the sign-in checks our cross-signing with them.
        EXPECT_EQ(request.find(*maiId), std::string::npos) << request << " went before the list was drawn";
    }
    EXPECT_TRUE(gate.held());
    // The profile was asked for above and nothing has come yet, so the call is waiting and has not
    // failed or been served from a cache.
    EXPECT_FALSE(profileFetched);

    // A message sent meanwhile asks for the peer's devices at once and goes encrypted.
    const platform::matrix::Json sent = awaitTask(
        service().client().encryption()->encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "early"}}));
    EXPECT_EQ(sent.value("algorithm", ""), "m.megolm.v1.aes-sha2");
    // Entries from `held.size()` on were made since the last look, so they show what the send
    // caused.
    const std::vector<std::string> sending = requestLog();
    // The log adds the users to a key query, so the line begins with "POST
    // /_matrix/client/v3/keys/query for" and has the peer's id after it.
    EXPECT_NE(std::find_if(sending.begin() + static_cast<std::ptrdiff_t>(held.size()), sending.end(),
                           [&](const std::string& r) { return r.starts_with("POST /_matrix/client/v3/keys/query for")
                                                              && r.find(*maiId) != std::string::npos; }),
              sending.end())
        << "the send asked for the peer's devices";
    // The send got what it needed without opening the gate for the requests that still wait.
    EXPECT_TRUE(gate.held());

    // The list is drawn.
    gate.release();
    ASSERT_TRUE(awaitTask(std::move(checked))) << "the device check never ran";
    ASSERT_TRUE(testing::waitUntil(&service().client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return profileFetched; }, testing::kAwaitCeiling, std::chrono::milliseconds(200)));
    const std::vector<std::string> after = requestLog();
    // Starts where the sign-in's entries ended. None of those asked for a profile, so a
    // "/profile/" line here is the call that was waiting.
    const auto released = after.begin() + static_cast<std::ptrdiff_t>(held.size());
    EXPECT_NE(std::find_if(released, after.end(), [](const std::string& r) { return r.find("/profile/") != std::string::npos; }),
              after.end());
    // Compared whole, so a request for a single device, with an id after the path, doesn't count.
    EXPECT_NE(std::find(released, after.end(), "GET /_matrix/client/v3/devices"), after.end())
        << "the device check reads the list once released";
}

// The typed name picks a database before the server names the user: the session starts once, in the user's own.
TEST_F(MatrixServiceDevserverTest, ASignInSyncsForTheFirstTimeAndUploadsItsKeysOnceWhicheverFormOfTheNameWasTyped)
{
    if (server_.external())
        GTEST_SKIP() << "needs the devserver's request log";
    // The registration fixes which user and which database the two sign-ins below must arrive at.
    const QString localpart = registerUser(QStringLiteral("kim"));
    const QString userId = *service().userId();
    awaitTask(service().logout());
    // One round with the bare localpart and one with the full id. They are different strings for
    // the same user, so a database picked from what was typed may not be the user's own.
    for (const QString& typed : {localpart, userId}) {
        SCOPED_TRACE(typed.toStdString());
        const std::size_t before = requestLog().size();
        awaitTask(service().loginWithPassword(homeserver_, typed, QStringLiteral("pw-kim-123")));
        EXPECT_EQ(*service().databaseName(), MatrixService::dbNameForUser(userId));
        // The loop asks again once the first sync was handled: by then the start-up requests are in.
        std::vector<std::string> signIn;
        // Reads the log anew on each try and keeps the last slice in `signIn`, which the counts
        // below then use.
        ASSERT_TRUE(testing::retryUntil(&service().client(), &platform::matrix::MatrixClient::synced, [&] {
            const std::vector<std::string> log = requestLog();
            signIn.assign(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
            return countOf(signIn, "GET /_matrix/client/v3/sync?since") > 0;
        }, std::chrono::milliseconds(100))) << "the sync loop never went on";
        // Counts lines without "?since". A session begun in one database and started over in
        // another would sync from nothing twice and give 2.
        EXPECT_EQ(countOf(signIn, "GET /_matrix/client/v3/sync"), 1) << "one initial sync";
        EXPECT_EQ(countOf(signIn, "POST /_matrix/client/v3/keys/upload"), 1) << "one key upload";
        // Ends the round signed out, so the second form of the name also goes through a full
        // sign-in.
        awaitTask(service().logout());
    }
}

} // namespace
} // namespace tessaly::core
