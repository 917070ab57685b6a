/*
 * Works out whose birthdays are near, for the whole company and for a single peer, and which
 * greetings were sent this year. The list path merges the directory with the metadata records into
 * candidates, fills in missing dates from the cache and then from fetched profiles, and hands the
 * result to BirthdayService for selection. The peer path goes through the same sources for one
 * person. The providers at the end take the user id and the clock and start these coroutines.
 */
#include "features/ai/providers/birthday_provider.h"

#include "core/social/matrix_social_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/utils/await_all.h"
#include "core/utils/profile_field_text.h"
#include "platform/state/computed.h"

#include <memory>
#include <vector>

namespace tessaly::features::ai {
namespace {

using core::BirthdayCandidate;
using core::BirthdayPerson;
using core::BirthdayService;
using core::MatrixSocialService;

// An unset map reads as empty text, so callers need not test for it first.
QString textAt(const std::optional<QJsonObject>& map, const char* key)
{
    return map ? core::profileText(map->value(QLatin1String(key))) : QString();
}

// A hide mark in either source is enough.
bool hidesBirthday(const QJsonObject& profile, const std::optional<QJsonObject>& metadata)
{
    return MatrixSocialService::birthdayHiddenIn(profile) || MatrixSocialService::birthdayHiddenIn(metadata);
}

// Tries the full name, then the directory name, then the metadata display name, and leaves the
// rest to the parser with the user id. A full_name key in the profile decides even when its text
// is empty: the metadata full name is then not consulted.
QString nameFor(const QString& userId, const QJsonObject& profile, const std::optional<QJsonObject>& metadata,
                const std::optional<QString>& directoryName)
{
    const QString fullName = profile.contains(QLatin1String("full_name")) ? textAt(profile, "full_name")
                                                                           : textAt(metadata, "full_name");
    if (!fullName.isEmpty())
        return fullName;
    std::optional<QString> displayName = directoryName;
    if (!displayName && metadata && metadata->contains(QLatin1String("displayname")))
        displayName = textAt(metadata, "displayname");
    return MatrixSocialService::parseEmployeeDisplayParts(displayName, userId).name;
}

// The choice depends on emptiness, not on whether the text is a date. An unreadable own entry is
// kept here, and enrichBirthdays then looks for a better one.
QString birthdayFor(const QJsonObject& profile, const std::optional<QJsonObject>& metadata)
{
    const QString own = textAt(profile, "birthday");
    return own.isEmpty() ? textAt(metadata, "birthday") : own;
}

bool parses(const QString& text)
{
    return BirthdayService::parse(text).has_value();
}

// Puts the result in a shared slot, so the tasks return nothing and can be awaited together. The
// arguments are taken by value because the coroutine outlives the call that starts it.
QCoro::Task<void> fetchInto(BirthdayFetcher fetcher, QString userId, std::shared_ptr<std::optional<QString>> slot)
{
    *slot = co_await fetcher(std::move(userId));
}

QCoro::Task<std::optional<QString>> fetchBirthday(QString userId)
{
    const auto profile = co_await core::MatrixAdminService::instance().fetchVeskaProfile(std::move(userId));
    // A hidden birthday looks just like a missing one to the caller.
    if (!profile || MatrixSocialService::birthdayHiddenIn(profile))
        co_return std::nullopt;
    co_return textAt(profile, "birthday");
}

// Stands in for the network in the cached list, so both lists run through the same steps.
QCoro::Task<std::optional<QString>> fetchNothing(QString)
{
    co_return std::nullopt;
}

// A failed load costs only the metadata; the list is then built from the directory alone.
QCoro::Task<core::UserMetadataMap::Records> loadMetadata()
{
    try {
        co_return co_await core::MatrixAdminService::instance().loadAllUserMetadata();
    } catch (...) {
        co_return core::UserMetadataMap::Records();
    }
}

// The arguments are copies, since the work goes on after the provider callback has returned. With
// fetch off, dates come only from the profiles, the metadata and the cache.
QCoro::Task<QList<BirthdayPerson>> computeBirthdays(QList<core::MatrixProfile> directory, QString ownUserId,
                                                    QDateTime now, bool fetch)
{
    if (ownUserId.isEmpty())
        co_return QList<BirthdayPerson>();
    const auto metadata = co_await loadMetadata();
    const auto candidates = collectBirthdayCandidates(
        directory, metadata, [](const QString& userId) { return MatrixSocialService::instance().getSocialProfileData(userId); });
    const BirthdayFetcher fetcher = fetch ? BirthdayFetcher(fetchBirthday) : BirthdayFetcher(fetchNothing);
    const BirthdayEnrichment enriched =
        co_await enrichBirthdays(candidates, BirthdayService::loadBirthdayCache(now.toMSecsSinceEpoch()), fetcher);
    // Only newly fetched dates are written back, so the run without fetching leaves the cache
    // alone.
    if (!enriched.fetched.isEmpty())
        BirthdayService::putBirthdayCache(enriched.fetched, now.toMSecsSinceEpoch());
    co_return BirthdayService::upcoming(enriched.candidates, ownUserId, now);
}

// Looks in the local profile, then the cache, then the network, and moves on only while no
// readable date is found. A blank peer, a missing user or the user's own id gives no result.
QCoro::Task<std::optional<BirthdayPerson>> computePeerBirthday(QString peerUserId, QString ownUserId, QDateTime now)
{
    const QString peer = peerUserId.trimmed();
    if (peer.isEmpty() || ownUserId.isEmpty() || peer == ownUserId)
        co_return std::nullopt;
    const QJsonObject profile = MatrixSocialService::instance().getSocialProfileData(peer);
    // Tested before the cache lookup, so a date cached earlier does not show a birthday that the
    // profile now hides.
    if (MatrixSocialService::birthdayHiddenIn(profile))
        co_return std::nullopt;
    QString birthday = textAt(profile, "birthday");
    if (!parses(birthday)) {
        const QString cached = BirthdayService::loadBirthdayCache(now.toMSecsSinceEpoch()).value(peer);
        if (parses(cached)) {
            birthday = cached;
        } else {
            const auto fetched = co_await core::MatrixAdminService::instance().fetchVeskaProfile(peer);
            const QString text = textAt(fetched, "birthday");
            // The fetched profile may carry its own hide mark, so that is tested before the date
            // is cached or used.
            if (fetched && !MatrixSocialService::birthdayHiddenIn(fetched) && parses(text)) {
                BirthdayService::putBirthdayCache({{peer, text}}, now.toMSecsSinceEpoch());
                birthday = text;
            }
        }
    }
    // Can still fail here, when none of the sources held a readable date.
    const auto date = BirthdayService::parse(birthday);
    if (!date)
        co_return std::nullopt;
    const int days = BirthdayService::daysUntil(*date, now);
    // The limit itself is included: a birthday exactly kPeerBirthdayWindowDays away is still
    // returned.
    if (days > kPeerBirthdayWindowDays)
        co_return std::nullopt;
    QString name = textAt(profile, "full_name");
    if (name.isEmpty()) {
        const auto displayName = profile.contains(QLatin1String("displayname"))
                                     ? std::optional<QString>(textAt(profile, "displayname"))
                                     : std::nullopt;
        name = MatrixSocialService::parseEmployeeDisplayParts(displayName, peer).name;
    }
    co_return BirthdayPerson{peer, name, std::nullopt, *date, days};
}

QCoro::Task<QSet<QString>> sentSet(QString ownUserId, int year)
{
    if (ownUserId.isEmpty())
        co_return QSet<QString>();
    co_return BirthdayService::sentThisYear(ownUserId, year);
}

// Watches the id, so values computed through this start again when the user changes. Signed out
// reads as empty text, which the computations answer with an empty result.
QString ownUserId(platform::Ref& ref)
{
    return ref.watch(core::currentUserIdProvider).value().value_or(QString());
}

// Announced only when the number of profiles changes; -1 while loading.
const platform::Provider<platform::Computed<int>> directoryCountProvider =
    platform::computed<int>(QStringLiteral("birthdayDirectoryCountProvider"), [](platform::Ref& ref) {
        const auto& directory = ref.watch(core::companyDirectoryProvider).value();
        return directory.hasData() ? static_cast<int>(directory.value->size()) : -1;
    }, platform::Lifetime::autoDispose);

// Watches the profile count but only reads the directory. Going from loading to 40 profiles
// changes -1 to 40 and recomputes the list; a rename among the 40 leaves the count alone and does
// not.
platform::FutureValue<QList<BirthdayPerson>>::Start listComputation(bool fetch)
{
    return [fetch](platform::Ref& ref) {
        ref.watch(directoryCountProvider);
        const auto& directory = ref.read(core::companyDirectoryProvider).value();
        QList<core::MatrixProfile> profiles = directory.hasData() ? *directory.value : QList<core::MatrixProfile>();
        return computeBirthdays(std::move(profiles), ownUserId(ref), ref.read(birthdayClockProvider).now(), fetch);
    };
}

} // namespace

// Directory members come first because they bring a name and an avatar; metadata then adds the
// accounts not yet seen. The output keeps that order.
QList<BirthdayCandidate> collectBirthdayCandidates(const QList<core::MatrixProfile>& directory,
                                                   const core::UserMetadataMap::Records& metadata,
                                                   const BirthdayProfileReader& readProfile)
{
    QList<BirthdayCandidate> candidates;
    QSet<QString> seen;
    const auto consider = [&](const QString& userId, const std::optional<QString>& directoryName,
                              const std::optional<QString>& avatarUrl) {
        // Marked before the hide test, so a member left out for a hidden birthday is not
        // considered again in the metadata pass.
        seen.insert(userId);
        const QJsonObject profile = readProfile(userId);
        const auto record = metadata.contains(userId) ? std::optional<QJsonObject>(metadata.value(userId)) : std::nullopt;
        if (hidesBirthday(profile, record))
            return;
        candidates.append({userId, nameFor(userId, profile, record, directoryName), avatarUrl,
                           birthdayFor(profile, record)});
    };
    for (const core::MatrixProfile& member : directory) {
        if (member.availability != core::PeerAvailabilityStatus::active || seen.contains(member.userId))
            continue;
        consider(member.userId, member.displayName, member.avatarUrl);
    }
    // Keys that do not start with "@" are passed over. There is no directory name here, so nameFor
    // uses the metadata or the id.
    for (auto it = metadata.cbegin(); it != metadata.cend(); ++it) {
        if (!it.key().startsWith(u'@') || seen.contains(it.key()))
            continue;
        consider(it.key(), std::nullopt, std::nullopt);
    }
    return candidates;
}

// Returns the candidates in their original order, along with the dates that were fetched.
// Candidates without a readable date anywhere stay in the list with their text unchanged.
QCoro::Task<BirthdayEnrichment> enrichBirthdays(QList<BirthdayCandidate> candidates, QHash<QString, QString> cached,
                                                BirthdayFetcher fetcher)
{
    BirthdayEnrichment result{std::move(candidates), {}};
    // Holds positions, not pointers; they stay valid because the candidate list is not resized
    // below.
    QList<qsizetype> missing;
    for (qsizetype i = 0; i < result.candidates.size(); ++i) {
        BirthdayCandidate& candidate = result.candidates[i];
        if (parses(candidate.rawBirthday))
            continue;
        const QString fromCache = cached.value(candidate.userId);
        if (parses(fromCache))
            candidate.rawBirthday = fromCache;
        else if (missing.size() < kBirthdayFetchLimit)
            missing.append(i);
    }
    // The last batch may be short: with a batch size of 4 and 10 missing dates, the ranges would
    // be 0 to 3, 4 to 7 and 8 to 9.
    for (qsizetype start = 0; start < missing.size(); start += kBirthdayFetchBatch) {
        const qsizetype end = std::min(start + kBirthdayFetchBatch, missing.size());
        std::vector<std::shared_ptr<std::optional<QString>>> answers;
        std::vector<QCoro::Task<void>> batch;
        for (qsizetype k = start; k < end; ++k) {
            answers.push_back(std::make_shared<std::optional<QString>>());
            batch.push_back(fetchInto(fetcher, result.candidates[missing[k]].userId, answers.back()));
        }
        // Waiting for the whole batch keeps the number of parallel fetches within the batch size
        // and fills the slots before they are read.
        co_await core::awaitAll(std::move(batch));
        for (qsizetype k = start; k < end; ++k) {
            BirthdayCandidate& candidate = result.candidates[missing[k]];
            // Slots count from zero in each batch, so the batch start is subtracted to find the
            // one belonging to k.
            const QString text = answers[static_cast<size_t>(k - start)]->value_or(QString()).trimmed();
            // Unusable answers are not recorded as fetched, so they do not reach the cache and a
            // later run can ask again.
            if (text.isEmpty() || !parses(text))
                continue;
            result.fetched.insert(candidate.userId, text);
            candidate.rawBirthday = text;
        }
    }
    co_return result;
}

// The computations take the time from this provider by reading, not watching, so the clock alone
// does not restart them.
const platform::Provider<BirthdayClock> birthdayClockProvider{
    QStringLiteral("birthdayClockProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<BirthdayClock>(); }};

// Fetches missing dates; the provider after it gives the same list without fetching.
const platform::Provider<BirthdayList> upcomingBirthdaysProvider =
    platform::futureProvider<QList<BirthdayPerson>>(QStringLiteral("upcomingBirthdaysProvider"), listComputation(true),
                                                    platform::Lifetime::autoDispose);

const platform::Provider<BirthdayList> cachedBirthdaysProvider =
    platform::futureProvider<QList<BirthdayPerson>>(QStringLiteral("cachedBirthdaysProvider"), listComputation(false),
                                                    platform::Lifetime::autoDispose);

const platform::Family<PeerBirthday> peerBirthdayProvider{
    QStringLiteral("peerBirthdayProvider"),
    [](const QString& peerUserId) {
        // The id is captured by value, because the computation can run again after this factory
        // has returned.
        return std::make_unique<PeerBirthday>([peerUserId](platform::Ref& ref) {
            return computePeerBirthday(peerUserId, ownUserId(ref), ref.read(birthdayClockProvider).now());
        });
    },
    platform::Lifetime::autoDispose};

// The year is fixed when the computation starts, from the same clock as the lists.
const platform::Provider<BirthdaySentSet> birthdaySentProvider = platform::futureProvider<QSet<QString>>(
    QStringLiteral("birthdaySentProvider"),
    [](platform::Ref& ref) { return sentSet(ownUserId(ref), ref.read(birthdayClockProvider).now().date().year()); },
    platform::Lifetime::autoDispose);

} // namespace tessaly::features::ai
