#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// Relay credentials for one peer connection, or the STUN-only fallback.
struct TurnCredentials {
    QString username; // empty for STUN-only
    QString credential; // empty for STUN-only; never logged
    QStringList urls;
    QDateTime expiresAt;
    QString source; // "matrix" or "stun_only"

    bool isUsable() const;
    // {"urls": [...]} for STUN-only, else with "username" and "credential".
    nlohmann::ordered_json toIceServer() const;
};

// The relay and STUN hosts of the ICE servers, from the environment:
// TESSALY_TURN_RELAY_HOST (the organisation's relay, also its first STUN
// server), TESSALY_STUN_LEGACY_HOST (its second STUN host) and
// TESSALY_STUN_PUBLIC_HOST_1, _2 and _3 (the public STUN servers).
struct IceHosts {
    QString relay;
    QString legacyStun;
    QString publicStun1;
    QString publicStun2;
    QString publicStun3;

    static IceHosts fromEnvironment();
    // The five STUN entries every connection starts with.
    nlohmann::ordered_json fixedIceServers() const;
    // The relay URIs added to the homeserver's list when missing.
    QStringList relayUris() const;
    // The STUN servers of the fallback.
    QStringList stunOnlyUris() const;
};

// The homeserver's TURN credentials, completed with the organisation's relay
// addresses and kept as a fallback for a failed request.
class TurnCredentialsService {
public:
    static constexpr std::chrono::milliseconds kRequestLimit{8000};
    static constexpr std::chrono::seconds kStunOnlyLifetime{600};

    // The signed-in session's client, or null when there is none.
    using ClientSource = std::function<platform::matrix::MatrixClient*()>;

    static TurnCredentialsService& instance();

    void setClientSource(ClientSource source) { clientSource_ = std::move(source); }
    void setHosts(IceHosts hosts) { hosts_ = std::move(hosts); }
    const IceHosts& hosts() const { return hosts_; }
    // Never fails: the homeserver's answer, else usable cached relay
    // credentials, else a fresh STUN-only set.
    QCoro::Task<TurnCredentials> getCredentials();
    const std::optional<TurnCredentials>& cached() const { return cached_; }
    // Forgets the cache, for tests.
    void reset() { cached_.reset(); }

    // The credentials of a turnServer answer, or none when it has no URIs.
    static std::optional<TurnCredentials> fromAnswer(const nlohmann::ordered_json& answer, const IceHosts& hosts,
                                                     const QDateTime& now);

private:
    TurnCredentialsService();
    QCoro::Task<std::optional<TurnCredentials>> fetchFromMatrix();

    ClientSource clientSource_;
    IceHosts hosts_;
    std::optional<TurnCredentials> cached_;
};

} // namespace tessaly::core
