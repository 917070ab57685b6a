#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QList>
#include <optional>

namespace tessaly::core {

// One answer of a poll; voterNames runs parallel to voterIds and may be shorter.
struct PollOption {
    QString id;
    QString text;
    QStringList voterIds;
    QStringList voterNames;

    // Throws ModelJsonError for a member of the wrong type.
    static PollOption fromJson(const ModelJson& json);
    PollOption copyWith(QStringList ids, QStringList names) const;
};

// The poll carried by a poll message.
struct MatrixPoll {
    QString id;
    QString eventId;
    QString question;
    QList<PollOption> options;
    int maxSelections = 1;
    bool isAnonymous = false;
    std::optional<QDateTime> endsAt;
    QString creatorId;
    QString creatorName;
    bool isClosed = false;
    QDateTime createdAt;

    static MatrixPoll fromJson(const ModelJson& json);
    // The poll a message body carries, with the event's id, sender and time;
    // none for any other body and for a malformed one.
    static std::optional<MatrixPoll> parseFromMessageBody(const QString& body, const QString& eventId,
                                                          const QString& creatorId, const QString& creatorName,
                                                          const QDateTime& time);
};

} // namespace tessaly::core
