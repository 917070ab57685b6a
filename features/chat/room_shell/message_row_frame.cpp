/*
 * Works out how a timeline row is drawn from the message, its placement in a group and the display
 * settings. frameMessageRow() settles calls and notices first, then the media flags, then the text
 * flags, and last spacing, corners, time and swipe. That order matters, because later flags are
 * computed from earlier ones. The remaining functions work on their own and supply the time line,
 * the emoji test and the notice's kind and text.
 */
#include "features/chat/room_shell/message_row_frame.h"

#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/services/chat_clock_format.h"
#include "core/utils/html_unescape_util.h"
#include "features/chat/bubbles/bubble_content.h"

#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>

namespace tessaly::features::chat {
namespace {

using core::MessageType;

bool endsWithAny(const QString& text, std::initializer_list<const char*> endings)
{
    return std::any_of(endings.begin(), endings.end(),
                       [&](const char* ending) { return text.endsWith(QString::fromUtf8(ending)); });
}

bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&](const char* part) { return text.contains(QString::fromUtf8(part)); });
}

// HEIC and HEIF pictures, which no image reader here decodes, go as files.
bool isUnreadablePicture(const core::TimelineMessage& message)
{
    // Asked once and kept for the life of the process. Where the installed Qt image plugins list
    // heic, HEIF is taken as readable too and no picture is turned into a file here.
    static const bool readable = QImageReader::supportedImageFormats().contains("heic");
    if (readable)
        return false;
    // Either sign is enough, so "photo.HEIC" without a mimetype is still recognised; both values
    // are lowercased first.
    const QString mime = message.mimetype.value_or(QString()).toLower();
    return mime.startsWith(QLatin1String("image/heic")) || mime.startsWith(QLatin1String("image/heif")) ||
           endsWithAny(message.filename.value_or(QString()).toLower(), {".heic", ".heif"});
}

// The side away from the sender's edge keeps the full radius, and the other side shrinks where the
// bubble meets its group. With radius 16, an own message in mid-group gets 16 on the left and 4 on
// the right; the first of a group keeps 16 at the top right as well.
BubbleCorners cornersFor(bool own, const TimelineRowPlacement& placement, double r)
{
    // A quarter of the radius, held between 3 and 6: 16 gives 4, 8 gives 3 instead of 2, and 40
    // gives 6 instead of 10.
    const double s = std::clamp(r / 4, 3.0, 6.0);
    const double top = placement.firstInGroup() ? r : s;
    const double bottom = placement.lastInGroup() ? r : s;
    if (own)
        return {r, top, r, bottom};
    return {top, r, bottom, r};
}

} // namespace

MessageRowFrame frameMessageRow(const core::TimelineMessage& message, const MessageRowInputs& inputs)
{
    MessageRowFrame frame;
    // Calls and notices return early, so their other fields keep the defaults, including zero
    // spacing. A message that is both counts as a call.
    if (message.callHistory) {
        frame.kind = MessageRowKind::call;
        return frame;
    }
    if (message.isSystemNotice) {
        frame.kind = MessageRowKind::notice;
        return frame;
    }
    const bool hasMedia = message.mediaUrl && !message.mediaUrl->isEmpty();
    const MessageType type = message.type;
    const bool unreadable = isUnreadablePicture(message);
    // The file name outranks the declared type: "a.png" sent as a file is still an image. Media of
    // a type other than video, audio or file counts as an image too, while an unreadable picture
    // does not.
    frame.image = !unreadable && (endsWithAny(message.filename.value_or(QString()).toLower(),
                                              {".png", ".jpg", ".jpeg", ".webp", ".gif"}) ||
                                  type == MessageType::image ||
                                  (hasMedia && type != MessageType::video && type != MessageType::audio &&
                                   type != MessageType::file));
    frame.audio = type == MessageType::audio && !frame.image && hasMedia;
    frame.video = type == MessageType::video && !frame.image && hasMedia;
    // Catches what the flags above left over, such as a video or audio message without a media
    // URL. At most one of the four media flags ends up set.
    frame.file = (unreadable || type == MessageType::file || type == MessageType::video ||
                  type == MessageType::audio) &&
                 !frame.image && !frame.audio && !frame.video;
    const bool media = frame.image || frame.file || frame.audio || frame.video;
    // Media is excluded first, so a picture with an empty body is not reported as undecryptable,
    // whereas a text message with a blank body is.
    frame.undecryptable = !media && (type == MessageType::encrypted || message.body.trimmed().isEmpty() ||
                                     core::isUndecryptedText(message.body));
    frame.bigEmoji = inputs.enableBigEmoji && !frame.image && !frame.file && !frame.undecryptable &&
                     isOnlyEmoji(message.body);
    frame.framed = media || type == MessageType::location || type == MessageType::poll ||
                   (!message.isMe && forwardedFileCard(message.body));
    const bool redacted = message.isRedacted || type == MessageType::redacted;
    frame.plainText = !frame.undecryptable && !redacted && !frame.framed;
    const TimelineRowPlacement& placement = inputs.placement;
    // The spacings of adjoining rows add up: 0.5 + 0.5 = 1 inside a group, 4 + 4 = 8 between
    // groups, or 2 + 2 = 4 when compact.
    const double groupEdge = inputs.compact ? 2 : 4;
    frame.topSpacing = placement.firstInGroup() ? groupEdge : 0.5;
    frame.bottomSpacing = placement.lastInGroup() ? groupEdge : 0.5;
    frame.corners = cornersFor(message.isMe, placement, inputs.bubbleRadius);
    // The time is left out only inside a group, when the newer neighbour shares the minute. Even
    // there it is shown if the row has something more to tell: a frame, readers, an edit, doubtful
    // authenticity, or an own message not yet synced.
    frame.showTime = inputs.alwaysShowTimestamps || placement.lastInGroup() || !placement.sameMinuteAsNewer ||
                     frame.framed || inputs.hasReaders || message.editedEventId.has_value() ||
                     message.authenticity == core::MessageAuthenticity::notEncrypted ||
                     message.authenticity == core::MessageAuthenticity::notGuaranteed ||
                     message.authenticity == core::MessageAuthenticity::unsignedDevice ||
                     (message.isMe && message.status != core::MessageStatus::synced);
    frame.swipeToReply = !frame.undecryptable && !message.isRedacted && core::canReplyTo(message);
    return frame;
}

