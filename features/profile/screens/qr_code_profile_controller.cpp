/*
 * Holds the state behind the user's own QR screen and computes nearly all of it on read: id, name,
 * code text and caption are derived anew from the session, the fetched profile and the chosen
 * type. The session is a set of functions picked in the constructor, either the Matrix one or one
 * set beforehand by a test. Its state changes, load() and setQrType() lead to signals that make
 * the views read again. Copying and sharing use the same getters, so they hand out the values the
 * properties return at that moment.
 */
#include "features/profile/screens/qr_code_profile_controller.h"

#include "core/l10n/localized_labels.h"
#include "core/matrix/matrix_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/share_plugin.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::features::profile {
namespace {

using namespace std::chrono_literals;

// vi, en, km, zh
const core::LocalizedLabel kQrCodeProfileLabels[] = {
    {"title", {"Mã QR của tôi", "My QR Code", "កូដ QR របស់ខ្ញុំ", "我的二维码"}},
    {"share", {"Chia sẻ", "Share", "ចែករំលែក", "分享"}},
};

// Binds each session function to the Matrix service. The service is looked up inside the lambdas,
// so nothing about the account is captured here and each call sees the current one.
QrCodeProfileController::Session matrixSession()
{
    return {
        .userId = [] { return core::MatrixService::instance().userId(); },
        .ready = [] { return core::MatrixService::instance().isReady(); },
        .lookup = [](QString userId) { return core::MatrixService::instance().client().getProfile(userId.toStdString()); },
        .watch =
            [](QObject* context, std::function<void()> changed) {
                // The new state itself is dropped; listeners only learn that something changed and
                // read the values again.
                core::MatrixService::instance().subscribeState(context, [changed](core::MatrixServiceState) { changed(); });
            },
    };
}

// One slot for the whole process, empty until a test fills it. Being a function's static, it is
// built on first use.
QrCodeProfileController::Session& testSession()
{
    static QrCodeProfileController::Session session;
    return session;
}

} // namespace

// A test session counts as set when its userId function is. The choice is made once and copied
// into session_, so a later setSessionForTesting() reaches only controllers built after it.
QrCodeProfileController::QrCodeProfileController(QObject* parent)
    : PageController(parent), session_(testSession().userId ? testSession() : matrixSession())
{
    // The id, and with it the code, follow the session.
    session_.watch(this, [this] {
        Q_EMIT profileChanged();
        // The payload is built from the id and the name, so it has to be announced along with
        // them.
        Q_EMIT payloadChanged();
    });
}

void QrCodeProfileController::setSessionForTesting(Session session)
{
    testSession() = std::move(session);
}

void QrCodeProfileController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT textsChanged();
}

QVariantMap QrCodeProfileController::texts() const
{
    return core::LocalizedLabels::textsIn(kQrCodeProfileLabels, languageCode_);
}

// Never empty as far as the session goes: no id and an empty id both give the placeholder, so the
// payload has something to encode before sign-in.
QString QrCodeProfileController::userId() const
{
    const std::optional<QString> id = session_.userId();
    return id && !id->isEmpty() ? *id : qrPlaceholderUserId();
}

// The name stays unset, rather than empty, when there is no profile or the profile has no name;
// qrDisplayName() then has only the id to work from.
QString QrCodeProfileController::displayName() const
{
    std::optional<QString> name;
    if (profile_ && profile_->displayName)
        name = QString::fromStdString(*profile_->displayName);
    return qrDisplayName(name, userId());
}

QString QrCodeProfileController::avatarUrl() const
{
    return profile_ && profile_->avatarUrl ? QString::fromStdString(*profile_->avatarUrl) : QString();
}

QString QrCodeProfileController::qrType() const
{
    return type_ == QrCodeType::vCard ? QStringLiteral("vCard") : QStringLiteral("matrix");
}

// Only the exact text "matrix" selects the Matrix form. Anything else, "Matrix" or an empty text
// included, selects the vCard. Setting the type already in use emits nothing.
void QrCodeProfileController::setQrType(const QString& type)
{
    const QrCodeType chosen = type == QLatin1String("matrix") ? QrCodeType::matrix : QrCodeType::vCard;
    if (chosen == type_)
        return;
    type_ = chosen;
    // One signal serves qrType, payload and caption, which all depend on the type.
    Q_EMIT payloadChanged();
}

QString QrCodeProfileController::payload() const
{
    return qrPayload(type_, displayName(), userId());
}

QString QrCodeProfileController::caption() const
{
    return type_ == QrCodeType::matrix
        ? QStringLiteral("Quét bằng Tessaly hoặc ứng dụng Matrix để kết bạn")
        : QStringLiteral("Quét bằng camera điện thoại hoặc ứng dụng nhắn tin để lưu danh thiếp thẳng vào danh bạ");
}

// Starts the lookup and returns without waiting for it. Nothing happens until the session is ready
// and has an id, so a screen opened earlier must call this again. The id comes from the session
// and not from userId(), which would pass the placeholder to the lookup.
void QrCodeProfileController::load()
{
    const std::optional<QString> id = session_.userId();
    if (session_.ready() && id && !id->isEmpty())
        core::spawn(loadProfile(*id));
}

QCoro::Task<void> QrCodeProfileController::loadProfile(QString userId)
{
    // Taken before the first suspension, because afterwards the controller may be gone and its
    // members may be touched only once this pointer has been checked.
    QPointer<QrCodeProfileController> self(this);
    std::optional<platform::matrix::UserProfile> profile;
    try {
        profile = co_await session_.lookup(userId);
    } catch (const std::exception& error) {
        // A failed lookup is logged and leaves the local profile empty, so the return below keeps
        // whatever profile_ held before.
        qDebug().noquote() << "QR getProfile:" << core::errorText(error);
    }
    // A record that arrives after the screen is gone is dropped.
    if (!self || !profile)
        co_return;
    profile_ = std::move(profile);
    Q_EMIT profileChanged();
    // The display name is part of the payload, so a new profile changes the code as well.
    Q_EMIT payloadChanged();
}

void QrCodeProfileController::copyUserId()
{
    QGuiApplication::clipboard()->setText(userId());
    showSnackBar(QStringLiteral("Đã sao chép Matrix ID"), Tone::plain, 1s);
}

void QrCodeProfileController::copyPayload()
{
    QGuiApplication::clipboard()->setText(payload());
    showSnackBar(QStringLiteral("Đã sao chép nội dung mã QR"), Tone::plain, 2s);
}

// A missing plugin, an unavailable one and a sheet that raises PluginUnavailable from share() all
// end in the same message, which points the user to copying. The throw inside the try joins the
// first two cases to the third.
void QrCodeProfileController::share()
{
    auto* sheet = plugins::PluginRegistry::installedPlugin<plugins::SharePlugin>();
    try {
        if (!sheet || !sheet->isAvailable())
            throw plugins::PluginUnavailable(QStringLiteral("no share sheet"));
        // The sheet takes no subject; the payload is what matters to the receiver.
        sheet->share(payload(), {});
    } catch (const plugins::PluginUnavailable&) {
        showSnackBar(QStringLiteral("Máy tính này không có bảng chia sẻ của hệ thống. Hãy dùng \"Sao chép\"."));
    }
}

} // namespace tessaly::features::profile
