#pragma once

#include <QHashFunctions>
#include <QString>
#include <stdexcept>

namespace tessaly::core {

// A durable encrypted store cannot be used (or, for an owner, cannot be addressed).
class DraftUnavailable : public std::runtime_error {
public:
    explicit DraftUnavailable(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The owner of device-local encrypted data: one account on one homeserver.
class DraftOwner {
public:
    // Raises DraftUnavailable for an empty user id or a URL without an authority.
    DraftOwner(const QString& homeserverUrl, const QString& userId);

    // Scheme, host and port of the homeserver URL.
    const QString& origin() const { return origin_; }
    const QString& userId() const { return userId_; }

    bool operator==(const DraftOwner&) const = default;

private:
    QString origin_;
    QString userId_;
};

inline size_t qHash(const DraftOwner& owner, size_t seed = 0)
{
    return qHashMulti(seed, owner.origin(), owner.userId());
}

} // namespace tessaly::core
