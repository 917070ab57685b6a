#pragma once

#include "platform/matrix/verification/verification_request.h"
#include "platform/matrix/wait_list.h"

#include <QCoroTask>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class VerificationSender;

// One emoji of the SAS as both devices show it.
struct ShownEmoji {
    int index = 0;      // into the protocol's table of 64
    std::string symbol; // UTF-8
    std::string name;   // English

    bool operator==(const ShownEmoji&) const = default;
};

// One verification with another device, as the application drives it. Its
// actions send what the flow asks for, in order, and finish once sent; an
// action that does not fit the state finishes at once and changes nothing.
class KeyVerification : public QObject {
    Q_OBJECT
public:
    // `requestedDevices`: where a to-device request went before a device answered.
    KeyVerification(verification::VerificationRequest flow, std::shared_ptr<VerificationSender> sender,
                    std::vector<std::string> requestedDevices = {});
    ~KeyVerification() override;

    // The transaction id; in a room the request's event id.
    const std::string& id() const { return flow_.transport().transactionId(); }
    // Absent for to-device verifications.
    std::optional<std::string> roomId() const;
    const std::string& otherUserId() const { return flow_.theirUserId(); }
    // Empty until a device answered.
    const std::string& otherDeviceId() const { return flow_.theirDeviceId(); }
    verification::VerificationState state() const { return flow_.state(); }
    // We sent the request (or the start, without one).
    bool weStarted() const { return flow_.weRequested(); }
    std::vector<std::string> theirMethods() const { return flow_.theirMethods(); }
    long long lastActivity() const { return flow_.lastActivity(); }
    std::vector<ShownEmoji> emoji() const;
    std::optional<std::array<int, 3>> decimals() const;
    const std::string& cancelCode() const { return flow_.cancelCode(); }
    const std::string& cancelReason() const { return flow_.cancelReason(); }
    std::vector<std::string> verifiedKeys() const { return flow_.verifiedKeys(); }
    // Our code for them to scan, while a method is to be chosen and both offered QR.
    std::optional<std::vector<std::uint8_t>> qrCode() const { return flow_.qrCode(); }
    // Why the last code scanned was refused; empty when it was not.
    std::string qrScanError() const { return flow_.qrScanError(); }

    QCoro::Task<void> accept();
    QCoro::Task<void> startSas();
    QCoro::Task<void> confirm();
    QCoro::Task<void> mismatch();
    // The bytes read from their screen.
    QCoro::Task<void> scanQrCode(std::vector<std::uint8_t> bytes);
    // The user saw them scan our code.
    QCoro::Task<void> confirmQrScan();
    QCoro::Task<void> cancel();
    // Cancels with a code of the protocol ("m.timeout"), sent also as the reason.
    QCoro::Task<void> cancelWithCode(std::string code);

    // For the manager: a message of the other party, and the clock's tick.
    void receive(const std::string& type, const nlohmann::ordered_json& content);
    void checkTimeout();
    // Another device of ours took or declined their request: it ends here quietly.
    void dismiss();
    // Ends it here with m.user without telling the other party; nothing once finished.
    void cancelQuietly();
    // Room events come again after a gap in sync; each is handled once.
    bool firstSight(const std::string& eventId) { return seenEvents_.insert(eventId).second; }

Q_SIGNALS:
    void changed();

private:
    struct Outgoing {
        std::vector<std::string> devices;
        verification::VerificationMessage message;
    };

    // Ends the flow in error as if that cancel had come, sending nothing.
    void endQuietly(std::string_view code, const std::string& reason);
    // Runs one user step and sends what it made.
    QCoro::Task<void> act(
        const std::function<verification::VerificationMessages(verification::VerificationRequest&)>& step);
    // The messages of one step, with the devices they go to.
    std::vector<Outgoing> route(verification::VerificationMessages messages, verification::VerificationState before);
    // Sends in the order the steps made them: a done never overtakes its MAC.
    QCoro::Task<void> sendInOrder(std::vector<Outgoing> batch);
    // For messages the other party triggered: failures are logged.
    QCoro::Task<void> deliver(std::vector<Outgoing> batch);

    verification::VerificationRequest flow_;
    std::shared_ptr<VerificationSender> sender_;
    std::vector<std::string> requestedDevices_;
    std::set<std::string> seenEvents_;
    bool sending_ = false;
    WaitList sendWaiters_;
};

} // namespace tessaly::platform::matrix
