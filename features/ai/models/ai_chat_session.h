#pragma once

#include "core/veska/micro_date_time.h"
#include "core/veska/model_json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::ai {

inline constexpr QStringView kNewSessionTitle = u"Cuộc trò chuyện mới";

// The local time now; every stored assistant time is local.
core::MicroDateTime localNow();
// Newest first.
bool isNewerThan(const core::MicroDateTime& a, const core::MicroDateTime& b);

// One stored turn of an assistant conversation.
struct AIChatSessionMessage {
    QString role;
    QString content;
    core::MicroDateTime timestamp;
    // Base64 pictures; kept in memory, never written to storage.
    std::optional<QStringList> images;
    std::optional<QStringList> attachmentNames;

    core::ModelJson toJson() const;
    // Missing values take their defaults; a millisecond time outside the
    // date range throws.
    static AIChatSessionMessage fromJson(const core::ModelJson& json);

    bool operator==(const AIChatSessionMessage&) const = default;
};

// One stored assistant conversation.
struct AIChatSession {
    QString id;
    QString title;
    core::MicroDateTime createdAt;
    core::MicroDateTime updatedAt;
    QList<AIChatSessionMessage> messages;
    // The provider kind's name and the configured model when it was made.
    QString providerId;
    QString model;

    AIChatSession copyWith(QString newTitle, core::MicroDateTime newUpdatedAt,
                           std::optional<QList<AIChatSessionMessage>> newMessages = std::nullopt) const;
    core::ModelJson toJson() const;
    static AIChatSession fromJson(const core::ModelJson& json);

    bool operator==(const AIChatSession&) const = default;
};

// A random version-4 UUID in lower-case 8-4-4-4-12 form.
QString newSessionId();
// Newest updatedAt first; sessions with the same time keep their order.
void sortByUpdatedAt(QList<AIChatSession>& sessions);

// A time as stored: a missing value is now, an integer milliseconds since
// the epoch (throws outside the date range), anything else ISO-8601 text or
// now when it does not parse.
core::MicroDateTime parseSessionTimestamp(const core::ModelJson* value);

} // namespace tessaly::features::ai
