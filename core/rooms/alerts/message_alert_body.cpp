/*
 * Turns a message event into the text its alert shows, and tells relay messages apart from real
 * ones. Each decision weighs two copies of the event, the one the sync carried and the one the
 * client could read, because an encrypted event reveals its kind and body only in the second. A
 * media kind wins over any body.
 */
#include "core/rooms/alerts/message_alert_body.h"

#include "core/l10n/app_localizations.h"
#include "core/notifications/media_caption_extractor.h"
#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/message_text.h"
#include "core/utils/json_fields.h"
#include "core/veska/poll_task_markers.h"

namespace tessaly::core {
namespace {

using json_fields::stringMember;
using platform::matrix::StoredEvent;

QString bodyOf(const nlohmann::ordered_json& content)
{
    return stringMember(content, "body").value_or(QString());
}

// An undecrypted placeholder counts as no text, so the caller moves on to its next source.
bool isReadable(const QString& text)
{
    return !text.isEmpty() && !isUndecryptedText(text);
}

struct MediaKind {
    const char* msgtype;
    const char* withCaption; // none: the kind shows no caption
    const char* withoutCaption;
};

constexpr MediaKind kMediaKinds[] = {
    {"m.image", "📷 ", "📷 Đã gửi một hình ảnh"},
    {"m.file", "📎 ", "📎 Đã gửi một tệp đính kèm"},
    {"m.audio", nullptr, "🎤 Đã gửi một tin nhắn thoại"},
    {"m.video", "🎥 ", "🎥 Đã gửi một video"},
    {"m.location", nullptr, "📍 Đã chia sẻ vị trí"},
};

// None means the event is no media and its body should speak. Table order decides when the two
// copies name different kinds.
std::optional<QString> mediaText(const StoredEvent& synced, const std::optional<StoredEvent>& looked)
{
    const std::optional<QString> rawType = stringMember(synced.content, "msgtype");
    const std::optional<QString> decryptedType =
        looked ? stringMember(looked->content, "msgtype") : std::optional<QString>();
    std::optional<QString> lookedType;
    // A sticker carries its kind in the event type, not in msgtype; any other event without a
    // msgtype counts as text.
    if (looked)
        lookedType = looked->type == "m.sticker" ? QStringLiteral("m.sticker")
                                                 : decryptedType.value_or(QStringLiteral("m.text"));
    const std::optional<QString> effective = decryptedType ? decryptedType : rawType ? rawType : lookedType;
    const auto matches = [&](const char* kind) {
        const QLatin1String name(kind);
        return effective == name || rawType == name || lookedType == name;
    };
    for (const MediaKind& kind : kMediaKinds) {
        if (!matches(kind.msgtype))
            continue;
        // The readable copy is preferred, since an encrypted event's synced content has no caption
        // to offer. An image captioned "Hi" gives "📷 Hi"; without a caption it gives the fixed
        // sentence.
        const std::optional<QString> caption =
            kind.withCaption ? MediaCaptionExtractor::extract(looked ? looked->content : synced.content)
                             : std::nullopt;
        return caption ? QString::fromUtf8(kind.withCaption) + *caption : QString::fromUtf8(kind.withoutCaption);
    }
    if (looked && looked->type == "m.sticker")
        return QStringLiteral("✨ Đã gửi một nhãn dán");
    return std::nullopt;
}

} // namespace

QString messageAlertBody(const StoredEvent& synced, const std::optional<StoredEvent>& looked,
                         const std::function<std::optional<QString>()>& projectedBody)
{
    if (std::optional<QString> media = mediaText(synced, looked))
        return *media;
    QString text;
    if (looked && isReadable(bodyOf(looked->content)))
        text = cleanQuoteFallback(bodyOf(looked->content));
    // Reached also when cutting the quote left nothing of the first body.
    if (text.isEmpty() && isReadable(bodyOf(synced.content)))
        text = cleanQuoteFallback(bodyOf(synced.content));
    // projectedBody is called only now, so its lookup is spared whenever either copy had a body.
    if (text.isEmpty())
        text = projectedBody().value_or(QString());
    // Checked again because the projected body can be empty or a placeholder too.
    if (!isReadable(text))
        return QStringLiteral("🔒 Tin nhắn bảo mật");
    return formatNotificationBody(text);
}

QString markedAsNotEncrypted(const QString& text)
{
    // Alerts speak Vietnamese, whatever the interface language.
    return QStringLiteral("🔓 ") + L10nVi().text(l10n::Label::messageNotEncrypted) + u'\n' + text;
}

bool isRelayMessage(const StoredEvent& synced, const std::optional<StoredEvent>& looked)
{
    if (relayKindOf(bodyOf(synced.content), synced.content) != RelayKind::none)
        return true;
    return looked && relayKindOf(bodyOf(looked->content), looked->content) != RelayKind::none;
}

} // namespace tessaly::core
