/*
 * Maps the text of a verification state to the phase the screen shows, and a phase to its name.
 * The lookup walks a fixed table in order and takes the phase of the first word found anywhere in
 * the text. The two functions are not inverses: "error" and "cancelled" both give failed, for
 * example.
 */
#include "features/security/models/verification_screen_phase.h"

#include <array>
#include <utility>

namespace tessaly::features::security {

VerificationScreenPhase verificationScreenPhaseFromState(const QString& state)
{
    using enum VerificationScreenPhase;
    // First hit wins: "waitDone" is finishing although it holds "done".
    static const std::array<std::pair<QLatin1StringView, VerificationScreenPhase>, 13> words{{
        {QLatin1StringView("waitingSas"), finishing},
        {QLatin1StringView("waitDone"), finishing},
        {QLatin1StringView("done"), success},
        {QLatin1StringView("showQRSuccess"), success},
        {QLatin1StringView("error"), failed},
        {QLatin1StringView("cancelled"), failed},
        {QLatin1StringView("invalid"), failed},
        {QLatin1StringView("askSSSS"), needRecoveryKey},
        {QLatin1StringView("confirmQRScan"), confirmQRScan},
        {QLatin1StringView("askSas"), comparing},
        {QLatin1StringView("showSas"), comparing},
        {QLatin1StringView("askAccept"), incomingRequest},
        {QLatin1StringView("askChoice"), choosingMethod},
    }};
    for (const auto& [word, phase] : words) {
        // The match respects case: the "done" entry does not hit the "Done" inside "waitDone",
        // which has its own entry.
        if (state.contains(word, Qt::CaseSensitive))
            return phase;
    }
    // An empty text holds none of the words and ends here too.
    return waitingPeer;
}

QString verificationScreenPhaseName(VerificationScreenPhase phase)
{
    using enum VerificationScreenPhase;
    // There is no default label, so a compiler that checks enum switches can point out a phase
    // added without a name. The return after the switch covers a value outside the enumerators.
    switch (phase) {
    case incomingRequest: return QStringLiteral("incomingRequest");
    case choosingMethod: return QStringLiteral("choosingMethod");
    case comparing: return QStringLiteral("comparing");
    case confirmQRScan: return QStringLiteral("confirmQRScan");
    case needRecoveryKey: return QStringLiteral("needRecoveryKey");
    case finishing: return QStringLiteral("finishing");
    case success: return QStringLiteral("success");
    case failed: return QStringLiteral("failed");
    case waitingPeer: return QStringLiteral("waitingPeer");
    }
    return QStringLiteral("waitingPeer");
}

} // namespace tessaly::features::security
