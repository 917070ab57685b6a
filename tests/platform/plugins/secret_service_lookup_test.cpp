#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/desktop/secret_service_lookup.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"

#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace tessaly::plugins {
namespace {

using testing::awaitTask;

// Runs against the session's real credential store (scripts/with-session-bus), under a service of
// its own so that parallel runs and real data never meet.
class SecretServiceLookupTest : public ::testing::Test {
protected:
    ~SecretServiceLookupTest() override
    {
        for (const QString& key : written_) {
            try {
                awaitTask(keychain->remove(key));
            } catch (const SecureStorageError&) {
                // Nothing was stored: the test has already failed.
            }
        }
    }

    void store(const QString& key, const QString& value)
    {
        written_ << key;
        awaitTask(keychain->write(key, value));
    }

    const QString service = QStringLiteral("TessalyTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::unique_ptr<SecureStoragePlugin> keychain = createKeychainSecureStorage(service);

private:
    QStringList written_;
};

TEST_F(SecretServiceLookupTest, ReadsWhatTheKeychainWroteWithoutTheEventLoop)
{
    const QString key = QStringLiteral("veska_social_feed_cache_key_v1_an");
    const QString value = QStringLiteral("3q2+7wABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGho=");
    store(key, value);
    store(QStringLiteral("other"), QStringLiteral("Khóa khác · 密钥 · សោ"));

    // Each lookup agrees on a fresh transfer key, so one whose shared secret is short shows too.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(lookUpSecretServiceText(service, key), value) << i;
    EXPECT_EQ(lookUpSecretServiceText(service, QStringLiteral("other")), QStringLiteral("Khóa khác · 密钥 · សោ"));
    EXPECT_EQ(keychain->anyThreadFinder()(key), value);
}

TEST_F(SecretServiceLookupTest, TellsNothingOfWhatTheKeychainDoesNotHoldAsText)
{
    store(QStringLiteral("kept"), QStringLiteral("value"));
    EXPECT_EQ(lookUpSecretServiceText(service, QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(lookUpSecretServiceText(service + QStringLiteral("-other"), QStringLiteral("kept")), std::nullopt);
    EXPECT_EQ(keychain->anyThreadFinder()(QStringLiteral("missing")), std::nullopt);

    // An entry of the same names that the keychain keeps as binary data is not its text.
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("store"), QStringLiteral("--label=binary"),
                                               QStringLiteral("user"), QStringLiteral("binary"), QStringLiteral("server"),
                                               service, QStringLiteral("type"), QStringLiteral("base64")});
    ASSERT_TRUE(tool.waitForStarted(testing::kAwaitCeilingMs));
    tool.write("AAEC");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(testing::kAwaitCeilingMs));
    ASSERT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(lookUpSecretServiceText(service, QStringLiteral("binary")), std::nullopt);
    QProcess::execute(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("user"),
                                                      QStringLiteral("binary"), QStringLiteral("server"), service});
}

} // namespace
} // namespace tessaly::plugins
