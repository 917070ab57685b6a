#pragma once

#include "core/rooms/sending/message_send_exception.h"
#include "tests/support/await_task.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace tessaly::core {

// The refusal the call ends with; a call that does not fail is a test failure.
template <class T>
MessageSendException failureOf(QCoro::Task<T> task)
{
    try {
        testing::awaitTask(std::move(task));
    } catch (const MessageSendException& failure) {
        return failure;
    }
    ADD_FAILURE() << "the call did not fail";
    return {QString(), std::nullopt};
}

} // namespace tessaly::core
