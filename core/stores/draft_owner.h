#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

// The one failure of the durable draft and receipt stores: something could
// not be read, written or deleted (storage, key, format, size, stale owner).
class DraftUnavailable : public std::runtime_error {
public:
    DraftUnavailable();
    // A caller's own wording for the same failure.
    explicit DraftUnavailable(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The owner of device-local encrypted data: one account on one homeserver.
// Stores know an owner only by its namespace.
class DraftOwner {
public:
    // Raises DraftUnavailable for an empty user id or a URL that is not an
    // absolute http or https URL with a host.
    DraftOwner(const QString& homeserverUrl, const QString& userId);

    // Lower-case scheme and host, and the port when it is not the default.
    const QString& origin() const { return origin_; }
    const QString& userId() const { return userId_; }
    // SHA-256 (hex) of the compact JSON [origin, user id].
    const QString& storageNamespace() const { return namespace_; }

    bool operator==(const DraftOwner& other) const { return namespace_ == other.namespace_; }

private:
    QString origin_;
    QString userId_;
    QString namespace_;
};

// Where one composer draft belongs: a room's main composer or one thread.
class DraftScope {
public:
    DraftScope(DraftOwner owner, QString roomId, std::optional<QString> threadId = std::nullopt);

    const DraftOwner& owner() const { return owner_; }
    const QString& roomId() const { return roomId_; }
    const std::optional<QString>& threadId() const { return threadId_; }
    // SHA-256 (hex) of the compact JSON [room id, thread id or null].
    const QString& id() const { return id_; }

private:
    DraftOwner owner_;
    QString roomId_;
    std::optional<QString> threadId_;
    QString id_;
};

// One composer draft; the empty draft stands for no draft at all.
struct TextDraft {
    QString text;
    std::optional<QString> replyEventId;
    // Set while the draft is a text being sent: the transaction id it goes under.
    std::optional<QString> sendTransactionId;

    bool matches(const TextDraft& other) const { return *this == other; }
    bool operator==(const TextDraft&) const = default;
    bool isEmpty() const { return text.isEmpty() && !replyEventId; }
};

} // namespace tessaly::core
