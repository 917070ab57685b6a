/*
 * Turns birthday texts into dates, lists the colleagues whose day is near, and keeps small records
 * in the preferences store. parse() passes what it matched to valid(), and upcoming() combines
 * parse() with daysUntil() for each candidate it has not skipped. The records are sent greetings,
 * banners dismissed for a day and a cache of birthday texts. Reading treats malformed records as
 * absent, while writing ends in storeOrFail(), so a failed save reaches the caller.
 */
#include "core/services/birthday_service.h"

#include "platform/storage/preferences_store.h"

#include <QRegularExpression>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The prefixes are part of the stored keys: after a change, records saved under the old ones are
// no longer found.
const QString sentPrefix = QStringLiteral("veska_birthday_sent_v1_");
const QString bannerPrefix = QStringLiteral("veska_birthday_banner_dismissed_v1_");
const QString chatPrefix = QStringLiteral("veska_birthday_chat_dismissed_v1_");

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Gives 28 for February 2023 and 29 for February 2024. The month must be 1 to 12, as an invalid
// date has 0 days.
int lastDayOf(int month, int year)
{
    return QDate(year, month, 1).daysInMonth();
}

void storeOrFail(platform::PreferencesStore& prefs)
{
    if (!prefs.sync())
        throw BirthdayStoreError("preferences file not writable");
}

QStringList readSentList(const QString& key)
{
    const auto stored = platform::PreferencesStore::instance().getString(key);
    QStringList entries;
    if (!stored || stored->isEmpty())
        return entries;
    // The false turns parser exceptions off; broken text yields a discarded value, which is not an
    // array and so reads as an empty list.
    const Json list = Json::parse(stored->toStdString(), nullptr, false);
    if (!list.is_array())
        return entries;
    for (const Json& entry : list) {
        // Other types are skipped because get<std::string>() would throw on them.
        if (entry.is_string())
            entries.append(QString::fromStdString(entry.get<std::string>()));
    }
    return entries;
}

void writeSentList(const QString& key, const QStringList& entries)
{
    Json list = Json::array();
    for (const QString& entry : entries)
        list.push_back(entry.toStdString());
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(key, QString::fromStdString(list.dump()));
    storeOrFail(prefs);
}

void storeDayToken(const QString& key, const QDateTime& now)
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(key, BirthdayService::dayToken(now));
    storeOrFail(prefs);
}

bool storedDayIsToday(const QString& key, const QDateTime& now)
{
    // A missing key is an empty optional and equals no token. A token from another day simply
    // stops matching, so dismissals need no clean-up.
    return platform::PreferencesStore::instance().getString(key) == BirthdayService::dayToken(now);
}

// The stored cache as an object; anything unreadable is an empty one.
Json readCache()
{
    const auto stored = platform::PreferencesStore::instance().getString(BirthdayService::cacheKey());
    if (!stored || stored->isEmpty())
        return Json::object();
    Json cache = Json::parse(stored->toStdString(), nullptr, false);
    return cache.is_object() ? cache : Json::object();
}

// Both keys and their types are checked before any read: operator[] on a const object requires the
// key to exist, and get() throws on a wrong type. An entry exactly 604800000 ms old, seven days,
// is still fresh.
bool isFresh(const Json& entry, qint64 nowMs)
{
    if (!entry.is_object() || !entry.contains("b") || !entry.contains("t"))
        return false;
    if (!entry["b"].is_string() || !entry["t"].is_number_integer())
        return false;
    return nowMs - entry["t"].get<qint64>() <= BirthdayService::cacheLifetimeMs;
}

} // namespace

QString BirthdayDate::toString() const
{
    return QStringLiteral("BirthdayDate(%1/%2/%3)")
        .arg(QString::number(day), QString::number(month), year ? QString::number(*year) : QStringLiteral("-"));
}

QString BirthdayDate::dayMonthLabel() const
{
    return twoDigits(day) + u'/' + twoDigits(month);
}

size_t qHash(const BirthdayDate& date, size_t seed) noexcept
{
    // The -1 stands for a missing year and lies outside the years valid() accepts.
    return qHashMulti(seed, date.day, date.month, date.year.value_or(-1));
}

