#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace tessaly::core {

// At most one read marker per room and second, never the same event twice in
// a row; the newest event held back is kept for a later flush.
class ReadMarkerDebouncer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kInterval{1};

    explicit ReadMarkerDebouncer(Clock now = std::chrono::steady_clock::now) : now_(std::move(now)) {}

    bool shouldSendNow(const QString& roomId, const QString& eventId);
    void markSent(const QString& roomId, const QString& eventId);
    std::optional<QString> pendingEventId(const QString& roomId) const;
    void reset();

private:
    Clock now_;
    QHash<QString, QString> lastSentEventIds_;
    QHash<QString, std::chrono::steady_clock::time_point> lastSentAt_;
    QHash<QString, QString> pendingEventIds_;
};

} // namespace tessaly::core
