/*
 * Turns stored room events into Vietnamese notice texts and notice kinds. A membership event is
 * first read into a MembershipChange, whose previous values come from the event's own prev_content
 * or, if it has none, from content inferred out of the surrounding events. Text and kind both work
 * from that struct and test its fields in the same order, so they agree on what happened.
 * inferMissingMembershipPrevContent supplies the inferred content, keyed by event id, and the
 * formatting functions take it as inferredPrev.
 */
#include "core/rooms/room_event_texts.h"

#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

#include <QStringList>
#include <algorithm>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

// What the client and the library put in place of a body they could not decrypt.
const QStringList kUndecryptedMarkers = {
    QStringLiteral("unable to decrypt"),
    QStringLiteral("chưa thể giải mã"),
    QStringLiteral("has not sent us the session"),
    QStringLiteral("has not sent us the keys"),
    QStringLiteral("the sender has not sent"),
    QStringLiteral("m.megolm"),
    QStringLiteral("m.bad.encrypted"),
    QStringLiteral("decryption error"),
    QStringLiteral("unknown inbound session"),
    QStringLiteral("not sent us the session"),
    QStringLiteral("badencrypted"),
    QStringLiteral("olmerror"), // crypto::OlmError by name
    QStringLiteral("failed decrypting"),
    QStringLiteral("invalid mac"),
};

