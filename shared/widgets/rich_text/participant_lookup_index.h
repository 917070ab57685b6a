#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::widgets {

// A room member as mentions see it.
struct Participant {
    std::optional<QString> userId;
    QString displayName;
    std::optional<QString> avatarUrl;

    // The id shown for a member that has none.
    QString userIdOrUnknown() const { return userId.value_or(QStringLiteral("@unknown:unknown")); }
    bool operator==(const Participant&) const = default;
};

using Participants = std::vector<Participant>;

// Finds a room member by display name, id, staff code, name prefix or
// localpart. Every key keeps the first member that claimed it.
class ParticipantLookupIndex {
public:
    explicit ParticipantLookupIndex(const Participants& participants);

    // `query` is lower-cased and trimmed by the caller.
    std::optional<Participant> find(const QString& query) const;

private:
    QHash<QString, Participant> names_;
    QHash<QString, Participant> ids_;
    QHash<QString, Participant> staffCodes_;
    QHash<QString, Participant> localparts_;
    std::vector<std::pair<QString, Participant>> nameList_;
};

} // namespace tessaly::widgets
