/*
 * Gives call tests control of time and of the room channel, so that deadlines, sends and incoming
 * events need neither a server nor real waiting. Code under test schedules on the clock and sends
 * through the channel; the test moves the clock on, reads the recorded sends and delivers events
 * itself. It sets up rooms, blocked users and failing sends by changing the channel's public
 * fields.
 */
#pragma once

#include "core/voip/call_clock.h"
#include "core/voip/call_signal_channel.h"

#include <QCoroSignal>
#include <QMap>
#include <QSet>
#include <map>
#include <vector>

namespace tessaly::core::call_testing {

using Json = nlohmann::ordered_json;

// Deadlines that fire only when the test moves time on.
class ManualCallClock final : public CallClock {
public:
    explicit ManualCallClock(qint64 now = 1'760'000'000'000) : now_(now) {}

    qint64 nowMs() const override { return now_; }
    std::shared_ptr<void> schedule(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        // The returned handle is the only owner of the callback. The clock keeps a weak reference,
        // so dropping the handle cancels the deadline.
        auto pending = std::make_shared<std::function<void()>>(std::move(fire));
        deadlines_.emplace(now_ + delay.count(), pending);
        return pending;
    }
    // Fires what falls due on the way, in order; a dropped handle fires nothing.
    void advance(std::chrono::milliseconds by)
    {
        const qint64 until = now_ + by.count();
        // The front is read anew each round, so a deadline set by a callback fires in the same
        // call if it falls due in time. With advance(100ms), a callback at 40 that schedules 50
        // more sees that one fire at 90.
        while (!deadlines_.empty() && deadlines_.begin()->first <= until) {
            auto [at, weak] = *deadlines_.begin();
            deadlines_.erase(deadlines_.begin());
            // The callback sees its own due time as the current time, not the end of the advance.
            now_ = at;
            if (auto fire = weak.lock()) {
                // Moved out, so the handle's holder is left with an empty function that cannot
                // fire again.
                const std::function<void()> once = std::exchange(*fire, nullptr);
                if (once)
                    once();
            }
        }
        now_ = until;
    }

private:
    qint64 now_;
    std::multimap<qint64, std::weak_ptr<std::function<void()>>> deadlines_;
};

struct SentEvent {
    QString roomId;
    QString type;
    Json content;
};

// A client of one user in rooms it knows; records what is sent and lets the
// test deliver room events on either stream.
class FakeCallChannel final : public CallSignalChannel {
    Q_OBJECT
public:
    std::optional<QString> ownUserId = QStringLiteral("@me:hs");
    std::optional<QString> ownDeviceId = QStringLiteral("MYDEVICE");
    QSet<QString> rooms{QStringLiteral("!room:hs")};
    QMap<QString, CallPeerProfile> members;
    QSet<QString> blocked;
    std::vector<SentEvent> sent;
    // Sends of these types never complete (a network that is down).
    QSet<QString> hanging;
    // Sends of these types fail.
    QSet<QString> failing;

    std::optional<QString> userId() const override { return ownUserId; }
    std::optional<QString> deviceId() const override { return ownDeviceId; }
    bool knowsRoom(const QString& roomId) const override { return rooms.contains(roomId); }
    std::optional<CallPeerProfile> memberProfile(const QString& roomId, const QString& userId) const override
    {
        if (!rooms.contains(roomId))
            return std::nullopt;
        // A user without an entry gets a default-constructed profile; only an unknown room gives
        // none.
        return members.value(userId);
    }
    bool blocks(const QString& userId) const override { return blocked.contains(userId); }
    QCoro::Task<QString> sendRoomEvent(QString roomId, QString type, Json content) override
    {
        // Recorded before the send can fail or hang, so the list counts attempts, not successes.
        sent.push_back({roomId, type, content});
        Q_EMIT sentEvent();
        if (failing.contains(type))
            throw std::runtime_error("send failed");
        if (hanging.contains(type))
            co_await qCoro(this, &FakeCallChannel::neverEmitted);
        co_return QStringLiteral("$sent%1").arg(sent.size());
    }

    std::vector<SentEvent> sentOfType(const QString& type) const
    {
        std::vector<SentEvent> out;
        for (const SentEvent& event : sent)
            if (event.type == type)
                out.push_back(event);
        return out;
    }

    void deliver(const CallRoomEvent& event, const QString& roomId = QStringLiteral("!room:hs"))
    {
        // Directly connected handlers have run by the time this returns.
        Q_EMIT timelineEvent(roomId, event);
    }
    void deliverBySync(const CallRoomEvent& event, const QString& roomId = QStringLiteral("!room:hs"))
    {
        Q_EMIT syncEvent(roomId, event);
    }

Q_SIGNALS:
    void sentEvent();
    void neverEmitted();
};

} // namespace tessaly::core::call_testing
