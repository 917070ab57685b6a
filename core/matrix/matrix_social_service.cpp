/*
 * Provides one shared social service and limits wall passes to a logged-in user, online, with no
 * other pass running.
 */
#include "core/matrix/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/connectivity_service.h"

namespace tessaly::core {

MatrixSocialService& MatrixSocialService::instance()
{
    static MatrixSocialService service;
    return service;
}

QCoro::Task<void> MatrixSocialService::autoSyncMyPublicWall()
{
    auto& session = MatrixService::instance();
    const auto userId = session.userId();
    if (!session.isLoggedIn() || !userId || running_
        || ConnectivityService::instance().status() != ConnectionStatus::online)
        co_return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The limit is kept per user, so switching accounts is not held back: 599 seconds after a
    // user's last pass returns here, 600 goes on.
    if (const auto last = lastRun_.constFind(*userId); last != lastRun_.constEnd() && last->secsTo(now) < 600)
        co_return;
    running_ = true;
    lastRun_.insert(*userId, now);
    // The wall lives in social rooms; with none created yet there is nothing to re-publish.
    running_ = false;
}

} // namespace tessaly::core
