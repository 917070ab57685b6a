#pragma once

#include <QString>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// What an encrypted to-device event says about the message meant for this
// device, without any of its key material.
struct OlmEncryptedEventContext {
    std::optional<QString> senderKey;
    // "body" of this device's "ciphertext" entry, whatever its shape.
    std::optional<nlohmann::ordered_json> body;
    // 0 pre-key message, 1 normal message.
    std::optional<qint64> type;
    bool hasExistingSession = false;
};

// The diagnostic line of an Olm to-device decryption failure: the shapes of
// the values involved and the error's type, never a key or ciphertext.
class OlmFailureDiagnostics {
public:
    OlmFailureDiagnostics() = delete;

    // Missing or mistyped members give none.
    static OlmEncryptedEventContext inspectEncryptedContent(const nlohmann::ordered_json& content,
                                                            bool hasExistingSession,
                                                            const std::optional<QString>& ownIdentityKey);
    static QString describeFailure(const std::optional<nlohmann::ordered_json>& body, const std::exception_ptr& error,
                                   bool hasExistingSession, std::optional<qint64> type,
                                   const std::optional<QString>& senderKey);
    // A value's shape: "null", "<type>(không phải chuỗi)", "String(rỗng)" or
    // "String(len=N, base64Hợp lệ=B)".
    static QString describeOpaque(const std::optional<nlohmann::ordered_json>& value);
    static bool isCreateInboundSessionPanic(const std::exception_ptr& error);
    static bool looksBase64(const QString& text);
};

} // namespace tessaly::core
