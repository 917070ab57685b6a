/*
 * Turns the face tagging consent into the flags and texts of the data and consents page. A
 * provider change runs read(), which passes the state to show(); that stores three fields and
 * emits changed(). The text getters derive their words from those fields on each call, so they
 * stay in step with one another. Clearing AI consents and opening the legal pages are separate
 * actions that leave these fields alone.
 */
#include "features/settings/logic/data_consents_controller.h"

#include "core/face/face_consent_document.h"
#include "core/face/face_tag_providers.h"
#include "core/services/spawn_task.h"
#include "core/utils/post_link.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/settings/logic/account_screen_controller.h"
#include "platform/state/view_providers.h"

#include <QUrl>

namespace tessaly::features::settings {
DataConsentsController::DataConsentsController(QObject* parent)
    : QObject(parent), providers_(platform::viewProviders())
{
    // Without a container the fields keep their defaults and the page shows consent as off. read()
    // uses providers_ unchecked, so it must only be reached past this return.
    if (!providers_)
        return;
    subscriptions_.push_back(providers_->listen(core::faceTagProvider, [this](auto&) { read(); }));
    // Fills the fields from the provider's present value, without waiting for a change.
    read();
}

void DataConsentsController::read()
{
    const auto& value = providers_->read(core::faceTagProvider).value();
    // While it loads or after a failure the page reads as if nothing was agreed.
    show(value.hasData() && value.value ? *value.value : core::FaceTagState{});
}

void DataConsentsController::show(const core::FaceTagState& state)
{
    // A consent due for renewal still counts as given.
    const bool live = state.status == core::FaceConsentStatus::active
                      || state.status == core::FaceConsentStatus::renewalDue;
    // The status alone is not enough: active without a consent record reads as off. This also
    // means expiry_ comes from a record whenever consentOn_ is true.
    consentOn_ = live && state.consent.has_value();
    templateCount_ = state.templateCount;
    // Converted to local time first, so the day can differ from the UTC one: 20:00 UTC on 1 March
    // shows as 02/03 at UTC+7.
    expiry_ = state.consent ? state.consent->expiresAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    Q_EMIT changed();
}

QString DataConsentsController::bannerTitle() const
{
    return consentOn_ ? QStringLiteral("Đầy đủ thỏa thuận pháp lý & dữ liệu cá nhân")
                      : QStringLiteral("Thỏa thuận dữ liệu sinh trắc học: Chưa bật");
}

// Tells apart three states: no consent, consent without templates on this device, and consent with
// templates. pillText() and mainButtonText() test the same conditions in the same order, so a new
// state has to be added to all three.
QString DataConsentsController::bannerText() const
{
    if (!consentOn_)
        return QStringLiteral("Tuân thủ Nghị định 13/2023/NĐ-CP và Luật Bảo vệ dữ liệu cá nhân 2025, chức năng nhận "
                              "diện khuôn mặt gợi ý gắn thẻ mặc định TẮT. Dữ liệu chỉ được xử lý khi bạn tự nguyện ký "
                              "thỏa thuận.");
    if (templateCount_ <= 0)
        return QStringLiteral("Tài khoản của bạn đã ký thỏa thuận trên hệ thống (Hết hạn: ") + expiry_
               + QStringLiteral("). Thiết bị này hiện chưa có mẫu khuôn mặt để nhận diện, vui lòng đăng ký mẫu trên "
                                "thiết bị này.");
    return QStringLiteral("Bạn đã ký thỏa thuận dữ liệu sinh trắc học khuôn mặt. Thỏa thuận có hiệu lực đến ngày ")
           + expiry_ + u'.';
}

QString DataConsentsController::pillText() const
{
    if (!consentOn_)
        return QStringLiteral("Chưa đồng ý / Đang tắt mặc định");
    if (templateCount_ <= 0)
        return QStringLiteral("Đã đồng ý trên tài khoản (Chưa có mẫu trên thiết bị này)");
    // Both values go into one arg() call, which fills the markers in a single pass and does not
    // search inserted text for markers.
    return QStringLiteral("Đã đồng ý & Sẵn sàng (%1 mẫu · Hạn %2)").arg(QString::number(templateCount_), expiry_);
}

QString DataConsentsController::mainButtonText() const
{
    if (!consentOn_)
        return QStringLiteral("Xem & Ký thỏa thuận");
    return templateCount_ <= 0 ? QStringLiteral("Đăng ký mẫu trên thiết bị này")
                               : QStringLiteral("Quản lý / Rút lại đồng ý");
}

QString DataConsentsController::consentDocument() const
{
    return core::faceConsentDocument();
}

// Emits no changed(), because no property of this page is derived from the AI consent store.
QString DataConsentsController::revokeAiConsents()
{
    chat::MediaAiConsentStore::instance().clearSessionConsents();
    return QStringLiteral("✓ Đã thu hồi toàn bộ quyền AI tạm thời. Hệ thống sẽ hỏi lại khi cần xử lý dữ liệu phòng chat.");
}

void DataConsentsController::openPrivacyPolicy()
{
    // As the about page opens them; nothing is said when they do not open.
    core::spawn(AccountScreenController::openExternal(QUrl(core::publicWebBaseUrl() + QStringLiteral("/privacy/"))));
}

// Works like openPrivacyPolicy(): the call returns at once and the page opens in a spawned task.
void DataConsentsController::openTerms()
{
    core::spawn(AccountScreenController::openExternal(QUrl(core::publicWebBaseUrl() + QStringLiteral("/terms/"))));
}

} // namespace tessaly::features::settings
