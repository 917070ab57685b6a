/*
 * Turns room members into a sorted list of contacts without duplicates, and a contact into the
 * text of a card. Names and ids pass through singleLine when they are collected and again when a
 * card is written, since an entry can also be built by other callers. The same entries then serve
 * the search through contactMatches.
 */
#include "features/chat/attachments/contact_card.h"

#include "core/utils/display_name_sanitizer.h"
#include "core/utils/vietnamese_text.h"

#include <QSet>
#include <algorithm>

namespace tessaly::features::chat {

namespace {

// Control characters and line and paragraph separators would forge lines
// of the card.
QString singleLine(const QString& text)
{
    // Such characters are dropped, not replaced by a space: "An\nBình" becomes "AnBình". The
    // format category also covers zero-width joiners, so joined emoji come apart. Surrogate halves
    // fall in none of these categories, so characters outside the basic plane survive.
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || category == QChar::Other_Format)
            continue;
        line += c;
    }
    return line.trimmed();
}

QString entryName(const platform::matrix::RoomMember& member, const QString& userId)
{
    // Cleaned before it is judged, so the check sees the name as it would be shown. A rejected
    // name gives way to one derived from the user id.
    const QString computed = singleLine(QString::fromStdString(member.displayName));
    if (!core::DisplayNameSanitizer::isRawOrInvalid(computed))
        return computed;
    return core::DisplayNameSanitizer::cleanMatrixId(userId);
}

ContactEntry entryOf(const platform::matrix::RoomMember& member, const QString& userId, bool inCurrentRoom)
{
    ContactEntry entry{.userId = userId,
                       .displayName = entryName(member, userId),
                       .avatarUrl = std::nullopt,
                       .inCurrentRoom = inCurrentRoom};
    // An empty address stays nullopt, so "no avatar" has a single form in the entry.
    if (!member.avatarUrl.empty())
        entry.avatarUrl = QString::fromStdString(member.avatarUrl);
    return entry;
}

} // namespace

QList<ContactEntry> collectKnownContacts(const std::optional<QString>& ownUserId,
                                         const std::vector<platform::matrix::RoomMember>& currentRoom,
                                         const std::vector<std::vector<platform::matrix::RoomMember>>& otherRooms)
{
    QList<ContactEntry> entries;
    QSet<QString> seen;
    const auto add = [&](const platform::matrix::RoomMember& member, bool inCurrentRoom) {
        // The cleaned id is what gets compared, remembered and stored, so two ids that differ only
        // in dropped characters count as one person. Without an own id, nobody is left out as the
        // user.
        const QString userId = singleLine(QString::fromStdString(member.userId));
        if (userId.isEmpty() || (ownUserId && userId == *ownUserId) || seen.contains(userId))
            return;
        seen.insert(userId);
        entries.append(entryOf(member, userId, inCurrentRoom));
    };
    // The current room goes first because the first sighting wins: someone in both this room and
    // another is kept once, with inCurrentRoom true.
    for (const platform::matrix::RoomMember& member : currentRoom)
        add(member, true);
    for (const std::vector<platform::matrix::RoomMember>& room : otherRooms)
        for (const platform::matrix::RoomMember& member : room)
            add(member, false);
    // People in the current room lead, then names ignoring case; equal names keep the order of
    // collection. The comparison goes by character code, not by Vietnamese alphabet, so "Đức"
    // comes after "Xuân".
    std::stable_sort(entries.begin(), entries.end(), [](const ContactEntry& a, const ContactEntry& b) {
        if (a.inCurrentRoom != b.inCurrentRoom)
            return a.inCurrentRoom;
        return a.displayName.toLower() < b.displayName.toLower();
    });
    return entries;
}

QString contactCardText(const ContactEntry& entry)
{
    // With both values held to one line, the card has exactly three lines: title, name and
    // account.
    QString text = QStringLiteral("📇 [Danh thiếp Liên hệ]\n👤 Họ tên: ");
    text += singleLine(entry.displayName);
    text += QStringLiteral("\n🆔 Tài khoản: ");
    text += singleLine(entry.userId);
    return text;
}

QString composerTextWithContactCard(const QString& composerText, const ContactEntry& entry)
{
    // Only trailing whitespace is cut. "Xin chào \n" becomes "Xin chào", a blank line and the
    // card, while a draft of nothing but spaces gives the card alone.
    qsizetype end = composerText.size();
    while (end > 0 && composerText.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return contactCardText(entry);
    QString text = composerText.left(end);
    text += QStringLiteral("\n\n");
    text += contactCardText(entry);
    return text;
}

bool contactMatches(const ContactEntry& entry, const QString& query)
{
    // One match is enough; the account is tried only when the name does not match.
    return core::VietnameseText::matches(entry.displayName, query)
        || core::VietnameseText::matches(entry.userId, query);
}

} // namespace tessaly::features::chat
