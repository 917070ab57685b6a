/*
 * Keeps one set-up record per user id by passing each call on to an encrypted vault.
 */
#include "core/security/key_setup_journal.h"

namespace tessaly::core {

KeySetupJournal::KeySetupJournal(QString userId, std::shared_ptr<EncryptedJsonVault> vault)
    : userId_(std::move(userId)), vault_(std::move(vault))
{
}

QCoro::Task<void> KeySetupJournal::keep(nlohmann::ordered_json record)
{
    // The earlier record is ignored, so a new one replaces it whole. Awaiting here keeps record
    // alive while the callback refers to it.
    co_await vault_->update(userId_, [&record](const std::optional<StoreJson>&) { return record; });
}

QCoro::Task<std::optional<nlohmann::ordered_json>> KeySetupJournal::read()
{
    return vault_->read(userId_);
}

QCoro::Task<void> KeySetupJournal::remove()
{
    return vault_->remove(userId_);
}

std::shared_ptr<EncryptedJsonVault> KeySetupJournal::sharedVault()
{
    // Created at first use and shared by the journals that name no vault.
    static const auto vault = std::make_shared<EncryptedJsonVault>(QStringLiteral("key_setup"));
    return vault;
}

} // namespace tessaly::core
