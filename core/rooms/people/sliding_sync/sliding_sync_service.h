#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tessaly::platform::http {
class HttpTransport;
}

namespace tessaly::core {

struct SlidingSyncRequest {
    QString listName;
    int rangeStart = 0;
    // Inclusive.
    int rangeEnd = 0;
    int timelineLimit = 1;

    nlohmann::ordered_json toJson() const;
};

struct SlidingSyncRoom {
    std::optional<QString> name;
    int notificationCount = 0;
};

class SlidingSyncFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SlidingSyncResponse {
    QString pos;
    // Rooms of the list "main" on the server.
    int count = 0;
    // List "main" in server order, as this answer delivered it.
    QStringList roomIds;
    QHash<QString, SlidingSyncRoom> rooms;

    // Raises SlidingSyncFormatException for an answer without pos or list "main".
    static SlidingSyncResponse fromJson(const nlohmann::ordered_json& json);
};

enum class SlidingSyncStatus { ok, unsupported, failed };

struct SlidingSyncResult {
    SlidingSyncStatus status = SlidingSyncStatus::failed;
    // Only with ok.
    std::optional<SlidingSyncResponse> response;
    // Only without ok: why.
    QString message;

    static SlidingSyncResult unsupported(QString reason) { return {SlidingSyncStatus::unsupported, std::nullopt, std::move(reason)}; }
    static SlidingSyncResult failed(QString reason) { return {SlidingSyncStatus::failed, std::nullopt, std::move(reason)}; }
};

// Requests pages of the room list from the homeserver's simplified
// sliding-sync endpoint and keeps the position token between them.
class SlidingSyncService {
public:
    SlidingSyncService(std::shared_ptr<platform::http::HttpTransport> http, std::chrono::milliseconds timeout);

    // Never raises: network, HTTP and format problems become results.
    QCoro::Task<SlidingSyncResult> sync(QString accessToken, QUrl homeserver, SlidingSyncRequest request);
    // Forgets the position token.
    void dispose() { pos_.reset(); }

private:
    std::shared_ptr<platform::http::HttpTransport> http_;
    std::chrono::milliseconds timeout_;
    std::optional<QString> pos_;
};

} // namespace tessaly::core
