#pragma once

#include "core/rooms/sending/message_send_exception.h"

#include <exception>

namespace tessaly::core {

// The user's text for a failed send, from the answer's HTTP status and
// errcode or the kind of network failure; none: the server gave no answer.
QString describeSendFailure(const std::exception_ptr& error);
// What the caller of a send gets for a failure: a time-out leaves the result
// unknown (SEND_TIMEOUT); anything else is wrapped without a code.
MessageSendException sendFailure(const std::exception_ptr& error);
// The server refused for a reason a repeat does not change: no right to send
// (also after leaving the room), or too large.
bool isLastingRefusal(const std::exception_ptr& error);

} // namespace tessaly::core
