/*
 * Keeps the page's copy of the social privacy preferences, filled from the stored ones on
 * construction. The setters change the field, emit changed and then start the write without
 * waiting for it. The new-post flag depends on two stores, the social preferences and the
 * notification settings, and is on only if neither turns it off. A coroutine started by the
 * constructor loads the notification settings and corrects that flag if needed.
 */
#include "features/settings/logic/social_privacy_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/services/guarded_zone.h"

#include <QJsonValue>

namespace tessaly::features::settings {
namespace {

const QString kVisibilityKey = QStringLiteral("default_post_visibility");
const QString kCommentKey = QStringLiteral("allow_comment_scope");
const QString kTagKey = QStringLiteral("allow_tag_scope");
const QString kReviewKey = QStringLiteral("review_tags_enabled");
const QString kNewPostsKey = QStringLiteral("notify_new_posts");

// A stored value that is not text is shown and compared in its text form.
QString preferenceText(const QString& key, const QString& fallback)
{
    return core::MatrixSocialService::getPreference(key, fallback).toVariant().toString();
}

// Only a JSON false counts as off; null, the number 0 and the text "false" all count as on.
bool notFalse(const QJsonValue& value) { return !(value.isBool() && !value.toBool()); }

} // namespace

// The two switches read their stored value differently: review is on only for a JSON true, while
// alerts are on for everything but a JSON false. A stored text would therefore turn review off but
// leave alerts to the notification settings.
SocialPrivacyController::SocialPrivacyController(QObject* parent)
    : PageController(parent), postVisibility_(preferenceText(kVisibilityKey, QStringLiteral("PUBLIC"))),
      commentScope_(preferenceText(kCommentKey, QStringLiteral("EVERYONE"))),
      tagScope_(preferenceText(kTagKey, QStringLiteral("FRIENDS"))),
      reviewTags_(core::MatrixSocialService::getPreference(kReviewKey, true) == QJsonValue(true)),
      notifyNewPosts_(notFalse(core::MatrixSocialService::getPreference(kNewPostsKey, true))
                      && core::NotificationSettingsService::instance().current().enableSocialNewPosts)
{
    core::spawn(syncNotificationSettingsFromStorage());
}

// A suspended sync holds its own reference to this flag, so it can still read it after the
// controller is gone.
SocialPrivacyController::~SocialPrivacyController() { *alive_ = false; }

// Returns a pointer into this object, or null for a key without a picker; the review and new-post
// keys give null too, as they have their own setters.
QString* SocialPrivacyController::fieldFor(const QString& key)
{
    if (key == kVisibilityKey)
        return &postVisibility_;
    if (key == kCommentKey)
        return &commentScope_;
    if (key == kTagKey)
        return &tagScope_;
    return nullptr;
}

void SocialPrivacyController::choose(const QString& key, const QString& code)
{
    QString* field = fieldFor(key);
    // The null test must come first, since the last test dereferences the field. An empty code is
    // dropped, so a picker cannot blank a stored preference.
    if (!field || code.isEmpty() || *field == code)
        return;
    *field = code;
    Q_EMIT changed();
    core::spawn(core::MatrixSocialService::instance().savePreference(key, code));
}

void SocialPrivacyController::setReviewTags(bool on)
{
    reviewTags_ = on;
    Q_EMIT changed();
    core::spawn(core::MatrixSocialService::instance().savePreference(kReviewKey, on));
}

void SocialPrivacyController::setNotifyNewPosts(bool on)
{
    notifyNewPosts_ = on;
    Q_EMIT changed();
    core::spawn(core::MatrixSocialService::instance().savePreference(kNewPostsKey, on));
    core::spawn(storeNewPostAlerts(on));
}

// Static, so it uses no member and can finish after the page has closed. The record is loaded
// first so that only one field is replaced and the others are written back as loaded.
QCoro::Task<void> SocialPrivacyController::storeNewPostAlerts(bool on)
{
    auto& notifications = core::NotificationSettingsService::instance();
    const std::optional<QString> userId = core::MatrixService::instance().userId();
    core::NotificationSettings next = co_await notifications.loadSettingsForUser(userId);
    next.enableSocialNewPosts = on;
    co_await notifications.updateSettings(next, userId);
    // Started once the settings update has finished, with the same record that was written.
    core::spawn(core::MatrixSocialService::instance().ensureSocialPushRulesConfigured(true, next));
}

QCoro::Task<void> SocialPrivacyController::syncNotificationSettingsFromStorage()
{
    // Copied before the first suspension, because reading the member afterwards would touch an
    // object that may have been destroyed.
    const std::shared_ptr<bool> alive = alive_;
    const core::NotificationSettings loaded =
        co_await core::NotificationSettingsService::instance().loadSettingsForUser(core::MatrixService::instance().userId());
    const bool flag = loaded.enableSocialNewPosts
                      && notFalse(core::MatrixSocialService::getPreference(kNewPostsKey, loaded.enableSocialNewPosts));
    // The liveness test must stay on the left: it guards the member read beside it as well as the
    // body. An unchanged flag emits nothing.
    if (*alive && flag != notifyNewPosts_) {
        notifyNewPosts_ = flag;
        Q_EMIT changed();
    }
}

} // namespace tessaly::features::settings
