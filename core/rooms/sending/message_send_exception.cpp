#include "core/rooms/sending/message_send_exception.h"

namespace tessaly::core {

MessageSendException::MessageSendException(QString message, std::optional<QString> code, std::exception_ptr cause)
    : std::runtime_error(message.toStdString()), message_(std::move(message)), code_(std::move(code)),
      cause_(std::move(cause))
{
}

MessageSendException MessageSendException::roomNotFound()
{
    return {QStringLiteral("Không tìm thấy phòng chat. Vui lòng tải lại ứng dụng."), QStringLiteral("ROOM_NOT_FOUND")};
}

MessageSendException MessageSendException::replyRoomNotFound()
{
    return {QStringLiteral("Không tìm thấy phòng chat."), QStringLiteral("ROOM_NOT_FOUND")};
}

MessageSendException MessageSendException::peerInactive()
{
    return {QStringLiteral("Không thể gửi tin nhắn tới tài khoản không hoạt động."), QStringLiteral("PEER_INACTIVE")};
}

MessageSendException MessageSendException::encryptionNotReady()
{
    return {QStringLiteral("Mã hóa chưa sẵn sàng; nội dung được giữ."), QStringLiteral("ENCRYPTION_NOT_READY")};
}

MessageSendException MessageSendException::sendPending()
{
    return {QStringLiteral("Tin nhắn trước vẫn đang được xử lý. Vui lòng chờ xác nhận."),
            QStringLiteral("SEND_PENDING")};
}

MessageSendException MessageSendException::sendTimeout(std::exception_ptr cause)
{
    return {QStringLiteral("Chưa xác định được kết quả gửi. Tin nhắn có thể vẫn được gửi; vui lòng chờ xác nhận."),
            QStringLiteral("SEND_TIMEOUT"), std::move(cause)};
}

MessageSendException MessageSendException::returnedNull()
{
    return {QStringLiteral("Máy chủ không phản hồi. Tin nhắn chưa được gửi đi."), QStringLiteral("SEND_RETURNED_NULL")};
}

MessageSendException MessageSendException::replyNotConfirmed()
{
    return {QStringLiteral("Trích dẫn chưa được máy chủ xác nhận; nội dung được giữ."),
            QStringLiteral("INVALID_REPLY")};
}

MessageSendException MessageSendException::replyNotQuotable()
{
    return {QStringLiteral("Không thể trích dẫn tin nhắn này; nội dung được giữ."), QStringLiteral("INVALID_REPLY")};
}

} // namespace tessaly::core
