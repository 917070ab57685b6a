#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/admin/user_metadata_map.h"
#include "core/services/birthday_service.h"
#include "platform/state/async_value.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace tessaly::features::ai {

// The local time the birthday lists and banners count from; tests put a
// fixed one in its place.
class BirthdayClock : public platform::Observable {
public:
    using Now = std::function<QDateTime()>;
    explicit BirthdayClock(Now now = [] { return QDateTime::currentDateTime(); }) : now_(std::move(now)) {}

    QDateTime now() const { return now_(); }

private:
    Now now_;
};

// A user's merged social profile.
using BirthdayProfileReader = std::function<QJsonObject(const QString& userId)>;
// A user's birthday text from the homeserver, or none; never raises.
using BirthdayFetcher = std::function<QCoro::Task<std::optional<QString>>(QString userId)>;

struct BirthdayEnrichment {
    QList<core::BirthdayCandidate> candidates;
    // What the fetcher found during this run, by user id.
    QHash<QString, QString> fetched;
};

inline constexpr int kBirthdayFetchLimit = 500;
inline constexpr int kBirthdayFetchBatch = 16;
// The chat banner looks this many days ahead.
inline constexpr int kPeerBirthdayWindowDays = 7;

// Active directory members first, then users known only from the metadata;
// hidden birthdays are left out.
QList<core::BirthdayCandidate> collectBirthdayCandidates(const QList<core::MatrixProfile>& directory,
                                                         const core::UserMetadataMap::Records& metadata,
                                                         const BirthdayProfileReader& readProfile);
// Fills unusable birthdays from the cache, else from the fetcher: at most
// kBirthdayFetchLimit fetches, kBirthdayFetchBatch at a time.
QCoro::Task<BirthdayEnrichment> enrichBirthdays(QList<core::BirthdayCandidate> candidates,
                                                QHash<QString, QString> cached, BirthdayFetcher fetcher);

using BirthdayList = platform::FutureValue<QList<core::BirthdayPerson>>;
using PeerBirthday = platform::FutureValue<std::optional<core::BirthdayPerson>>;
using BirthdaySentSet = platform::FutureValue<QSet<QString>>;

extern const platform::Provider<BirthdayClock> birthdayClockProvider;
// The next 30 days, fetching missing birthdays from the homeserver.
extern const platform::Provider<BirthdayList> upcomingBirthdaysProvider;
// The same without a request per user.
extern const platform::Provider<BirthdayList> cachedBirthdaysProvider;
// Keyed by the peer's user id: the birthday when it is at most 7 days away.
extern const platform::Family<PeerBirthday> peerBirthdayProvider;
// Who was sent a card this year; empty when signed out.
extern const platform::Provider<BirthdaySentSet> birthdaySentProvider;

} // namespace tessaly::features::ai
