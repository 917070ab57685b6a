/*
 * Turns a timeline message and its row frame into what a bubble shows: its kind, caption, reaction
 * chips and any card. bubbleContent leads, taking the first kind whose test passes and parsing the
 * body for location and forwarded-file cards, while quote and size texts can be asked for
 * separately. Bodies are free text, so a web link found in one has to pass isWebAddress, and a
 * forwarded file's name is cleaned before use. The functions keep no state between calls beyond
 * their compiled patterns.
 */
#include "features/chat/bubbles/bubble_content.h"

#include "core/notifications/media_caption_extractor.h"
#include "core/utils/smart_date_keyword_detector.h"
#include "features/chat/room_shell/message_row_frame.h"
#include "features/chat/room_shell/timeline_rows.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

const QString kYou = QStringLiteral("Bạn");

// A web address with a host; nothing else is ever opened from a body.
QUrl webAddressIn(const QString& text)
{
    static const QRegularExpression candidate(QStringLiteral(R"(https?://[^\s]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = candidate.match(text);
    if (!match.hasMatch())
        return {};
    // Strict parsing makes a malformed address invalid instead of repairing it, so the check below
    // turns it away.
    const QUrl url(match.captured(0), QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

// How a parsed decimal prints: shortest form, whole numbers with ".0".
QString decimalText(double value)
{
    // 106 prints as "106" and becomes "106.0", while 10.5 stays as it is. Exponent forms and "nan"
    // or "inf" take no suffix, which is what the letter tests are for.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// Text from another member without control or direction marks, which
// could dress one file extension up as another.
QString withoutControlMarks(const QString& text)
{
    // With U+202E before "gpj.exe", a name is drawn as if it ended in "exe.jpg"; with the mark
    // removed its real ending shows.
    static const QRegularExpression marks(
        QStringLiteral(R"([\x{0000}-\x{001f}\x{007f}\x{200e}\x{200f}\x{202a}-\x{202e}\x{2066}-\x{2069}])"));
    return QString(text).remove(marks).trimmed();
}

// A file name from another member, shown and saved: no folders either.
QString cleanPeerFileName(const QString& name)
{
    const QString cleaned = withoutControlMarks(name);
    // Both separators count, whatever the platform: "docs\a.pdf" gives "a.pdf". Without one the
    // index is -1 and the whole name stays; a name ending in one comes out empty, which the caller
    // must handle.
    const qsizetype slash = std::max(cleaned.lastIndexOf(u'/'), cleaned.lastIndexOf(u'\\'));
    return cleaned.mid(slash + 1).trimmed().left(255);
}

} // namespace

int senderColorIndex(const QString& displayName)
{
    int sum = 0;
    // Summing UTF-16 units gives equal names the same index on every run: "An" is 65 + 110 = 175,
    // and 175 % 8 is 7. An empty name gives 0.
    for (const QChar unit : displayName)
        sum += unit.unicode();
    return sum % 8;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The host is tested as well as the scheme, since a URL such as "http:/path" parses without
    // one.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isHeartReaction(const QString& key)
{
    // Searching for the code point finds the heart with or without a variation selector after it;
    // hearts with code points of their own, such as the blue one, do not count.
    return key.contains(QChar(0x2764));
}

std::vector<ReactionChip> reactionChips(const TimelineMessage& message)
{
    std::vector<ReactionChip> chips;
    chips.reserve(size_t(message.reactions.size()));
    for (const auto& [key, count] : message.reactions) {
        ReactionChip chip;
        chip.key = key;
        chip.count = count;
        chip.mine = message.myReactions.contains(key);
        chip.heart = isHeartReaction(key);
        // Names are looked up by key; a reaction without an entry keeps an empty list and takes
        // one of the fallbacks below.
        for (const auto& [userKey, names] : message.reactionUsers)
            if (userKey == key)
                chip.names = names;
        // Known names come first, then the user's own reaction, then the bare count: a count of 3
        // without names gives "3 người".
        const QString who = !chip.names.isEmpty() ? chip.names.join(QStringLiteral(", "))
                          : chip.mine             ? kYou
                                                  : QString::number(count) + QStringLiteral(" người");
        chip.tooltip = key + QStringLiteral("  ") + who;
        chips.push_back(std::move(chip));
    }
    return chips;
}

QString replyQuoteText(const TimelineMessage& message)
{
    // Tested before anything else so that no caption, file name or body of a withdrawn message
    // reaches the quote.
    if (message.isRedacted || message.type == MessageType::redacted)
        return QStringLiteral("Tin nhắn đã được thu hồi");
    const std::optional<QString> caption = mediaCaption(message);
    switch (message.type) {
    case MessageType::image:
        return caption ? QStringLiteral("📷 ") + *caption : QStringLiteral("📷 [Hình ảnh]");
    case MessageType::video:
        return caption ? QStringLiteral("🎬 ") + *caption : QStringLiteral("🎬 [Video]");
    case MessageType::audio:
        return QStringLiteral("🎤 [Tin nhắn thoại]");
    case MessageType::file: {
        const QString name = message.filename.value_or(QString()).trimmed();
        return QStringLiteral("📎 ") + (name.isEmpty() ? QStringLiteral("Tệp đính kèm") : name);
    }
    case MessageType::location:
        return QStringLiteral("📍 [Vị trí]");
    case MessageType::poll:
        return QStringLiteral("📊 [Bình chọn]");
    default:
        break;
    }
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    // The reply fallback and HTML go first, then each run of white space, line breaks included,
    // becomes one space, so the quote stays on a single line.
    const QString text = stripReplyFallbackAndHtml(message.body).replace(spaces, QStringLiteral(" ")).trimmed();
    return text.isEmpty() ? QStringLiteral("Tin nhắn") : text;
}

QString fileSizeText(std::optional<qint64> bytes)
{
    if (!bytes)
        return {};
    // The unit is always KB: 1536 gives "1.5 KB" and 5242880 gives "5120.0 KB". Zero is shown as
    // "0.0 KB", whereas videoSizeText returns nothing for it.
    return QString::number(double(*bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

QString videoSizeText(std::optional<qint64> bytes)
{
    // Zero and negative sizes count as unknown; 1572864 gives "1.5 MB".
    if (!bytes || *bytes <= 0)
        return {};
    return QString::number(double(*bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

std::optional<QString> mediaCaption(const TimelineMessage& message)
{
    return core::MediaCaptionExtractor::extractForDisplay(message.body, message.filename.value_or(QString()));
}

std::optional<LocationCard> locationCard(const QString& body, const QUrl& mapSearchBase)
{
    static const QRegularExpression geo(QStringLiteral(R"(geo:(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?))"));
    LocationCard card;
    // The title is the first line that is neither blank nor a geo address. "Nhà" followed by
    // "geo:10.5,106" gives the title "Nhà" and the coordinates "10.5000, 106.0000".
    for (const QString& line : body.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QStringLiteral("geo:"))) {
            card.title = trimmed;
            break;
        }
    }
    if (card.title.isEmpty())
        card.title = QStringLiteral("Vị trí đã chia sẻ");
    const QRegularExpressionMatch match = geo.match(body);
    if (match.hasMatch()) {
        const double latitude = match.captured(1).toDouble();
        const double longitude = match.captured(2).toDouble();
        card.coordinatesText = QStringLiteral("Toạ độ: ") + QString::number(latitude, 'f', 4) + QStringLiteral(", ") +
                               QString::number(longitude, 'f', 4) + QStringLiteral(" • Mở bản đồ");
        // The base supplies scheme, host and port; its path and query are replaced. The link
        // carries the parsed values in full, here "10.5,106.0", while the text above rounds to
        // four decimals.
        QUrl link = mapSearchBase;
        link.setPath(QStringLiteral("/maps/search/"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("query"), decimalText(latitude) + u',' + decimalText(longitude));
        link.setQuery(query);
        card.link = link;
        return card;
    }
    card.link = webAddressIn(body);
    // A title alone makes no card; without coordinates or a web address the caller goes on to its
    // later kinds.
    if (card.link.isEmpty())
        return std::nullopt;
    return card;
}

QUrl mapSearchBaseUrl()
{
    // An unset variable yields an empty URL, which fails the check and leads to the default.
    const QUrl configured(qEnvironmentVariable("TESSALY_MAP_SEARCH_URL").trimmed(), QUrl::StrictMode);
    if (isWebAddress(configured))
        return configured;
    return QUrl(QStringLiteral("https://www.google.com"));
}

std::optional<ForwardedFileCard> forwardedFileCard(const QString& body)
{
    static const QRegularExpression fileMarker(QStringLiteral(R"(📎\s*\[(?:Tệp|Tập tin):\s*([^\]]+)\])"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression forwardMarker(QStringLiteral(R"(📌\s*\[Chuyển tiếp(?: từ)?\s*([^\]]+)\])"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // Server names and media ids as the protocol allows them.
    static const QRegularExpression media(QStringLiteral(
        R"(mxc://(?:[A-Za-z0-9]+(?:-+[A-Za-z0-9]+)*(?:\.[A-Za-z0-9]+(?:-+[A-Za-z0-9]+)*)*|\[[0-9A-Fa-f:.]+\]))"
        R"((?::\d{1,5})?/[A-Za-z0-9_\-]+)"));
    // A plain search spares most bodies the patterns. It is stricter than fileMarker, being
    // case-sensitive and wanting exactly one space after the clip, so changing the marker's form
    // means changing both.
    if (!body.contains(QStringLiteral("📎 [Tệp:")) && !body.contains(QStringLiteral("📎 [Tập tin:")))
        return std::nullopt;
    const QRegularExpressionMatch mediaMatch = media.match(body);
    // The media address is required, while the file name and forwarder are optional; the first
    // address in the body is used.
    if (!mediaMatch.hasMatch())
        return std::nullopt;
    ForwardedFileCard card;
    card.mediaUrl = mediaMatch.captured(0);
    const QRegularExpressionMatch file = fileMarker.match(body);
    if (file.hasMatch())
        card.fileName = cleanPeerFileName(file.captured(1));
    // Also covers a name that cleaning emptied, such as "docs/".
    if (card.fileName.isEmpty())
        card.fileName = QStringLiteral("Tệp tài liệu");
    const QRegularExpressionMatch forwarder = forwardMarker.match(body);
    if (forwarder.hasMatch())
        card.claimedForwarder = withoutControlMarks(forwarder.captured(1));
    // The forwarder is whatever the body says; it is not compared with any member here.
    return card;
}


BubbleContent bubbleContent(const TimelineMessage& message, const MessageRowFrame& frame, const QUrl& mapSearchBase)
{
    BubbleContent content;
    content.senderColor = senderColorIndex(message.senderName);
    content.reactions = reactionChips(message);
    const bool redacted = message.isRedacted || message.type == MessageType::redacted;
    if (frame.image || frame.video || frame.file)
        content.caption = mediaCaption(message);
    // The order decides where several tests would pass, with redaction ahead of all content. The
    // location and forwarded-file tests assign their card inside the condition: a parse that fails
    // leaves it empty and the chain goes on, so a location message without a usable place can end
    // as text. The user's own messages are not parsed for a forwarded file.
    if (redacted)
        content.kind = QStringLiteral("redacted");
    else if (frame.undecryptable)
        content.kind = QStringLiteral("undecryptable");
    else if (frame.image)
        content.kind = QStringLiteral("image");
    else if (frame.audio)
        content.kind = QStringLiteral("audio");
    else if (frame.video)
        content.kind = QStringLiteral("video");
    else if (message.type == MessageType::location && (content.location = locationCard(message.body, mapSearchBase)))
        content.kind = QStringLiteral("location");
    else if (frame.file)
        content.kind = QStringLiteral("file");
    else if (message.poll)
        content.kind = QStringLiteral("poll");
    else if (message.task)
        content.kind = QStringLiteral("task");
    else if (!message.isMe && (content.forwarded = forwardedFileCard(message.body)))
        content.kind = QStringLiteral("forwardedFile");
    else
        content.kind = QStringLiteral("text");
    const bool text = content.kind == QLatin1String("text");
    // Poll and location messages that fell through to the text kind are still not selected by a
    // tap.
    content.tapSelects = text && message.type != MessageType::poll && message.type != MessageType::location;
    // The detector comes last in the chain, so it runs just for the user's own plain text
    // messages.
    content.taskIntent = message.isMe && text && message.type == MessageType::text &&
                         core::SmartDateKeywordDetector::hasTaskOrDateIntent(message.body);
    return content;
}

} // namespace tessaly::features::chat
