/*
 * Stateless rules for the group creation form: whom to offer, how to name a person and which group
 * name to suggest. The order of the candidates and the suggestion both rest on colleagueName, so a
 * change there shows in both.
 */
#include "features/chat/room_tools/group_creation_rules.h"

#include "core/utils/display_name_sanitizer.h"
#include "core/utils/vietnamese_text.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace tessaly::features::chat {

using core::MatrixProfile;
using core::VietnameseText;

namespace {

constexpr int kNamedInSuggestion = 3;

bool colleagueMatches(const MatrixProfile& profile, const QString& query)
{
    QString id = profile.userId;
    id.remove(u'@');
    return VietnameseText::matches(profile.displayName.value_or(profile.userId), query) ||
           VietnameseText::matches(id, query);
}

} // namespace

QString colleagueName(const MatrixProfile& profile)
{
    return core::DisplayNameSanitizer::sanitizeUserName(profile.displayName.value_or(profile.userId));
}

QString suggestedGroupName(const QList<MatrixProfile>& selected)
{
    QStringList names;
    for (const MatrixProfile& profile : selected.mid(0, kNamedInSuggestion)) {
        // Only the part before the first hyphen is used: "Lan - Sales" gives "Lan". A name that
        // starts with a hyphen gives nothing and is left out.
        const QString name = colleagueName(profile).section(u'-', 0, 0).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    if (names.isEmpty())
        return QStringLiteral("Nhóm làm việc mới");
    QString suggestion = QStringLiteral("Nhóm: ") + names.join(QStringLiteral(", "));
    // Counts people picked beyond the first three, not names left out: five picks end in "(+2)",
    // even if one of the first three had no usable name.
    if (selected.size() > kNamedInSuggestion)
        suggestion += QStringLiteral(" (+") + QString::number(selected.size() - kNamedInSuggestion) + u')';
    return suggestion;
}

QList<MatrixProfile> groupCandidates(const QList<MatrixProfile>& directory, const QList<MatrixProfile>& searchResults,
                                     const QString& ownUserId, const QString& query)
{
    const QString trimmed = query.trimmed();
    QList<MatrixProfile> candidates;
    QSet<QString> seen;
    const auto add = [&](const MatrixProfile& profile) {
        if (profile.userId == ownUserId || seen.contains(profile.userId))
            return;
        seen.insert(profile.userId);
        candidates.append(profile);
    };
    // The directory goes first, so its entry wins when a search result has the same user id.
    // Search results are added without the local match, and only for a non-blank query.
    for (const MatrixProfile& profile : directory)
        if (trimmed.isEmpty() || colleagueMatches(profile, trimmed))
            add(profile);
    if (!trimmed.isEmpty())
        for (const MatrixProfile& profile : searchResults)
            add(profile);
    std::stable_sort(candidates.begin(), candidates.end(), [](const MatrixProfile& a, const MatrixProfile& b) {
        const QString left = VietnameseText::fold(colleagueName(a));
        const QString right = VietnameseText::fold(colleagueName(b));
        // Names that fold to the same text are ordered by user id, so their order does not depend
        // on which list they came from.
        return left != right ? left < right : a.userId < b.userId;
    });
    return candidates;
}

} // namespace tessaly::features::chat
