/*
 * Turns thread messages into the plain maps that the thread view draws. Replies pass through two
 * steps: mergeThreadReplies joins the cached replies with the room timeline into one sorted list,
 * and threadReplyRows groups that list and makes a map per message, with its kind, text, quote and
 * reactions. threadRootCard makes the map for the thread's first message on its own. No message is
 * kept between calls; what depends on the room comes in through the callbacks of ThreadRowContext.
 */
#include "features/chat/threads/thread_rows.h"

#include "core/media/media_filename_sanitizer.h"
#include "core/rooms/threads/thread_caches.h"
#include "core/services/chat_clock_format.h"
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/room_shell/timeline_rows.h"
#include "features/chat/threads/thread_message_group.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

constexpr qsizetype kRowReactions = 3;

// Takes reactions in the order the message holds them until limit rows are made. A key with count
// 1 is labelled by the key alone, one with count 4 by the key, a space and 4.
QVariantList reactionRows(const TimelineMessage& message, qsizetype limit)
{
    QVariantList rows;
    for (const auto& [key, count] : message.reactions) {
        if (rows.size() == limit)
            break;
        rows.append(QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("label"), count > 1 ? key + u' ' + QString::number(count) : key},
                                {QStringLiteral("mine"), message.myReactions.contains(key)}});
    }
    return rows;
}

// The file name counts as well as the type, so a message of type file named photo.PNG is an image;
// without a media address it is none, whatever its name.
bool isImageReply(const TimelineMessage& message)
{
    return message.mediaUrl && !message.mediaUrl->isEmpty() &&
           (message.type == MessageType::image || isThreadImageFile(message.filename));
}

QString attachmentIcon(MessageType type)
{
    if (type == MessageType::video)
        return QStringLiteral("videocam");
    if (type == MessageType::audio)
        return QStringLiteral("music_note");
    return QStringLiteral("insert_drive_file");
}

QVariantMap quoteOf(const TimelineMessage& message, const std::vector<TimelineMessage>& replies, const QString& rootId)
{
    const QString target = message.replyToEventId.value_or(QString());
    // A reply that only points at the root shows no quote.
    if (target.isEmpty() || target == rootId)
        return {{QStringLiteral("shown"), false}};
    // Searches only the replies given for this list. A target outside them still gets a quote,
    // with placeholder texts, and keeps its id in target so the view can ask for it.
    const auto quoted = std::find_if(replies.cbegin(), replies.cend(),
                                     [&](const TimelineMessage& reply) { return reply.eventId == target; });
    if (quoted == replies.cend())
        return {{QStringLiteral("shown"), true},
                {QStringLiteral("senderName"), QStringLiteral("Tin nhắn đã trả lời")},
                {QStringLiteral("text"), QStringLiteral("Chạm để xem tin nhắn gốc")},
                {QStringLiteral("isMedia"), false},
                {QStringLiteral("target"), target}};
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("senderName"), quoted->senderName},
            {QStringLiteral("text"), replyQuoteText(*quoted)},
            {QStringLiteral("isMedia"), isMediaMessage(*quoted)},
            {QStringLiteral("target"), target}};
}

} // namespace

std::vector<TimelineMessage> mergeThreadReplies(const std::vector<TimelineMessage>& cached,
                                                const std::vector<TimelineMessage>& timeline, const QString& rootId)
{
    std::vector<TimelineMessage> merged;
    QHash<QString, size_t> at;
    // at maps an event id to its index in merged. A known id is overwritten in its slot and a new
    // one is appended, so each id occurs once; the indexes hold because nothing is removed or
    // moved until the sort.
    const auto put = [&](const TimelineMessage& message) {
        if (const auto found = at.constFind(message.eventId); found != at.cend()) {
            merged[*found] = message;
            return;
        }
        at.insert(message.eventId, merged.size());
        merged.push_back(message);
    };
    for (const TimelineMessage& message : cached)
        put(message);
    // Runs after the cache so that the timeline copy overwrites. The timeline is the room's, hence
    // the test of threadRootId, which cached entries do not get.
    for (const TimelineMessage& message : timeline)
        if (message.threadRootId == rootId)
            put(message);
    // Stable, so messages the comparison calls equal stay in the order they were put.
    std::stable_sort(merged.begin(), merged.end(), [](const TimelineMessage& a, const TimelineMessage& b) {
        return core::compareTimelineOldestFirst(a, b) < 0;
    });
    return merged;
}

QString threadRootTime(const QDateTime& at, const QDateTime& now)
{
    // A time in the future gives negative seconds and so reads as just now. Division drops the
    // rest: 3599 seconds are 59 minutes, 86399 seconds are 23 hours, and from 86400 on the local
    // date is shown.
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("Vừa xong");
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral(" phút trước");
    if (seconds < 86400)
        return QString::number(seconds / 3600) + QStringLiteral(" giờ trước");
    const QDateTime local = at.toLocalTime();
    return QString::number(local.date().day()) + u'/' + QString::number(local.date().month()) + u'/' +
           QString::number(local.date().year()) + u' ' + local.toString(QStringLiteral("HH:mm"));
}

