#include "core/ai/ai_config_service.h"

#include "core/ai/direct_ai_client.h"
#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/core/ai/ai_provider_stand_in.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"

#include <QFile>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kAn = QStringLiteral("@an:hs1.example");
// Each key is different, so a failed check names the one that was found.
const QStringList kKeys = {QStringLiteral("sk-live-primary-7f3a"), QStringLiteral("sk-live-backup-one-91c2"),
                           QStringLiteral("sk-live-backup-two-04d8")};

// A Qt message handler is a plain function and cannot hold the fixture, so the messages are
// collected in a static list.
QStringList& qtMessages()
{
    static QStringList messages;
    return messages;
}

// Runs against the session's real credential store (scripts/with-session-bus),
// under a service of its own so that parallel runs and real data never meet.
class AIConfigKeychainTest : public ::testing::Test {
protected:
    // The handler applies to the whole process, so the earlier one is kept and put back in the
    // destructor.
    AIConfigKeychainTest() { previousHandler_ = qInstallMessageHandler(&recordQtMessage); }
    ~AIConfigKeychainTest() override
    {
        // An exception that left the destructor would end the whole test program.
        try {
            awaitTask(keychain->remove(service.secureKey(kAn)));
        } catch (const plugins::SecureStorageError&) {
            // Nothing was stored: the test has already failed.
        }
        qInstallMessageHandler(previousHandler_);
        // The list outlives the fixture; without this the next test would also search this test's
        // messages.
        qtMessages().clear();
    }

