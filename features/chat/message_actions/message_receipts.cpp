/*
 * Keeps the readers of one message current for its sheet. setEventId picks the message, follow
 * subscribes to the receipts of the room, and readers() builds its list afresh at each read. A new
 * receipt, a privacy change and a new event id all arrive as the one changed signal, on which
 * bound views read again.
 */
#include "features/chat/message_actions/message_receipts.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/chat_clock_format.h"
#include "core/services/read_receipt_privacy.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "features/chat/message_actions/read_receipt_time_label.h"

namespace tessaly::features::chat {

using core::TimelineMessage;

MessageReceipts::MessageReceipts(MessageActionsController& actions) : actions_(actions)
{
    connect(&core::ReadReceiptPrivacy::changes(), &core::ReadReceiptPrivacyChanges::changed, this,
            &MessageReceipts::changed);
}

MessageReceipts::~MessageReceipts()
{
    disconnect(connection_);
}

void MessageReceipts::setEventId(const QString& eventId)
{
    if (eventId == eventId_)
        return;
    eventId_ = eventId;
    follow();
    Q_EMIT changed();
}

void MessageReceipts::follow()
{
    // The old subscription goes first, so there is at most one, and an empty id or a missing
    // service leaves none. On the first call connection_ is empty and the disconnect does nothing.
    disconnect(connection_);
    core::MatrixRoomService* service = actions_.rooms();
    if (!service || eventId_.isEmpty())
        return;
    connection_ = service->receiptUpdatesFor(actions_.roomId(), this, [this](const QString&) { Q_EMIT changed(); });
}

QVariantList MessageReceipts::readers() const
{
    QVariantList list;
    core::MatrixRoomService* service = actions_.rooms();
    const std::optional<TimelineMessage> shown = actions_.message(eventId_);
    if (!service || !shown || !service->clientOrNull())
        return list;
    // One reading of the clock for the whole list, so that the rows' labels agree with each other.
    const QDateTime now = QDateTime::currentDateTime();
    for (const core::ReadReceiptInfo& reader : service->getEventReadReceipts(actions_.roomId(), eventId_)) {
        // An id with '=', '/' or '+', or of 24 characters or more, counts as opaque and is not
        // shown. "@an:home", with 8 characters, is shown unless the display name is the same.
        const bool opaque = reader.userId.contains(u'=') || reader.userId.contains(u'/') || reader.userId.contains(u'+')
                            || reader.userId.size() >= 24;
        list.push_back(QVariantMap{
            {QStringLiteral("userId"), reader.userId},
            {QStringLiteral("displayName"), reader.displayName},
            {QStringLiteral("avatarUrl"), reader.avatarUrl.value_or(QString())},
            {QStringLiteral("showsUserId"), reader.userId != reader.displayName && !opaque},
            {QStringLiteral("timeLabel"), readReceiptTimeLabel(reader.readAt, shown->timestamp, reader.isExact, now)}});
    }
    return list;
}

QString MessageReceipts::sentAtText(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    if (!shown)
        return {};
    QString text = core::ChatClockFormat::clockForActiveAccount(shown->timestamp);
    // On 4 June a message of 3 June gets " 03/06" after the clock; one of today has the clock
    // alone.
    if (shown->timestamp.date() != QDate::currentDate())
        text += u' ' + shown->timestamp.toString(QStringLiteral("dd/MM"));
    return text;
}

} // namespace tessaly::features::chat
