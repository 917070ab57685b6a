/*
 * Gathers reactions, votes, closes, task updates and notes into hash tables and lays them over
 * parsed messages when asked. Reactions are rebuilt whole by each processReactions call, while
 * poll and task records build up through the record calls, which the relay readers use too.
 * Records are written under the keys from keysOf and the applyTo calls look up the same keys, so a
 * relay may be read before the poll or task it speaks of. A snapshot has to be taken before the
 * record call it is meant to undo.
 */
#include "core/rooms/timeline/timeline_annotations.h"

#include "core/rooms/timeline/event_fields.h"
#include "core/veska/poll_task_relays.h"

namespace tessaly::core {

namespace {

using namespace event_fields;
using platform::matrix::StoredEvent;

// The entry of the first key that has one; entries under later keys are not merged in. The pointer
// leads into the table itself, so it holds only until that table is next changed.
template <typename Value>
const Value* firstOf(const QHash<QString, Value>& table, const QStringList& keys)
{
    for (const QString& key : keys)
        if (const auto it = table.constFind(key); it != table.cend())
            return &*it;
    return nullptr;
}

template <typename List>
void appendOnce(List& list, const typename List::value_type& value)
{
    if (!list.contains(value))
        list.append(value);
}

// Finds a key by walking the list, because a QList of pairs keeps first-seen order where a QHash
// would not. A new entry starts from Value{}, so a count begins at 0. Use the reference at once: a
// later append to the list may move its elements.
template <typename Value>
Value& entryFor(QList<std::pair<QString, Value>>& list, const QString& key)
{
    for (auto& [k, v] : list)
        if (k == key)
            return v;
    list.append({key, Value{}});
    return list.back().second;
}

} // namespace

// Without a clock the current system time is used. cancelReminder_ may stay empty and is tested
// before it is called, since calling an empty std::function throws.
TimelineAnnotations::TimelineAnnotations(std::function<void(const QString&)> cancelReminder,
                                         std::function<QDateTime()> now)
    : cancelReminder_(std::move(cancelReminder)),
      now_(now ? std::move(now) : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); }))
{
}

QStringList TimelineAnnotations::keysOf(const QString& roomId, const QString& id, const QString& eventId)
{
    // Room "!r" with id "p1" and event "$e" gives "!r\0p1" and "!r\0$e"; the zero character keeps
    // the room and the id from running together. With both ids empty the list is empty, and the
    // record calls that loop over it then store nothing.
    QStringList keys;
    for (const QString& part : {id, eventId})
        if (!part.isEmpty())
            keys.append(roomId + QChar(0) + part);
    return keys;
}

// Walks the items from last to first, and entryFor appends new keys at the end, so the reaction
// nearest the end of items decides which key is listed first. Reactions that are redacted or lack
// a target or key are passed over.
void TimelineAnnotations::processReactions(const std::vector<platform::matrix::TimelineItem>& items,
                                           const QString& ownUserId,
                                           const std::function<QString(const QString&)>& senderName)
{
    // Records already handed out keep their lists; this pass builds new ones.
    reactionCounts_.clear();
    myReactionKeys_.clear();
    reactionSenders_.clear();
    QHash<QString, QString> names;
    QSet<QString> counted;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const StoredEvent& event = effectiveEvent(*it);
        if (event.type != "m.reaction" || isRedacted(*it) || !event.content.is_object())
            continue;
        const Json& relation = objectMember(event.content, "m.relates_to");
        const auto target = stringMember(relation, "event_id");
        const auto key = stringMember(relation, "key");
        if (!target || !key || key->isEmpty())
            continue;
        const QString sender = QString::fromStdString(event.sender);
        // One sender counts once per key, however many reaction events it sent.
        if (!counted.contains(*target + QChar(0) + *key + QChar(0) + sender)) {
            // If one sender reacts twice with the same key and another once, the count is 2. The
            // zero characters keep target, key and sender apart, so that different triples cannot
            // join into one string.
            counted.insert(*target + QChar(0) + *key + QChar(0) + sender);
            ++entryFor(reactionCounts_[*target], *key);
        }
        if (!names.contains(sender))
            names.insert(sender, sender == ownUserId ? QStringLiteral("Bạn") : senderName(sender));
        appendOnce(entryFor(reactionSenders_[*target], *key), names.value(sender));
        if (sender == ownUserId)
            appendOnce(myReactionKeys_[*target], *key);
    }
}

