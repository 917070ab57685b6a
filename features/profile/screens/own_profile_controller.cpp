/*
 * Loads the signed-in user's profile, offers the values derived from it to QML and runs the
 * logout. The constructor subscribes to the session's providers and starts the first load; later
 * triggers run the same load again. runLoad asks the source first, turns to the saved accounts
 * when that is not possible, and hands its result to apply, which alone writes the loaded members.
 * The getters compute their values on each read from those members and the source's current user
 * id.
 */
#include "features/profile/screens/own_profile_controller.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/providers/admin_providers.h"
#include "core/providers/session_providers.h"
#include "core/utils/debug_console.h"
#include "features/profile/screens/own_profile_view.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::profile {
namespace {

OwnProfileSourceFactory& sourceFactory()
{
    static OwnProfileSourceFactory factory;
    return factory;
}

std::shared_ptr<OwnProfileSource> makeSource()
{
    return sourceFactory() ? sourceFactory()() : matrixOwnProfileSource();
}

QString nameOf(const std::optional<OwnProfileRecord>& profile)
{
    return profile ? profile->displayName : QString();
}

} // namespace

// One load's outcome: what it found replaces what is shown; the vault
// fallback keeps the profile and, without a user, the contact map.
struct OwnProfileController::Loaded {
    // Lets apply replace profile_ even with nothing, so a failed lookup in a ready session clears
    // the old profile.
    bool fromSession = false;
    std::optional<OwnProfileRecord> profile;
    // Unset keeps the current avatar, while an empty string clears it.
    std::optional<QString> avatarUrl;
    std::optional<ContactMap> contact;
};

OwnProfileController::OwnProfileController(QObject* parent) : QObject(parent), source_(makeSource())
{
    follow();
    load();
}

OwnProfileController::~OwnProfileController() = default;

void OwnProfileController::setSourceFactoryForTesting(OwnProfileSourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

void OwnProfileController::follow()
{
    auto* container = platform::viewProviders();
    // Without a container there is nothing to listen to; the first load still runs, and QML can
    // call load itself.
    if (!container)
        return;
    subscriptions_.push_back(container->listen(core::matrixCurrentStateProvider, [this](auto& state) {
        if (state.value() == core::MatrixServiceState::loggedIn)
            load();
    }));
    // An id that disappears starts no load, so the last profile stays in place.
    subscriptions_.push_back(container->listen(core::currentUserIdProvider, [this](auto& userId) {
        if (userId.value())
            load();
    }));
    subscriptions_.push_back(container->listen(core::ownProfileRevisionProvider, [this](auto&) { load(); }));
}

void OwnProfileController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT languageChanged();
}

QVariantMap OwnProfileController::texts() const
{
    return ownProfileTexts(languageCode_);
}

QString OwnProfileController::userId() const
{
    return source_->userId().value_or(QString());
}

// The fallback name waits until loading has ended, so it does not flash up before the real name
// arrives.
QString OwnProfileController::displayName() const
{
    if (const QString name = nameOf(profile_); !name.isEmpty())
        return name;
    return loading_ ? QString() : ownProfileFallbackName(userId());
}

// The profile's own picture wins. After a vault fallback profile_ still holds the earlier profile,
// so the vault's picture shows only if that profile has none.
QString OwnProfileController::avatarUrl() const
{
    if (profile_ && !profile_->avatarUrl.isEmpty())
        return profile_->avatarUrl;
    return avatarUrl_;
}

