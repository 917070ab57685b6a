#pragma once

#include "core/utils/shared_completion.h"

#include <QCoroTask>
#include <QTimer>
#include <chrono>
#include <memory>

namespace tessaly::core {

// Work a new sign-in can do without until the user sees the first room list
// (profile fetches, device and key checks) waits here, so that the first sync
// has the server to itself. The waiters go on in the order they came once the
// list is drawn; when no list claimed the sign-in, once the first sync was
// handled; in any case after kCeilingMs.
class FirstListGate {
public:
    static constexpr int kCeilingMs = 20000;

    static FirstListGate& instance();

    // A new sign-in begins: held until released.
    void hold();
    // A list view that will draw the sign-in's rooms, before or after the
    // sign-in began; it releases once drawn.
    void claim();
    // The first sync was handled: released unless a list view claimed the sign-in.
    void firstSyncHandled();
    // The first list was drawn, the sign-in failed or the session ended.
    void release();

    bool held() const { return held_ && !held_->isDone(); }
    // Tests that look at a held sign-in longer than the ceiling.
    void setCeilingForTesting(std::chrono::milliseconds ceiling) { ceiling_.setInterval(ceiling); }
    // At once when nothing is held.
    QCoro::Task<void> passed();

private:
    FirstListGate();

    std::shared_ptr<SharedCompletion> held_;
    bool claimed_ = false;
    QTimer ceiling_;
};

} // namespace tessaly::core
