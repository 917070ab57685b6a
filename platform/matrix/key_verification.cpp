/*
 * Drives one verification flow and sends the messages its steps produce, either into a room or to
 * devices. User actions enter through act(), the other party's messages through receive() and the
 * clock through checkTimeout(); all three note the state, run a step on flow_ and pass the result
 * to route(). route() adds the target devices and emits changed() if the state moved, and
 * sendInOrder() then sends one batch at a time. A user action's task carries a send failure to its
 * caller, while receive() and checkTimeout() go through deliver(), which logs it.
 */
#include "platform/matrix/key_verification.h"

#include "platform/matrix/matrix_log.h"
#include "platform/matrix/verification/sas_strings.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification_sender.h"

#include <QPointer>
#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>
#include <utility>

namespace tessaly::platform::matrix {

using verification::VerificationMessages;
using verification::VerificationRequest;
using verification::VerificationState;

KeyVerification::KeyVerification(VerificationRequest flow, std::shared_ptr<VerificationSender> sender,
                                 std::vector<std::string> requestedDevices)
    : flow_(std::move(flow))
    , sender_(std::move(sender))
    , requestedDevices_(std::move(requestedDevices))
{
}

KeyVerification::~KeyVerification() = default;

std::optional<std::string> KeyVerification::roomId() const
{
    if (!flow_.transport().inRoom())
        return std::nullopt;
    return flow_.transport().roomId();
}

std::vector<ShownEmoji> KeyVerification::emoji() const
{
    std::vector<ShownEmoji> out;
    const auto indices = flow_.emoji();
    if (!indices)
        return out;
    const auto table = verification::sasEmojiTable();
    for (const int index : *indices)
        out.push_back({index, std::string(table[index].emoji), std::string(table[index].description)});
    return out;
}

std::optional<std::array<int, 3>> KeyVerification::decimals() const
{
    return flow_.decimals();
}

// Not a coroutine itself: the step has run and changed() has been emitted by the time this
// returns, and only the sending is left to the task. The step may therefore refer to things that
// live no longer than the call.
QCoro::Task<void> KeyVerification::act(const std::function<VerificationMessages(VerificationRequest&)>& step)
{
    // Taken before the step, which changes flow_ in place; route() needs the old state to tell
    // what the step did.
    const VerificationState before = state();
    VerificationMessages out = step(flow_);
    return sendInOrder(route(std::move(out), before));
}

QCoro::Task<void> KeyVerification::accept()
{
    return act([](VerificationRequest& flow) { return flow.accept(); });
}

QCoro::Task<void> KeyVerification::startSas()
{
    return act([](VerificationRequest& flow) { return flow.startSas(); });
}

QCoro::Task<void> KeyVerification::confirm()
{
    return act([](VerificationRequest& flow) { return flow.confirm(); });
}

QCoro::Task<void> KeyVerification::mismatch()
{
    return act([](VerificationRequest& flow) { return flow.mismatch(); });
}

QCoro::Task<void> KeyVerification::scanQrCode(std::vector<std::uint8_t> bytes)
{
    // Capturing by reference is enough because act() runs the step before it returns.
    return act([&bytes](VerificationRequest& flow) { return flow.scanQrCode(bytes); });
}

QCoro::Task<void> KeyVerification::confirmQrScan()
{
    return act([](VerificationRequest& flow) { return flow.confirmQrScan(); });
}

QCoro::Task<void> KeyVerification::cancel()
{
    return act([](VerificationRequest& flow) { return flow.cancel(); });
}

QCoro::Task<void> KeyVerification::cancelWithCode(std::string code)
{
    return act([code = std::move(code)](VerificationRequest& flow) { return flow.cancelWithCode(code); });
}

void KeyVerification::receive(const std::string& type, const nlohmann::ordered_json& content)
{
    const VerificationState before = state();
    VerificationMessages out = flow_.receive(type, content);
    deliver(route(std::move(out), before));
}

void KeyVerification::checkTimeout()
{
    const VerificationState before = state();
    VerificationMessages out = flow_.checkTimeout();
    // Detached: nobody waits for a time-out's cancel.
    deliver(route(std::move(out), before));
}

void KeyVerification::dismiss()
{
    // Only a request of theirs that still waits for our answer is ended; once this device has
    // accepted, the flow goes on.
    if (weStarted() || state() != VerificationState::askAccept)
        return;
    endQuietly(verification::cancel_code::accepted, "another device of ours answered");
}

void KeyVerification::cancelQuietly()
{
    if (state() == VerificationState::done || state() == VerificationState::error)
        return;
    endQuietly(verification::cancel_code::user, "cancelled on this device");
}

void KeyVerification::endQuietly(std::string_view code, const std::string& reason)
{
    const VerificationState before = state();
    // The cancel is built as the other party would send it and fed to our own flow. Whatever
    // receive() returns is dropped, so nothing goes out.
    const verification::VerificationMessage ended = verification::cancelMessage(flow_.transport(), code, reason);
    flow_.receive(ended.eventType, ended.content);
    if (state() != before)
        Q_EMIT changed();
}

std::vector<KeyVerification::Outgoing> KeyVerification::route(VerificationMessages messages,
                                                             VerificationState before)
{
    const bool toDevice = !flow_.transport().inRoom();
    // Room messages need no device list. To-device messages go to each requested device until one
    // has answered, and from then on to that one alone.
    const std::vector<std::string> target =
        !toDevice ? std::vector<std::string>()
                  : (otherDeviceId().empty() ? requestedDevices_ : std::vector<std::string>{otherDeviceId()});
    std::vector<Outgoing> batch;
    for (verification::VerificationMessage& message : messages)
        batch.push_back({target, std::move(message)});
    // Our request went to several devices: once one answered, or one
    // declined, the others close theirs. (Our own cancel reaches them all.)
    const bool answered = before == VerificationState::waitingAccept && state() != before && batch.empty();
    if (toDevice && answered && requestedDevices_.size() > 1) {
        // If the request went to A, B and C and B accepts, otherDeviceId() is B and the state is
        // askChoice, so A and C get a cancel with the accepted code. If B declines, the state is
        // another one and the code is user.
        std::vector<std::string> others;
        std::copy_if(requestedDevices_.begin(), requestedDevices_.end(), std::back_inserter(others),
                     [this](const std::string& device) { return device != otherDeviceId(); });
        const bool taken = state() == VerificationState::askChoice;
        const std::string_view code = taken ? verification::cancel_code::accepted : verification::cancel_code::user;
        const std::string_view reason = taken ? "another device answered" : "declined elsewhere";
        batch.push_back({others, verification::cancelMessage(flow_.transport(), code, reason)});
    }
    // Emitted before the batch is sent, so listeners see the new state without waiting for the
    // network.
    if (state() != before)
        Q_EMIT changed();
    return batch;
}

QCoro::Task<void> KeyVerification::sendInOrder(std::vector<Outgoing> batch)
{
    if (batch.empty())
        co_return;
    // This object may be destroyed while a send is suspended. What the loop needs is therefore
    // copied into the coroutine, and members are touched after a wait only once self has been
    // checked.
    QPointer<KeyVerification> self(this);
    std::shared_ptr<VerificationSender> sender = sender_;
    const std::optional<std::string> room = roomId();
    const std::string userId = otherUserId();
    // A loop and not a single test: releaseAll() wakes the waiters together, and the first to go
    // on sets sending_ again, so the others have to wait once more.
    while (sending_) {
        co_await sendWaiters_.wait();
        if (!self)
            co_return;
    }
    sending_ = true;
    // A failure is held back until sending_ is cleared and the waiters are released; thrown at
    // once, it would leave later batches waiting forever. It also ends this batch, whose remaining
    // messages are not sent.
    std::exception_ptr failure;
    try {
        for (Outgoing& out : batch) {
            std::string type = out.message.eventType;
            nlohmann::ordered_json content = std::move(out.message.content);
            if (room)
                co_await sender->sendToRoom(*room, type, content);
            else if (!out.devices.empty())
                co_await sender->sendToDevices(userId, out.devices, type, content);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        sending_ = false;
        sendWaiters_.releaseAll();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// The callers drop the returned task, so an exception leaving here would reach nobody; it ends in
// the log instead.
QCoro::Task<void> KeyVerification::deliver(std::vector<Outgoing> batch)
{
    std::exception_ptr failure;
    try {
        co_await sendInOrder(std::move(batch));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        MatrixLog::log(LogLevel::warning, "A verification message could not be sent", failure);
}

} // namespace tessaly::platform::matrix
