/*
 * Collects when users read which message and answers, for one message, who has read it and when.
 * Live receipts enter through record(), the client's latest receipts through hydrate() and saved
 * rows through restore(); all three pass their times to remember(), which checks, orders and
 * limits them. readMarkers() first looks for kept times of the very message, then falls back on
 * each user's latest receipt. receiptTimes_ and firstSeenAt_ are kept in step: a key enters and
 * leaves both together. Time comes from the injected clock.
 */
#include "core/rooms/receipts/message_read_evidence.h"

#include <QDateTime>
#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
namespace {

const QString kGlobalThread = QStringLiteral("global");
const QString kMainThread = QStringLiteral("main");

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace

// An empty Clock is replaced by the system time, since calling an empty std::function throws.
MessageReadEvidence::MessageReadEvidence(Clock now)
    : now_(now ? std::move(now) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
}

qint64 MessageReadEvidence::now() const
{
    return now_();
}

// Works through event, receipt type and user. A wrong shape throws, while a receipt without an
// integer "ts" is just passed over; receipts filed before a throw stay filed.
void MessageReadEvidence::record(const QString& roomId, const nlohmann::ordered_json& content)
{
    if (!content.is_object())
        throw std::invalid_argument("receipt content is not an object");
    for (const auto& [eventId, byType] : content.items()) {
        if (!byType.is_object())
            throw std::invalid_argument("receipts of an event are not an object");
        const auto readers = byType.find("m.read");
        if (readers == byType.end())
            continue;
        if (!readers->is_object())
            throw std::invalid_argument("m.read receipts are not an object");
        for (const auto& [userId, data] : readers->items()) {
            if (!data.is_object())
                throw std::invalid_argument("a receipt is not an object");
            if (!data.contains("ts") || !data["ts"].is_number_integer())
                continue;
            const auto thread = data.find("thread_id");
            // A receipt without a thread id is unthreaded and goes under "global", which
            // readMarkers() consults for each message.
            const QString threadKey = thread != data.end() && thread->is_string() ? text(*thread) : kGlobalThread;
            const qint64 receiptMs = data["ts"].get<qint64>();
            const Key key{roomId, threadKey, text(userId), text(eventId)};
            remember(key, receiptMs);
            // Replaces the former latest receipt without comparing positions or times, unlike
            // hydrateScope().
            latestReceipts_[{roomId, threadKey, text(userId)}] = {text(eventId), receiptMs};
        }
    }
}

bool MessageReadEvidence::hydrate(const QString& roomId, const platform::matrix::LatestReceiptState& state,
                                  const QHash<QString, int>& positions)
{
    bool changed = hydrateScope(roomId, kGlobalThread, state.unthreaded, positions);
    // The call stands before || changed on purpose: the other way round, a change in an earlier
    // scope would skip the hydration of this one.
    changed = hydrateScope(roomId, kMainThread, state.mainThread, positions) || changed;
    for (const auto& [threadId, receipts] : state.threads)
        changed = hydrateScope(roomId, text(threadId), receipts, positions) || changed;
    return changed;
}

bool MessageReadEvidence::hydrateScope(const QString& roomId, const QString& threadKey,
                                       const platform::matrix::ReceiptsByUser& receipts,
                                       const QHash<QString, int>& positions)
{
    bool changed = false;
    for (const auto& [user, receipt] : receipts) {
        const UserKey key{roomId, threadKey, text(user)};
        const Receipt seen{text(receipt.eventId), receipt.ts};
        const auto hydrated = hydratedReceipts_.find(key);
        // Compared with the last hydration rather than with receiptTimes_, so a receipt whose time
        // was evicted since is not filed again.
        const bool unseen = hydrated == hydratedReceipts_.end() || hydrated->second != seen;
        if (unseen) {
            remember({roomId, threadKey, text(user), seen.first}, seen.second);
            changed = true;
        }
        const auto latest = latestReceipts_.find(key);
        if (latest == latestReceipts_.end()) {
            latestReceipts_.emplace(key, seen);
        } else if (unseen || latest->second != seen) {
            // A receipt already on record gives way only to a later time for the same event, or to
            // an event known to be newer. Index 0 is the newest, so a receipt at 2 replaces one at
            // 5. If either event has no position, the order is unknown and the recorded receipt
            // stays.
            const auto& [latestId, latestMs] = latest->second;
            const int seenPosition = positions.value(seen.first, -1);
            const int latestPosition = positions.value(latestId, -1);
            const bool newer = seenPosition >= 0 && latestPosition >= 0 && seenPosition < latestPosition;
            if ((latestId == seen.first && latestMs < seen.second) || newer)
                latest->second = seen;
        }
        hydratedReceipts_[key] = seen;
    }
    return changed;
}

// Keeps one receipt time under its key. Times of zero or less, or ahead of the clock, are dropped
// before anything is created. An entry made here gets its first time at once, so the vectors in
// receiptTimes_ are not empty and front() may be called on them.
void MessageReadEvidence::remember(const Key& key, qint64 receiptMs)
{
    const qint64 nowMs = now();
    if (receiptMs <= 0 || receiptMs > nowMs)
        return;
    const auto [entry, isNew] = receiptTimes_.try_emplace(key);
    std::vector<qint64>& times = entry->second;
    if (std::find(times.begin(), times.end(), receiptMs) == times.end()) {
        // Inserting at the upper bound keeps the times ascending, which the trimming below and the
        // search in readMarkers() rely on. With 10, 20, 30, 40 kept, adding 50 removes 20 and
        // leaves 10, 30, 40, 50.
        times.insert(std::upper_bound(times.begin(), times.end(), receiptMs), receiptMs);
        // The earliest time and the three latest stay.
        if (times.size() > kTimesPerKey)
            times.erase(times.begin() + 1);
    }
    // A repeated receipt does not move the first-seen time, which decides the age of a key in
    // evictions and snapshots.
    firstSeenAt_.try_emplace(key, nowMs);
    // This may evict the very key just added, so entry and times must not be used from here on.
    evictOldestEventOfUser(key);
    if (isNew)
        evictOldestKeysOfRoom(std::get<0>(key), receiptMs);
}

void MessageReadEvidence::evictOldestEventOfUser(const Key& key)
{
    const auto& [roomId, threadKey, userId, eventId] = key;
    const auto sameUser = [&](const auto& it) {
        return it != receiptTimes_.end() && std::get<0>(it->first) == roomId && std::get<1>(it->first) == threadKey
            && std::get<2>(it->first) == userId;
    };
    const auto first = receiptTimes_.lower_bound(Key{roomId, threadKey, userId, QString()});
    for (;;) {
        std::size_t count = 0;
        auto oldest = receiptTimes_.end();
        for (auto it = first; sameUser(it); ++it, ++count) {
            // Events are ranked by their earliest kept time; on a tie the one later in key order
            // is picked.
            if (oldest == receiptTimes_.end() || it->second.front() <= oldest->second.front())
                oldest = it;
        }
        if (count <= kEventsPerUser)
            return;
        // Goes first because oldest->first is a reference into the entry that the next line
        // destroys.
        firstSeenAt_.erase(oldest->first);
        receiptTimes_.erase(oldest);
    }
}

// Trims a room by first-seen time, not by receipt time. The keys are copied out before sorting, so
// erasing from the maps does not disturb the list.
void MessageReadEvidence::evictOldestKeysOfRoom(const QString& roomId, qint64 receiptMs)
{
    std::vector<std::pair<qint64, Key>> keys;
    for (auto it = receiptTimes_.lower_bound(Key{roomId, {}, {}, {}});
         it != receiptTimes_.end() && std::get<0>(it->first) == roomId; ++it) {
        const auto seen = firstSeenAt_.find(it->first);
        keys.emplace_back(seen == firstSeenAt_.end() ? receiptMs : seen->second, it->first);
    }
    // Also guards the unsigned subtraction below, which would wrap around for a smaller room. With
    // 513 keys one is removed.
    if (keys.size() <= kKeysPerRoom)
        return;
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keys.size() - kKeysPerRoom; ++i) {
        receiptTimes_.erase(keys[i].second);
        firstSeenAt_.erase(keys[i].second);
    }
}

