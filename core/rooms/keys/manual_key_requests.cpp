/*
 * Keeps separate throttles for key requests and room backup retries, and counts the delayed
 * re-emissions still to run.
 */
#include "core/rooms/keys/manual_key_requests.h"

namespace tessaly::core {

ManualKeyRequests::ManualKeyRequests(std::function<qint64()> now, Later later)
    : requests_(now), roomBackupRetries_(now), later_(std::move(later))
{
}

QString ManualKeyRequests::throttleKey(const QString& roomId, const QString& eventId,
                                       const nlohmann::ordered_json& content)
{
    const auto session = content.find("session_id");
    if (session != content.end() && session->is_string() && !session->get<std::string>().empty())
        return roomId + u'|' + QString::fromStdString(session->get<std::string>());
    return QStringLiteral("event:") + roomId + u'|' + eventId;
}

void ManualKeyRequests::scheduleReemissions(const std::function<void()>& reemit)
{
    for (const std::chrono::milliseconds delay : kReemissions) {
        ++reemissionsDue_;
        // The count drops before reemit() runs, so a reemissionsDue() asked from inside the last
        // one is already false.
        later_(delay, [this, reemit] {
            --reemissionsDue_;
            reemit();
        });
    }
}

// reemissionsDue_ is left alone, as the tasks already handed to later_ still lower it one by one.
void ManualKeyRequests::clear()
{
    requests_.clear();
    roomBackupRetries_.clear();
}

} // namespace tessaly::core
