/*
 * Picks which stored events may stand for a room's last message and turns such an event into
 * readable text. isPreviewCandidate handles the special case of edits and leaves the rest to
 * isPreviewEvent; resolveCachedOrEventPlaintext finds the text, and formatLastMessagePreview
 * flattens text into one line. Edits have a path of their own: collectLatestEdits chooses one
 * accepted edit per message, and isUnappliedEdit tests an edit event against that choice. Nothing
 * is kept between calls here, but the plaintext lookup also reads the process-wide store of
 * decrypted bodies.
 */
#include "core/rooms/list/room_preview.h"

#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/message_text.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/utils/json_fields.h"
#include "core/utils/html_unescape_util.h"
#include "core/veska/matrix_poll.h"
#include "platform/matrix/event_redaction.h"
#include "platform/matrix/sync_changes.h"
#include "platform/matrix/timeline.h"

#include <QRegularExpression>
#include <array>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

const std::string kGroupCallMember = "org.matrix.msc3401.call.member";

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* needle) { return text.contains(QString::fromUtf8(needle)); });
}

bool isSocialEvent(const StoredEvent& event)
{
    if (event.type.starts_with("app.social."))
        return true;
    if (!event.content.is_object())
        return false;
    for (const char* key : {"im.veska.social.post", "im.veska.social.comment", "im.veska.social.story"})
        if (event.content.contains(key))
            return true;
    return false;
}

// The room list shows no markup: breaks and block ends become spaces, tags go.
QString stripMarkup(QString text)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("</(p|div|li)>"), QRegularExpression::CaseInsensitiveOption);
    // Breaks must turn into spaces before the tags are stripped, or the words around them would
    // join: "one", a break and "two" would read "onetwo".
    text.replace(lineBreak, QStringLiteral(" "));
    text.replace(blockEnd, QStringLiteral(" "));
    return HtmlUnescapeUtil::stripTags(text);
}

QString contentPlainText(const Json& content)
{
    // Content that claims HTML but has no formatted_body string falls through to the plain body.
    if (json_fields::stringMember(content, "format") == QStringLiteral("org.matrix.custom.html"))
        if (const auto formatted = json_fields::stringMember(content, "formatted_body"))
            return stripMarkup(*formatted);
    return json_fields::textOf(content, "body");
}

// How far decryption proved who sent an event, weakest first.
// A device its owner's identity does not sign is known but may be the server's.
enum class SenderProof { mismatched, clear, unconfirmed, unsignedDevice, confirmed };

// Ranks one item for the comparison in collectLatestEdits, which relies on the order of the
// SenderProof values.
SenderProof senderProofOf(const TimelineItem& item)
{
    using platform::matrix::crypto::SenderTrust;
    // This tests the event as it was received, not its decrypted form, so a readable encrypted
    // message is still ranked by its sender trust.
    if (item.event.type != "m.room.encrypted")
        return SenderProof::clear;
    // An encrypted event without a decryption result or a trust value ranks lowest, even below an
    // event sent in clear.
    if (!item.decrypted || !item.decrypted->senderTrust)
        return SenderProof::mismatched;
    switch (*item.decrypted->senderTrust) {
    case SenderTrust::verified:
    case SenderTrust::unverified:
        return SenderProof::confirmed;
    case SenderTrust::unsignedDevice:
        return SenderProof::unsignedDevice;
    case SenderTrust::unknownDevice:
    case SenderTrust::unauthenticated:
        return SenderProof::unconfirmed;
    case SenderTrust::senderMismatch:
        break;
    }
    return SenderProof::mismatched;
}

} // namespace

bool isNonBumpingMemberEvent(const StoredEvent& event)
{
    if (event.type != "m.room.member")
        return false;
    // A kick also arrives as "leave", only sent by someone else, so leaving and being removed both
    // match.
    const auto membership = json_fields::stringMember(event.content, "membership");
    return membership == QStringLiteral("leave") || membership == QStringLiteral("ban");
}