TimelineAnnotations::Reactions TimelineAnnotations::reactionsFor(const QString& eventId) const
{
    // value() gives empty lists for an event without reactions and, unlike operator[], adds no
    // entry to the tables.
    return Reactions{reactionCounts_.value(eventId), myReactionKeys_.value(eventId), reactionSenders_.value(eventId)};
}

void TimelineAnnotations::processIncomingVoteEvent(const QString& roomId, const QString& body, const QString& eventId,
                                                   const QString& senderId, const QString& voterName,
                                                   const QDateTime& time)
{
    const auto relay = readPollRelay(body, eventId);
    if (!relay)
        return;
    // A close without a poll id is still recorded, under the event id alone. A vote needs both a
    // poll id and a selection, or it is dropped.
    if (relay->isClose)
        recordPollClose(roomId, relay->pollId.value_or(QString()), relay->pollEventId, senderId);
    else if (relay->pollId && relay->selection)
        recordPollVote(roomId, *relay->pollId, relay->pollEventId, senderId, voterName, *relay->selection, time);
}

void TimelineAnnotations::recordPollVote(const QString& roomId, const QString& pollId, const QString& pollEventId,
                                         const QString& voterId, const QString& voterName,
                                         const QStringList& selection, std::optional<QDateTime> time)
{
    if (voterId.isEmpty())
        return;
    // Only the user's vote time decides, not the order in which votes are read. An equal time goes
    // through and replaces, so reading the same vote again leaves the same result.
    const QDateTime at = time ? *time : now_();
    for (const QString& key : keysOf(roomId, pollId, pollEventId)) {
        auto& times = pollVoteTimes_[key];
        // An older vote never replaces a newer one.
        if (const auto known = times.constFind(voterId); known != times.cend() && *known > at)
            continue;
        times.insert(voterId, at);
        if (!voterName.isEmpty())
            pollVoterNames_[key].insert(voterId, voterName);
        auto& votes = pollVotes_[key];
        // A selection replaces the voter's earlier one as a whole: after A and then B, the voter
        // is taken out of A and stands only under B. An empty selection therefore withdraws the
        // vote. The emptied options stay in the table with no voters.
        for (QStringList& voters : votes)
            voters.removeAll(voterId);
        for (const QString& option : selection)
            appendOnce(votes[option], voterId);
    }
}

void TimelineAnnotations::recordPollClose(const QString& roomId, const QString& pollId, const QString& pollEventId,
                                          const QString& closerId)
{
    if (closerId.isEmpty())
        return;
    // Any sender is stored here, as the poll may not be parsed yet; applyToPoll compares the
    // closers with its creator.
    for (const QString& key : keysOf(roomId, pollId, pollEventId))
        pollClosers_[key].insert(closerId);
}

MatrixPoll TimelineAnnotations::applyToPoll(const QString& roomId, const MatrixPoll& parsed,
                                            const QString& eventId) const
{
    const QStringList keys = keysOf(roomId, parsed.id, eventId);
    bool closed = parsed.isClosed;
    // Closing looks at every key, while votes come from the first key found. A poll without a
    // creator id is not closed by relays, and one parsed as closed stays closed.
    for (const QString& key : keys)
        closed = closed || (!parsed.creatorId.isEmpty() && pollClosers_.value(key).contains(parsed.creatorId));
    const QHash<QString, QStringList>* votes = firstOf(pollVotes_, keys);
    // With no votes recorded, the options stay as parsed.
    if (!votes || votes->isEmpty())
        return parsed.copyWith(closed);
    const QHash<QString, QString>* names = firstOf(pollVoterNames_, keys);
    QList<PollOption> options;
    for (const PollOption& option : parsed.options) {
        // Recorded votes take the place of the parsed ones for every option, so an option nobody
        // chose gets an empty list. A voter without a recorded name is shown by id.
        const QStringList voters = votes->value(option.id);
        QStringList shown;
        for (const QString& voter : voters)
            shown.append(names ? names->value(voter, voter) : voter);
        options.append(option.copyWith(voters, shown));
    }
    return parsed.copyWith(closed, std::move(options));
}

