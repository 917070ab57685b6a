#pragma once

#include "core/security/encryption_gate_requirement.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace tessaly::features::security {

enum class EncryptionGateOutcome {
    skipped,      // nothing to show, or the dialog's place is gone
    postponed,    // the user closed the dialog without choosing a screen
    navigated,    // a setup or restore screen was opened
    undetermined, // the requirement check failed or timed out
};

enum class EncryptionGatePrompt { setupNew, restoreExisting };

// The choices of the two dialogs: the first-setup dialog offers later and
// set up, the restore dialog all but set up.
namespace gate_choice {
inline constexpr int later = 0;
inline constexpr int setUp = 1;
inline constexpr int restore = 1;
inline constexpr int verifyOtherDevice = 2;
inline constexpr int createNewKeys = 3;
} // namespace gate_choice

// Where the gate shows its dialogs and opens its screens.
class EncryptionGateHost {
public:
    virtual ~EncryptionGateHost() = default;
    virtual bool mounted() const = 0;
    // The dialog's choice; none when it was closed without one.
    virtual QCoro::Task<std::optional<int>> prompt(EncryptionGatePrompt prompt) = 0;
    virtual void push(const QString& location) = 0;
};

using EncryptionGateCheck = std::function<QCoro::Task<core::EncryptionGateRequirement>()>;

// Asks whether this device lacks the account's message keys and, when it
// does, offers to restore them or to create new ones.
QCoro::Task<EncryptionGateOutcome> runPostLoginEncryptionGate(EncryptionGateHost& host, EncryptionGateCheck check,
                                                              std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace tessaly::features::security