std::optional<BirthdayDate> BirthdayService::parse(const QString& text)
{
    // Anything after "T" or a space is ignored, so "1990-03-07T23:00:00Z" is 7 March 1990 with no
    // time zone shift. The four-digit start keeps this form apart from the day-first one.
    static const QRegularExpression isoForm(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ].*)?$"));
    static const QRegularExpression dayFirstForm(
        QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})(?:[/.\\-](\\d{4}))?$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A match in shape is final: "1990-13-01" is refused by valid() and not tried as day-first.
    if (const auto iso = isoForm.match(trimmed); iso.hasMatch())
        return valid(iso.captured(3).toInt(), iso.captured(2).toInt(), iso.captured(1).toInt());
    if (const auto dayFirst = dayFirstForm.match(trimmed); dayFirst.hasMatch()) {
        std::optional<int> year;
        // The year stays empty when the group is absent; converting it anyway would give 0, which
        // valid() refuses.
        if (dayFirst.hasCaptured(3))
            year = dayFirst.captured(3).toInt();
        return valid(dayFirst.captured(1).toInt(), dayFirst.captured(2).toInt(), year);
    }
    return std::nullopt;
}

std::optional<BirthdayDate> BirthdayService::valid(int day, int month, std::optional<int> year)
{
    if (month < 1 || month > 12 || day < 1)
        return std::nullopt;
    if (year && (*year < 1900 || *year > 2100))
        return std::nullopt;
    // Without a year 29 February stands.
    if (day > lastDayOf(month, year.value_or(2000)))
        return std::nullopt;
    return BirthdayDate{day, month, year};
}

QDateTime BirthdayService::occurrenceIn(const BirthdayDate& date, int year)
{
    // 29 February falls on 28 February in a common year; without the min() the date would be
    // invalid there.
    const int day = std::min(date.day, lastDayOf(date.month, year));
    return QDateTime(QDate(year, date.month, day), QTime(0, 0));
}

int BirthdayService::daysUntil(const BirthdayDate& date, const QDateTime& now)
{
    const QDate today = now.date();
    QDate occurrence = occurrenceIn(date, today.year()).date();
    // Only a day strictly before today moves to next year, so a birthday today gives 0. On 30
    // December a birthday on 3 January is 4 days away.
    if (occurrence < today)
        occurrence = occurrenceIn(date, today.year() + 1).date();
    // Counted on the calendar dates, so a clock change never shifts it.
    return static_cast<int>(today.daysTo(occurrence));
}

QList<BirthdayPerson> BirthdayService::upcoming(const QList<BirthdayCandidate>& candidates, const QString& ownUserId,
                                                const QDateTime& now)
{
    QList<BirthdayPerson> people;
    QSet<QString> seen;
    for (const BirthdayCandidate& candidate : candidates) {
        const QString userId = candidate.userId.trimmed();
        if (userId.isEmpty() || userId == ownUserId || seen.contains(userId))
            continue;
        // Recorded before the text is parsed, so the first entry of a user decides, even when its
        // birthday is unreadable or too far off.
        seen.insert(userId);
        const auto date = parse(candidate.rawBirthday);
        if (!date)
            continue;
        const int days = daysUntil(*date, now);
        // The window is inclusive: 30 days ahead is listed, 31 is not.
        if (days > upcomingWindowDays)
            continue;
        people.append({userId, candidate.name, candidate.avatarUrl, *date, days});
    }
    // Nearest first, then by name regardless of case; the stable sort leaves full ties in
    // candidate order.
    std::stable_sort(people.begin(), people.end(), [](const BirthdayPerson& a, const BirthdayPerson& b) {
        if (a.daysLeft != b.daysLeft)
            return a.daysLeft < b.daysLeft;
        return a.name.toLower() < b.name.toLower();
    });
    return people;
}

QString BirthdayService::sentKey(const QString& ownUserId)
{
    return sentPrefix + ownUserId;
}

QString BirthdayService::sentToken(const QString& userId, int year)
{
    // The year leads, as in "2025|u1", because markSent() reads it up to the first bar and
    // sentThisYear() matches it as a prefix. A bar inside the user id does no harm.
    return QString::number(year) + u'|' + userId;
}

