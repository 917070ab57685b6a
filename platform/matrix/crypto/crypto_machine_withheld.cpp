/*
 * Queues notices for devices that will not get a room key, and remembers such notices from others
 * so that a failed decryption can say why. The sending methods mark a device in pending_ before
 * they queue, so a repeat call queues nothing. On the receiving side receiveWithheld checks a
 * notice and holdWithheldCode files its code under room, session and sender key; withheldOr looks
 * it up by the same three values.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/decryption_error.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/room_key_share.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kWithheldCodes[] = {"m.blacklisted", "m.unverified", "m.unauthorised", "m.unavailable",
                                          "m.no_olm"};

// Notices held about sessions we have no key for, per sending device and in all.
constexpr std::ptrdiff_t kWithheldPerDevice = 64;
constexpr std::size_t kWithheldInAll = 512;

// Compares text, not pointers, because one side is a std::string.
bool knownCode(const std::string& code)
{
    return std::find(std::begin(kWithheldCodes), std::end(kWithheldCodes), code) != std::end(kWithheldCodes);
}

} // namespace

void CryptoMachine::refuseRoomKey(const std::string& roomId, const std::string& sessionId, const std::string& user,
                                  const StoredDevice& device, RoomKeyShare share)
{
    // Any share value other than blacklisted is reported as m.unverified.
    const bool blocked = share == RoomKeyShare::blacklisted;
    const std::string code = blocked ? "m.blacklisted" : "m.unverified";
    // The set is keyed by session and code: a device told m.unverified for a session is still told
    // m.blacklisted if it is blocked later, but a second refusal with the same code stops here.
    if (!pending_->refusedSent[{sessionId, code}].insert(deviceAddress(user, device.deviceId)).second)
        return;
    queueWithheld(user, device.deviceId, code,
                  blocked ? "The sender has blocked this device." : "The sender does not trust this device.",
                  Json{{"room_id", roomId}, {"session_id", sessionId}, {"sender_key", curve25519Key()}});
}

void CryptoMachine::withholdRoomKey(const std::string& user, const StoredDevice& device)
{
    const std::string address = deviceAddress(user, device.deviceId);
    // Unencrypted and about no session in particular, so one per device is enough.
    if (pending_->noOneTimeKey.count(address) && pending_->noOlmSent.insert(address).second)
        queueWithheld(user, device.deviceId, "m.no_olm", "Unable to establish a secure channel.",
                      Json{{"sender_key", curve25519Key()}});
}

void CryptoMachine::receiveWithheld(const ToDeviceEvent& event)
{
    const Json& content = event.content;
    const std::string roomId = textOf(content, "room_id");
    const std::string sessionId = textOf(content, "session_id");
    const std::string senderKey = textOf(content, "sender_key");
    const std::string code = textOf(content, "code");
    // m.no_olm names no session: there is no event to explain.
    if (textOf(content, "algorithm") != megolmAlgorithm || roomId.empty() || sessionId.empty() || senderKey.empty()
        || !knownCode(code))
        return;
    // The notice is not encrypted: only the device that made the session may speak for it, as far as we can tell.
    const StoredDevice* owner = deviceList_->deviceByCurveKey(event.sender, senderKey);
    // from_device may be absent, but when given it must name the device that owns sender_key.
    if (!owner || (content.contains("from_device") && textOf(content, "from_device") != owner->deviceId)) {
        logLine(CryptoLogLevel::warning,
                "Ignored a withheld room key notice from " + event.sender + " about a session of another device");
        return;
    }
    logLine(CryptoLogLevel::info, event.sender + " withheld a room key: " + code);
    pending_->holdWithheldCode({roomId, sessionId, senderKey}, code);
}

void CryptoMachine::Pending::holdWithheldCode(const WithheldSession& session, const std::string& code)
{
    // A repeat notice replaces the code but keeps the session's place in withheldOrder, so
    // resending does not make it newer.
    if (const auto found = withheldCodes.find(session); found != withheldCodes.end()) {
        found->second = code;
        return;
    }
    const auto fromDevice = [&](const WithheldSession& other) { return std::get<2>(other) == std::get<2>(session); };
    // The map entry goes first: its key is read through the deque iterator, which the second erase
    // invalidates.
    const auto drop = [&](std::deque<WithheldSession>::iterator oldest) {
        withheldCodes.erase(*oldest);
        withheldOrder.erase(oldest);
    };
    // With 64 notices held from one sender key and 512 in all, a new one drops that key's oldest,
    // leaving 511, so the overall limit below drops nothing more.
    if (std::count_if(withheldOrder.begin(), withheldOrder.end(), fromDevice) >= kWithheldPerDevice)
        drop(std::find_if(withheldOrder.begin(), withheldOrder.end(), fromDevice));
    if (withheldOrder.size() >= kWithheldInAll)
        drop(withheldOrder.begin());
    // Both containers must hold the same sessions, or a later drop would leave a code that never
    // ages out.
    withheldCodes.emplace(session, code);
    withheldOrder.push_back(session);
}

DecryptionError CryptoMachine::withheldOr(const std::string& roomId, const std::string& sessionId,
                                          const std::string& senderKey, const DecryptionError& failure) const
{
    const auto found = pending_->withheldCodes.find({roomId, sessionId, senderKey});
    if (failure.kind() != DecryptionError::Kind::missingSession || found == pending_->withheldCodes.end())
        return failure;
    // The notice's free-text reason is the peer's to choose; it is never shown.
    return DecryptionError(DecryptionError::Kind::withheld, "The sender withheld the key (" + found->second + ")");
}

} // namespace tessaly::platform::matrix::crypto