// A missing key and a JSON null both give none, so a name set to null equals one never set. Values
// that are not strings come back as their JSON text: the number 5 becomes "5".
std::optional<QString> textField(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

QString trimmedText(const Json& object, const char* key)
{
    return textField(object, key).value_or(QString()).trimmed();
}

// An empty object counts as absent, so an event with an empty prev_content can still use an
// inferred one.
bool isNonEmptyMap(const Json& object, const char* key)
{
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && it->is_object() && !it->empty();
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

bool hasExplicitPreviousMembership(const StoredEvent& event)
{
    return isNonEmptyMap(event.unsignedData, "prev_content") || isNonEmptyMap(event.content, "prev_content");
}

std::optional<QString> previousMembershipValue(const StoredEvent& event, const char* key)
{
    // The search goes key by key: if prev_content in the unsigned data lacks the key, the one in
    // the content is still asked.
    for (const Json* holder : {&event.unsignedData, &event.content}) {
        if (!isNonEmptyMap(*holder, "prev_content"))
            continue;
        if (auto value = textField(holder->at("prev_content"), key))
            return value;
    }
    return std::nullopt;
}

std::optional<QString> effectivePreviousValue(const StoredEvent& event, const char* key,
                                              const std::optional<Json>& inferredPrev)
{
    // Explicit and inferred content are never mixed. If the event's own prev_content has a
    // membership but no displayname, the previous name is none, even where the inferred content
    // has one.
    if (hasExplicitPreviousMembership(event) || !inferredPrev)
        return previousMembershipValue(event, key);
    return textField(*inferredPrev, key);
}

QString resolveMembershipName(const QString& userId, const std::optional<QString>& name,
                              const QString& fallback = QStringLiteral("Thành viên"))
{
    // Tries the given name, then the remembered one, then a cleaned form of the id. Dereferencing
    // name here relies on isRawOrInvalid being true for an empty optional.
    if (!DisplayNameSanitizer::isRawOrInvalid(name))
        return name->trimmed();
    if (const auto remembered = ViewerPeerIdentityStore::instance().get(userId);
        remembered && !DisplayNameSanitizer::isRawOrInvalid(remembered->displayName))
        return remembered->displayName.trimmed();
    return DisplayNameSanitizer::cleanMatrixId(userId, fallback);
}

QString resolveActorName(const StoredEvent& event, const QString& ownUserId, const platform::matrix::Room* room)
{
    const QString sender = fromStd(event.sender);
    // The test for an empty sender keeps an event without sender from being shown as the user's
    // own while ownUserId is empty too.
    if (!sender.isEmpty() && sender == ownUserId)
        return QStringLiteral("Bạn");
    std::optional<QString> current;
    // room may be null; the name then comes from the remembered identity or the id.
    if (room)
        if (const auto member = room->memberState(event.sender))
            current = textField(member->content, "displayname");
    return resolveMembershipName(sender, current, QStringLiteral("Một thành viên"));
}

// What a membership event changed, read once for the text and the notice kind.
struct MembershipChange {
    QString membership;
    QString targetId;
    std::optional<QString> previousMembership;
    std::optional<QString> previousName;
    std::optional<QString> previousAvatar;
    std::optional<QString> newName;
    std::optional<QString> newAvatar;

    // Compares optionals, so a missing name and an empty one count as different.
    bool nameChanged() const { return previousName != newName; }
    bool avatarChanged() const { return previousAvatar != newAvatar; }
};

MembershipChange readMembershipChange(const StoredEvent& event, const std::optional<Json>& inferredPrev)
{
    MembershipChange change;
    change.membership = textField(event.content, "membership").value_or(QString());
    // The state key names the member concerned. Without one the sender stands in, which makes the
    // change count as the member's own in formatMembershipChange.
    change.targetId = event.stateKey && !event.stateKey->empty() ? fromStd(*event.stateKey) : fromStd(event.sender);
    change.previousMembership = effectivePreviousValue(event, "membership", inferredPrev);
    change.previousName = effectivePreviousValue(event, "displayname", inferredPrev);
    change.previousAvatar = effectivePreviousValue(event, "avatar_url", inferredPrev);
    change.newName = textField(event.content, "displayname");
    change.newAvatar = textField(event.content, "avatar_url");
    return change;
}

QString describeDisplayNameChange(const MembershipChange& change, const QString& target)
{
    // A name of blanks only is treated as no name. The old name, where there is one, opens the
    // sentence, because target normally carries the new name already.
    const QString oldName = change.previousName.value_or(QString()).trimmed();
    const QString newName = change.newName.value_or(QString()).trimmed();
    if (!oldName.isEmpty() && !newName.isEmpty())
        return oldName + QStringLiteral(" đã đổi tên hiển thị thành ") + newName;
    if (!newName.isEmpty())
        return target + QStringLiteral(" đã đặt tên hiển thị thành ") + newName;
    if (!oldName.isEmpty())
        return oldName + QStringLiteral(" đã xoá tên hiển thị");
    // Reached when both names are blank but still differ, for example when a missing name becomes
    // an empty string.
    return target + QStringLiteral(" đã cập nhật tên hiển thị");
}

QString describeJoin(const MembershipChange& change, const QString& target)
{
    if (change.previousMembership == QStringLiteral("invite"))
        return target + QStringLiteral(" đã chấp nhận lời mời và tham gia nhóm");
    // An unknown previous membership differs from "join" too, so a join without any history reads
    // as a new one.
    if (change.previousMembership != QStringLiteral("join"))
        return target + QStringLiteral(" đã tham gia nhóm");
    // When name and avatar change in one event only the name is mentioned. membershipNoticeKind
    // uses the same order, and the two have to stay in step.
    if (change.nameChanged())
        return describeDisplayNameChange(change, target);
    if (change.avatarChanged())
        return target + QStringLiteral(" đã cập nhật ảnh đại diện");
    // A repeated join that changes nothing has no text; membershipNotificationBody turns the empty
    // string into none.
    return {};
}

// The previous membership decides what a leave means. After an invite it is a withdrawal when sent
// by another and a refusal when sent by the member; after a ban, sent by another, it lifts the
// ban; otherwise it is a removal or a departure.
QString describeLeave(const MembershipChange& change, const QString& target, const QString& actor, bool byAnother)
{
    if (change.previousMembership == QStringLiteral("invite"))
        return byAnother ? actor + QStringLiteral(" đã thu hồi lời mời của ") + target
                         : target + QStringLiteral(" đã từ chối lời mời vào nhóm");
    if (change.previousMembership == QStringLiteral("ban") && byAnother)
        return actor + QStringLiteral(" đã gỡ chặn cho ") + target;
    return byAnother ? actor + QStringLiteral(" đã xóa ") + target + QStringLiteral(" khỏi nhóm")
                     : target + QStringLiteral(" đã rời khỏi nhóm");
}

// The name and topic texts quote the new value, or say only that it changed.
QString describeRoomText(const QString& actor, const QString& value, const QString& changedTo, const QString& changed)
{
    return value.isEmpty() ? actor + changed : actor + changedTo + QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

bool isUndecryptedText(const QString& text)
{
    // The markers are stored in lower case, so the text has to be lowered before the search. An
    // empty text counts as undecrypted.
    const QString lower = text.toLower();
    return lower.isEmpty()
           || std::any_of(kUndecryptedMarkers.cbegin(), kUndecryptedMarkers.cend(),
                          [&](const QString& marker) { return lower.contains(marker); });
}

namespace {

std::vector<StoredEvent> firstOfEachId(std::vector<StoredEvent> events)
{
    std::vector<StoredEvent> out;
    for (StoredEvent& event : events) {
        // Events without an id are never taken for duplicates of each other, so all of them are
        // kept.
        const bool seen = !event.eventId.empty() && std::any_of(out.begin(), out.end(), [&](const StoredEvent& kept) {
            return kept.eventId == event.eventId;
        });
        if (!seen)
            out.push_back(std::move(event));
    }
    return out;
}

std::optional<std::size_t> indexOfId(const std::vector<StoredEvent>& events, const std::string& eventId)
{
    // Without this test an absent replaces_state, which arrives here as an empty string, would
    // match the first event that has no id.
    if (eventId.empty())
        return std::nullopt;
    const auto it = std::find_if(events.begin(), events.end(),
                                 [&](const StoredEvent& event) { return event.eventId == eventId; });
    return it == events.end() ? std::nullopt : std::optional<std::size_t>(it - events.begin());
}

// Known events keep their order; a new one lands just before the first known
// event that follows it among the incoming ones, else after the last merged.
std::vector<StoredEvent> mergeIncoming(std::vector<StoredEvent> known, const std::vector<StoredEvent>& incoming)
{
    std::size_t insertAt = known.size();
    // With known A, B, D and incoming B, C, D: B is replaced at index 1 and insertAt becomes 2; C
    // is new, D follows it and sits at 2, so C goes in there; D, now at 3, is replaced. The result
    // is A, B, C, D.
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const StoredEvent& event = incoming[i];
        if (const auto j = indexOfId(known, event.eventId)) {
            // The incoming copy wins over the known one but takes its place, so the order does not
            // change.
            known[*j] = event;
            insertAt = *j + 1;
            continue;
        }
        std::size_t at = insertAt;
        for (std::size_t k = i + 1; k < incoming.size(); ++k) {
            if (const auto later = indexOfId(known, incoming[k].eventId)) {
                at = *later;
                break;
            }
        }
        known.insert(known.begin() + static_cast<std::ptrdiff_t>(at), event);
        // Moves past the inserted event, so a run of new events keeps its incoming order.
        insertAt = at + 1;
    }
    return known;
}

// Checks type and state key, so a replaces_state id that leads to another kind of event or another
// member is not used.
bool isMemberEventOf(const StoredEvent& event, const std::string& stateKey)
{
    return event.type == "m.room.member" && event.stateKey && *event.stateKey == stateKey;
}

} // namespace

InferredPrevContent inferMissingMembershipPrevContent(const std::vector<StoredEvent>& newestFirst,
                                                      const std::vector<StoredEvent>& incomingOldestFirst)
{
    // The known events arrive newest first and are reversed, because the walk below must meet a
    // member's older state before the newer one. Duplicates go before the merge, since indexOfId
    // finds only the first event with an id.
    const std::vector<StoredEvent> merged = mergeIncoming(
        firstOfEachId(std::vector<StoredEvent>(newestFirst.rbegin(), newestFirst.rend())), firstOfEachId(incomingOldestFirst));
    InferredPrevContent result;
    // Holds the content of the latest member event met so far for each state key.
    QHash<QString, Json> lastContent;
    for (const StoredEvent& event : merged) {
        if (event.type != "m.room.member" || !event.stateKey || event.stateKey->empty())
            continue;
        const QString stateKey = fromStd(*event.stateKey);
        std::optional<Json> previous;
        const std::string replaced = textField(event.unsignedData, "replaces_state").value_or(QString()).toStdString();
        const auto replacedAt = indexOfId(merged, replaced);
        // An event named by replaces_state takes precedence over the last one met in the walk, as
        // the list may have gaps. Comparing addresses keeps an event that names itself from
        // becoming its own previous state.
        if (replacedAt && &merged[*replacedAt] != &event && isMemberEventOf(merged[*replacedAt], *event.stateKey))
            previous = merged[*replacedAt].content;
        else if (const auto it = lastContent.constFind(stateKey); it != lastContent.constEnd())
            previous = *it;
        // Events with their own prev_content get no entry, but their content is still remembered
        // below for the events that follow.
        if (previous && !hasExplicitPreviousMembership(event))
            result.insert(fromStd(event.eventId), *previous);
        // Must come after the lookup, or each event would find its own content as the previous
        // one. With a leave followed by a join of the same member, the join gets the leave's
        // content.
        lastContent.insert(stateKey, event.content);
    }
    return result;
}

QString formatMembershipChange(const StoredEvent& event, const std::optional<Json>& inferredPrev, const QString& ownUserId,
                               const platform::matrix::Room* room)
{
    const MembershipChange change = readMembershipChange(event, inferredPrev);
    // A leave or ban often carries no displayname, so the previous name is used then. A new name
    // that is present but invalid does not lead back to the previous one; resolveMembershipName
    // goes on to the remembered name.
    const QString target = resolveMembershipName(change.targetId, change.newName ? change.newName : change.previousName);
    const QString actor = resolveActorName(event, ownUserId, room);
    const QString sender = fromStd(event.sender);
    // True only when both ids are known and differ, so an event without a sender is worded as the
    // member's own change.
    const bool byAnother = !sender.isEmpty() && !change.targetId.isEmpty() && sender != change.targetId;
    if (change.membership == QStringLiteral("join"))
        return describeJoin(change, target);
    if (change.membership == QStringLiteral("invite"))
        return byAnother ? actor + QStringLiteral(" đã mời ") + target + QStringLiteral(" vào nhóm")
                         : target + QStringLiteral(" đã được mời vào nhóm");
    if (change.membership == QStringLiteral("leave"))
        return describeLeave(change, target, actor, byAnother);
    if (change.membership == QStringLiteral("ban"))
        return byAnother ? actor + QStringLiteral(" đã chặn ") + target + QStringLiteral(" khỏi nhóm")
                         : target + QStringLiteral(" đã bị chặn khỏi nhóm");
    if (change.membership == QStringLiteral("knock"))
        return target + QStringLiteral(" đã gửi yêu cầu tham gia nhóm");
    return target + QStringLiteral(" đã cập nhật trạng thái thành viên");
}

std::optional<QString> membershipNotificationBody(const StoredEvent& event, const std::optional<Json>& inferredPrev,
                                                  const QString& ownUserId, const platform::matrix::Room* room)
{
    // Testing the kind alone would not do, since joinLeave also covers a member's own departure.
    // Together the tests let through new joins, including accepted invites, but not name or avatar
    // changes.
    if (event.type != "m.room.member" || readMembershipChange(event, inferredPrev).membership != QStringLiteral("join")
        || membershipNoticeKind(event, inferredPrev) != SystemNoticeKind::joinLeave)
        return std::nullopt;
    const QString text = formatMembershipChange(event, inferredPrev, ownUserId, room);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

SystemNoticeKind membershipNoticeKind(const StoredEvent& event, const std::optional<Json>& inferredPrev)
{
    const MembershipChange change = readMembershipChange(event, inferredPrev);
    if (change.membership == QStringLiteral("join")) {
        // As in describeJoin, an unknown previous membership counts as a new join.
        if (change.previousMembership != QStringLiteral("join"))
            return SystemNoticeKind::joinLeave;
        if (change.nameChanged())
            return SystemNoticeKind::displayNameChange;
        return change.avatarChanged() ? SystemNoticeKind::avatarChange : SystemNoticeKind::other;
    }
    static const QStringList stayedOut{QStringLiteral("leave"), QStringLiteral("invite"), QStringLiteral("ban")};
    // Only a member's own departure counts. A removal has another sender, and a refused invite has
    // "invite" as its previous membership, so both give other. An unknown previous membership
    // becomes an empty string, which is not in the list, so that leave still counts.
    const bool ownLeave = change.membership == QStringLiteral("leave")
                          && !stayedOut.contains(change.previousMembership.value_or(QString()))
                          && fromStd(event.sender) == change.targetId;
    return ownLeave ? SystemNoticeKind::joinLeave : SystemNoticeKind::other;
}

// Returns an empty string for event types it has no text for. Only membership events use
// inferredPrev.
QString eventDescription(const StoredEvent& event, const std::optional<Json>& inferredPrev, const QString& ownUserId,
                         const platform::matrix::Room* room)
{
    const std::string& type = event.type;
    if (type == "m.room.create")
        return QStringLiteral("🎉 Nhóm trò chuyện đã được tạo");
    if (type == "m.room.member")
        return formatMembershipChange(event, inferredPrev, ownUserId, room);
    if (type == "m.sticker")
        return QStringLiteral("✨ Nhãn dán");
    if (type == "m.call.invite")
        return QStringLiteral("📞 Cuộc gọi thoại/video");
    if (type == "m.call.answer")
        return QStringLiteral("📞 Đã trả lời cuộc gọi");
    if (type == "m.call.reject")
        return QStringLiteral("📞 Cuộc gọi bị từ chối");
    if (type == "m.call.hangup")
        return QStringLiteral("📞 Cuộc gọi đã kết thúc");
    if (type == "m.call.member" || type == "org.matrix.msc3401.call.member")
        return QStringLiteral("📞 Cuộc gọi nhóm");
    if (type == "m.reaction")
        return QStringLiteral("❤️ Bày tỏ cảm xúc");
    // Filters before the actor's name is resolved, so other types cost no lookup. A type added
    // below has to be listed here too, or it never gets there.
    if (type != "m.room.name" && type != "m.room.avatar" && type != "m.room.topic" && type != "m.room.encryption")
        return {};
    const QString actor = resolveActorName(event, ownUserId, room);
    if (type == "m.room.name")
        return describeRoomText(actor, trimmedText(event.content, "name"), QStringLiteral(" đã đổi tên nhóm thành "),
                                QStringLiteral(" đã đổi tên nhóm"));
    if (type == "m.room.topic")
        return describeRoomText(actor, trimmedText(event.content, "topic"), QStringLiteral(" đã đổi chủ đề nhóm thành "),
                                QStringLiteral(" đã cập nhật chủ đề nhóm"));
    if (type == "m.room.avatar")
        return actor + QStringLiteral(" đã cập nhật ảnh đại diện nhóm");
    // Only m.room.encryption is left at this point, by the filter above.
    return QStringLiteral("🔒 ") + actor + QStringLiteral(" đã bật mã hóa đầu cuối E2EE");
}

} // namespace tessaly::core
