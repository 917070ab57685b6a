#include "app/quit_flush.h"

#include "core/stores/encrypted_draft_store.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/voip/webrtc_service.h"
#include "platform/storage/sqlite_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tessaly::app {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kQuitFlushLimit = 3s;

// Outlives the wait when the flush is slower than the limit.
struct QuitWait {
    QEventLoop loop;
    bool done = false;
};

QCoro::Task<void> flushThenWake(std::function<QCoro::Task<void>()> flush, std::shared_ptr<QuitWait> wait)
{
    try {
        co_await flush();
    } catch (const std::exception& error) {
        core::debugConsole(QStringLiteral("Flush before quit failed: ") + QString::fromUtf8(error.what()));
    }
    wait->done = true;
    wait->loop.quit();
}

} // namespace

void runBeforeQuit(std::function<QCoro::Task<void>()> flush, std::chrono::milliseconds limit)
{
    auto wait = std::make_shared<QuitWait>();
    core::spawn(flushThenWake(std::move(flush), wait));
    if (wait->done)
        return;
    QTimer::singleShot(limit, &wait->loop, &QEventLoop::quit);
    wait->loop.exec();
}

void flushBeforeQuit()
{
    runBeforeQuit([] { return core::EncryptedDraftStore::instance().flushAll(); }, kQuitFlushLimit);
    // The host drops its plug-ins once the loop has ended, before the app's
    // state goes: a call's media is released while the engine is there, and
    // nothing keeps the engine to reach it after.
    core::WebRTCService& media = core::WebRTCService::instance();
    runBeforeQuit([&media] { return media.dispose(); }, kQuitFlushLimit);
    media.setEngine(nullptr);
    // Last: what the flushes wrote goes into the database files too.
    platform::SqliteDatabase::checkpointAll();
}

void installQuitFlush()
{
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { flushBeforeQuit(); });
}

} // namespace tessaly::app