QString formatBubbleTimestamp(const QDateTime& time, bool lastInGroup, const QDateTime& now, bool twelveHour)
{
    QString text = core::ChatClockFormat::clock(time, twelveHour);
    // Both moments are turned into local dates before comparing, so "today" follows the user's
    // midnight and not that of the stored time zone.
    const QDate day = time.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (!lastInGroup || day == today)
        return text;
    text += QStringLiteral(" • ");
    // The calendar year decides, not the distance: on 2 January 2025 a message from 31 December
    // 2024 gets "31/12/2024", while one from 1 January gets "01/01".
    text += day.toString(day.year() != today.year() ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM"));
    return text;
}

bool isOnlyEmoji(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Counts code points, not QString units: an emoji above U+FFFF is two units but counts once.
    // Joined emoji count each part and each joiner, so two emoji with a joiner make 3.
    if (trimmed.isEmpty() || trimmed.toUcs4().size() > 4)
        return false;
    // Compiled once and anchored at both ends, so a single letter or an inner space rejects the
    // text. The range from 2000 takes in the zero-width joiner, which lets joined emoji through.
    static const QRegularExpression emoji(
        QStringLiteral("^(\\x{00a9}|\\x{00ae}|[\\x{2000}-\\x{3300}]|[\\x{1f000}-\\x{1fbff}]|[\\x{2600}-\\x{27bf}])+$"));
    return emoji.match(trimmed).hasMatch();
}

// Looks for Vietnamese phrases, case-sensitively, and the first group with a match wins: a body
// holding both "đã mời" and "đã thu hồi" is joined, not left. Reordering the tests changes such
// results. Text without a known phrase falls through to info.
NoticeKind classifyNotice(const QString& body)
{
    const QString trimmed = body.trimmed();
    if (containsAny(trimmed, {"đã tham gia", "vào nhóm", "đã mời", "được mời", "đã chấp nhận"}))
        return NoticeKind::joined;
    if (containsAny(trimmed, {"đã rời", "đã xóa", "bị chặn", "khỏi nhóm", "đã từ chối", "đã thu hồi"}))
        return NoticeKind::left;
    if (containsAny(trimmed, {"tên hiển thị", "cập nhật ảnh đại diện"}))
        return NoticeKind::profile;
    return NoticeKind::info;
}

NoticeKind noticeKindOf(const core::TimelineMessage& message)
{
    return message.systemNoticeKind == core::SystemNoticeKind::identityChange ? NoticeKind::identity
                                                                               : classifyNotice(message.body);
}

QString noticeText(const QString& body)
{
    // The second trim removes blanks that stood inside the markup: "<b> x </b>" ends as "x".
    return core::HtmlUnescapeUtil::stripTags(body.trimmed()).trimmed();
}

} // namespace tessaly::features::chat
