#pragma once

#include "crypto_machine_fixture.h"
#include "tests/platform/matrix/crypto/crypto_test_values.h"

#include "platform/matrix/crypto/decryption_error.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace tessaly::platform::matrix::crypto::testing {

inline const std::string kCarol = "@carol:example.org";
inline const std::string kRoom = "!room:example.org";

// Alice and Bob, each with one device whose keys are on the server.
class CryptoMachineTest : public ::testing::Test {
protected:
    // Decrypts the way a timeline does; the same content is the same event each time.
    DecryptedRoomEvent decrypt(CryptoMachine& reader, const Json& content, const std::string& sender = kAlice)
    {
        const std::string eventId = "$event" + std::to_string(events_.size());
        const auto& [id, ts] = events_.try_emplace(content.dump(), eventId, server.now).first->second;
        return reader.decryptRoomEvent(kRoom, id, sender, ts, content);
    }

    // Why the event stays encrypted; nothing when it decrypts.
    std::optional<DecryptionError::Kind> failure(CryptoMachine& reader, const Json& content,
                                                 const std::string& sender = kAlice)
    {
        try {
            decrypt(reader, content, sender);
            return std::nullopt;
        } catch (const DecryptionError& error) {
            return error.kind();
        }
    }

    static std::string sessionOf(const Json& content) { return content.at("session_id").get<std::string>(); }
    static std::string bodyOf(const DecryptedRoomEvent& event) { return event.content.at("body").get<std::string>(); }

    FakeHomeserver server;
    CryptoMachine& alice = server.signIn(kAlice, "ALICE1");
    CryptoMachine& bob = server.signIn(kBob, "BOB1");

private:
    // Event id and timestamp by content.
    std::map<std::string, std::pair<std::string, long long>> events_;
};

} // namespace tessaly::platform::matrix::crypto::testing
