/*
 * Builds the one-line texts for reply quotes and for the pinned strip. Both formatters first ask
 * commonText() and go on only when it returns an empty string. They differ for images, videos and
 * polls: the quote shows a media caption but no poll question, the strip the reverse. For the
 * remaining kinds the strip borrows the quote's text cleaning.
 */
#include "features/chat/room_header/quote_texts.h"

#include "core/notifications/media_caption_extractor.h"
#include "features/chat/room_shell/timeline_rows.h"

#include <QRegularExpression>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

bool isRecalled(const TimelineMessage& message)
{
    return message.isRedacted || message.type == MessageType::redacted;
}

QString fileText(const TimelineMessage& message)
{
    const QString name = message.filename.value_or(QString());
    return QStringLiteral("📎 ") + (name.isEmpty() ? QStringLiteral("Tệp đính kèm") : name);
}

// The parts both texts share; empty for kinds they word differently.
QString commonText(const TimelineMessage& message)
{
    // Comes first so that a recalled message of any type hides its content, a file name included.
    if (isRecalled(message))
        return QStringLiteral("Tin nhắn đã được thu hồi");
    switch (message.type) {
    case MessageType::audio:
        return QStringLiteral("🎤 [Tin nhắn thoại]");
    case MessageType::file:
        return fileText(message);
    case MessageType::location:
        return QStringLiteral("📍 [Vị trí]");
    default:
        return {};
    }
}

// Rebuilds the small JSON content the extractor takes. The filename key is left out when the
// message has none, rather than set to an empty text.
QString captionOf(const TimelineMessage& message)
{
    nlohmann::ordered_json content{{"body", message.body.toStdString()}};
    if (message.filename)
        content["filename"] = message.filename->toStdString();
    return core::MediaCaptionExtractor::extract(content).value_or(QString());
}

} // namespace

QString formatReplyQuoteText(const TimelineMessage& message)
{
    if (QString common = commonText(message); !common.isEmpty())
        return common;
    switch (message.type) {
    case MessageType::image: {
        const QString caption = captionOf(message);
        return caption.isEmpty() ? QStringLiteral("📷 [Hình ảnh]") : QStringLiteral("📷 ") + caption;
    }
    case MessageType::video: {
        const QString caption = captionOf(message);
        return caption.isEmpty() ? QStringLiteral("🎬 [Video]") : QStringLiteral("🎬 ") + caption;
    }
    case MessageType::poll:
        return QStringLiteral("📊 [Bình chọn]");
    default:
        break;
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // The reply fallback and HTML go first, because collapsing line breaks earlier would change
    // the text that step works on. Afterwards each run of whitespace becomes one space: "a \n b"
    // ends as "a b".
    const QString cleaned = stripReplyFallbackAndHtml(message.body).replace(space, QStringLiteral(" ")).trimmed();
    return cleaned.isEmpty() ? QStringLiteral("Tin nhắn") : cleaned;
}

QString formatPinnedPreviewText(const TimelineMessage& message)
{
    if (QString common = commonText(message); !common.isEmpty())
        return common;
    switch (message.type) {
    case MessageType::image:
        return QStringLiteral("📷 [Hình ảnh]");
    case MessageType::video:
        return QStringLiteral("🎬 [Video]");
    case MessageType::poll:
        if (message.poll && !message.poll->question.isEmpty())
            return QStringLiteral("📊 [Bình chọn] ") + message.poll->question;
        return QStringLiteral("📊 [Bình chọn]");
    default:
        break;
    }
    // Only a truly empty body gets this text. One of blanks alone goes on to the quote formatter,
    // which trims it and answers "Tin nhắn".
    if (message.body.isEmpty())
        return QStringLiteral("Tin nhắn đã ghim");
    return formatReplyQuoteText(message);
}

} // namespace tessaly::features::chat