bool isPrimaryConversationEvent(const std::string& type)
{
    static const std::array<std::string, 7> primary{"m.room.message", "m.room.encrypted", "m.sticker",
                                                    "m.call.invite",  "m.call.answer",    "m.call.reject",
                                                    "m.call.hangup"};
    return type == kGroupCallMember || std::find(primary.begin(), primary.end(), type) != primary.end();
}

bool isPreviewEvent(const StoredEvent& event, const std::optional<Json>& inferredPrev)
{
    if (isSocialEvent(event))
        return false;
    if (platform::matrix::isEncryptedAnnotation(event))
        return false;
    // The "type" read here is a key inside the content, not the event's own type; a message
    // without that key passes.
    if (event.type == "m.room.message" || event.type == "m.room.encrypted")
        return json_fields::stringMember(event.content, "type") != QStringLiteral("poll_vote");
    if (event.type == "m.room.member") {
        // The previous membership carried by the event itself wins; the inferred one only fills
        // the gap when the event has none.
        std::optional<QString> previous = memberPrevValue(event, "membership");
        if (!previous && inferredPrev)
            previous = json_fields::stringMember(*inferredPrev, "membership");
        // A join that follows a join is a profile change, such as a new display name, and not an
        // arrival.
        if (json_fields::stringMember(event.content, "membership") == QStringLiteral("join")
            && previous == QStringLiteral("join"))
            return false;
        // Other membership changes qualify only when a sentence can be formed for them, so the
        // preview is not left blank.
        return !formatMembershipChange(event, inferredPrev, QString()).isEmpty();
    }
    static const std::array<std::string, 5> stateTypes{"m.room.create", "m.room.name", "m.room.avatar",
                                                       "m.room.topic", "m.room.encryption"};
    return isPrimaryConversationEvent(event.type) ||
           std::find(stateTypes.begin(), stateTypes.end(), event.type) != stateTypes.end();
}

bool isPreviewCandidate(const StoredEvent& event, const StoredEvent* lastEvent, const std::optional<Json>& inferredPrev)
{
    if (const auto target = editTarget(event)) {
        // With $B as the last event, an edit of $A is refused, while an edit of $B, or an edit
        // that is itself the last event, goes on to the general check. Without a last event no
        // edit gets through.
        const bool isLast = lastEvent && lastEvent->eventId == event.eventId;
        if (!isLast && !(lastEvent && *target == lastEvent->eventId))
            return false;
    }
    return isPreviewEvent(event, inferredPrev);
}

std::optional<std::string> editTarget(const StoredEvent& event)
{
    const Json& relation = json_fields::objectMember(event.content, "m.relates_to");
    if (json_fields::stringMember(relation, "rel_type") != QStringLiteral("m.replace"))
        return std::nullopt;
    // A replace relation without a string event id counts as no edit, so callers treat that event
    // as an ordinary message.
    if (const auto target = json_fields::stringMember(relation, "event_id"))
        return target->toStdString();
    return std::nullopt;
}

QString eventPlainText(const StoredEvent& event)
{
    // An edit without m.new_content falls back to its outer body, which by Matrix convention
    // starts with "* "; resolveCachedOrEventPlaintext removes that prefix.
    if (editTarget(event) && event.content.contains("m.new_content"))
        return contentPlainText(event.content["m.new_content"]);
    return contentPlainText(event.content);
}