// Gives no readers unless receipts are shared and the own user is known. The own user and the
// sender are left out.
QHash<QString, MessageReadMarker> MessageReadEvidence::readMarkers(const ReadMarkerQuery& q) const
{
    QHash<QString, MessageReadMarker> answer;
    if (!q.sharesReceipts || !q.ownUserId)
        return answer;
    const qint64 nowMs = now();
    // Unthreaded receipts count for any message; besides them only the message's own thread is
    // searched, or "main" outside threads.
    const QString threadKeys[] = {kGlobalThread, q.threadRootId.value_or(kMainThread)};
    const auto skipped = [&](const QString& userId) { return userId == *q.ownUserId || userId == q.senderId; };
    for (const QString& threadKey : threadKeys) {
        for (auto it = receiptTimes_.lower_bound(Key{q.roomId, threadKey, {}, {}});
             it != receiptTimes_.end() && std::get<0>(it->first) == q.roomId && std::get<1>(it->first) == threadKey;
             ++it) {
            const QString& userId = std::get<2>(it->first);
            if (std::get<3>(it->first) != q.eventId || skipped(userId))
                continue;
            for (const qint64 time : it->second) {
                // Times before the message was sent cannot be a reading of it and are passed over.
                // As times ascend, the first that fits is the earliest, hence the break; between
                // the two threads the smaller time wins.
                if (time > nowMs || (q.originServerTs && time < *q.originServerTs))
                    continue;
                const auto known = answer.constFind(userId);
                if (known == answer.cend() || known->readAtMs > time)
                    answer.insert(userId, {time, true});
                break;
            }
        }
    }
    // A copy, so that the second pass skips only readers found in the first; a covering receipt it
    // adds from one thread can still give way to one from the other.
    const QHash<QString, MessageReadMarker> exact = answer;
    // -1: the message has no position.
    const int eventPosition = q.positions.value(q.eventId, -1);
    QHash<QString, int> coveringPositions;
    for (const QString& threadKey : threadKeys) {
        for (auto it = latestReceipts_.lower_bound(UserKey{q.roomId, threadKey, {}});
             it != latestReceipts_.end() && std::get<0>(it->first) == q.roomId
             && std::get<1>(it->first) == threadKey;
             ++it) {
            const QString& userId = std::get<2>(it->first);
            const auto& [coveringId, coveringMs] = it->second;
            if (skipped(userId) || exact.contains(userId))
                continue;
            if (coveringId == q.eventId) {
                answer.insert(userId, {coveringMs, true});
                continue;
            }
            const int position = q.positions.value(coveringId, -1);
            // A smaller index is a newer event, so for a message at 5 a receipt at 3 covers it and
            // one at 7 does not. Without both positions nothing can be concluded.
            if (eventPosition < 0 || position < 0 || position > eventPosition)
                continue;
            const auto soFar = coveringPositions.constFind(userId);
            // The covering receipt nearest to the message wins: of 1 and 3 for a message at 5, the
            // one at 3 is taken.
            if (soFar == coveringPositions.cend() || position > *soFar) {
                coveringPositions.insert(userId, position);
                answer.insert(userId, {coveringMs, false});
            }
        }
    }
    return answer;
}

