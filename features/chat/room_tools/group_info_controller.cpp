/*
 * Reads a room's title, counts and member lists from the providers on each call and keeps no copy
 * of them. A change in the presentation or the member snapshot is passed on as changed(), which
 * makes QML bindings read again. The only state held here belongs to the full member load:
 * running, done, or failed with a text.
 */
#include "features/chat/room_tools/group_info_controller.h"

#include "core/providers/session_providers.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::chat {

GroupInfoController::GroupInfoController(QObject* parent) : GroupInfoController(*platform::viewProviders(), parent) {}

GroupInfoController::GroupInfoController(platform::ProviderContainer& providers, QObject* parent)
    : RoomScopedController(providers, parent)
{
}

GroupInfoController::~GroupInfoController() = default;

void GroupInfoController::subscribe()
{
    // Neither callback looks at the new value, because the getters read the provider themselves.
    subscriptions_.push_back(
        providers_.listen(core::roomPresentationProvider(roomId_), [this](auto&) { Q_EMIT changed(); }));
    subscriptions_.push_back(
        providers_.listen(core::roomMembersSnapshotProvider(roomId_), [this](auto&) { Q_EMIT changed(); }));
    // Announced once without waiting for a provider to change, so that the getters are read for
    // this room.
    Q_EMIT changed();
}

QString GroupInfoController::title() const
{
    return providers_.read(core::roomPresentationProvider(roomId_)).value().title;
}

QString GroupInfoController::subtitle() const
{
    return providers_.read(core::roomPresentationProvider(roomId_)).value().mobileSubtitle();
}

QString GroupInfoController::memberLabel() const
{
    return providers_.read(core::roomPresentationProvider(roomId_)).value().memberLabel();
}

bool GroupInfoController::offersFullLoad() const
{
    // A finished load ends the offer by itself, even while the presentation still calls the list
    // incomplete.
    return !fullyLoaded_ && !providers_.read(core::roomPresentationProvider(roomId_)).value().membersComplete;
}

QString GroupInfoController::loadedLine() const
{
    if (!offersFullLoad())
        return {};
    const core::RoomPresentation presentation = providers_.read(core::roomPresentationProvider(roomId_)).value();
    // The total is optional: 3 loaded members with no known total give "Đã tải 3/? thành viên".
    const QString total = presentation.memberCount ? QString::number(*presentation.memberCount) : QStringLiteral("?");
    return QStringLiteral("Đã tải ") + QString::number(presentation.loadedJoinedCount) + u'/' + total +
           QStringLiteral(" thành viên");
}

QStringList GroupInfoController::byMembership(const QString& membership) const
{
    QStringList ids;
    // Without a snapshot the list is simply empty.
    if (const auto snapshot = providers_.read(core::roomMembersSnapshotProvider(roomId_)).value())
        for (const core::RoomMemberEntry& entry : snapshot->members)
            if (entry.membership == membership)
                ids.append(entry.userId);
    return ids;
}

void GroupInfoController::loadFullMembers()
{
    if (loading_)
        return;
    // Set before the task starts, so a second call returns at the check above; the old error goes
    // at the same time.
    loading_ = true;
    error_.clear();
    Q_EMIT changed();
    // The lambda captures nothing: a coroutine copies its parameters into its own frame, while
    // captures would die with the temporary lambda.
    [](QPointer<GroupInfoController> self, core::FullMembersLoader load, QString roomId) -> QCoro::Task<void> {
        QString failure;
        try {
            // Thrown so that a missing session ends in the same user text as a failed load.
            if (!load.sessions)
                throw std::runtime_error("no session");
            co_await load(roomId);
        } catch (const std::exception&) {
            failure = QStringLiteral("Không thể tải danh sách thành viên. Vui lòng thử lại.");
        }
        // The controller may be gone after the wait, so no member is touched before this check.
        if (!self)
            co_return;
        self->error_ = failure;
        if (failure.isEmpty())
            self->fullyLoaded_ = true;
        self->loading_ = false;
        Q_EMIT self->changed();
    }(this, providers_.read(core::ensureFullRoomMembersProvider).value(), roomId_);
}

} // namespace tessaly::features::chat
