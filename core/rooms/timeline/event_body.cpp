// The text and the kind of one timeline event.
#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/event_media.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/message_text.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/utils/html_unescape_util.h"

#include <QRegularExpression>

namespace tessaly::core {

using namespace event_fields;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

namespace {

const QString kUndecryptable = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");

// Given the effective event, this tells whether the content is still unread, whereas
// arrivedEncrypted looks at the event as received and stays true after decryption.
bool stillEncrypted(const StoredEvent& event)
{
    return event.type == "m.room.encrypted";
}

// The decrypted-event caches hold what decryption gave; a clear event is
// read again at no cost, and keeping it there would push decrypted ones out.
bool arrivedEncrypted(const TimelineItem& item)
{
    return item.event.type == "m.room.encrypted";
}

// A key of another sender's device makes whatever was kept of the event a forgery.
void forgetKept(const TimelineItem& item, ProjectionContext& context)
{
    // Both copies go, since one left in the decrypted store would be served again by
    // computeMessageBody once the caches miss.
    const QString id = text(effectiveEvent(item).eventId);
    if (context.caches)
        context.caches->forget(id);
    if (context.decryptedStore)
        context.decryptedStore->removeDecryptedBody(id);
}

// "m.sticker" for stickers, else the content's msgtype; an event still
// encrypted without one is unreadable so far, anything else plain text.
QString messageTypeOf(const StoredEvent& event)
{
    if (event.type == "m.sticker")
        return QStringLiteral("m.sticker");
    if (const auto msgtype = stringMember(event.content, "msgtype"))
        return *msgtype;
    return stillEncrypted(event) ? QStringLiteral("m.bad.encrypted") : QStringLiteral("m.text");
}

// The formatted body without its reply block and leading quote, kept only
// when it still reads as HTML.
QString formattedCandidate(const std::optional<QString>& formatted, bool encrypted)
{
    if (!formatted || formatted->trimmed().isEmpty())
        return {};
    // The lazy match ends at the first closing tag, so text after the reply block survives. Being
    // static, the pattern is built once and shared by later calls.
    static const QRegularExpression reply(QStringLiteral(R"(<(?:mx_reply|mx-reply)>[\s\S]*?<\/(?:mx_reply|mx-reply)>)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Anchored to the start of the trimmed text: a quote followed by bold text leaves the bold
    // text, while a quote further down the message stays.
    static const QRegularExpression quote(QStringLiteral(R"(^<blockquote\b[^>]*>[\s\S]*?<\/blockquote>\s*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString text = *formatted;
    if (const auto match = reply.match(text); match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    text = text.trimmed();
    if (text.startsWith(QLatin1String("<blockquote"), Qt::CaseInsensitive))
        if (const auto match = quote.match(text); match.hasMatch())
            text = text.mid(match.capturedEnd()).trimmed();
    // Text left without markup gives an empty result, which sends computeMessageBody on to the
    // plain body.
    return isReadableText(text, encrypted) && containsHtmlMarkup(text) ? text : QString();
}

QString plainRendering(const std::optional<QString>& formatted)
{
    return formatted ? HtmlUnescapeUtil::stripTags(*formatted).trimmed() : QString();
}

// Writes a body through to the memory cache and the decrypted store. Clear events, empty ids and
// empty bodies are turned away first, so callers need not check them.
void remember(const TimelineItem& item, const QString& body, ProjectionContext& context)
{
    const StoredEvent& event = effectiveEvent(item);
    const QString id = text(event.eventId);
    if (!arrivedEncrypted(item) || id.isEmpty() || body.isEmpty())
        return;
    if (context.caches)
        context.caches->bodies.put(id, body);
    if (context.decryptedStore)
        context.decryptedStore->saveDecryptedBody(id, body, stillEncrypted(event));
}

// Declared ahead because messageBody calls it before its definition further down.
QString computeMessageBody(const TimelineItem& item, ProjectionContext& context);

} // namespace

std::optional<Json> inferredPrevContentOf(const StoredEvent& event, const ProjectionContext& context)
{
    if (!context.inferredPrevContent)
        return std::nullopt;
    const auto it = context.inferredPrevContent->constFind(text(event.eventId));
    return it == context.inferredPrevContent->cend() ? std::nullopt : std::optional<Json>(*it);
}

void DecryptedEventCaches::forget(const QString& eventId)
{
    bodies.remove(eventId);
    types.remove(eventId);
}

void DecryptedEventCaches::clear()
{
    bodies.clear();
    types.clear();
}

// The test for undecrypted text applies only to encrypted events, so a clear message that happens
// to quote such a text is still shown as written.
bool isReadableText(const QString& text, bool encrypted)
{
    return !text.isEmpty() && !(encrypted && isUndecryptedText(text));
}

MessageType msgTypeToMessageType(const QString& msgtype)
{
    static const QHash<QString, MessageType> known = {
        {QStringLiteral("m.text"), MessageType::text},         {QStringLiteral("m.image"), MessageType::image},
        {QStringLiteral("m.video"), MessageType::video},       {QStringLiteral("m.audio"), MessageType::audio},
        {QStringLiteral("m.file"), MessageType::file},         {QStringLiteral("m.location"), MessageType::location},
        {QStringLiteral("m.notice"), MessageType::notice},     {QStringLiteral("m.emote"), MessageType::emote}};
    return known.value(msgtype, MessageType::unknown);
}

// Works out the body of an event with an id once per memo; messageType and eventToMessage can both
// ask without a second computation. An event without an id skips the memo, where all such events
// would share one entry. Redaction is tested first, so text memoized earlier does not outlive it.
QString messageBody(const TimelineItem& item, ProjectionContext& context)
{
    if (isRedacted(item))
        return QStringLiteral("Tin nhắn đã bị thu hồi");
    const std::string& id = effectiveEvent(item).eventId;
    if (id.empty())
        return computeMessageBody(item, context);
    if (const auto known = context.memo.bodies.find(id); known != context.memo.bodies.end())
        return known->second;
    QString body = computeMessageBody(item, context);
    return context.memo.bodies.insert_or_assign(id, std::move(body)).first->second;
}

namespace {

// Tries the memory cache, then the decrypted store, then the event's own content, and stops at the
// first acceptable text. Text read from the content is handed to remember, so later projections of
// an encrypted event can stop at the first two sources.
QString computeMessageBody(const TimelineItem& item, ProjectionContext& context)
{
    const StoredEvent& event = effectiveEvent(item);
    // Must come before the lookups below, which would otherwise still show a body kept from before
    // the mismatch was found.
    if (senderMismatched(item)) {
        forgetKept(item, context);
        if (context.reportDecryptionFailure)
            context.reportDecryptionFailure(event, stringMember(event.content, "body").value_or(QString()));
        return kUndecryptable;
    }
    const QString id = text(event.eventId);
    const bool encrypted = stillEncrypted(event);
    const auto formatted = stringMember(event.content, "formatted_body");
    // A kept plain body must not stand in for a formatted one.
    const auto acceptable = [&](const QString& body) {
        // If the event's formatted body has markup, a kept body without markup is refused and the
        // text is read from the content again. With no markup in the formatted body, a plain kept
        // body will do.
        return !formatted || !containsHtmlMarkup(*formatted) || containsHtmlMarkup(body);
    };
    const bool decrypted = arrivedEncrypted(item);
    if (context.caches && decrypted)
        if (const QString* cached = context.caches->bodies.find(id);
            cached && isReadableText(*cached, encrypted) && acceptable(*cached))
            return *cached;
    if (context.decryptedStore && decrypted)
        if (const auto stored = context.decryptedStore->getDecryptedBody(id);
            stored && isReadableText(*stored, encrypted) && acceptable(*stored)) {
            // Copies the store's answer into the memory cache, so the next lookup of this event
            // ends there.
            if (context.caches && !id.isEmpty())
                context.caches->bodies.put(id, *stored);
            return *stored;
        }
    QString candidate = formattedCandidate(formatted, encrypted);
    const auto body = stringMember(event.content, "body");
    // The formatted candidate gives way to the body, then to the formatted body stripped of its
    // tags. The body is listed twice because the stripped text may be empty: with an unreadable
    // body and no formatted one, the candidate goes from body to empty and back to body, which is
    // what the failure report then receives.
    for (const auto& fallback : {body, std::optional<QString>(plainRendering(formatted)), body}) {
        if (isReadableText(candidate, encrypted))
            break;
        if (fallback)
            candidate = *fallback;
    }
    const bool readable = isReadableText(candidate, encrypted);
    if (event.type == "m.room.message" || encrypted) {
        // An encrypted event without a msgtype counts as m.bad.encrypted, so it is reported as a
        // failure even if its body holds readable text.
        if (messageTypeOf(event) != QLatin1String("m.bad.encrypted") && readable) {
            remember(item, candidate, context);
            return candidate;
        }
        if (context.reportDecryptionFailure)
            context.reportDecryptionFailure(event, candidate);
        return kUndecryptable;
    }
    // An absent body gives the fixed word, but a body that is present is returned as it is, even
    // when empty.
    if (event.type == "m.sticker")
        return body.value_or(QStringLiteral("Sticker"));
    if (event.type == "m.room.member")
        return formatMembershipChange(event, inferredPrevContentOf(event, context), context.ownUserId, context.room);
    if (event.type == "m.room.encryption")
        return QStringLiteral("🔒 Đã bật mã hóa");
    if (!readable)
        return kUndecryptable;
    remember(item, candidate, context);
    return candidate;
}

} // namespace

// Decides the kind from the strongest sign down: redaction, sender mismatch, a cached kind, the
// msgtype, and then the body's readability or the event type. The first two precede the cache, so
// a kind kept earlier cannot hide them.
MessageType messageType(const TimelineItem& item, ProjectionContext& context)
{
    if (isRedacted(item))
        return MessageType::redacted;
    if (senderMismatched(item))
        return MessageType::encrypted;
    const StoredEvent& event = effectiveEvent(item);
    const QString id = text(event.eventId);
    // A cached encrypted or unknown kind is passed over, so the event is judged afresh once more
    // of it can be read.
    if (context.caches && arrivedEncrypted(item))
        if (const MessageType* cached = context.caches->types.find(id);
            cached && *cached != MessageType::encrypted && *cached != MessageType::unknown)
            return *cached;
    const QString msgtype = messageTypeOf(event);
    const QString contentMsgtype = stringMember(event.content, "msgtype").value_or(QString());
    // Both names are compared because messageTypeOf answers m.sticker for a sticker whatever
    // msgtype its content carries.
    const auto is = [&](const char* name) {
        return msgtype == QLatin1String(name) || contentMsgtype == QLatin1String(name);
    };
    // Keeps the kind only for an event that arrived encrypted and has an id. The encrypted results
    // further down return without this step, so a key that arrives later can still change them.
    const auto cache = [&](MessageType type) {
        if (context.caches && arrivedEncrypted(item) && !id.isEmpty())
            context.caches->types.put(id, type);
        return type;
    };
    if (is("m.image") || event.type == "m.sticker")
        return cache(event.type == "m.sticker" ? MessageType::sticker : MessageType::image);
    if (is("m.video"))
        return cache(MessageType::video);
    if (is("m.audio"))
        return cache(MessageType::audio);
    // An m.file attachment can still become an image, video or audio row, going by its MIME type
    // and name.
    if (is("m.file"))
        return cache(sniffAttachmentType(event.content));
    for (const char* known : {"m.text", "m.notice", "m.emote", "m.location"})
        if (is(known))
            return cache(msgTypeToMessageType(QLatin1String(known)));
    if (event.content.is_object() && (event.content.contains("url") || event.content.contains("file")))
        return cache(MessageType::image);
    const bool encrypted = stillEncrypted(event);
    if (msgtype == QLatin1String("m.bad.encrypted") && !isReadableText(messageBody(item, context), encrypted))
        return MessageType::encrypted;
    if (encrypted)
        return isReadableText(messageBody(item, context), encrypted) ? MessageType::text : MessageType::encrypted;
    if (event.type == "m.room.message")
        return msgTypeToMessageType(msgtype);
    if (event.type == "m.room.member" || event.type == "m.room.name" || event.type == "m.room.topic"
        || event.type == "m.room.avatar" || event.type == "m.room.encryption")
        return MessageType::notice;
    return MessageType::text;
}

} // namespace tessaly::core
