#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>

namespace tessaly::core {

// Refuses a key claimed less than a minute ago, so that a user tapping again
// does not send the same key request twice.
class ManualKeyRequestThrottle {
public:
    static constexpr std::chrono::milliseconds kWindow{60'000};

    // now yields milliseconds.
    explicit ManualKeyRequestThrottle(std::function<qint64()> now) : now_(std::move(now)) {}

    // True and noted now unless the key was claimed within the window.
    bool tryClaim(const QString& key);
    void clear() { claims_.clear(); }

private:
    std::function<qint64()> now_;
    QHash<QString, qint64> claims_;
};

} // namespace tessaly::core