// Writes one row per kept time; rows of one key share its first-seen time.
std::vector<ReceiptEntry> MessageReadEvidence::snapshot() const
{
    const qint64 cutoff = now() - kMaxAgeMs;
    std::vector<ReceiptEntry> rows;
    for (const auto& [key, times] : receiptTimes_) {
        const auto seen = firstSeenAt_.find(key);
        if (seen == firstSeenAt_.end() || seen->second < cutoff)
            continue;
        for (const qint64 time : times)
            rows.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), time, seen->second});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ReceiptEntry& a, const ReceiptEntry& b) { return a.firstSeenMs < b.firstSeenMs; });
    return rows;
}

// Brings back kept times only; latestReceipts_ is left to record() and hydrate(). Rows first seen
// too long ago, or later than the present clock, are ignored.
void MessageReadEvidence::restore(const std::vector<ReceiptEntry>& rows)
{
    const qint64 nowMs = now();
    const qint64 cutoff = nowMs - kMaxAgeMs;
    for (const ReceiptEntry& row : rows) {
        if (row.firstSeenMs < cutoff || row.firstSeenMs > nowMs)
            continue;
        const Key key{row.roomId, row.threadId, row.userId, row.eventId};
        remember(key, row.receiptTs);
        // remember() stamps new keys with the present time, so the stored first-seen time is put
        // back afterwards. The check matters because the key may have been refused or evicted;
        // writing anyway would leave a first-seen time without receipt times.
        if (receiptTimes_.contains(key))
            firstSeenAt_[key] = row.firstSeenMs;
    }
}

// hydratedReceipts_ must go as well, or the next hydration would take unchanged receipts as seen
// and not file their times.
void MessageReadEvidence::clear()
{
    receiptTimes_.clear();
    latestReceipts_.clear();
    hydratedReceipts_.clear();
    firstSeenAt_.clear();
}

} // namespace tessaly::core
