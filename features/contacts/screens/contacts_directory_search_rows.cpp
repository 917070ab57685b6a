/*
 * Turns the state of the homeserver search into the list rows that follow the known colleagues.
 * The directory tab calls it on each rebuild and appends what it returns; nothing is kept between
 * calls, so the rows depend on the arguments alone. The order of the checks is the order on
 * screen: server row, progress, results, then the notes about limits, no match or failure.
 */
#include "features/contacts/screens/contacts_directory_search_rows.h"

#include "core/rooms/people/users/contact_entry.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/vietnamese_text.h"
#include "features/contacts/screens/contacts_directory_tab.h"
#include "features/contacts/screens/contacts_list_rows.h"

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;

// A result as a row of the list, named as a known contact would be.
core::ContactEntry suggestedEntry(const core::MatrixProfile& profile)
{
    // The search key is folded from the sanitized name, not the raw one, so it agrees with what
    // the row displays. Any availability other than active marks the entry inactive.
    core::ContactEntry entry;
    entry.userId = profile.userId;
    entry.displayName = core::DisplayNameSanitizer::sanitizeUserName(profile.displayName);
    entry.avatarUrl = profile.avatarUrl;
    entry.isInactive = profile.availability != core::PeerAvailabilityStatus::active;
    entry.searchKey = core::VietnameseText::fold(entry.displayName);
    return entry;
}

} // namespace

QVariantList directorySearchRows(const QString& trimmedQuery, qsizetype shownCount, qsizetype knownCount,
                                 const MatrixDirectorySearchState& search)
{
    QVariantList rows;
    // With 10 known colleagues, "an" matching 3 offers the server row and a query matching all 10
    // does not. The zero test covers an empty directory, where 0 < 0 alone would hide the row.
    if (trimmedQuery.size() >= 2 && (shownCount == 0 || shownCount < knownCount))
        rows << row(u"serverRow", {{u"enabled"_s, !search.isLoading}});
    if (search.isLoading)
        rows << row(u"searching", {{u"text"_s, u"Đang tìm trên máy chủ..."_s}});
    // The search's own query: nothing was asked while it is empty.
    const bool current = !search.query.isEmpty() && search.query == trimmedQuery;
    if (current)
        for (const core::MatrixProfile& profile : search.results)
            rows << ContactsDirectoryTab::personRow(u"suggested", suggestedEntry(profile));
    if (search.limited)
        rows << row(u"limited", {{u"text"_s, u"Kết quả do máy chủ giới hạn"_s}});
    // "No match" is claimed only for a finished, successful and unlimited search of the current
    // query; a limited search without results shows just the limited row.
    if (current && !search.isLoading && !search.failure && !search.limited && search.results.isEmpty())
        rows << row(u"noMatch", {{u"text"_s, u"Không tìm thấy người dùng phù hợp"_s}});
    if (search.failure)
        rows << row(u"searchFailed", {{u"text"_s, u"Không thể tìm trên máy chủ"_s}});
    return rows;
}

} // namespace tessaly::features::contacts