void TimelineAnnotations::processIncomingTaskUpdateEvent(const QString& roomId, const QString& body,
                                                         const QString& eventId, const QString& senderId,
                                                         const QDateTime& time)
{
    const auto relay = readTaskUpdateRelay(body, eventId);
    if (!relay)
        return;
    // One relay may carry a status and a note; each is judged by itself, so a refused note does
    // not stop the status.
    if (relay->status)
        recordTaskUpdate(roomId, relay->taskId, relay->taskEventId, *relay->status, senderId, time);
    // Nobody writes a note in another's name.
    if (relay->note && !senderId.isEmpty() && relay->note->authorId == senderId)
        recordTaskNote(roomId, relay->taskId, relay->taskEventId, *relay->note);
}

void TimelineAnnotations::recordTaskUpdate(const QString& roomId, const QString& taskId, const QString& taskEventId,
                                           TaskStatus status, const QString& updaterId, std::optional<QDateTime> time)
{
    const QDateTime at = time ? *time : now_();
    for (const QString& key : keysOf(roomId, taskId, taskEventId)) {
        // A new entry has an invalid updatedAt, so the first update is taken whatever its time. An
        // update without an updater keeps the name already stored.
        TaskState& state = taskStates_[key];
        // A pass meets updates newest first: the latest by time must win.
        if (state.updatedAt.isValid() && state.updatedAt > at)
            continue;
        state.status = status;
        if (!updaterId.isEmpty())
            state.updatedBy = updaterId;
        state.updatedAt = at;
    }
    if ((status != TaskStatus::completed && status != TaskStatus::cancelled) || !cancelReminder_)
        return;
    // The reminder is dropped under both bare ids, without the room part that the table keys
    // carry.
    for (const QString& id : {taskId, taskEventId})
        if (!id.isEmpty())
            cancelReminder_(id);
}

void TimelineAnnotations::recordTaskNote(const QString& roomId, const QString& taskId, const QString& taskEventId,
                                         const TaskNote& note)
{
    for (const QString& key : keysOf(roomId, taskId, taskEventId)) {
        QList<TaskNote>& notes = taskNotes_[key];
        // Notes are matched by id and the first one read stays, so a relay read again adds
        // nothing.
        if (std::none_of(notes.cbegin(), notes.cend(), [&](const TaskNote& known) { return known.id == note.id; }))
            notes.append(note);
    }
}

MatrixTask TimelineAnnotations::applyToTask(const QString& roomId, const MatrixTask& parsed,
                                            const QString& eventId) const
{
    const QStringList keys = keysOf(roomId, parsed.id, eventId);
    MatrixTask task = parsed;
    // Without a recorded state the parsed status, updater and time remain. With one, completedBy
    // and completedAt carry the latest update's sender and time, whichever status it set.
    if (const TaskState* state = firstOf(taskStates_, keys)) {
        task.status = state->status;
        if (!state->updatedBy.isEmpty())
            task.completedBy = state->updatedBy;
        task.completedAt = state->updatedAt;
    }
    if (const QList<TaskNote>* notes = firstOf(taskNotes_, keys))
        for (const TaskNote& note : *notes)
            if (std::none_of(task.notes.cbegin(), task.notes.cend(),
                             [&](const TaskNote& known) { return known.id == note.id; }))
                task.notes.append(note);
    return task;
}

