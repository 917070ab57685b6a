/*
 * Words one reader's receipt, with a time only when that time is plausible. A time at or before
 * the epoch, after now or before the message gets the label for an unknown time.
 */
#include "features/chat/message_actions/read_receipt_time_label.h"

namespace tessaly::features::chat {
namespace {

QString formatted(const QDateTime& readAt, const QDateTime& now)
{
    const QDateTime local = readAt.toLocalTime();
    const QDate today = now.toLocalTime().date();
    // Both dates are local, so the day changes at the user's midnight. With today 5 March 2024:
    // "09:07" today, "09:07 04/03" yesterday, "09:07 31/12/2023" for last year.
    if (local.date() == today)
        return local.toString(QStringLiteral("HH:mm"));
    if (local.date().year() == today.year())
        return local.toString(QStringLiteral("HH:mm dd/MM"));
    return local.toString(QStringLiteral("HH:mm dd/MM/yyyy"));
}

} // namespace

QString readReceiptTimeLabel(const QDateTime& readAt, const QDateTime& messageTime, bool onThisMessage,
                             const QDateTime& now)
{
    if (readAt.toMSecsSinceEpoch() <= 0 || readAt > now || readAt < messageTime)
        return QStringLiteral("Đã đọc · không rõ thời gian");
    return (onThisMessage ? QStringLiteral("Xác nhận đọc lúc ") : QStringLiteral("Đã đọc tới tin sau lúc "))
        + formatted(readAt, now);
}

} // namespace tessaly::features::chat
