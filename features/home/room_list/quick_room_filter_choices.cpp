/*
 * Builds the filter lists that QML receives as bar chips or menu entries. Both builders turn the
 * current filter's name into the enum, ask offeredQuickFilters() which filters to show and make
 * one map for each. Counts come in as arguments and nothing is kept between calls, so the caller
 * has to ask again when a count or the selection changes.
 */
#include "features/home/room_list/quick_room_filter_choices.h"

#include "core/l10n/app_localizations.h"
#include "features/home/room_list/room_list_names.h"
#include "features/home/room_list/room_row_texts.h"

#include <array>

namespace tessaly::features::home {
namespace {

// The count a filter carries: the unread count on unread, the invitations on invites.
int countFor(QuickRoomFilter filter, int unreadCount, int inviteCount)
{
    if (filter == QuickRoomFilter::unread)
        return unreadCount;
    // -1 tells a filter that carries no count from one whose count is 0; quickFilterText() adds a
    // number to neither.
    return filter == QuickRoomFilter::invites ? inviteCount : -1;
}

QString menuIcon(QuickRoomFilter filter)
{
    // Indexed by the enum's value, so the names must keep the order of QuickRoomFilter.
    static const std::array<const char*, 6> icons{"forum", "mark_chat_unread", "person", "group", "push_pin",
                                                  "email_outline"};
    return QString::fromLatin1(icons[static_cast<size_t>(filter)]);
}

} // namespace

std::vector<QuickRoomFilter> offeredQuickFilters(QuickRoomFilter current, int inviteCount)
{
    std::vector<QuickRoomFilter> filters{QuickRoomFilter::all, QuickRoomFilter::unread, QuickRoomFilter::direct,
                                         QuickRoomFilter::groups, QuickRoomFilter::pinned};
    // A selected invites filter stays on offer after the last invitation is gone; otherwise no
    // menu entry would be checked while it is still the current one.
    if (inviteCount > 0 || current == QuickRoomFilter::invites)
        filters.push_back(QuickRoomFilter::invites);
    return filters;
}

QString quickFilterText(QuickRoomFilter filter, int count, const core::L10n& l10n)
{
    QString text = localizedLabel(filter, l10n);
    if (count >= 1)
        text += QStringLiteral(" (") + countText(count) + u')';
    return text;
}

QString markAllReadEntryText(int unreadCount)
{
    QString text = QStringLiteral("Đánh dấu tất cả đã đọc");
    if (unreadCount >= 1)
        text += QStringLiteral(" (") + countText(unreadCount) + u')';
    return text;
}

QVariantList QuickRoomFilterChoices::barChips(const QString& current, int unreadCount, int inviteCount,
                                              const QString& languageCode) const
{
    const auto l10n = core::lookupL10n(core::resolveL10nLanguage(languageCode));
    // A name that matches no filter counts as all.
    const QuickRoomFilter selected = quickRoomFilterNamed(current).value_or(QuickRoomFilter::all);
    QVariantList chips;
    for (QuickRoomFilter filter : offeredQuickFilters(selected, inviteCount)) {
        const int count = countFor(filter, unreadCount, inviteCount);
        // With 3 unread, no invitations and "all" selected there are five chips: unread has count
        // 3 and the other four -1. With "invites" selected a sixth follows, with count 0 and amber
        // false.
        chips.append(QVariantMap{{QStringLiteral("filter"), nameOf(filter)},
                                 {QStringLiteral("text"), quickFilterText(filter, count, *l10n)},
                                 {QStringLiteral("count"), count},
                                 {QStringLiteral("amber"), filter == QuickRoomFilter::invites && count >= 1}});
    }
    return chips;
}

QVariantList QuickRoomFilterChoices::menuEntries(const QString& current, int unreadCount, int inviteCount) const
{
    const core::L10nVi vietnamese;
    const QuickRoomFilter selected = quickRoomFilterNamed(current).value_or(QuickRoomFilter::all);
    QVariantList entries;
    for (QuickRoomFilter filter : offeredQuickFilters(selected, inviteCount)) {
        // The entry has no count field, so countFor()'s result shows in the text alone. The check
        // compares with the resolved filter, so an unknown name checks the entry for all.
        entries.append(QVariantMap{
            {QStringLiteral("filter"), nameOf(filter)},
            {QStringLiteral("text"), quickFilterText(filter, countFor(filter, unreadCount, inviteCount), vietnamese)},
            {QStringLiteral("icon"), menuIcon(filter)},
            {QStringLiteral("checked"), filter == selected}});
    }
    return entries;
}

} // namespace tessaly::features::home
