/*
 * Holds one user's media upload mode for a settings page. The constructor starts loading the
 * stored mode and a choice is saved in the background, both under the id of whoever is signed in
 * at that moment.
 */
#include "features/settings/logic/media_upload_settings_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_mode_store.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>

namespace tessaly::features::settings {

MediaUploadSettingsController::MediaUploadSettingsController(QObject* parent) : QObject(parent)
{
    // Until this finishes, the page sees autoOptimize with loading still true.
    core::spawn(loadMode());
}

QString MediaUploadSettingsController::mode() const
{
    return core::nameOf(mode_);
}

QString MediaUploadSettingsController::signedInUserId()
{
    const auto* client = core::MatrixService::instance().clientOrNull();
    // Without a client or a user id this is empty, and the store is called with the empty id.
    return client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
}

QCoro::Task<void> MediaUploadSettingsController::loadMode()
{
    QPointer<MediaUploadSettingsController> self(this);
    const core::MediaUploadMode stored = co_await core::MediaUploadModeStore::instance().loadForUser(signedInUserId());
    // The controller may have been destroyed during the load, so no member is touched before this
    // check.
    if (!self)
        co_return;
    mode_ = stored;
    loading_ = false;
    Q_EMIT changed();
}

void MediaUploadSettingsController::selectMode(const QString& name)
{
    const std::optional<core::MediaUploadMode> chosen = core::valueNamed<core::MediaUploadMode>(name);
    if (!chosen)
        return;
    mode_ = *chosen;
    // The view is told before the save starts, so the choice shows without waiting for storage.
    Q_EMIT changed();
    core::spawn(core::MediaUploadModeStore::instance().saveForUser(signedInUserId(), *chosen));
}

} // namespace tessaly::features::settings
