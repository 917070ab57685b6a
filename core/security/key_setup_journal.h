#pragma once

#include "core/stores/encrypted_json_vault.h"
#include "platform/matrix/security_bootstrap_record.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::core {

// The record of a key set-up of this device, sealed on it under the user's
// id from before the set-up's first upload until the user has saved the
// recovery key, so that a set-up a kill interrupted is finished at the next
// start and its key shown.
class KeySetupJournal : public platform::matrix::BootstrapJournal {
public:
    explicit KeySetupJournal(QString userId, std::shared_ptr<EncryptedJsonVault> vault = sharedVault());

    QCoro::Task<void> keep(nlohmann::ordered_json record) override;
    // Nothing when none is kept or it cannot be read.
    QCoro::Task<std::optional<nlohmann::ordered_json>> read();
    QCoro::Task<void> remove();

    static std::shared_ptr<EncryptedJsonVault> sharedVault();

private:
    QString userId_;
    std::shared_ptr<EncryptedJsonVault> vault_;
};

} // namespace tessaly::core
