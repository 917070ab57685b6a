#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

// A failed send: the sentence the user sees, a code the screens act on (none
// for a wrapped client or network failure) and what caused it.
class MessageSendException : public std::runtime_error {
public:
    MessageSendException(QString message, std::optional<QString> code, std::exception_ptr cause = nullptr);

    const QString& message() const noexcept { return message_; }
    const std::optional<QString>& code() const noexcept { return code_; }
    const std::exception_ptr& cause() const noexcept { return cause_; }

    static MessageSendException roomNotFound();
    // The shorter text of the reply sends.
    static MessageSendException replyRoomNotFound();
    static MessageSendException peerInactive();
    static MessageSendException encryptionNotReady();
    static MessageSendException sendPending();
    // Only after this one may the message still arrive.
    static MessageSendException sendTimeout(std::exception_ptr cause = nullptr);
    static MessageSendException returnedNull();
    static MessageSendException replyNotConfirmed();
    static MessageSendException replyNotQuotable();

private:
    QString message_;
    std::optional<QString> code_;
    std::exception_ptr cause_;
};

} // namespace tessaly::core
