/*
 * Holds waiters back between hold and release, with a single-shot timer as the upper limit.
 */
#include "core/services/first_list_gate.h"

namespace tessaly::core {

FirstListGate& FirstListGate::instance()
{
    static FirstListGate gate;
    return gate;
}

FirstListGate::FirstListGate()
{
    ceiling_.setSingleShot(true);
    ceiling_.setInterval(kCeilingMs);
    // A window that never draws (hidden, minimised) holds nothing back for long.
    QObject::connect(&ceiling_, &QTimer::timeout, [this] { release(); });
}

void FirstListGate::hold()
{
    // A second hold keeps the same waiters and does not restart the timer.
    if (held())
        return;
    held_ = std::make_shared<SharedCompletion>();
    ceiling_.start();
}

void FirstListGate::claim()
{
    claimed_ = true;
}

void FirstListGate::firstSyncHandled()
{
    if (!claimed_)
        release();
}

void FirstListGate::release()
{
    ceiling_.stop();
    // A claim covers one sign-in; left set, it would stop the next firstSyncHandled from
    // releasing.
    claimed_ = false;
    // The member is emptied before completing, so code resumed by it finds the gate open and may
    // hold again.
    if (held_)
        std::exchange(held_, nullptr)->complete();
}

QCoro::Task<void> FirstListGate::passed()
{
    if (!held())
        co_return;
    co_await SharedCompletion::wait(held_);
}

} // namespace tessaly::core
