#include "core/rooms/people/auto_member_loader.h"

#include <QPointer>

namespace tessaly::core {

AutoMemberLoader::AutoMemberLoader(Load load) : load_(std::move(load)) {}

void AutoMemberLoader::schedule(const QString& roomId, const std::optional<RoomMembersSnapshot>& snapshot)
{
    if (disposed_ || !snapshot || snapshot->isComplete || failed_.contains(roomId))
        return;
    if (const auto known = scheduled_.value(roomId)) {
        // A queued load moves up; a running one goes on.
        if (queue_.removeOne(known))
            queue_.prepend(known);
        return;
    }
    auto load = std::make_shared<Scheduled>(Scheduled{roomId});
    scheduled_.insert(roomId, load);
    queue_.prepend(load);
    drain();
}

void AutoMemberLoader::drain()
{
    while (!disposed_ && running_ < maxConcurrent && !queue_.isEmpty()) {
        const auto load = queue_.takeFirst();
        if (load->cancelled || scheduled_.value(load->roomId) != load)
            continue;
        ++running_;
        states_.insert(load->roomId, AutoMemberLoadState::loading);
        Q_EMIT changed();
        start(load);
    }
}

QCoro::Task<void> AutoMemberLoader::start(std::shared_ptr<Scheduled> load)
{
    QPointer<AutoMemberLoader> self(this);
    const Load run = load_;
    bool failed = false;
    try {
        co_await run(load->roomId);
    } catch (const RoomMembersSnapshotInvalidated&) {
        // The session changed under the load: nothing failed.
    } catch (...) {
        failed = true;
    }
    if (!self || self->disposed_)
        co_return;
    --running_;
    finish(load, failed);
}

void AutoMemberLoader::finish(const std::shared_ptr<Scheduled>& load, bool failed)
{
    if (!load->cancelled && scheduled_.value(load->roomId) == load) {
        scheduled_.remove(load->roomId);
        if (failed) {
            failed_.insert(load->roomId);
            states_.insert(load->roomId, AutoMemberLoadState::failed);
            Q_EMIT changed();
        } else if (states_.remove(load->roomId) > 0) {
            Q_EMIT changed();
        }
    } else if (failed) {
        failed_.insert(load->roomId);
    }
    drain();
}

void AutoMemberLoader::cancel(const QString& roomId)
{
    if (disposed_)
        return;
    const auto load = scheduled_.take(roomId);
    if (load) {
        load->cancelled = true;
        queue_.removeOne(load);
    }
    if (states_.remove(roomId) > 0 || load)
        Q_EMIT changed();
}

std::optional<AutoMemberLoadState> AutoMemberLoader::stateFor(const QString& roomId) const
{
    if (const auto it = states_.constFind(roomId); it != states_.constEnd())
        return *it;
    return std::nullopt;
}

void AutoMemberLoader::dispose()
{
    disposed_ = true;
    for (const auto& load : std::as_const(scheduled_))
        load->cancelled = true;
    queue_.clear();
    scheduled_.clear();
    states_.clear();
    failed_.clear();
}

} // namespace tessaly::core
