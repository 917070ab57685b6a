#pragma once

#include "tests/support/server_process.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace tessaly::testing {

// One request the stand-in received.
struct StandInRequest {
    QByteArray method;
    QString path;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The header's value, none when absent (names compared without case).
    std::optional<QByteArray> header(const QByteArray& name) const;
    nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(body.toStdString()); }
};

// The stand-in AI provider (ai_provider_stand_in.py) on a free loopback port.
// Its answers are scripted per test, in the order the requests arrive.
class AiProviderStandIn {
public:
    AiProviderStandIn();

    bool started() const { return !origin_.isEmpty(); }
    // The stand-in's address followed by the path, e.g. "/v1".
    QString url(const QString& path) const { return origin_ + path; }

    // Appends answers (objects as the script describes them) to the queue.
    void answer(const nlohmann::json& answers);
    QList<StandInRequest> requests();
    void reset();

private:
    QByteArray control(const QByteArray& method, const QString& path, const QByteArray& body = {});

    ServerProcess server_;
    QString origin_;
};

} // namespace tessaly::testing
