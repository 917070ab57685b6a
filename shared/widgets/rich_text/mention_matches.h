#pragma once

#include "shared/widgets/rich_text/participant_lookup_index.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::widgets {

enum class MatchType { mention, matrixUser, url, email };

// One detected stretch of a plain body, in UTF-16 code units, end exclusive.
struct MentionMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    MatchType type = MatchType::url;
    std::optional<QString> userId;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<QString> targetUrl;
    bool roomWide = false;
};

using MemberLookup = std::function<std::optional<Participant>(const QString& candidate)>;

// A display name that is found where it is written out in full.
struct WrittenName {
    QString name;
    QString lowered;
    Participant member;
};

// The trimmed display names of at least 5 characters that are real names, in
// participant order.
std::vector<WrittenName> writtenNames(const Participants& participants);

// E-mail addresses, permalinks to users, raw user ids, web links, mentions by
// name and display names written out, in that order of precedence; sorted by
// start, never overlapping.
std::vector<MentionMatch> findMentionMatches(const QString& body, const std::vector<WrittenName>& names,
                                             const MemberLookup& findMember);

} // namespace tessaly::widgets
