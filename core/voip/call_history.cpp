/*
 * Rebuilds a call history from Matrix call events. fromMatrix reduces an event's content to the
 * few values needed; projectCallHistory then removes duplicate copies, groups the events by room
 * and call id, and lets each CallGroup condense its events into one record. Inside a group the
 * invite is chosen first, then the answer, then the ending, because each choice limits who may
 * have sent the next. Groups hold pointers into the caller's event vector, so that vector must
 * stay unchanged during the projection. Records come in the order their calls first appear, not by
 * time.
 */
#include "core/voip/call_history.h"

#include "core/utils/json_fields.h"

#include <QHash>
#include <cmath>
#include <utility>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;
using json_fields::stringMember;
using Key = std::pair<QString, QString>;

bool isSdpSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// The first media section of that kind, from the character after its name;
// -1 when the SDP has none. A section starts a line and its name is followed
// by white space.
qsizetype mediaSection(const QString& sdp, QLatin1StringView name)
{
    for (qsizetype at = sdp.indexOf(name); at >= 0; at = sdp.indexOf(name, at + 1)) {
        // Text such as "m=video" in the middle of a line is no section, so the search goes on one
        // character further.
        const bool lineStart = at == 0 || sdp[at - 1] == u'\r' || sdp[at - 1] == u'\n';
        const qsizetype after = at + name.size();
        if (lineStart && after < sdp.size() && isSdpSpace(sdp[after]))
            return after;
    }
    return -1;
}

// Whether the media section from `at` to the next one is marked bundle-only.
bool isBundleOnly(const QString& sdp, qsizetype at)
{
    // The section ends before the next line that starts with "m=", or with the text, so a marker
    // in a later section does not count for this one.
    const qsizetype next = sdp.indexOf(QLatin1StringView("\nm="), at);
    const QStringView section = QStringView(sdp).sliced(at, (next < 0 ? sdp.size() : next) - at);
    // Splitting at the line feed leaves the carriage return of a CRLF ending on the line; trimming
    // removes it before the comparison.
    for (const QStringView line : section.split(u'\n'))
        if (line.trimmed() == u"a=bundle-only")
            return true;
    return false;
}

// Port 0 disables a section, so such a first video section makes a voice
// call; a bundle-only section of an offer has port 0 and is active all the same.
std::optional<bool> offersVideo(const Json& content)
{
    const auto offer = content.find("offer");
    if (offer == content.end())
        return std::nullopt;
    const std::optional<QString> sdp = stringMember(*offer, "sdp");
    if (!sdp)
        return std::nullopt;
    if (qsizetype at = mediaSection(*sdp, QLatin1StringView("m=video")); at >= 0) {
        // Cuts out the port, the first word after the section name. "m=video 9 ..." gives "9" and
        // a video call; "m=video 0 ..." gives a voice call unless the section is bundle-only.
        while (at < sdp->size() && isSdpSpace(sdp->at(at)))
            ++at;
        qsizetype end = at;
        while (end < sdp->size() && !isSdpSpace(sdp->at(end)))
            ++end;
        return QStringView(*sdp).sliced(at, end - at) != u"0" || isBundleOnly(*sdp, end);
    }
    // Audio without video is a definite voice call; with neither section the kind stays unknown.
    if (mediaSection(*sdp, QLatin1StringView("m=audio")) >= 0)
        return false;
    return std::nullopt;
}

