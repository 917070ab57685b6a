#pragma once

#include "core/utils/compact_json.h"
#include "core/stores/encrypted_json_vault.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace tessaly::core {

// A room event sent by the user that the server has not confirmed yet: what
// goes, in the clear (it is encrypted when it is sent), under which
// transaction id, and how its last attempt ended.
struct UnconfirmedSend {
    enum class State { pending, failed };

    QString transactionId;
    QString roomId;
    std::string type;
    StoreJson content;
    qint64 createdAtMs = 0;
    State state = State::pending;
    // The user's text for the last failure; empty while pending.
    QString reason;
    // Refused for a reason a repeat does not change: resent only on the user's word.
    bool lasting = false;
};

// The signed-in account's unconfirmed sends, oldest first, held in memory and
// sealed on the device after every change, so that they outlive a kill and
// come back after a restart. Writes go one at a time in call order; a write
// that fails keeps the memory copy and is logged.
class UnconfirmedSends {
public:
    explicit UnconfirmedSends(std::shared_ptr<EncryptedJsonVault> vault = nullptr);

    // Reads the account's sealed records; what was recorded meanwhile stays after them.
    QCoro::Task<void> open(QString userId);
    // Forgets the account in memory; its sealed records stay.
    void close();
    bool isOpen() const { return opened_; }

    const QList<UnconfirmedSend>& all() const { return held_; }
    const UnconfirmedSend* find(const QString& transactionId) const;

    void add(UnconfirmedSend send);
    void markFailed(const QString& transactionId, const QString& reason, bool lasting);
    void markPending(const QString& transactionId);
    void remove(const QString& transactionId);
    // Completes once every write asked for so far has ended.
    QCoro::Task<void> written();

private:
    UnconfirmedSend* findHeld(const QString& transactionId);
    void write();

    std::shared_ptr<EncryptedJsonVault> vault_;
    QString userId_;
    QList<UnconfirmedSend> held_;
    bool opened_ = false;
    // Moves on with each account, so a late read of the last one adds nothing.
    quint64 generation_ = 0;
};

} // namespace tessaly::core
