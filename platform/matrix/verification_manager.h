#pragma once

#include "platform/matrix/key_verification.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix {

namespace crypto {
struct ToDeviceEvent;
}

class VerificationKeys;
class VerificationSender;

struct VerificationIdentity {
    std::string userId;
    std::string deviceId;
    std::string ed25519Key;
};

// The verifications of one logged-in device: routes the verification
// messages of to-device and room events to them, starts new ones and ends
// stale ones. Each message must come from the verification's other party;
// others are dropped.
class VerificationManager : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<long long()>; // milliseconds since the epoch
    using RoomDecryption = std::function<StoredEvent(const std::string& roomId, const StoredEvent& event)>;

    VerificationManager(VerificationIdentity us, std::shared_ptr<VerificationSender> sender,
                        std::shared_ptr<VerificationKeys> keys, Clock clock = {});
    ~VerificationManager() override;

    // The master keys a QR code shows and SAS MACs prove; without them, or
    // when it gives nothing for a user, only SAS over the device keys is offered.
    using MasterKeySource = std::function<std::optional<verification::MasterKeys>(const std::string& theirUserId)>;
    void setMasterKeys(MasterKeySource keys) { masterKeys_ = std::move(keys); }

    // Opens m.room.encrypted timeline events.
    void setRoomDecryption(RoomDecryption decrypt) { decrypt_ = std::move(decrypt); }

    void receiveToDevice(const crypto::ToDeviceEvent& event);
    void receiveRoomEvent(const std::string& roomId, const StoredEvent& event);
    // The timeline events of every joined room.
    void receiveSync(const SyncChanges& changes);
    // Runs on a timer too.
    void checkTimeouts();

    // Asks our other devices, or only `deviceId`, to verify this one. Throws
    // std::invalid_argument when there is no such other device.
    QCoro::Task<KeyVerification*> requestOwnDevices(std::optional<std::string> deviceId = std::nullopt);
    // Asks another user in a room we share (usually a direct chat).
    QCoro::Task<KeyVerification*> requestInRoom(std::string roomId, std::string userId);
    // Starts SAS with one device without a request, for clients that only
    // speak that older way.
    QCoro::Task<KeyVerification*> startSas(std::string userId, std::string deviceId);

    // Nothing when unknown; verifications stay ten minutes after they ended.
    KeyVerification* find(const std::string& id) const;
    std::vector<KeyVerification*> verifications() const;

Q_SIGNALS:
    // They asked, or started without asking; the verification awaits accept().
    void requestReceived(tessaly::platform::matrix::KeyVerification* verification);
    // A verification ended done; the device keys named are marked verified.
    void verified(const std::string& userId, const std::string& deviceId, const std::vector<std::string>& keyIds);

private:
    verification::VerificationRequestSetup setup(std::string theirUserId, std::string theirDeviceId,
                                                 verification::VerificationTransport transport) const;
    KeyVerification* adopt(verification::VerificationRequest flow, std::vector<std::string> requestedDevices = {});
    // A request older than ten minutes, or more than five in the future, is stale.
    bool fresh(long long timestamp) const;
    void receiveNew(KeyVerification* verification, const std::string& type, const nlohmann::ordered_json& content);
    void onChanged(KeyVerification* verification);
    // Room messages of verifications we do not know (yet): our own request's
    // answer may come with a sync before its send returned.
    void keepUnmatched(const std::string& roomId, const StoredEvent& received);
    // Forgets the verification when its first message could not be sent.
    QCoro::Task<KeyVerification*> keepIfSent(std::string id, QCoro::Task<void> sending);

    VerificationIdentity us_;
    std::shared_ptr<VerificationSender> sender_;
    std::shared_ptr<VerificationKeys> keys_;
    Clock clock_;
    RoomDecryption decrypt_;
    MasterKeySource masterKeys_;
    std::map<std::string, std::unique_ptr<KeyVerification>> verifications_;
    std::deque<std::pair<std::string, StoredEvent>> unmatched_;
    std::set<std::string> reported_; // done verifications whose keys were marked
    QTimer timer_;
};

} // namespace tessaly::platform::matrix