void BirthdayService::markSent(const QString& ownUserId, const QString& recipientUserId, const QDateTime& now)
{
    const QString key = sentKey(ownUserId);
    const int year = now.date().year();
    QStringList kept;
    for (const QString& entry : readSentList(key)) {
        bool readable = false;
        const int entryYear = entry.section(u'|', 0, 0).toInt(&readable);
        // Marking in 2025 keeps entries from 2024 on and drops 2023. An unreadable year counts as
        // 0 and is dropped too, which keeps the list from growing without end.
        if ((readable ? entryYear : 0) >= year - 1)
            kept.append(entry);
    }
    const QString token = sentToken(recipientUserId, year);
    if (!kept.contains(token))
        kept.append(token);
    writeSentList(key, kept);
}

QSet<QString> BirthdayService::sentThisYear(const QString& ownUserId, int year)
{
    // The bar belongs to the prefix so that only the complete year matches.
    const QString prefix = QString::number(year) + u'|';
    QSet<QString> recipients;
    for (const QString& entry : readSentList(sentKey(ownUserId))) {
        if (entry.startsWith(prefix))
            recipients.insert(entry.mid(prefix.size()));
    }
    return recipients;
}

QString BirthdayService::dayToken(const QDateTime& moment)
{
    // The date is taken in the moment's own time zone, so dismissing and asking must pass times of
    // the same kind. 7 March 2025 gives "2025-03-07".
    const QDate date = moment.date();
    return QString::number(date.year()) + u'-' + twoDigits(date.month()) + u'-' + twoDigits(date.day());
}

QString BirthdayService::dismissKey(const QString& ownUserId)
{
    return bannerPrefix + ownUserId;
}

void BirthdayService::dismissBanner(const QString& ownUserId, const QDateTime& now)
{
    storeDayToken(dismissKey(ownUserId), now);
}

bool BirthdayService::bannerDismissedOn(const QString& ownUserId, const QDateTime& now)
{
    return storedDayIsToday(dismissKey(ownUserId), now);
}

QString BirthdayService::chatDismissKey(const QString& ownUserId, const QString& peerUserId)
{
    return chatPrefix + ownUserId + QStringLiteral("__") + peerUserId;
}

void BirthdayService::dismissChatBanner(const QString& ownUserId, const QString& peerUserId, const QDateTime& now)
{
    storeDayToken(chatDismissKey(ownUserId, peerUserId), now);
}

bool BirthdayService::chatBannerDismissedOn(const QString& ownUserId, const QString& peerUserId,
                                            const QDateTime& now)
{
    return storedDayIsToday(chatDismissKey(ownUserId, peerUserId), now);
}

QString BirthdayService::cacheKey()
{
    return QStringLiteral("veska_birthday_profile_cache_v1");
}

void BirthdayService::putBirthdayCache(const QHash<QString, QString>& fetched, qint64 nowMs)
{
    // Stale entries then stay in the store, but loadBirthdayCache() filters them out itself.
    if (fetched.isEmpty())
        return;
    Json merged = Json::object();
    // Needs a name: items() only refers to the object, and before C++23 a temporary would be
    // destroyed before the loop ran.
    const Json stored = readCache();
    for (const auto& [userId, entry] : stored.items()) {
        if (isFresh(entry, nowMs))
            merged[userId] = entry;
    }
    // Runs after the stored entries are copied, so a fetched text replaces the older one and its
    // lifetime starts again at nowMs.
    for (auto it = fetched.cbegin(); it != fetched.cend(); ++it)
        merged[it.key().toStdString()] = Json{{"b", it.value().toStdString()}, {"t", nowMs}};
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(cacheKey(), QString::fromStdString(merged.dump()));
    storeOrFail(prefs);
}

QHash<QString, QString> BirthdayService::loadBirthdayCache(qint64 nowMs)
{
    QHash<QString, QString> birthdays;
    const Json cache = readCache();
    for (const auto& [userId, entry] : cache.items()) {
        if (isFresh(entry, nowMs))
            birthdays.insert(QString::fromStdString(userId), QString::fromStdString(entry["b"].get<std::string>()));
    }
    return birthdays;
}

} // namespace tessaly::core