bool isThreadImageFile(const std::optional<QString>& fileName)
{
    if (!fileName)
        return false;
    const QString name = fileName->toLower();
    for (const char* extension : {".png", ".jpg", ".jpeg", ".webp", ".gif", ".heic"})
        if (name.endsWith(QLatin1String(extension)))
            return true;
    return false;
}

QVariantList threadReplyRows(const std::vector<TimelineMessage>& replies, const ThreadRowContext& context)
{
    QVariantList rows;
    // In a group of three, the first row gets firstInGroup if the group shows an avatar, and the
    // third gets lastInGroup; a group of one can have both.
    for (const ThreadMessageGroup& group : ThreadMessageGrouping::group(replies)) {
        for (size_t i = 0; i < group.messages.size(); ++i) {
            const TimelineMessage& message = group.messages[i];
            QString kind = QStringLiteral("text");
            const bool hasMedia = message.mediaUrl && !message.mediaUrl->isEmpty();
            // The order decides: a notice stays a notice even with media, and an image sent as
            // type file is caught before the attachment test. Media types without an address fall
            // through to text.
            if (message.isSystemNotice)
                kind = QStringLiteral("notice");
            else if (isImageReply(message))
                kind = QStringLiteral("image");
            else if (hasMedia && (message.type == MessageType::file || message.type == MessageType::video ||
                                  message.type == MessageType::audio))
                kind = QStringLiteral("attachment");
            const bool media = kind == QLatin1String("image") || kind == QLatin1String("attachment");
            // A media row shows its caption or nothing. Other rows show the body without reply
            // fallback and HTML, except a notice, whose body goes into the row as it is.
            const QString text = media ? mediaCaption(message).value_or(QString()) : stripReplyFallbackAndHtml(message.body);
            rows.append(QVariantMap{
                {QStringLiteral("eventId"), message.eventId},
                {QStringLiteral("senderId"), message.senderId},
                {QStringLiteral("senderName"), message.senderName},
                {QStringLiteral("senderAvatar"), message.senderAvatar.value_or(QString())},
                {QStringLiteral("isMe"), message.isMe},
                {QStringLiteral("kind"), kind},
                {QStringLiteral("text"), message.isSystemNotice ? message.body : text},
                {QStringLiteral("editNotConfirmed"), message.hasUnconfirmedEdit && !message.isRedacted},
                {QStringLiteral("mediaUrl"), message.mediaUrl.value_or(QString())},
                {QStringLiteral("fileName"),
                 core::MediaFilenameSanitizer::shownName(message.filename.value_or(message.body))},
                {QStringLiteral("sizeText"), fileSizeText(message.size)},
                {QStringLiteral("attachmentIcon"), attachmentIcon(message.type)},
                {QStringLiteral("timeText"), core::ChatClockFormat::clockForActiveAccount(message.timestamp)},
                {QStringLiteral("status"), statusName(message.status)},
                {QStringLiteral("seen"), message.isMe && context.seen && context.seen(message)},
                {QStringLiteral("canRetry"), message.isMe && context.canRetry && context.canRetry(message)},
                {QStringLiteral("sendFailure"), message.sendFailure},
                {QStringLiteral("reactions"), reactionRows(message, kRowReactions)},
                {QStringLiteral("firstInGroup"), i == 0 && group.showAvatar},
                {QStringLiteral("lastInGroup"), i + 1 == group.messages.size()},
                {QStringLiteral("senderStatus"),
                 i == 0 && !message.isMe && context.senderStatus ? context.senderStatus(message.senderId) : QString()},
                {QStringLiteral("quote"), quoteOf(message, replies, context.rootEventId)},
                {QStringLiteral("highlighted"), message.eventId == context.highlightedEventId}});
        }
    }
    return rows;
}

// isImage goes by the type alone here, so a picture sent as type file keeps its body text on the
// card, unlike in the reply rows.
QVariantMap threadRootCard(const TimelineMessage& root, const QString& senderStatus, const QDateTime& now)
{
    const bool image = root.mediaUrl && !root.mediaUrl->isEmpty() && root.type == MessageType::image;
    QString text = stripReplyFallbackAndHtml(root.body);
    if (image) {
        // One line of at most 120 characters.
        static const QRegularExpression breaks(QStringLiteral(R"(\s*\n\s*)"));
        // White space around a break collapses with it, so two lines with a blank one between them
        // are joined by a single space. A text of 130 characters ends as its first 120 and the
        // ellipsis.
        text = mediaCaption(root).value_or(QString()).replace(breaks, QStringLiteral(" ")).trimmed();
        if (text.size() > 120)
            text = text.left(120) + QStringLiteral("…");
    }
    return {{QStringLiteral("eventId"), root.eventId},
            {QStringLiteral("senderId"), root.senderId},
            {QStringLiteral("senderName"), root.senderName},
            {QStringLiteral("senderAvatar"), root.senderAvatar.value_or(QString())},
            {QStringLiteral("timeText"), threadRootTime(root.timestamp, now)},
            {QStringLiteral("isImage"), image},
            {QStringLiteral("isMe"), root.isMe},
            {QStringLiteral("text"), text},
            {QStringLiteral("reactions"), reactionRows(root, root.reactions.size())},
            {QStringLiteral("senderStatus"), senderStatus}};
}

} // namespace tessaly::features::chat
