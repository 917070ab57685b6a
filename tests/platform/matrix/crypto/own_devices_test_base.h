#pragma once

#include "crypto_machine_test_base.h"

#include <vector>

namespace tessaly::platform::matrix::crypto::testing {

// Alice with two devices that know each other's keys, and Bob.
class OwnDevicesTest : public CryptoMachineTest {
protected:
    OwnDevicesTest()
    {
        for (CryptoMachine* machine : {&alice, &second}) {
            server.sync(*machine);
            server.send(*machine);
        }
    }

    // The device makes the user's cross-signing keys, the server gets the
    // public halves and the device learns them back from keys/query.
    CrossSigningKeys bootstrap(CryptoMachine& machine)
    {
        CrossSigningKeys keys = CrossSigningKeys::generate(machine.userId());
        server.publishCrossSigningKeys(keys);
        machine.setOwnCrossSigningKeys(keys);
        server.send(machine);
        return keys;
    }

    static std::vector<OutgoingRequest> ofKind(const std::vector<OutgoingRequest>& requests,
                                               OutgoingRequest::Kind kind)
    {
        std::vector<OutgoingRequest> out;
        for (const OutgoingRequest& request : requests)
            if (request.kind == kind)
                out.push_back(request);
        return out;
    }

    CryptoMachine& second = server.signIn(kAlice, "ALICE2");
};

} // namespace tessaly::platform::matrix::crypto::testing