// Clients report the length in seconds or, above 100000, in milliseconds.
std::optional<std::chrono::milliseconds> reportedDuration(const Json& content)
{
    auto value = content.find("duration");
    // The second key is tried only when the first is missing or null. A "duration" of another
    // type, such as text, ends with no duration.
    if (value == content.end() || value->is_null())
        value = content.find("call_duration");
    if (value == content.end() || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (!(number > 0))
        return std::nullopt;
    // The upper limit leaves room for the multiplication by 1000 below.
    const std::optional<qint64> whole = json_fields::wholeNumberWithin(std::round(number), 1, INT64_MAX / 1000);
    if (!whole)
        return std::nullopt;
    // 65 is taken as seconds and gives 65000 ms, 100000 is still seconds, and 100001 is already
    // milliseconds.
    return std::chrono::milliseconds(number > 100000 ? *whole : *whole * 1000);
}

bool isOneOf(const QString& text, std::initializer_list<const char16_t*> values)
{
    for (const char16_t* value : values)
        if (text == QStringView(value))
            return true;
    return false;
}

// An absent id matches nobody. A false result therefore does not prove that someone else sent the
// event, which is why callers also test whether me_ or peer_ is set.
bool same(const QString& sender, const std::optional<QString>& id)
{
    return id && sender == *id;
}

bool earlier(const CallHistoryEvent& a, const CallHistoryEvent& b)
{
    // The event id breaks ties, so events with equal timestamps give the same choice whatever
    // their input order.
    if (a.timestamp != b.timestamp)
        return a.timestamp < b.timestamp;
    return a.eventId < b.eventId;
}

void keepEarliest(const CallHistoryEvent*& kept, const CallHistoryEvent& candidate)
{
    if (!kept || earlier(candidate, *kept))
        kept = &candidate;
}

// The events of one call, in input order.
class CallGroup {
public:
    CallGroup(const std::optional<QString>& me, const std::optional<QString>& peer) : me_(me), peer_(peer) {}

    void add(const CallHistoryEvent& event) { events_.push_back(&event); }
    ProjectedCallHistory project() const;

private:
    bool isValidAnswerSender(const CallHistoryEvent* invite, const QString& sender) const;
    bool isTrustedTerminalSender(const CallHistoryEvent* invite, const QString& sender,
                                 const CallHistoryEvent* answer) const;
    CallHistoryOutcome outcomeOf(const CallHistoryEvent* invite, const CallHistoryEvent& anchor,
                                 const CallHistoryEvent* answer, const CallHistoryEvent* terminal,
                                 bool connected) const;

    std::optional<QString> me_;
    std::optional<QString> peer_;
    std::vector<const CallHistoryEvent*> events_;
};

// Decides whether a sender can have answered this call. Without an invite, a known peer limits it
// to the two parties, and otherwise anyone is accepted.
bool CallGroup::isValidAnswerSender(const CallHistoryEvent* invite, const QString& sender) const
{
    if (!invite)
        return !peer_ || same(sender, peer_) || same(sender, me_);
    const QString& caller = invite->sender;
    const bool callerIsMe = same(caller, me_);
    if (peer_) {
        if (callerIsMe)
            return same(sender, peer_);
        return same(caller, peer_) && same(sender, me_);
    }
    // Without a known peer, my own call, or a call seen without knowing me, can be answered by
    // anyone but the caller; somebody else's call only by me.
    if (callerIsMe || !me_)
        return sender != caller;
    return same(sender, me_);
}

// Decides whose hangup or reject may end the call. The accepted answer is an input, so it must be
// chosen before this is asked.
bool CallGroup::isTrustedTerminalSender(const CallHistoryEvent* invite, const QString& sender,
                                        const CallHistoryEvent* answer) const
{
    if (!invite) {
        if (peer_)
            return same(sender, peer_) || same(sender, me_);
        return !answer || sender == answer->sender;
    }
    const QString& caller = invite->sender;
    if (peer_)
        return sender == caller || same(sender, peer_) || same(sender, me_);
    if (same(caller, me_))
        return !answer || sender == caller || sender == answer->sender;
    return sender == caller || same(sender, me_);
}

CallHistoryOutcome CallGroup::outcomeOf(const CallHistoryEvent* invite, const CallHistoryEvent& anchor,
                                        const CallHistoryEvent* answer, const CallHistoryEvent* terminal,
                                        bool connected) const
{
    // An ending dated before the invite cannot belong to it, so nothing is concluded from it.
    if (!terminal || terminal->timestamp < anchor.timestamp)
        return CallHistoryOutcome::unknown;
    // The checks run from the strongest sign to the weakest: a reject decides alone, then
    // technical reasons, and only then whether the call was connected.
    if (terminal->type == u"m.call.reject")
        return CallHistoryOutcome::rejected;
    const QString reason = terminal->reason.value_or(QString());
    if (isOneOf(reason, {u"ice_failed", u"ice_timeout"}))
        return CallHistoryOutcome::interrupted;
    if (isOneOf(reason, {u"user_media_failed", u"unknown_error"}))
        return CallHistoryOutcome::failed;
    if (connected && reason == u"user_hangup")
        return CallHistoryOutcome::ended;
    // Past this point the call has an invite and no accepted answer, which the remaining outcomes
    // presuppose.
    if (answer || !invite)
        return CallHistoryOutcome::unknown;
    if (reason == u"invite_timeout") {
        if (!me_)
            return CallHistoryOutcome::unknown;
        return same(invite->sender, me_) ? CallHistoryOutcome::unanswered : CallHistoryOutcome::missed;
    }
    // Only the caller can cancel; a hangup by the other side before any answer stays unknown.
    if (reason == u"user_hangup" && terminal->sender == invite->sender)
        return CallHistoryOutcome::canceled;
    return CallHistoryOutcome::unknown;
}

ProjectedCallHistory CallGroup::project() const
{
    const CallHistoryEvent* first = nullptr;
    const CallHistoryEvent* invite = nullptr;
    for (const CallHistoryEvent* event : events_) {
        keepEarliest(first, *event);
        if (event->type == u"m.call.invite")
            keepEarliest(invite, *event);
    }
    // A separate pass, since the invite may come after the answer in the input and has to be known
    // before senders are judged.
    const CallHistoryEvent* answer = nullptr;
    for (const CallHistoryEvent* event : events_)
        if (event->type == u"m.call.answer" && isValidAnswerSender(invite, event->sender))
            keepEarliest(answer, *event);
    const CallHistoryEvent* terminal = nullptr;
    for (const CallHistoryEvent* event : events_)
        if ((event->type == u"m.call.hangup" || event->type == u"m.call.reject") &&
            isTrustedTerminalSender(invite, event->sender, answer))
            keepEarliest(terminal, *event);

    // Without an invite the earliest event gives the record its id and time. first is set because
    // projectCallHistory adds an event to each group it creates.
    const CallHistoryEvent& anchor = invite ? *invite : *first;
    // The answer must lie between invite and ending, equal times included. Invite at 10:00, answer
    // at 10:01 and hangup at 10:05 are connected; an answer at 10:06 is not.
    const bool connected = answer && terminal && answer->timestamp <= terminal->timestamp &&
                           (!invite || answer->timestamp >= invite->timestamp);
    ProjectedCallHistory record{.roomId = anchor.roomId, .eventId = anchor.eventId, .timestamp = anchor.timestamp};
    if (invite) {
        record.callerId = invite->sender;
        record.isVideo = invite->isVideo;
        if (me_)
            record.direction = same(invite->sender, me_) ? CallHistoryDirection::outgoing
                                                           : CallHistoryDirection::incoming;
    }
    record.outcome = outcomeOf(invite, anchor, answer, terminal, connected);
    // The length is what the ending event reported, not the time between answer and ending, so a
    // connected call may have none.
    if (connected)
        record.duration = terminal->duration;
    return record;
}

// The key's slot; a new key takes the next one.
qsizetype slotOf(QHash<Key, qsizetype>& index, const Key& key, qsizetype next)
{
    // A result equal to next tells the caller that the key is new and that it must append an
    // element now, or later slots would no longer match.
    auto it = index.find(key);
    if (it == index.end())
        it = index.insert(key, next);
    return *it;
}

// Treats an empty id like a missing one, so an event with an empty sender is not mistaken for me
// or the peer.
std::optional<QString> present(const std::optional<QString>& id)
{
    return id && !id->isEmpty() ? id : std::nullopt;
}

} // namespace

