#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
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
    ModelJson toJson() const;
    PollOption copyWith(QStringList ids, QStringList names) const;

    int votes() const { return int(voterIds.size()); }
    bool hasVoted(const QString& userId) const { return voterIds.contains(userId); }

    bool operator==(const PollOption&) const = default;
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

    // Throws ModelJsonError for a member of the wrong type.
    static MatrixPoll fromJson(const ModelJson& json);
    ModelJson toJson() const;
    MatrixPoll copyWith(bool closed, std::optional<QList<PollOption>> newOptions = std::nullopt) const;

    // "📊 [POLL_DATA]: " and {"type": "poll", "poll": ...}.
    QString encodeToMessageBody() const;
    // The poll a message body carries, with the event's id, sender and time
    // and no voters: votes come from vote messages only. None for any other
    // body and for a malformed one.
    static std::optional<MatrixPoll> parseFromMessageBody(const QString& body, const QString& eventId,
                                                          const QString& senderId, const QString& senderName,
                                                          const QDateTime& time);

    bool isExpired(const QDateTime& now = QDateTime::currentDateTime()) const { return endsAt && now > *endsAt; }
    // A voter who chose two options counts twice.
    int totalVotes() const;
    int totalVoters() const;
    bool hasUserVoted(const QString& userId) const;
    QStringList getUserSelectedOptionIds(const QString& userId) const;

    bool operator==(const MatrixPoll&) const = default;
};

} // namespace tessaly::core