QVariantMap OwnProfileController::loaded() const
{
    QVariantMap map;
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QVariantList OwnProfileController::chips() const
{
    const QString id = userId();
    const ContactRecord record = resolveOwnContactRecord(readContactSources(loaded_, id), displayName(), id);
    QVariantList chips;
    for (const OwnProfileChip& chip : ownProfileChips(record)) {
        chips.append(QVariantMap{{QStringLiteral("key"), chip.key},
                                 {QStringLiteral("icon"), chip.icon},
                                 {QStringLiteral("text"), chip.text},
                                 {QStringLiteral("colour"), QColor::fromRgba(chip.colour)}});
    }
    return chips;
}

QString OwnProfileController::logoutQuestion() const
{
    return ownProfileLogoutQuestion(userId());
}

QString OwnProfileController::wallRoute() const
{
    return ownWallRoute(userId());
}

// Does not set loading_ again: it is true only until the first load ends, and later loads keep the
// old values visible while they run.
void OwnProfileController::load()
{
    runLoad(this, source_);
}

// Static, with its own share of the source, so the source outlives a controller that is destroyed
// during a request. The controller itself is reached only through self, which is checked before
// each use.
QCoro::Task<void> OwnProfileController::runLoad(QPointer<OwnProfileController> self,
                                                std::shared_ptr<OwnProfileSource> source)
{
    // Read once before any suspension, so the lookups and the vault search below concern the same
    // user even if the session changes meanwhile.
    const std::optional<QString> noted = source->userId();
    try {
        if (source->isReady()) {
            // With an empty id every lookup is skipped, and the session result clears profile,
            // avatar and contact map.
            const QString userId = noted.value_or(QString());
            std::optional<OwnProfileRecord> record;
            if (!userId.isEmpty())
                record = co_await source->lookUpProfile(userId);
            QString avatar = record ? record->avatarUrl : QString();
            // Searching the rooms' member events is needed only when the profile brought no
            // picture.
            if (avatar.isEmpty() && !userId.isEmpty())
                avatar = source->memberAvatarUrl(userId);
            ContactMap contact;
            if (!userId.isEmpty()) {
                // Stored before the extended fields are requested, so it survives if that request
                // throws. The inner try also keeps such a failure from discarding the profile and
                // sending the load to the vault.
                contact = source->contactInfo(userId);
                try {
                    contact = overlayNonBlank(contact, co_await source->extendedProfile(userId, nameOf(record)));
                } catch (const std::exception&) {
                    // The service's fields stand alone.
                }
            }
            if (self)
                self->apply({true, record, avatar, contact});
            co_return;
        }
    } catch (const std::exception& error) {
        core::debugConsole(QStringLiteral("⚠️ Không tải được hồ sơ cá nhân: ") + QString::fromUtf8(error.what()));
    }

    // Reached when the session is not ready or its load threw. The vault is read here because
    // co_await is not allowed inside a catch block.
    std::optional<core::MatrixAccountSession> account;
    try {
        for (const core::MatrixAccountSession& saved : co_await core::MatrixSecureStore::shared().getAccounts()) {
            if (noted && saved.userId() == *noted) {
                account = saved;
                break;
            }
        }
    } catch (const std::exception&) {
        // As when no account matches: loading just ends.
    }
    if (!self)
        co_return;
    // An empty result changes none of the shown values; it only ends the loading state.
    if (!account) {
        self->apply({});
        co_return;
    }
    Loaded fallback{false, std::nullopt, account->avatarUrl().value_or(QString()), std::nullopt};
    // noted can be dereferenced here, because an account is found only when it holds an id.
    if (!noted->isEmpty())
        fallback.contact = source->contactInfo(*noted);
    self->apply(fallback);
}

void OwnProfileController::apply(const Loaded& loaded)
{
    if (loaded.fromSession)
        profile_ = loaded.profile;
    if (loaded.avatarUrl)
        avatarUrl_ = *loaded.avatarUrl;
    if (loaded.contact)
        loaded_ = *loaded.contact;
    loading_ = false;
    Q_EMIT changed();
}

void OwnProfileController::copyUserId(QQuickItem* context) const
{
    const QString id = userId();
    widgets::ContactInteractionUtils::copyToClipboard(context, id, QStringLiteral("Đã sao chép Matrix ID: ") + id);
}

void OwnProfileController::logout()
{
    if (loggingOut_)
        return;
    loggingOut_ = true;
    Q_EMIT loggingOutChanged();
    // The lambda captures nothing on purpose: a parameter is copied into the coroutine's frame,
    // while a capture would die with the temporary lambda at the first suspension.
    [](QPointer<OwnProfileController> self) -> QCoro::Task<void> {
        std::optional<QString> failure;
        try {
            co_await core::MatrixService::instance().logout();
        } catch (const std::exception&) {
            failure = widgets::shownError(std::current_exception());
        }
        if (!self)
            co_return;
        // Cleared before the outcome is announced, so a handler of logoutFailed may call logout
        // again at once.
        self->loggingOut_ = false;
        Q_EMIT self->loggingOutChanged();
        if (failure)
            Q_EMIT self->logoutFailed(QStringLiteral("Lỗi đăng xuất: ") + *failure);
        else
            Q_EMIT self->loggedOut();
    }(this);
}

} // namespace tessaly::features::profile
