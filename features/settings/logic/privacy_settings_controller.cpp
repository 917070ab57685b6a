/*
 * Runs the birthday switch of the privacy page: a change shows at once, is published in the
 * background and is taken back if publishing fails. The page speaks of showing while the service
 * stores hiding, so the value is inverted on the way in and out.
 */
#include "features/settings/logic/privacy_settings_controller.h"

#include "core/social/matrix_social_service.h"
#include "core/services/guarded_zone.h"

namespace tessaly::features::settings {
namespace {

// One static publisher serves all controllers, so a test's replacement stays until it is set
// again.
PrivacySettingsController::BirthdayPublisher& testPublisher()
{
    static PrivacySettingsController::BirthdayPublisher publisher;
    return publisher;
}

QCoro::Task<void> publishHidden(bool hidden)
{
    if (testPublisher())
        co_await testPublisher()(hidden);
    else
        co_await core::MatrixSocialService::instance().setMyBirthdayHidden(hidden);
}

} // namespace

PrivacySettingsController::PrivacySettingsController(QObject* parent)
    : PageController(parent), readReceipts_(this),
      showBirthday_(!core::MatrixSocialService::instance().isMyBirthdayHidden())
{
}

PrivacySettingsController::~PrivacySettingsController() { *alive_ = false; }

void PrivacySettingsController::setBirthdayPublisherForTesting(BirthdayPublisher publisher)
{
    testPublisher() = std::move(publisher);
}

void PrivacySettingsController::setShowMyBirthday(bool show)
{
    // Refusing changes during a publish also keeps the rollback right, as only one change is ever
    // pending.
    if (birthdaySaving_ || show == showBirthday_)
        return;
    showBirthday_ = show;
    birthdaySaving_ = true;
    Q_EMIT birthdayChanged();
    core::spawn(publishBirthday(show));
}

QCoro::Task<void> PrivacySettingsController::publishBirthday(bool show)
{
    const std::shared_ptr<bool> alive = alive_;
    bool failed = false;
    try {
        co_await publishHidden(!show);
    } catch (const std::exception&) {
        failed = true;
    }
    if (!*alive)
        co_return;
    // The setter only lets a real change through, so the opposite of show is the earlier value.
    if (failed)
        showBirthday_ = !show;
    birthdaySaving_ = false;
    Q_EMIT birthdayChanged();
    if (failed)
        Q_EMIT birthdayChoiceFailed();
}

} // namespace tessaly::features::settings
