/*
 * Reads and builds the reminder and starred message lists held in account data. Readers accept
 * absent or misshapen content and return an empty list for it. For reminders the path is read,
 * filter with upcomingReminders, then build new content from the added reminder and the remaining
 * ones.
 */
#include "core/rooms/tasks/account_data_lists.h"

#include "core/rooms/timeline/message_text.h"

#include <QRegularExpression>
#include <algorithm>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The pointer returned points into content and is valid as long as that is neither changed nor
// destroyed. Null stands for no content, a missing key or a value that is no array.
const Json* listIn(const std::optional<Json>& content, const char* key)
{
    if (!content || !content->is_object())
        return nullptr;
    const auto list = content->find(key);
    return list != content->end() && list->is_array() ? &*list : nullptr;
}

bool hasReadableTime(const Json& entry, const char* key)
{
    const auto time = entry.find(key);
    return time != entry.end() && time->is_string()
        && QDateTime::fromString(QString::fromStdString(time->get<std::string>()), Qt::ISODateWithMs).isValid();
}

constexpr std::size_t kMaxReminders = 100;
constexpr qsizetype kMaxSnippet = 90;

} // namespace

QString reminderSnippet(const QString& body)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    QString text = cleanQuoteFallback(body);
    // Tags go before the trim and the emptiness test, so a body of markup alone gets the
    // attachment text. "<b>Hi</b>\nall" becomes "Hi all".
    text.remove(tags);
    text = text.replace(u'\n', u' ').trimmed();
    if (text.isEmpty())
        return QStringLiteral("Tin nhắn đính kèm");
    // The dots count towards the limit: 90 characters stay whole, 91 become 87 plus "...".
    return text.size() > kMaxSnippet ? text.left(kMaxSnippet - 3) + QStringLiteral("...") : text;
}

PersonalMessageReminder personalReminderFor(const TimelineMessage& message, const QDateTime& at,
                                            const QString& roomId, const QDateTime& now)
{
    // Event "$a" at 1000 ms gets the id "rem_$a_1000", so the same event and time give the same id
    // again.
    return {QStringLiteral("rem_") + message.eventId + u'_' + QString::number(at.toMSecsSinceEpoch()),
            roomId,
            message.eventId,
            message.senderName.isEmpty() ? QStringLiteral("Tin nhắn") : message.senderName,
            reminderSnippet(message.body),
            at,
            now};
}

Json personalRemindersContent(const PersonalMessageReminder& added,
                              const std::vector<PersonalMessageReminder>& upcoming)
{
    // The added reminder takes one of the 100 places, leaving 99. The others are taken in the
    // order given, so with a list from upcomingReminders the latest ones are cut.
    Json list = Json::array({added.toJson()});
    for (const PersonalMessageReminder& reminder : upcoming)
        if (reminder.eventId != added.eventId && list.size() < kMaxReminders)
            list.push_back(reminder.toJson());
    return {{"reminders", list}};
}

std::vector<PersonalMessageReminder> readPersonalReminders(const std::optional<Json>& content)
{
    std::vector<PersonalMessageReminder> reminders;
    const Json* list = listIn(content, "reminders");
    if (!list)
        return reminders;
    try {
        for (const Json& entry : *list)
            if (entry.is_object() && hasReadableTime(entry, "remindAt"))
                reminders.push_back(PersonalMessageReminder::fromJson(entry));
    } catch (const std::exception&) {
        // An entry that is no object or has no readable time is just skipped, but one that makes
        // fromJson throw discards the whole list, including reminders already read.
        return {};
    }
    return reminders;
}

std::vector<PersonalMessageReminder> upcomingReminders(std::vector<PersonalMessageReminder> reminders,
                                                       const QDateTime& now)
{
    // A reminder due exactly at now counts as past and is removed.
    std::erase_if(reminders, [&now](const PersonalMessageReminder& reminder) { return reminder.remindAt <= now; });
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const PersonalMessageReminder& a, const PersonalMessageReminder& b) {
                         return a.remindAt < b.remindAt;
                     });
    return reminders;
}

std::vector<StarredMessage> readStarredMessages(const std::optional<Json>& content)
{
    std::vector<StarredMessage> messages;
    const Json* list = listIn(content, "messages");
    if (!list)
        return messages;
    for (const Json& entry : *list)
        if (entry.is_object())
            messages.push_back(StarredMessage::fromJson(entry));
    // Equal times keep their stored order, and a missing time, read as 0, sorts last. Since
    // starredMessagesContent keeps the front of its list, this order makes it drop the oldest
    // stars.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const StarredMessage& a, const StarredMessage& b) { return a.starredAt > b.starredAt; });
    return messages;
}

} // namespace tessaly::core
