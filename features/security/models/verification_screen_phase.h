#pragma once

#include <QString>

namespace tessaly::features::security {

// What the emoji verification screen shows for a verification state; the
// order is the values' index.
enum class VerificationScreenPhase {
    incomingRequest,
    choosingMethod,
    comparing,
    confirmQRScan,
    needRecoveryKey,
    finishing,
    success,
    failed,
    waitingPeer,
};

// The phase of a verification state's text; anything unrecognised waits for the peer.
VerificationScreenPhase verificationScreenPhaseFromState(const QString& state);

// "waitingPeer", "comparing", ...
QString verificationScreenPhaseName(VerificationScreenPhase phase);

} // namespace tessaly::features::security
