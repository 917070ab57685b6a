/*
 * Serves a message's content to the menus: as details, as text to select, to the clipboard, to the
 * speech service or to the quick templates. Methods given an event id look the message up anew
 * through actions_.message(), so they work on what is shown at that moment. Speaking runs in a
 * coroutine that does not need this object and reports through the static tellSpeaking.
 */
#include "features/chat/message_actions/message_reading.h"

#include "core/rooms/starred_message.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "features/chat/message_actions/quick_template_store.h"
#include "core/ai/ai_config_service.h"
#include "core/ai/message_speech_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::features::chat {

using core::TimelineMessage;

namespace {

// text is the function's own copy, so the replacement in place leaves the caller's string alone:
// "a\nb" comes back as "a b".
QString oneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

} // namespace

MessageReading::MessageReading(MessageActionsController& actions) : actions_(actions) {}

QVariantMap MessageReading::eventDetails(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    if (!shown)
        return {};
    // An own message without a sender id gets the account's id, so that the brackets after the
    // name are not empty. For anyone else an empty id stays empty.
    const QString senderId =
        shown->senderId.isEmpty() && shown->isMe ? MessageActionsController::ownUserId() : shown->senderId;
    return {{QStringLiteral("eventId"), shown->eventId},
            {QStringLiteral("sender"), shown->senderName + QStringLiteral(" (") + senderId + u')'},
            {QStringLiteral("time"), shown->timestamp.toString(Qt::ISODateWithMs)},
            {QStringLiteral("type"), QStringLiteral("MessageType.") + core::messageTypeName(shown->type)},
            {QStringLiteral("body"), shown->body}};
}

QString MessageReading::selectableText(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    return shown ? selectableMessageText(shown->body) : QString();
}

void MessageReading::copyText(const QString& text, const QString& notice, bool asToast)
{
    QGuiApplication::clipboard()->setText(text);
    if (asToast)
        actions_.toast(notice);
    else
        actions_.snack(notice);
}

void MessageReading::speak(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    // A message not found and a body of blanks both end as an empty text, and neither is spoken.
    const QString text = shown ? shown->body.trimmed() : QString();
    if (text.isEmpty())
        return;
    // Works on a copy of the text and a QPointer, not on this. A QCoro task starts at once and
    // runs on although the returned Task is dropped. Only the telling needs the controller, so the
    // speech is still requested when the controller has gone meanwhile.
    [](QPointer<MessageActionsController> actions, QString text) -> QCoro::Task<void> {
        const core::AIConfig config = co_await core::AIConfigService::instance().currentConfig();
        const core::MessageSpeechResult result =
            co_await core::MessageSpeechService::instance().speakWithConfig(config, text);
        if (actions)
            tellSpeaking(*actions, result, text);
    }(&actions_, text);
}

void MessageReading::tellSpeaking(MessageActionsController& actions, core::MessageSpeechResult result,
                                  const QString& text)
{
    if (result == core::MessageSpeechResult::failed) {
        actions.snack(QStringLiteral("Thiết bị chưa có dịch vụ đọc văn bản. Hãy cài \"Dịch vụ chuyển văn bản thành "
                                     "giọng nói\" trong Cài đặt hệ thống."));
        return;
    }
    // Every result other than failed and speakingDefaultVoice gets the Vietnamese lead, so a new
    // enum value would be told that way until it has a branch here.
    const QString lead = result == core::MessageSpeechResult::speakingDefaultVoice
                             ? QStringLiteral("🔊 Đang đọc (thiết bị chưa có giọng tiếng Việt)")
                             : QStringLiteral("🔊 Đang đọc tiếng Việt");
    // The stop action captures nothing and goes through the service's instance, so it does not
    // depend on this object or the message still being there.
    actions.snackWithAction(lead + QStringLiteral(": \"") + oneLine(text) + u'"', QStringLiteral("Dừng"),
                            [] { core::MessageSpeechService::instance().stop(); });
}

void MessageReading::stopSpeaking()
{
    core::MessageSpeechService::instance().stop();
}

void MessageReading::saveTemplate(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    // The template is the selectable text, not the raw body, so the check for emptiness is made on
    // exactly what would be stored.
    const QString text = shown ? selectableMessageText(shown->body) : QString();
    if (text.isEmpty()) {
        actions_.snack(QStringLiteral("Tin nhắn này không có nội dung để lưu làm mẫu."), 4000, true);
        return;
    }
    QuickTemplateStore::add(MessageActionsController::ownUserId(), text);
    actions_.snack(QStringLiteral("⚡ Đã lưu vào danh sách Tin nhắn nhanh"));
}

} // namespace tessaly::features::chat
