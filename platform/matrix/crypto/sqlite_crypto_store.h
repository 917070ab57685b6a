#pragma once

#include "platform/matrix/crypto/crypto_store.h"

#include "platform/storage/sqlite_database.h"

#include <string>

namespace tessaly::platform::matrix::crypto {

// The account's crypto database, a file of its own beside the account's
// store so its schema versions move on their own.
class SqliteCryptoStore final : public CryptoStore {
public:
    explicit SqliteCryptoStore(const std::string& path);

    std::optional<std::string> accountPickle() override;
    void saveAccountPickle(const std::string& pickle) override;
    bool deviceKeysUploaded() override;
    void setDeviceKeysUploaded(bool uploaded) override;
    std::optional<AccountOwner> accountOwner() override;
    void saveAccountOwner(const AccountOwner& owner) override;
    void forgetOwnDevice() override;

    std::vector<StoredDevice> devices(const std::string& userId) override;
    std::optional<StoredDevice> device(const std::string& userId, const std::string& deviceId) override;
    void replaceDevices(const std::string& userId, const std::vector<StoredDevice>& devices) override;
    void saveDevice(const StoredDevice& device) override;

    std::vector<StoredCrossSigningKey> crossSigningKeys(const std::string& userId) override;
    void saveCrossSigningKey(const StoredCrossSigningKey& key) override;
    void deleteCrossSigningKey(const std::string& userId, const std::string& publicKey) override;

    std::optional<StoredCrossSigningSeeds> crossSigningSeeds() override;
    void saveCrossSigningSeeds(const StoredCrossSigningSeeds& seeds) override;
    void deleteCrossSigningSeeds() override;

    std::optional<StoredBackup> enabledBackup() override;
    void saveEnabledBackup(const StoredBackup& backup) override;
    void deleteEnabledBackup() override;

    std::vector<TrackedUser> trackedUsers() override;
    void saveTrackedUser(const TrackedUser& user) override;
    void removeTrackedUser(const std::string& userId) override;

    std::vector<StoredOlmSession> olmSessions(const std::string& senderKey) override;
    std::size_t olmSessionCount() override;
    std::size_t inboundGroupSessionCount() override;
    void saveOlmSession(const StoredOlmSession& session) override;

    std::optional<StoredInboundGroupSession> inboundGroupSession(const std::string& roomId,
                                                                 const std::string& sessionId) override;
    std::vector<StoredInboundGroupSession> inboundGroupSessions(const std::string& roomId) override;
    void saveInboundGroupSession(const StoredInboundGroupSession& session) override;
    std::vector<StoredInboundGroupSession> inboundGroupSessionsToBackUp(const std::string& version,
                                                                        std::size_t limit) override;
    void markInboundGroupSessionsBackedUp(const std::string& version,
                                          const std::vector<GroupSessionId>& sessions) override;

    std::optional<OpenedMessageIndex> openedMessageIndex(const GroupSessionId& session,
                                                         std::uint32_t messageIndex) override;
    void saveOpenedMessageIndex(const GroupSessionId& session, std::uint32_t messageIndex,
                                const OpenedMessageIndex& opened) override;

    std::optional<StoredOutboundGroupSession> outboundGroupSession(const std::string& roomId) override;
    void saveOutboundGroupSession(const StoredOutboundGroupSession& session) override;
    void deleteOutboundGroupSession(const std::string& roomId) override;

    std::vector<StoredKeyRequest> keyRequests() override;
    std::optional<StoredKeyRequest> keyRequest(const std::string& roomId, const std::string& sessionId) override;
    void saveKeyRequest(const StoredKeyRequest& request) override;
    void deleteKeyRequest(const std::string& requestId) override;

    // Nested calls join the outer transaction.
    void transaction(const std::function<void()>& work) override;
    void clear() override;

private:
    SqliteDatabase db_;
    int transactionDepth_ = 0;
};

} // namespace tessaly::platform::matrix::crypto
