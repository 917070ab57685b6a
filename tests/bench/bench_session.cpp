#include "tests/bench/bench_session.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/security/matrix_crypto_service.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"

#include <QCoreApplication>
#include <cstdio>

namespace tessaly::bench {

BenchSession::BenchSession()
{
    // The host's name, so that the data folder is the app's.
    QCoreApplication::setApplicationName(QStringLiteral("tessaly"));
    plugins_.registerPlugin(plugins::createKeychainSecureStorage(QStringLiteral("Tessaly")));
    core::MatrixSecureStore::setPluginRegistry(&plugins_);
    core::MatrixCryptoService::install(core::MatrixService::instance());
    core::RoomSessions::install(core::MatrixService::instance());
}

QCoro::Task<bool> restoreStoredSession(const char* program)
{
    core::MatrixService& session = core::MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "%s: no stored session; run bench_sign_in first\n", program);
        co_return false;
    }
    core::MatrixRoomService::instance(session);
    co_return true;
}

} // namespace tessaly::bench