    static void recordQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        qtMessages().append(message);
    }

    static AIConfig configWithKeys()
    {
        AIConfig config = AIConfig().copyWith({.provider = AIProvider::openai, .apiKey = kKeys[0]});
        // Both backups are enabled, so a request that keeps failing moves on through each of them.
        config.backups = {
            {QStringLiteral("b1"), QStringLiteral("One"), AIProvider::deepseek, kKeys[1], {}, {}, true},
            {QStringLiteral("b2"), QStringLiteral("Two"), AIProvider::claude, kKeys[2], {}, {}, true},
        };
        return config;
    }

    QString preferencesFile() const
    {
        // Opened afresh on each call to see what is on disk now. A file that cannot be opened
        // reads as empty, which expectNoKeyOutside() rejects.
        QFile file(preferences.path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // What the keyring itself holds, read by another client.
    QString keyringEntry() const
    {
        QProcess lookup;
        lookup.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("user"),
                                                     service.secureKey(kAn), QStringLiteral("server"), serviceName_});
        // Also fails when the tool could not be started, so a missing tool is not mistaken for an
        // empty keyring.
        EXPECT_TRUE(lookup.waitForFinished(testing::kAwaitCeilingMs));
        return QString::fromUtf8(lookup.readAllStandardOutput());
    }

    void expectNoKeyOutside() const
    {
        const QString file = preferencesFile();
        // An empty file would hold no key either and pass for the wrong reason. A failure here
        // leaves only this helper; the calling test goes on.
        ASSERT_FALSE(file.isEmpty());
        const QString output = console.lines().join(u'\n') + qtMessages().join(u'\n');
        for (const QString& key : kKeys) {
            EXPECT_FALSE(file.contains(key)) << key.toStdString();
            EXPECT_FALSE(output.contains(key)) << key.toStdString();
        }
    }

    testing::TemporaryPreferences preferences;
    const QString serviceName_ = QStringLiteral("TessalyTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Needs the service name above and is used by the service below, so the order of these members
    // matters.
    const std::unique_ptr<plugins::SecureStoragePlugin> keychain = plugins::createKeychainSecureStorage(serviceName_);
    AIConfigService service{SecureDraftKeys(*keychain), [] { return std::optional<QString>(kAn); }};
    DebugConsoleCapture console;
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(AIConfigKeychainTest, SavedKeysAreOnlyInTheKeyring)
{
    awaitTask(service.saveConfig(configWithKeys(), kAn));

    expectNoKeyOutside();
    const ModelJson entry = ModelJson::parse(keyringEntry().toStdString());
    EXPECT_EQ(entry.at("provider"), "openai");
    EXPECT_EQ(entry.at("primary"), kKeys[0].toStdString());
    // Comparing the whole text also shows that the entry holds these two backups and no others.
    EXPECT_EQ(entry.at("backups").dump(),
              R"({"b1":")" + kKeys[1].toStdString() + R"(","b2":")" + kKeys[2].toStdString() + R"("})");

    // A second service cannot lean on anything the first keeps in memory, so the keys must come
    // back from the keyring.
    AIConfigService reopened(SecureDraftKeys(*keychain), [] { return std::optional<QString>(kAn); });
    EXPECT_EQ(awaitTask(reopened.loadConfig(kAn)), configWithKeys());
    expectNoKeyOutside();
}

TEST_F(AIConfigKeychainTest, APlaintextKeyInThePreferencesMovesToTheKeyringOnLoad)
{
    preferences.store().setString(service.preferencesKey(kAn),
                                  QString::fromStdString(configWithKeys().toJson().dump()));
    // The key must be seen on disk before the load; otherwise its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(preferences.store().sync());
    ASSERT_TRUE(preferencesFile().contains(kKeys[0]));

    // Loading must still return the complete configuration, keys included, although it takes them
    // out of the preferences.
    EXPECT_EQ(awaitTask(service.loadConfig(kAn)), configWithKeys());
    expectNoKeyOutside();
    EXPECT_EQ(ModelJson::parse(keyringEntry().toStdString()).at("primary"), kKeys[0].toStdString());
}

TEST_F(AIConfigKeychainTest, KeysUsedForARequestStayOutOfTheAppLog)
{
    testing::AiProviderStandIn standIn;
    ASSERT_TRUE(standIn.started());
    AIConfig config = configWithKeys();
    config.baseUrl = standIn.url(QStringLiteral("/openai/v1"));
    config.backups[0].baseUrl = standIn.url(QStringLiteral("/deepseek/v1"));
    config.backups[1].baseUrl = standIn.url(QStringLiteral("/claude/v1"));
    awaitTask(service.saveConfig(config, kAn));
    // Cleared after saving, so the exported log covers only the load and the requests.
    AppLogService::clear();
    // The primary and the first backup fail, so that every key is sent.
    standIn.answer({{{"status", 401}, {"json", {{"error", {{"message", "bad key"}}}}}},
                    {{"status", 500}, {"body", ""}},
                    {{"text", "Chào bạn"}}});

    AIConfigService reopened(SecureDraftKeys(*keychain), [] { return std::optional<QString>(kAn); });
    DirectAIClient client{std::make_shared<NetworkAiHttpClient>()};
    client.requestTimeout = testing::kAwaitCeiling;
    const QList<DirectAIMessage> question{{.role = QStringLiteral("user"), .content = QStringLiteral("Xin chào")}};
    // The expected text is the third answer, so it can only come from the second backup.
    EXPECT_EQ(awaitTask(client.chat(awaitTask(reopened.loadConfig(kAn)), question)), QStringLiteral("Chào bạn"));

    const QList<testing::StandInRequest> requests = standIn.requests();
    // One request for each key: neither failure is retried with the same configuration.
    ASSERT_EQ(requests.size(), 3);
    // Providers do not all send the key in the same header, so the values of all headers are
    // gathered. The line break keeps two neighbouring values from forming a match together.
    QByteArray sent;
    for (const testing::StandInRequest& request : requests) {
        for (const auto& [name, value] : request.headers)
            sent += value + '\n';
    }
    const QString log = AppLogService::exportLogsAsString();
    for (const QString& key : kKeys) {
        // A key that was never sent could not reach the log, so its use is checked before its
        // absence.
        EXPECT_TRUE(sent.contains(key.toUtf8())) << "not used: " << key.toStdString();
        EXPECT_FALSE(log.contains(key)) << key.toStdString();
    }
    expectNoKeyOutside();
}

} // namespace
} // namespace tessaly::core
