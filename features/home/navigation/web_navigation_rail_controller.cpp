#include "features/home/navigation/web_navigation_rail_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/admin_providers.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/home/navigation/navigation_labels.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QPointer>

namespace tessaly::features::home {

using core::MatrixService;
using core::MatrixServiceState;

WebNavigationRailController::WebNavigationRailController(QQuickItem* parent)
    : QQuickItem(parent), texts_(&navigationRailLabels)
{
    connect(&feed_, &FeedBadge::changed, this, &WebNavigationRailController::feedChanged);
    follow();
}

WebNavigationRailController::~WebNavigationRailController() = default;

platform::ProviderContainer* WebNavigationRailController::providers() const
{
    return platform::viewProviders();
}

QString WebNavigationRailController::spaceInitial(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("S") : name.left(1).toUpper();
}

QString WebNavigationRailController::fallbackDisplayName(const std::optional<core::MatrixProfile>& profile,
                                                         const std::optional<QString>& userId)
{
    if (profile && profile->displayName && !profile->displayName->isEmpty())
        return *profile->displayName;
    if (userId && !userId->isEmpty())
        return core::MatrixAccountSession::localpart(*userId);
    return QString();
}

QString WebNavigationRailController::displayName() const
{
    const auto userId = MatrixService::instance().userId();
    // A profile loaded for another account never names this one.
    const bool own = profile_ && userId && profile_->userId == *userId;
    return fallbackDisplayName(own ? profile_ : std::nullopt, userId);
}

QString WebNavigationRailController::avatarUrl() const
{
    const auto userId = MatrixService::instance().userId();
    if (!profile_ || !userId || profile_->userId != *userId)
        return QString();
    // The avatar widget resolves the reference itself.
    return profile_->avatarUrl.value_or(QString());
}

QString WebNavigationRailController::tooltip(const QString& label, int count) const
{
    if (count <= 0)
        return label;
    return label + QStringLiteral(" (") + QString::number(count) + texts_.text("badgeSuffix")
           + u')';
}

void WebNavigationRailController::follow()
{
    auto* container = providers();
    if (!container)
        return;
    subscriptions_.push_back(container->listen(core::matrixCurrentStateProvider, [this](auto& state) {
        followRoomList();
        Q_EMIT profileChanged();
        if (state.value() == MatrixServiceState::loggedIn)
            loadProfile();
    }));
    subscriptions_.push_back(container->listen(core::ownProfileRevisionProvider, [this](auto&) { loadProfile(); }));
    followRoomList();
    loadProfile();
}

void WebNavigationRailController::followRoomList()
{
    auto* container = providers();
    // The rail reads the room service only once something else created it.
    if (container && core::MatrixRoomService::existing() && !roomList_)
        roomList_.emplace(container->listen(core::roomListStreamProvider, [this](auto&) { recount(); }));
    recount();
}

void WebNavigationRailController::recount()
{
    std::vector<core::RoomInfo> rooms;
    std::vector<core::RoomInfo> spaces;
    auto* service = core::MatrixRoomService::existing();
    auto* container = providers();
    if (service && container && MatrixService::instance().isLoggedIn()) {
        const auto& stream = container->read(core::roomListStreamProvider).value();
        rooms = stream.hasData() ? *stream.value : service->getRooms();
        try {
            spaces = service->getSpaces();
        } catch (const std::exception&) {
        }
    }
    counts_ = NavigationBadgeCounts::count(rooms);
    spaces_.clear();
    for (const core::RoomInfo& space : spaces) {
        spaces_.append(QVariantMap{{QStringLiteral("roomId"), space.roomId},
                                   {QStringLiteral("name"), space.name},
                                   {QStringLiteral("initial"), spaceInitial(space.name)},
                                   {QStringLiteral("badge"), counts_.spaceTotal(service->getRoomsInSpace(space.roomId))}});
    }
    Q_EMIT countsChanged();
}

void WebNavigationRailController::markFeedAsSeen()
{
    feed_.markFeedAsSeen();
}

void WebNavigationRailController::loadProfile()
{
    core::spawn(runProfileLoad());
}

QCoro::Task<void> WebNavigationRailController::runProfileLoad()
{
    QPointer<WebNavigationRailController> self(this);
    auto& session = MatrixService::instance();
    const int generation = session.sessionGeneration();
    std::optional<core::MatrixProfile> profile;
    try {
        profile = co_await session.getCurrentUserProfile();
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || !profile || generation != session.sessionGeneration())
        co_return;
    profile_ = profile;
    Q_EMIT profileChanged();
}

void WebNavigationRailController::createSpace(bool isPublic, const QString& name, const QString& topic)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || creating_)
        return;
    core::spawn(runCreation(isPublic, trimmed, topic.trimmed()));
}

QCoro::Task<void> WebNavigationRailController::runCreation(bool isPublic, QString name, QString topic)
{
    QPointer<WebNavigationRailController> self(this);
    auto* service = core::MatrixRoomService::existing();
    if (!service || !service->clientOrNull()) {
        // Nothing could create it: say so, and keep the form for another try.
        showError(QStringLiteral("Matrix client not initialized"));
        co_return;
    }
    creating_ = true;
    Q_EMIT creatingChanged();
    QString roomId;
    std::exception_ptr failure;
    try {
        std::optional<QString> topicArg;
        if (!topic.isEmpty())
            topicArg = topic;
        roomId = co_await service->createSpace(isPublic, name, topicArg);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    creating_ = false;
    Q_EMIT creatingChanged();
    if (failure) {
        showError(widgets::shownError(failure));
        co_return;
    }
    Q_EMIT spaceCreated(roomId);
    recount();
}

void WebNavigationRailController::showError(const QString& text)
{
    if (auto* messenger = widgets::SnackBarMessenger::nearest(this))
        messenger->showSnackBar({.message = QStringLiteral("Lỗi tạo không gian: ") + text});
}

} // namespace tessaly::features::home
