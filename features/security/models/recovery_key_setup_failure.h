#pragma once

#include <QString>

namespace tessaly::features::security {

// What the recovery key setup screen shows after a generation that gave no key.
struct RecoveryKeySetupFailure {
    bool canRetryWithPassword = true;
    QString inlineHint;
    // The server already has secret storage: only a forced reset can replace it.
    bool requiresForceReset = false;
    QString snackBarMessage;
    bool operator==(const RecoveryKeySetupFailure&) const = default;
};

// `errorText` is the state holder's error ("" without one); `forceReset` the
// screen's flag, which the record keeps unless the server has secret storage.
RecoveryKeySetupFailure classifyRecoveryKeySetupFailure(const QString& errorText, bool forceReset);

} // namespace tessaly::features::security
