#pragma once

#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class MatrixService;

// Who a media send was started for. A view checks it after every wait and
// drops a result that arrives after a logout, an account switch or a new
// client; the room is carried for the caller and not compared.
class MediaSendIntent {
public:
    static MediaSendIntent capture(const MatrixService& session, std::optional<QString> userId, QString roomId);

    bool isCurrent(const MatrixService& session, const std::optional<QString>& userId) const;

    int generation() const { return generation_; }
    const platform::matrix::MatrixClient* client() const { return client_; }
    const std::optional<QString>& userId() const { return userId_; }
    const QString& roomId() const { return roomId_; }

private:
    MediaSendIntent(int generation, const platform::matrix::MatrixClient* client, std::optional<QString> userId,
                    QString roomId);

    int generation_;
    // Compared by identity only, never used.
    const platform::matrix::MatrixClient* client_;
    std::optional<QString> userId_;
    QString roomId_;
};

} // namespace tessaly::core
