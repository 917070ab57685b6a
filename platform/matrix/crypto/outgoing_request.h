#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tessaly::platform::matrix::crypto {

// A request the machine wants sent; the caller sends it and hands the
// server's answer back with CryptoMachine::markRequestAsSent.
struct OutgoingRequest {
    // signaturesUpload: the body goes to keys/signatures/upload.
    enum class Kind { keysUpload, keysQuery, keysClaim, toDevice, backupUpload, signaturesUpload };

    std::string requestId;
    Kind kind = Kind::toDevice;
    // To-device only: the event type; requestId doubles as the transaction id.
    std::string eventType;
    nlohmann::ordered_json body;
    // Backup uploads only: the backup version, for PUT room_keys/keys?version=.
    std::string backupVersion;
};

} // namespace tessaly::platform::matrix::crypto
