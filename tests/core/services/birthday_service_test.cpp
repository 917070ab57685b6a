/*
 * Covers reading birthdays from text, counting the days to the next one, listing upcoming people,
 * and the records kept in the preferences. The first tests call functions that depend only on
 * their arguments, with the current time passed in. The record tests use temporary preferences and
 * compare the stored text as well as what is read back. Sent markers and dismissals are stored
 * under keys that contain the account, while the profile cache has one key for all.
 */
#include "core/services/birthday_service.h"

#include "tests/core/temporary_preferences.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>

namespace tessaly::core {
namespace {

// Local time, with noon as the default so that tests not about midnight stay well away from it.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(BirthdayParse, ReadsTheTwoFormsAndRejectsTheRest)
{
    struct Case {
        const char* text;
        std::optional<BirthdayDate> expected;
    };
    // A leading four-digit year means year, month, day; otherwise the day comes first, so "03/31"
    // fails because there is no month 31. Text after a full date is accepted when it starts with T
    // or a space, but not a stray x. 29/02 is valid without a year and in 1992, but not in 1990,
    // which was no leap year. The years 1899 and 2101 are out of range and 2100 is in.
    const Case cases[] = {
        {"1990-03-07", BirthdayDate{7, 3, 1990}},
        {"1990-3-7", BirthdayDate{7, 3, 1990}},
        {"1990-03-07T00:00:00.000Z", BirthdayDate{7, 3, 1990}},
        {"1990-03-07 08:30", BirthdayDate{7, 3, 1990}},
        {"07/03", BirthdayDate{7, 3, std::nullopt}},
        {"7.3", BirthdayDate{7, 3, std::nullopt}},
        {"7-3-1990", BirthdayDate{7, 3, 1990}},
        {"07/03.1990", BirthdayDate{7, 3, 1990}},
        {"  07/03  ", BirthdayDate{7, 3, std::nullopt}},
        {"03/31", std::nullopt},
        {"2/30", std::nullopt},
        {"31/04", std::nullopt},
        {"29/02", BirthdayDate{29, 2, std::nullopt}},
        {"29/02/1990", std::nullopt},
        {"29/02/1992", BirthdayDate{29, 2, 1992}},
        {"1899-12-31", std::nullopt},
        {"07/03/2101", std::nullopt},
        {"2100-12-31", BirthdayDate{31, 12, 2100}},
        {"07/03/90", std::nullopt},
        {"March 7", std::nullopt},
        {"5/17", std::nullopt},
        {"0/3", std::nullopt},
        {"1990-03-07x", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BirthdayService::parse(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(BirthdayParse, LabelsAndTextForms)
{
    EXPECT_EQ(BirthdayDate({7, 3, std::nullopt}).dayMonthLabel(), QStringLiteral("07/03"));
    EXPECT_EQ(BirthdayDate({25, 12, 1990}).dayMonthLabel(), QStringLiteral("25/12"));
    EXPECT_EQ(BirthdayDate({7, 3, std::nullopt}).toString(), QStringLiteral("BirthdayDate(7/3/-)"));
    EXPECT_EQ(BirthdayDate({7, 3, 1990}).toString(), QStringLiteral("BirthdayDate(7/3/1990)"));
    // A birthday with a known year is not equal to the same day without one, so a comparison must
    // not skip the year.
    EXPECT_NE(BirthdayDate({7, 3, std::nullopt}), BirthdayDate({7, 3, 1990}));
    // Guards against a hash that merely adds or xors day and month, which would make 7/3 and 3/7
    // collide.
    EXPECT_NE(qHash(BirthdayDate{7, 3, std::nullopt}), qHash(BirthdayDate{3, 7, std::nullopt}));
}

TEST(BirthdayDaysUntil, CountsCalendarDays)
{
    struct Case {
        const char* name;
        BirthdayDate date;
        QDateTime now;
        int expected;
    };
    const BirthdayDate leapDay{29, 2, std::nullopt};
    // When the day has passed, the next year's date counts: from 7 March 2023 to 6 March 2024 is
    // 365 days because 29 February 2024 lies between, against 364 from 2025. In a common year a
    // leap-day birthday falls on 28 February. In the last case, where clocks go forward on 30
    // March, only 23.5 hours lie between the two moments, so dividing hours by 24 would give 0 and
    // not 2.
    const Case cases[] = {
        {"today at midnight", {7, 3, 1990}, at(2025, 3, 7, 0, 0), 0},
        {"today late at night", {7, 3, 1990}, at(2025, 3, 7, 23, 59), 0},
        {"tomorrow", {8, 3, std::nullopt}, at(2025, 3, 7), 1},
        {"yesterday, next year not leap", {6, 3, std::nullopt}, at(2025, 3, 7), 364},
        {"yesterday, next year leap", {6, 3, std::nullopt}, at(2023, 3, 7), 365},
        {"over the year end", {2, 1, std::nullopt}, at(2025, 12, 30), 3},
        {"new year's eve to new year's day", {1, 1, std::nullopt}, at(2025, 12, 31), 1},
        {"exactly 30 days", {6, 4, std::nullopt}, at(2025, 3, 7), 30},
        {"leap day on 28 February of a common year", leapDay, at(2025, 2, 28), 0},
        {"leap day from 1 March before a leap year", leapDay, at(2027, 3, 1), 365},
        {"leap day from 1 March before a common year", leapDay, at(2025, 3, 1), 364},
        {"leap day in a leap year", leapDay, at(2028, 2, 27), 2},
        {"across the spring clock change", {31, 3, std::nullopt}, at(2025, 3, 29, 23, 30), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BirthdayService::daysUntil(c.date, c.now), c.expected);
    }
    // The occurrence is at midnight, and only the year asked for decides between 28 and 29
    // February.
    EXPECT_EQ(BirthdayService::occurrenceIn(leapDay, 2025), QDateTime(QDate(2025, 2, 28), QTime(0, 0)));
    EXPECT_EQ(BirthdayService::occurrenceIn(leapDay, 2024), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

TEST(BirthdayUpcoming, FiltersTheWindowAndSorts)
{
    const QDateTime now = at(2025, 3, 7, 9);
    // From 7 March, 6 April is 30 days away and stays in, while 7 April is 31 and drops out. The
    // account's own entry and the blank id are skipped, and the spaces around @chi:x are trimmed.
    // The first @dup:x entry has no readable date but still claims the id, so the valid second one
    // is not listed either.
    const QList<BirthdayCandidate> candidates = {
        {QStringLiteral("@me:x"), QStringLiteral("Me"), std::nullopt, QStringLiteral("07/03")},
        {QStringLiteral(" @chi:x "), QStringLiteral("chi"), std::nullopt, QStringLiteral("07/03")},
        {QStringLiteral("@binh:x"), QStringLiteral("Bình"), QStringLiteral("mxc://x/b"), QStringLiteral("1990-03-07")},
        {QStringLiteral("@an:x"), QStringLiteral("an"), std::nullopt, QStringLiteral("7.3")},
        {QStringLiteral("@far:x"), QStringLiteral("Far"), std::nullopt, QStringLiteral("07/04")},
        {QStringLiteral("@edge:x"), QStringLiteral("Edge"), std::nullopt, QStringLiteral("06/04")},
        {QStringLiteral("@dup:x"), QStringLiteral("Dup"), std::nullopt, QStringLiteral("not a date")},
        {QStringLiteral("@dup:x"), QStringLiteral("Dup again"), std::nullopt, QStringLiteral("08/03")},
        {QStringLiteral("@soon:x"), QStringLiteral("Soon"), std::nullopt, QStringLiteral("10/03")},
        {QStringLiteral(" "), QStringLiteral("Blank"), std::nullopt, QStringLiteral("07/03")},
    };
    const auto people = BirthdayService::upcoming(candidates, QStringLiteral("@me:x"), now);

    QStringList order;
    for (const BirthdayPerson& person : people)
        order << person.userId + u'=' + QString::number(person.daysLeft);
    // Sorted by days left, then by name without regard to case: a plain comparison would put
    // "Bình" before "an".
    EXPECT_EQ(order, QStringList({QStringLiteral("@an:x=0"), QStringLiteral("@binh:x=0"), QStringLiteral("@chi:x=0"),
                                  QStringLiteral("@soon:x=3"), QStringLiteral("@edge:x=30")}));
    // The entries are read by index next, so a short list has to stop the test here.
    ASSERT_GE(people.size(), 2);
    EXPECT_EQ(people[1].avatarUrl, QStringLiteral("mxc://x/b"));
    EXPECT_EQ(people[1].date, (BirthdayDate{7, 3, 1990}));
}

class BirthdayRecordsTest : public ::testing::Test {
protected:
    tessaly::testing::TemporaryPreferences prefs_;
    const QString me_ = QStringLiteral("@me:example.org");
};

TEST_F(BirthdayRecordsTest, SentMarkersKeepThisAndLastYear)
{
    // The list holds a marker that is too old, one from last year, one whose year is not a number
    // and one from this year.
    prefs_.store().setString(BirthdayService::sentKey(me_),
                             QStringLiteral(R"(["2023|@old:x","2024|@last:x","junk|@bad:x","2025|@a:x"])"));
    BirthdayService::markSent(me_, QStringLiteral("@new:x"), at(2025, 1, 1, 0, 5));
    // Marking the same person twice in a year leaves one marker. Writing in 2025 keeps 2024 and
    // 2025 and drops both 2023 and the unreadable entry.
    BirthdayService::markSent(me_, QStringLiteral("@new:x"), at(2025, 6, 1));

    EXPECT_EQ(prefs_.store().getString(QStringLiteral("veska_birthday_sent_v1_@me:example.org")),
              QStringLiteral(R"(["2024|@last:x","2025|@a:x","2025|@new:x"])"));
    EXPECT_EQ(BirthdayService::sentThisYear(me_, 2025), (QSet<QString>{QStringLiteral("@a:x"), QStringLiteral("@new:x")}));
    EXPECT_EQ(BirthdayService::sentThisYear(me_, 2024), QSet<QString>{QStringLiteral("@last:x")});
    // The key contains the account, so another account on the same machine sees no markers.
    EXPECT_TRUE(BirthdayService::sentThisYear(QStringLiteral("@other:example.org"), 2025).isEmpty());
}

TEST_F(BirthdayRecordsTest, SentMarkersSurviveAnUnreadableList)
{
    prefs_.store().setString(BirthdayService::sentKey(me_), QStringLiteral("{not json"));
    EXPECT_TRUE(BirthdayService::sentThisYear(me_, 2025).isEmpty());
    // The unreadable text reads as an empty list, and the next write replaces it, so one damaged
    // value does not block later markers.
    BirthdayService::markSent(me_, QStringLiteral("@a:x"), at(2025, 3, 7));
    EXPECT_EQ(BirthdayService::sentThisYear(me_, 2025), QSet<QString>{QStringLiteral("@a:x")});
}

TEST_F(BirthdayRecordsTest, DismissalsLastUntilTheDateChanges)
{
    const QString peer = QStringLiteral("@peer:x");
    const QString otherPeer = QStringLiteral("@other-peer:x");
    const QString otherAccount = QStringLiteral("@second:example.org");
    EXPECT_FALSE(BirthdayService::bannerDismissedOn(me_, at(2025, 3, 7)));

    // Dismissed one minute before midnight, so a version that waited 24 hours would still hide the
    // banner the next day.
    BirthdayService::dismissBanner(me_, at(2025, 3, 7, 23, 59));
    BirthdayService::dismissChatBanner(me_, peer, at(2025, 3, 7, 23, 59));

    EXPECT_EQ(prefs_.store().getString(QStringLiteral("veska_birthday_banner_dismissed_v1_@me:example.org")),
              QStringLiteral("2025-03-07"));
    EXPECT_EQ(prefs_.store().getString(
                  QStringLiteral("veska_birthday_chat_dismissed_v1_@me:example.org__@peer:x")),
              QStringLiteral("2025-03-07"));
    struct Case {
        const char* name;
        bool banner;
        bool expected;
        QString account;
        QString peer;
        QDateTime now;
    };
    // Only the calendar date is compared. 08:00 counts as dismissed although the dismissal came at
    // 23:59 that day, and one minute past 23:59 does not. The stored date includes the year, so
    // the same day in 2026 shows the banner again.
    const Case cases[] = {
        {"banner, same minute", true, true, me_, {}, at(2025, 3, 7, 23, 59)},
        {"banner, after midnight", true, false, me_, {}, at(2025, 3, 8, 0, 0)},
        {"banner, another account", true, false, otherAccount, {}, at(2025, 3, 7, 23, 59)},
        {"chat, same day", false, true, me_, peer, at(2025, 3, 7, 8, 0)},
        {"chat, next day", false, false, me_, peer, at(2025, 3, 8, 0, 0)},
        {"chat, another peer", false, false, me_, otherPeer, at(2025, 3, 7, 23, 59)},
        {"chat, same date a year later", false, false, me_, peer, at(2026, 3, 7, 12, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool dismissed = c.banner ? BirthdayService::bannerDismissedOn(c.account, c.now)
                                        : BirthdayService::chatBannerDismissedOn(c.account, c.peer, c.now);
        EXPECT_EQ(dismissed, c.expected);
    }
}

TEST_F(BirthdayRecordsTest, CacheEntriesLiveSevenDays)
{
    const qint64 now = 1'800'000'000'000;
    const qint64 week = BirthdayService::cacheLifetimeMs;
    // The fresh entry is exactly seven days old and still valid; the stale one is a single
    // millisecond older. The other three are malformed: a number as the birthday, a fraction as
    // the time, and a plain string in place of an object.
    const std::string stored = R"({"@fresh:x":{"b":"07/03","t":)" + std::to_string(now - week) +
                               R"(},"@stale:x":{"b":"08/03","t":)" + std::to_string(now - week - 1) +
                               R"(},"@bad:x":{"b":7,"t":1},"@fraction:x":{"b":"09/03","t":1.5},"@flat:x":"10/03"})";
    prefs_.store().setString(BirthdayService::cacheKey(), QString::fromStdString(stored));

    EXPECT_EQ(BirthdayService::loadBirthdayCache(now), (QHash<QString, QString>{{QStringLiteral("@fresh:x"), QStringLiteral("07/03")}}));
    // Loading filters its result but does not write, so the stale entry is still stored at this
    // point.
    EXPECT_TRUE(prefs_.store().getString(BirthdayService::cacheKey())->contains(QStringLiteral("@stale:x")));

    BirthdayService::putBirthdayCache({{QStringLiteral("@new:x"), QStringLiteral("1990-05-01")}}, now);
    // Writing is what prunes the store: the stale and malformed entries are gone, and the fresh
    // one keeps its old time, so adding someone else does not extend its life.
    EXPECT_EQ(prefs_.store().getString(QStringLiteral("veska_birthday_profile_cache_v1")),
              QStringLiteral(R"({"@fresh:x":{"b":"07/03","t":%1},"@new:x":{"b":"1990-05-01","t":%2}})")
                  .arg(now - week)
                  .arg(now));
    // The newest entry was stored at now, so one millisecond past a week it has expired too.
    EXPECT_EQ(BirthdayService::loadBirthdayCache(now + week + 1).size(), 0);
}

TEST_F(BirthdayRecordsTest, CacheToleratesCorruptJsonAndIgnoresEmptyWrites)
{
    prefs_.store().setString(BirthdayService::cacheKey(), QStringLiteral("[1,2"));
    EXPECT_TRUE(BirthdayService::loadBirthdayCache(1000).isEmpty());
    // With nothing to add, the call returns without writing, which is why even the damaged text is
    // still there unchanged. The next call has an entry and replaces it with a valid cache.
    BirthdayService::putBirthdayCache({}, 1000);
    EXPECT_EQ(prefs_.store().getString(BirthdayService::cacheKey()), QStringLiteral("[1,2"));
    BirthdayService::putBirthdayCache({{QStringLiteral("@a:x"), QStringLiteral("07/03")}}, 1000);
    EXPECT_EQ(BirthdayService::loadBirthdayCache(1000), (QHash<QString, QString>{{QStringLiteral("@a:x"), QStringLiteral("07/03")}}));
}

} // namespace
} // namespace tessaly::core
