#pragma once

#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class ClientEncryption;

// What the verification manager reads and writes of the device keys we know.
class VerificationKeys {
public:
    virtual ~VerificationKeys() = default;
    // The user's devices that are not blocked.
    virtual std::vector<std::string> deviceIds(const std::string& userId) const = 0;
    // Their ed25519 key; empty when unknown.
    virtual std::string ed25519Key(const std::string& userId, const std::string& deviceId) const = 0;
    virtual void markVerified(const std::string& userId, const std::string& deviceId) = 0;
    // Keeps the user's device list fresh, so their keys are known when their MAC arrives.
    virtual void follow(const std::string& userId) = 0;
};

// The device keys of the client's crypto machine.
class ClientVerificationKeys : public VerificationKeys {
public:
    explicit ClientVerificationKeys(ClientEncryption& encryption);

    std::vector<std::string> deviceIds(const std::string& userId) const override;
    std::string ed25519Key(const std::string& userId, const std::string& deviceId) const override;
    void markVerified(const std::string& userId, const std::string& deviceId) override;
    void follow(const std::string& userId) override;

private:
    ClientEncryption& encryption_;
};

} // namespace tessaly::platform::matrix