namespace {

// Puts back one key's entry of a table as it was, or removes it.
template <typename Table>
void restoreEntry(Table& table, const QString& key, const std::optional<typename Table::mapped_type>& was)
{
    // Removing matters as much as inserting: a default TaskState left behind would be found by
    // firstOf, and applyToTask would then show the task as pending.
    if (was)
        table.insert(key, *was);
    else
        table.remove(key);
}

// Returns a copy, so the entry may change or vanish afterwards without touching what a snapshot
// holds.
template <typename Table>
std::optional<typename Table::mapped_type> entryOf(const Table& table, const QString& key)
{
    if (const auto it = table.constFind(key); it != table.cend())
        return *it;
    return std::nullopt;
}

} // namespace

TimelineAnnotations::Restore TimelineAnnotations::pollVoterSnapshot(const QString& roomId, const QString& pollId,
                                                                    const QString& pollEventId,
                                                                    const QString& voterId)
{
    struct Was {
        QString key;
        std::optional<QDateTime> time;
        std::optional<QString> name;
        QStringList options;
    };
    std::vector<Was> was;
    // Keeps just this voter's time, name and options for each key, not the whole tables, so votes
    // that others cast before the undo survive it. Reading through value() adds no entries.
    for (const QString& key : keysOf(roomId, pollId, pollEventId)) {
        QStringList chosen;
        const QHash<QString, QStringList> votes = pollVotes_.value(key);
        for (auto it = votes.cbegin(); it != votes.cend(); ++it)
            if (it->contains(voterId))
                chosen.append(it.key());
        was.push_back({key, entryOf(pollVoteTimes_.value(key), voterId), entryOf(pollVoterNames_.value(key), voterId),
                       chosen});
    }
    // The call holds a bare this, so it must not outlive the object.
    return [this, was, voterId] {
        for (const Was& entry : was) {
            restoreEntry(pollVoteTimes_[entry.key], voterId, entry.time);
            restoreEntry(pollVoterNames_[entry.key], voterId, entry.name);
            auto& votes = pollVotes_[entry.key];
            for (QStringList& voters : votes)
                voters.removeAll(voterId);
            for (const QString& option : entry.options)
                appendOnce(votes[option], voterId);
        }
    };
}

TimelineAnnotations::Restore TimelineAnnotations::pollCloserSnapshot(const QString& roomId, const QString& pollId,
                                                                     const QString& pollEventId,
                                                                     const QString& closerId)
{
    QStringList added;
    // Only keys that lack the closer are noted. Had the user's close been stored earlier, undoing
    // a repeated one would otherwise take the earlier close away as well.
    for (const QString& key : keysOf(roomId, pollId, pollEventId))
        if (!pollClosers_.value(key).contains(closerId))
            added.append(key);
    return [this, added, closerId] {
        for (const QString& key : added)
            pollClosers_[key].remove(closerId);
    };
}

TimelineAnnotations::Restore TimelineAnnotations::taskStateSnapshot(const QString& roomId, const QString& taskId,
                                                                    const QString& taskEventId)
{
    std::vector<std::pair<QString, std::optional<TaskState>>> was;
    // An absent state is kept as nullopt, so the undo removes the entry instead of writing a
    // default one.
    for (const QString& key : keysOf(roomId, taskId, taskEventId))
        was.emplace_back(key, entryOf(taskStates_, key));
    return [this, was] {
        for (const auto& [key, state] : was)
            restoreEntry(taskStates_, key, state);
    };
}

void TimelineAnnotations::endRelayPass()
{
    // 2000 ids are kept, 2001 empty the set. Rereading is absorbed by the record calls, which skip
    // older times and known note ids.
    if (examined_.size() > 2000)
        examined_.clear();
}

void TimelineAnnotations::clear()
{
    // Every table goes, but the two callbacks stay, so the object can be filled again.
    reactionCounts_.clear();
    myReactionKeys_.clear();
    reactionSenders_.clear();
    examined_.clear();
    pollVotes_.clear();
    pollVoterNames_.clear();
    pollVoteTimes_.clear();
    pollClosers_.clear();
    taskStates_.clear();
    taskNotes_.clear();
}

} // namespace tessaly::core
