#include "core/notifications/push_request_store.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {
const QString kActiveUserKey = QStringLiteral("veska_push_queue_active_user");
}

PushRequestStore& PushRequestStore::instance()
{
    static PushRequestStore store;
    return store;
}

QCoro::Task<void> PushRequestStore::rememberActiveUser(std::optional<QString> userId)
{
    auto& prefs = platform::PreferencesStore::instance();
    if (userId && !userId->isEmpty())
        prefs.setString(kActiveUserKey, *userId);
    else
        prefs.remove(kActiveUserKey);
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ [PushQueue] Không lưu được tài khoản hoạt động: ")
                     + QStringLiteral("preferences file not writable"));
    co_return;
}

QCoro::Task<void> PushRequestStore::clearAll()
{
    co_return;
}

} // namespace tessaly::core
