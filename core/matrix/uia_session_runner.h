#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::core {

// What the user has to do next to answer a user-interactive auth challenge.
enum class UiaActionKind { password, waitForEmail, registrationToken, terms, browserFallback, complete, unsupported };

// "UiaActionKind." + the value's name.
QString toString(UiaActionKind kind);

struct UiaAction {
    UiaActionKind kind = UiaActionKind::unsupported;
    std::optional<QString> stage;
    // Set for browserFallback only.
    std::optional<QUrl> fallbackUri;

    static UiaAction native(UiaActionKind kind, const QString& stage);
    static UiaAction unsupported() { return {}; }

    bool operator==(const UiaAction&) const = default;
};

struct UiaFlowAnalysis {
    std::optional<QString> preferredStage;

    // Password first, then e-mail, else the first stage any flow names.
    static UiaFlowAnalysis fromFlows(const std::vector<nlohmann::ordered_json>& flows);
};

struct UiaSessionState {
    std::optional<QString> session;
    UiaAction nextAction;
    bool outOfBandStageCompleted = false;

    // {"auth": {"session": id}} once a stage was finished outside the app.
    std::optional<nlohmann::ordered_json> retryPayload() const;
    UiaSessionState completeOutOfBandStage() const;
};

// Reads a 401 auth answer; pure, never fails: malformed parts are skipped.
class UiaSessionRunner {
public:
    UiaSessionRunner() = delete;

    static UiaSessionState from401(const QUrl& homeserver, const nlohmann::ordered_json& body);
    // The homeserver's web page for one stage, under the homeserver's own path.
    static QUrl fallbackUri(const QUrl& homeserver, const QString& stage, const QString& session);
    static UiaAction nextAction(const QUrl& homeserver, const std::optional<QString>& session,
                                const QStringList& stages);
    // Union of the non-empty stages of every flow, in order of first appearance.
    static QStringList stages(const nlohmann::ordered_json& flows);
};

} // namespace tessaly::core