CallHistoryEvent CallHistoryEvent::fromMatrix(const Json& content, const QString& eventId, bool isRedacted,
                                              const QString& roomId, const QString& sender,
                                              const QDateTime& timestamp, const QString& type)
{
    CallHistoryEvent event{.roomId = roomId,
                           .eventId = eventId,
                           .sender = sender,
                           .type = type,
                           .timestamp = timestamp,
                           .isRedacted = isRedacted};
    // Returns without a call id, so the event joins no call, yet its room and event id remain for
    // the removal of duplicates.
    if (isRedacted || !content.is_object())
        return event;
    if (std::optional<QString> callId = stringMember(content, "call_id"); callId && !callId->isEmpty())
        event.callId = std::move(callId);
    // Reasons outside this list are dropped, so unfamiliar text counts as no reason given.
    if (std::optional<QString> reason = stringMember(content, "reason");
        reason && isOneOf(*reason, {u"user_hangup", u"invite_timeout", u"ice_failed", u"ice_timeout",
                                     u"user_media_failed", u"unknown_error"}))
        event.reason = std::move(reason);
    if (type == u"m.call.invite")
        event.isVideo = offersVideo(content);
    event.duration = reportedDuration(content);
    return event;
}

std::vector<ProjectedCallHistory> projectCallHistory(const std::vector<CallHistoryEvent>& events,
                                                     const std::optional<QString>& currentUserId,
                                                     const std::optional<QString>& peerUserId)
{
    // A later copy replaces an earlier one in its place, unless a redacted copy is stored.
    QHash<Key, qsizetype> positions;
    std::vector<const CallHistoryEvent*> unique;
    for (const CallHistoryEvent& event : events) {
        // For copies in the order normal, redacted, normal, the second replaces the first and the
        // third is ignored, so the event stays redacted.
        const qsizetype at = slotOf(positions, Key(event.roomId, event.eventId), qsizetype(unique.size()));
        if (at == qsizetype(unique.size()))
            unique.push_back(&event);
        else if (!unique[at]->isRedacted)
            unique[at] = &event;
    }
    const std::optional<QString> me = present(currentUserId);
    const std::optional<QString> peer = present(peerUserId);
    QHash<Key, qsizetype> groupIndex;
    std::vector<CallGroup> groups;
    for (const CallHistoryEvent* event : unique) {
        // This filter has to follow the removal of duplicates: dropping redacted copies earlier
        // would let a readable copy of the same event back in.
        if (event->isRedacted || !event->callId ||
            !isOneOf(event->type, {u"m.call.invite", u"m.call.answer", u"m.call.reject", u"m.call.hangup"}))
            continue;
        // The room is part of the key, so the same call id in two rooms makes two calls. The
        // stored slots are indexes, which stay valid while the vector grows.
        const qsizetype at = slotOf(groupIndex, Key(event->roomId, *event->callId), qsizetype(groups.size()));
        if (at == qsizetype(groups.size()))
            groups.emplace_back(me, peer);
        groups[at].add(*event);
    }
    std::vector<ProjectedCallHistory> records;
    records.reserve(groups.size());
    for (const CallGroup& group : groups)
        records.push_back(group.project());
    return records;
}

} // namespace tessaly::core
