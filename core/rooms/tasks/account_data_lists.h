#pragma once

#include "core/notifications/personal_message_reminder.h"
#include "core/rooms/starred_message.h"
#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::core {

// The reminders of "im.veska.personal_reminders" content, in stored order;
// one without a readable time is due at no known moment and left out. A
// malformed list gives none.
std::vector<PersonalMessageReminder> readPersonalReminders(const std::optional<nlohmann::ordered_json>& content);
// Those after now, earliest first.
std::vector<PersonalMessageReminder> upcomingReminders(std::vector<PersonalMessageReminder> reminders,
                                                       const QDateTime& now);

// The message text on one line without markup, at most 90 characters
// ("..." ending a longer one); "Tin nhắn đính kèm" when nothing is left.
QString reminderSnippet(const QString& body);
// A reminder on the message at the given time, "rem_" + event id + "_" +
// the time in ms as its id, a one-line snippet of its text.
PersonalMessageReminder personalReminderFor(const TimelineMessage& message, const QDateTime& at,
                                            const QString& roomId, const QDateTime& now);
// The content to store: the new reminder first, then the others of the
// upcoming ones on another event, at most 100.
nlohmann::ordered_json personalRemindersContent(const PersonalMessageReminder& added,
                                                const std::vector<PersonalMessageReminder>& upcoming);

// The messages of "im.veska.starred_messages" content, latest star first;
// elements that are no objects are left out.
std::vector<StarredMessage> readStarredMessages(const std::optional<nlohmann::ordered_json>& content);

} // namespace tessaly::core
