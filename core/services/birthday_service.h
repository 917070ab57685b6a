#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

// A birthday as a day and month, with the year when the profile gave one.
struct BirthdayDate {
    int day = 1;
    int month = 1;
    std::optional<int> year;

    bool operator==(const BirthdayDate&) const = default;
    // For logs: BirthdayDate(7/3/-).
    QString toString() const;
    // "07/03"; the year is never shown.
    QString dayMonthLabel() const;
};

size_t qHash(const BirthdayDate& date, size_t seed = 0) noexcept;

// One colleague of a birthday list.
struct BirthdayPerson {
    QString userId;
    QString name;
    std::optional<QString> avatarUrl;
    BirthdayDate date;
    // 0 is today.
    int daysLeft = 0;

    bool operator==(const BirthdayPerson&) const = default;
};

// A colleague as gathered, with the birthday text as found (possibly empty).
struct BirthdayCandidate {
    QString userId;
    QString name;
    std::optional<QString> avatarUrl;
    QString rawBirthday;

    bool operator==(const BirthdayCandidate&) const = default;
};

// The preferences file could not be written.
class BirthdayStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The birthday rules and their small records in the preferences store. All
// dates are local calendar dates; the caller passes "now". Writes raise
// BirthdayStoreError when the store cannot be written.
class BirthdayService {
public:
    static constexpr int upcomingWindowDays = 30;
    static constexpr qint64 cacheLifetimeMs = 7LL * 24 * 60 * 60 * 1000;

    static std::optional<BirthdayDate> parse(const QString& text);
    static std::optional<BirthdayDate> valid(int day, int month, std::optional<int> year);
    static QDateTime occurrenceIn(const BirthdayDate& date, int year);
    static int daysUntil(const BirthdayDate& date, const QDateTime& now);
    static QList<BirthdayPerson> upcoming(const QList<BirthdayCandidate>& candidates, const QString& ownUserId,
                                          const QDateTime& now);

    static QString sentKey(const QString& ownUserId);
    static QString sentToken(const QString& userId, int year);
    static void markSent(const QString& ownUserId, const QString& recipientUserId, const QDateTime& now);
    static QSet<QString> sentThisYear(const QString& ownUserId, int year);

    static QString dayToken(const QDateTime& moment);
    static QString dismissKey(const QString& ownUserId);
    static void dismissBanner(const QString& ownUserId, const QDateTime& now);
    static bool bannerDismissedOn(const QString& ownUserId, const QDateTime& now);
    static QString chatDismissKey(const QString& ownUserId, const QString& peerUserId);
    static void dismissChatBanner(const QString& ownUserId, const QString& peerUserId, const QDateTime& now);
    static bool chatBannerDismissedOn(const QString& ownUserId, const QString& peerUserId, const QDateTime& now);

    static QString cacheKey();
    // Merges the fetched texts, dropping stale and malformed entries.
    static void putBirthdayCache(const QHash<QString, QString>& fetched, qint64 nowMs);
    // The fresh, well-formed entries.
    static QHash<QString, QString> loadBirthdayCache(qint64 nowMs);
};

} // namespace tessaly::core
