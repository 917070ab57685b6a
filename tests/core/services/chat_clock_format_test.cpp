/*
 * Checks how a point in time becomes a clock string, in the 24-hour and the 12-hour form. The
 * format is first passed in as a flag, then taken from the preferences of whichever account was
 * last loaded into the shared ChatPreferencesService. One test switches the time zone of the whole
 * process, so it has to put the old one back for the tests that run after it.
 */
#include "core/services/chat_clock_format.h"

#include "core/services/chat_preferences_service.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace tessaly::core {
namespace {

// A QDateTime built without a zone is in local time, so the expected strings hold whatever zone
// the machine is set to.
QDateTime localAt(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 9), QTime(hour, minute));
}

TEST(ChatClockFormatTest, WritesTheClockInBothForms)
{
    struct Case {
        int hour;
        int minute;
        QString twentyFour;
        QString twelve;
    };
    // The 12-hour form has its edges at hours 0 and 12: both print as 12, with AM and PM telling
    // them apart, and 13 becomes 1. Its hour has no leading zero (8:05 AM against 08:05), but the
    // minute keeps two digits.
    const Case cases[] = {
        {0, 7, QStringLiteral("00:07"), QStringLiteral("12:07 AM")},
        {0, 30, QStringLiteral("00:30"), QStringLiteral("12:30 AM")},
        {8, 5, QStringLiteral("08:05"), QStringLiteral("8:05 AM")},
        {11, 59, QStringLiteral("11:59"), QStringLiteral("11:59 AM")},
        {12, 0, QStringLiteral("12:00"), QStringLiteral("12:00 PM")},
        {13, 1, QStringLiteral("13:01"), QStringLiteral("1:01 PM")},
        {23, 59, QStringLiteral("23:59"), QStringLiteral("11:59 PM")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatClockFormat::clock(localAt(c.hour, c.minute), false), c.twentyFour);
        EXPECT_EQ(ChatClockFormat::clock(localAt(c.hour, c.minute), true), c.twelve);
    }
}

// Runs with the process in the given time zone.
class TimeZoneScope {
public:
    // The old value is read in the initialisers, before the body overwrites TZ. The separate flag
    // is needed because qgetenv gives an empty array for an unset variable too.
    explicit TimeZoneScope(const char* zone) : previous_(qgetenv("TZ")), hadPrevious_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not affect a zone it
        // has already loaded.
        tzset();
    }
    ~TimeZoneScope()
    {
        if (hadPrevious_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    bool hadPrevious_;
};

TEST(ChatClockFormatTest, ShowsTheTimeInLocalTime)
{
    const TimeZoneScope zone("Asia/Ho_Chi_Minh");
    // 17:30 UTC is half past midnight in Hanoi (UTC+7).
    const QDateTime utc(QDate(2024, 3, 9), QTime(17, 30), QTimeZone::utc());
    EXPECT_EQ(ChatClockFormat::clock(utc, false), QStringLiteral("00:30"));
    EXPECT_EQ(ChatClockFormat::clock(utc, true), QStringLiteral("12:30 AM"));
}

TEST(ChatClockFormatTest, TheActiveAccountsPreferenceIsReadAtEveryCall)
{
    const testing::TemporaryPreferences preferences;
    const QDateTime evening = localAt(20, 15);
    auto& service = ChatPreferencesService::instance();
    const std::optional<QString> twentyFourUser = QStringLiteral("@twentyfour:hs.example");
    // Nothing is stored for this user, so the defaults apply, and they use the 24-hour form.
    testing::awaitTask(service.loadForUser(twentyFourUser));
    EXPECT_EQ(ChatClockFormat::clockForActiveAccount(evening), QStringLiteral("20:15"));

    const std::optional<QString> twelveUser = QStringLiteral("@twelve:hs.example");
    preferences.store().setString(ChatPreferencesService::storageKeyFor(twelveUser),
                                  QStringLiteral(R"({"twelve_hour_time":true})"));
    testing::awaitTask(service.loadForUser(twelveUser));
    EXPECT_EQ(ChatClockFormat::clockForActiveAccount(evening), QStringLiteral("8:15 PM"));
    // Going back to the first user shows that the 12-hour choice belongs to the account and was
    // not kept from the call before.
    testing::awaitTask(service.loadForUser(twentyFourUser));
    EXPECT_EQ(ChatClockFormat::clockForActiveAccount(evening), QStringLiteral("20:15"));
}

} // namespace
} // namespace tessaly::core
