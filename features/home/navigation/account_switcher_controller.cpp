#include "features/home/navigation/account_switcher_controller.h"

#include "core/matrix/matrix_auth_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QDateTime>

namespace tessaly::features::home {

using core::MatrixAccountSession;
using core::MatrixService;

namespace {

// The live session as an account entry, when someone is signed in.
std::optional<MatrixAccountSession> liveSession(const std::optional<core::MatrixProfile>& profile)
{
    auto& session = MatrixService::instance();
    const auto userId = session.userId();
    if (!userId)
        return std::nullopt;
    auto* client = session.clientOrNull();
    QString homeserver = client ? client->homeserver().toString() : QString();
    if (homeserver.isEmpty())
        homeserver = MatrixService::defaultHomeserverUrl();
    const QString token = client ? QString::fromStdString(client->accessToken().value_or(std::string())) : QString();
    std::optional<QString> displayName = profile ? profile->displayName : std::nullopt;
    if (!displayName)
        displayName = MatrixAccountSession::localpart(*userId);
    return MatrixAccountSession({*userId, homeserver, token, session.deviceId().value_or(QString()), displayName,
                                 profile ? profile->avatarUrl : std::nullopt, std::nullopt,
                                 QDateTime::currentDateTime()});
}

} // namespace

AccountSwitcherController::AccountSwitcherController(QObject* parent) : QObject(parent) {}

AccountSwitcherController::~AccountSwitcherController() = default;

QObject* AccountSwitcherController::messenger() const
{
    return messenger_.data();
}

void AccountSwitcherController::setMessenger(QObject* messenger)
{
    messenger_ = qobject_cast<widgets::SnackBarMessenger*>(messenger);
    Q_EMIT changed();
}

QVariantList AccountSwitcherController::accounts() const
{
    const auto current = MatrixService::instance().userId();
    QVariantList out;
    for (const MatrixAccountSession& account : accounts_) {
        out.append(QVariantMap{
            {QStringLiteral("userId"), account.userId()},
            {QStringLiteral("shortName"), account.shortName()},
            {QStringLiteral("homeserver"), account.cleanHomeserver()},
            {QStringLiteral("avatarUrl"), MatrixService::instance().mxcToHttpUrl(account.avatarUrl())},
            {QStringLiteral("current"), current && *current == account.userId()},
            {QStringLiteral("switching"), switchingUserId_ == account.userId()},
        });
    }
    return out;
}

QList<MatrixAccountSession> AccountSwitcherController::mergeWithSession(QList<MatrixAccountSession> saved,
                                                                       const std::optional<MatrixAccountSession>& live,
                                                                       const std::optional<core::MatrixProfile>& profile)
{
    if (!live)
        return saved;
    if (saved.isEmpty())
        return {*live};
    if (!profile)
        return saved;
    for (MatrixAccountSession& account : saved)
        if (account.userId() == live->userId())
            account = account.copyWith(profile->displayName, profile->avatarUrl);
    return saved;
}

void AccountSwitcherController::load()
{
    core::spawn(runLoad());
}

QCoro::Task<void> AccountSwitcherController::runLoad()
{
    QPointer<AccountSwitcherController> self(this);
    auto& session = MatrixService::instance();
    auto saved = co_await session.getSavedAccounts();
    const auto profile = co_await session.getCurrentUserProfile();
    auto merged = mergeWithSession(std::move(saved), liveSession(profile), profile);
    if (!self)
        co_return;
    accounts_ = std::move(merged);
    loading_ = false;
    Q_EMIT changed();
}

void AccountSwitcherController::switchTo(const QString& userId)
{
    if (MatrixService::instance().userId() == userId) {
        Q_EMIT closeRequested();
        return;
    }
    if (switchingUserId_)
        return;
    switchingUserId_ = userId;
    Q_EMIT changed();
    core::spawn(runSwitch(userId));
}

QCoro::Task<void> AccountSwitcherController::runSwitch(QString userId)
{
    QPointer<AccountSwitcherController> self(this);
    std::optional<QString> failure;
    try {
        co_await MatrixService::instance().switchAccount(userId);
        const QString active = MatrixService::instance().userId().value_or(QString());
        if (active != userId) {
            failure =
                QStringLiteral("Chuyển tài khoản không thành công (đang hoạt động: ") + active + QStringLiteral(")");
        } else {
            invalidateSessionState();
        }
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        switchingUserId_.reset();
        Q_EMIT changed();
        show(QStringLiteral("Lỗi khi chuyển tài khoản: ") + *failure, QColor(0xFFEF4444), widgets::SnackBarRequest::defaultDuration);
        co_return;
    }
    Q_EMIT closeRequested();
    show(QStringLiteral("Đã chuyển sang tài khoản ") + userId, primaryColor_, std::chrono::milliseconds(2000));
}

void AccountSwitcherController::invalidateSessionState()
{
    auto* providers = platform::viewProviders();
    if (!providers)
        return;
    // In this order: what the later ones read comes first.
    for (const QString& name :
         {core::matrixServiceProvider.name, core::matrixRoomServiceProvider.name, core::roomListStreamProvider.name,
          core::roomListProvider.name, core::currentUserIdProvider.name, core::matrixAuthProvider.name,
          core::userSearchProvider.name, core::matrixUserProvider.name})
        providers->invalidate(name);
}

void AccountSwitcherController::removeAccount(const QString& userId)
{
    if (!canRemove())
        return;
    removing_ = true;
    Q_EMIT changed();
    core::spawn(runRemoval(userId));
}

QCoro::Task<void> AccountSwitcherController::runRemoval(QString userId)
{
    QPointer<AccountSwitcherController> self(this);
    std::optional<QString> failure;
    try {
        co_await MatrixService::instance().removeSavedAccount(userId);
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    removing_ = false;
    Q_EMIT changed();
    if (failure) {
        show(QStringLiteral("Lỗi: ") + *failure, QColor(0xFFEF4444), widgets::SnackBarRequest::defaultDuration);
        co_return;
    }
    co_await runLoad();
    if (self && accounts_.isEmpty()) {
        Q_EMIT closeRequested();
        Q_EMIT signInRequested();
    }
}

void AccountSwitcherController::show(const QString& text, const QColor& background, std::chrono::milliseconds duration)
{
    if (messenger_)
        messenger_->showSnackBar({.message = text, .background = background, .duration = duration});
}

} // namespace tessaly::features::home
