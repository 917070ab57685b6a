/*
 * Runs a scripted colleague as a separate Python process: the rooms and the plan travel as JSON
 * command-line arguments, and the ids come back as a JSON array on standard output.
 */
#pragma once

#include "tests/platform/matrix/nio_peer_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <nlohmann/json.hpp>

namespace tessaly::testing {

inline const QString kPeerPassword = QStringLiteral("pw-social-peer");

// The matrix-nio colleague signs in, joins the rooms and plays the plan; the ids its steps got.
inline QStringList playSocialPeer(const QString& server, const QString& localpart, const QStringList& rooms,
                                  const nlohmann::ordered_json& plan)
{
    ProcessSpec spec;
    spec.program = "/usr/bin/python3";
    spec.arguments = {QStringLiteral(TESSALY_SOCIAL_PEER_PATH), server, localpart, kPeerPassword,
                      QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(rooms)).toJson()),
                      QString::fromStdString(plan.dump())};
    spec.environment.insert("PYTHONUTF8", "1");
    const ProcessResult result = runProcess(spec);
    EXPECT_TRUE(nioPeerSucceeded(result));
    QStringList ids;
    // Output that is not a JSON array leaves the list empty, so a caller must check the size
    // before indexing into it.
    for (const QJsonValue& id : QJsonDocument::fromJson(result.standardOutput).array())
        ids << id.toString();
    return ids;
}

} // namespace tessaly::testing
