#pragma once

#include <QDateTime>
#include <functional>
#include <optional>

namespace tessaly::features::chat {

// One click opens one menu: a second request within 400 ms of the last
// accepted one is refused. The clock is the test's to set.
class MenuRepeatGuard {
public:
    static constexpr qint64 kRepeatMs = 400;

    bool claim()
    {
        const qint64 now = nowMs_();
        if (last_ && now - *last_ < kRepeatMs)
            return false;
        last_ = now;
        return true;
    }
    void reset() { last_.reset(); }
    void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

private:
    std::function<qint64()> nowMs_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    std::optional<qint64> last_;
};

} // namespace tessaly::features::chat
