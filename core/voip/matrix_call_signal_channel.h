#pragma once

#include "core/voip/call_signal_channel.h"

#include <QPointer>

namespace tessaly::platform::matrix {
class MatrixClient;
struct SyncChanges;
} // namespace tessaly::platform::matrix

namespace tessaly::core {

// The call signalling's channel over a session's Matrix client. Each sync
// answer's joined-room timeline events are told twice: decrypted as
// timeline events, then as they stand in the answer.
class MatrixCallSignalChannel final : public CallSignalChannel {
public:
    explicit MatrixCallSignalChannel(platform::matrix::MatrixClient& client);

    std::optional<QString> userId() const override;
    std::optional<QString> deviceId() const override;
    bool knowsRoom(const QString& roomId) const override;
    std::optional<CallPeerProfile> memberProfile(const QString& roomId, const QString& userId) const override;
    bool blocks(const QString& userId) const override;
    QCoro::Task<QString> sendRoomEvent(QString roomId, QString type, nlohmann::ordered_json content) override;

private:
    void receive(const platform::matrix::SyncChanges& changes);

    QPointer<platform::matrix::MatrixClient> client_;
};

} // namespace tessaly::core
