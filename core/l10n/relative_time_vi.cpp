/*
 * Registers two sets of Vietnamese relative-time wordings under separate names, a long one and a
 * short one. The literals hold Vietnamese letters, so the source must be read as UTF-8.
 */
#include "core/l10n/relative_time_vi.h"

#include "platform/ui/relative_time.h"

namespace tessaly::core {

void registerVietnameseRelativeTimeMessages()
{
    using platform::RelativeTime;
    using platform::RelativeTimeMessages;
    // The long style adds the suffix "trước" ("ago"), so its wordings leave that word out. "%1"
    // marks the place of the number, as in QString::arg: 5 gives "5 phút".
    RelativeTime::setLocaleMessages(QStringLiteral("vi"), RelativeTimeMessages{
        .prefixAgo = {},
        .suffixAgo = QStringLiteral("trước"),
        .lessThanOneMinute = QStringLiteral("một phút"),
        .aboutAMinute = QStringLiteral("khoảng một phút"),
        .minutes = QStringLiteral("%1 phút"),
        .aboutAnHour = QStringLiteral("khoảng 1 tiếng"),
        .hours = QStringLiteral("%1 tiếng"),
        .aDay = QStringLiteral("một ngày"),
        .days = QStringLiteral("%1 ngày"),
        .aboutAMonth = QStringLiteral("khoảng 1 tháng"),
        .months = QStringLiteral("%1 tháng"),
        .aboutAYear = QStringLiteral("khoảng 1 năm"),
        .years = QStringLiteral("%1 năm"),
    });
    // No suffix here, because "vừa xong" ("just now") is complete by itself and would read wrongly
    // with "trước" after it. Hours use "giờ" where the long style has "tiếng".
    RelativeTime::setLocaleMessages(QStringLiteral("vi_short"), RelativeTimeMessages{
        .prefixAgo = {},
        .suffixAgo = {},
        .lessThanOneMinute = QStringLiteral("vừa xong"),
        .aboutAMinute = QStringLiteral("1 phút"),
        .minutes = QStringLiteral("%1 phút"),
        .aboutAnHour = QStringLiteral("1 giờ"),
        .hours = QStringLiteral("%1 giờ"),
        .aDay = QStringLiteral("1 ngày"),
        .days = QStringLiteral("%1 ngày"),
        .aboutAMonth = QStringLiteral("1 tháng"),
        .months = QStringLiteral("%1 tháng"),
        .aboutAYear = QStringLiteral("1 năm"),
        .years = QStringLiteral("%1 năm"),
    });
}

} // namespace tessaly::core
