// Saves an AI configuration with a primary key through the operating
// system's credential store, which the parent makes unreachable. Arguments:
// the preferences file and the key. Exits 3 when the store refused.
#include "core/ai/ai_config_service.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"
#include "tests/support/await_task.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace tessaly;
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    platform::PreferencesStore::setInstanceForTesting(
        std::make_unique<platform::PreferencesStore>(QString::fromLocal8Bit(argv[1])));
    const QString user = QStringLiteral("@an:hs1.example");
    const auto keychain = plugins::createKeychainSecureStorage(QStringLiteral("TessalyTest-no-keyring"));
    core::AIConfigService service(core::SecureDraftKeys(*keychain), [user] { return std::optional<QString>(user); });
    const core::AIConfig config =
        core::AIConfig().copyWith({.provider = core::AIProvider::openai, .apiKey = QString::fromLocal8Bit(argv[2])});
    try {
        testing::awaitTask(service.saveConfig(config, user));
    } catch (const plugins::SecureStorageError& error) {
        std::printf("refused: %s\n", error.what());
        return 3;
    }
    std::printf("saved\n");
    return 0;
}
