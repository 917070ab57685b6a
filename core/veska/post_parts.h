#pragma once

#include "core/veska/model_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

namespace tessaly::core {

// The author of a post.
class PostAuthorDto {
public:
    struct Fields {
        QString id;
        QString matrixId;
        std::optional<QString> displayName;
        std::optional<QString> avatarUrl;
        bool isVerified = false;
        bool operator==(const Fields&) const = default;
    };

    explicit PostAuthorDto(Fields fields) : f_(std::move(fields)) {}

    const QString& id() const { return f_.id; }
    const QString& matrixId() const { return f_.matrixId; }
    const std::optional<QString>& displayName() const { return f_.displayName; }
    const std::optional<QString>& avatarUrl() const { return f_.avatarUrl; }
    bool isVerified() const { return f_.isVerified; }

    // Throws ModelJsonError on a wrong type.
    static PostAuthorDto fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const PostAuthorDto&) const = default;

private:
    Fields f_;
};

// A file attached to a post.
class SocialFileAttachment {
public:
    struct Fields {
        QString url; // an mxc address or a web address
        QString name;
        std::optional<qint64> sizeBytes;
        std::optional<QString> mimeType;
        bool operator==(const Fields&) const = default;
    };

    explicit SocialFileAttachment(Fields fields) : f_(std::move(fields)) {}

    const QString& url() const { return f_.url; }
    const QString& name() const { return f_.name; }
    const std::optional<qint64>& sizeBytes() const { return f_.sizeBytes; }
    const std::optional<QString>& mimeType() const { return f_.mimeType; }

    // Same attachment at another address, e.g. once an upload has finished.
    SocialFileAttachment copyWith(const QString& url) const;

    static SocialFileAttachment fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const SocialFileAttachment&) const = default;

private:
    Fields f_;
};

// An event attached to a post.
class SocialEventData {
public:
    struct Fields {
        QString title;
        QString dateIso; // as the composer wrote it, normally an ISO 8601 date
        QString timeText;
        std::optional<QString> location;
        std::optional<QString> description;
        QStringList goingUserIds;
        QStringList interestedUserIds;
        bool operator==(const Fields&) const = default;
    };

    explicit SocialEventData(Fields fields) : f_(std::move(fields)) {}

    const QString& title() const { return f_.title; }
    const QString& dateIso() const { return f_.dateIso; }
    const QString& timeText() const { return f_.timeText; }
    const std::optional<QString>& location() const { return f_.location; }
    const std::optional<QString>& description() const { return f_.description; }
    const QStringList& goingUserIds() const { return f_.goingUserIds; }
    const QStringList& interestedUserIds() const { return f_.interestedUserIds; }

    bool isGoing(const QString& userId) const;
    bool isInterested(const QString& userId) const;

    SocialEventData copyWith(QStringList goingUserIds, QStringList interestedUserIds) const;

    static SocialEventData fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const SocialEventData&) const = default;

private:
    Fields f_;
};

// Voter ids per poll option index, in insertion order, one entry per option.
class VotesByOption {
public:
    using Entry = std::pair<qint64, QStringList>;

    VotesByOption() = default;
    VotesByOption(std::initializer_list<Entry> entries);

    // Replaces an existing entry in place, or appends a new one.
    void set(qint64 option, QStringList voterIds);
    // Null when the option has no entry.
    const QStringList* find(qint64 option) const;
    const QList<Entry>& entries() const { return entries_; }

    bool operator==(const VotesByOption&) const = default;

private:
    QList<Entry> entries_;
};

// A poll attached to a post; an option is identified by its index.
class SocialPollData {
public:
    struct Fields {
        QString question;
        QStringList options;
        VotesByOption votesByOption;
        bool allowMultiple = false;
        bool operator==(const Fields&) const = default;
    };

    explicit SocialPollData(Fields fields) : f_(std::move(fields)) {}

    const QString& question() const { return f_.question; }
    const QStringList& options() const { return f_.options; }
    const VotesByOption& votesByOption() const { return f_.votesByOption; }
    bool allowMultiple() const { return f_.allowMultiple; }

    // A user who voted for two options counts twice.
    qint64 totalVotes() const;
    qint64 votesFor(qint64 option) const;
    bool hasUserVotedOption(qint64 option, const QString& userId) const;

    SocialPollData copyWith(VotesByOption votesByOption) const;

    static SocialPollData fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const SocialPollData&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