RoomEdits collectLatestEdits(const std::vector<TimelineItem>& items)
{
    struct Original {
        std::string sender;
        SenderProof proof;
    };
    // The originals are gathered in a pass of their own because an edit may come before its
    // message when the items run newest first.
    QHash<QString, Original> originals;
    for (const TimelineItem& item : items)
        if (const StoredEvent& event = event_fields::effectiveEvent(item); !editTarget(event))
            originals.insert(QString::fromStdString(event.eventId), {event.sender, senderProofOf(item)});
    RoomEdits edits;
    for (const TimelineItem& item : items) {
        const StoredEvent& event = event_fields::effectiveEvent(item);
        const auto target = editTarget(event);
        // A redacted edit, or one without new content, must not replace the message's text.
        if (!target || event.unsignedData.contains("redacted_because") || !event.content.contains("m.new_content"))
            continue;
        const QString targetId = QString::fromStdString(*target);
        // Only the author's own edits of a message at hand count.
        const auto original = originals.constFind(targetId);
        if (original == originals.cend() || original->sender != event.sender)
            continue;
        // With a confirmed original, an edit in clear or from an unsigned device is only recorded
        // as unconfirmed; with an original in clear, a confirmed edit is applied. An id can end up
        // in both results when its message has edits of both kinds.
        if (senderProofOf(item) < original->proof) {
            edits.unconfirmed.insert(targetId);
            continue;
        }
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(event.originServerTs);
        // Of edits stamped 1000 and 2000 the second stays, whichever comes first in the list. On
        // equal stamps the one met first is kept.
        if (const auto known = edits.latest.constFind(targetId); known != edits.latest.cend() && known->timestamp >= at)
            continue;
        edits.latest.insert(targetId,
                            {QString::fromStdString(event.eventId), cleanQuoteFallback(eventPlainText(event)), at});
    }
    return edits;
}

bool isUnappliedEdit(const StoredEvent& event, const LatestEdits& edits)
{
    const auto target = editTarget(event);
    if (!target)
        return false;
    const auto edit = edits.constFind(QString::fromStdString(*target));
    // If $e1 and $e2 both edit a message and $e2 was accepted as the latest, this gives true for
    // $e1 and false for $e2. An edit whose target has no accepted edit is unapplied too.
    return edit == edits.cend() || edit->editEventId != QString::fromStdString(event.eventId);
}

QString formatLastMessagePreview(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Polls are looked for in the raw text, before quote and markup removal can alter the data the
    // parser needs.
    if (containsAny(text, {"[POLL_DATA]:", "\"type\":\"poll\"", "{\"poll\":{"})) {
        const auto poll = MatrixPoll::parseFromMessageBody(text, QString(), QString(), QString(),
                                                           QDateTime::currentDateTime());
        // A poll that cannot be parsed, or has no question, still gets a generic label instead of
        // showing its raw data.
        return poll && !poll->question.isEmpty() ? QStringLiteral("📊 [Bình chọn] ") + poll->question
                                                  : QStringLiteral("📊 [Bình chọn mới]");
    }
    QString line = cleanQuoteFallback(text);
    if (containsHtmlMarkup(line))
        line = stripMarkup(line);
    // Line breaks and runs of spaces collapse here, so "a", a newline and "b" become "a b".
    return line.simplified();
}

QString resolveCachedOrEventPlaintext(const StoredEvent& event, const QHash<QString, QString>* decryptedBodies)
{
    // Redaction is checked first, because a body decrypted earlier may still be cached and must
    // not reappear.
    if (event.unsignedData.contains("redacted_because"))
        return QStringLiteral("Tin nhắn đã bị thu hồi");
    const QString eventId = QString::fromStdString(event.eventId);
    // An empty body or a placeholder for undecrypted text counts as missing, so it cannot hide a
    // real body found in a later source.
    const auto usable = [](const std::optional<QString>& body) {
        return body && !body->isEmpty() && !isUndecryptedText(*body);
    };
    if (decryptedBodies) {
        if (const auto cached = decryptedBodies->constFind(eventId); cached != decryptedBodies->cend() && usable(*cached))
            return *cached;
    }
    if (const auto stored = LocalDecryptedMessageStore::instance().getDecryptedBody(eventId); usable(stored))
        return *stored;
    const QString text = eventPlainText(event);
    // Only edits lose the prefix: "* hello" becomes "hello", while an ordinary message that starts
    // with an asterisk keeps it.
    if (editTarget(event) && text.startsWith(QStringLiteral("* ")))
        return text.mid(2).trimmed();
    return text;
}

} // namespace tessaly::core
