#pragma once

#include "core/face/face_templates.h"

#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

namespace tessaly::core {

// The directory room and the consent account data as the face tag service
// uses them.
class FaceDirectoryBackend {
public:
    virtual ~FaceDirectoryBackend() = default;

    virtual QCoro::Task<QString> joinOrCreate() = 0;
    virtual std::optional<QString> joinedRoomId() const = 0;
    virtual QCoro::Task<std::set<QString>> joinedMembers(QString roomId) = 0;
    // Fails when the history cannot be read, never an empty list instead.
    virtual QCoro::Task<std::vector<FaceDirectoryEvent>> loadEvents(QString roomId) = 0;
    virtual QCoro::Task<std::optional<QString>> send(QString roomId, QString type, nlohmann::ordered_json content) = 0;
    // Fails when the server refused it, so that nothing is reported withdrawn.
    virtual QCoro::Task<void> redact(QString roomId, QString eventId) = 0;
    virtual QCoro::Task<void> leave(QString roomId) = 0;

    virtual std::optional<nlohmann::ordered_json> getAccountConsentMeta() const = 0;
    // Whether the server took the record.
    virtual QCoro::Task<bool> setAccountConsentMeta(nlohmann::ordered_json record) = 0;
};

} // namespace tessaly::core
