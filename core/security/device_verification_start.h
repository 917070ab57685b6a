#pragma once

#include "core/matrix/verification_send_guard.h"
#include "core/utils/with_timeout.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

enum class DeviceVerificationStartFailure { staleOwner, timeout, targetUnavailable, olmUnavailable, sendFailed };

// Its text, "DeviceVerificationStartException(<kind>)", is what the screens show.
class DeviceVerificationStartException : public std::runtime_error {
public:
    explicit DeviceVerificationStartException(DeviceVerificationStartFailure failure);
    DeviceVerificationStartFailure failure() const { return failure_; }

private:
    DeviceVerificationStartFailure failure_;
};

// What a start of the verification of one of our other devices needs, over
// a verification handle V of the client library.
template <class V>
struct DeviceVerificationStartOps {
    std::function<QCoro::Task<void>()> refreshKeys;
    // The target's keys are known, valid and not blocked.
    std::function<bool()> hasTarget;
    std::function<QCoro::Task<bool>()> ensureOlmSession;
    // Creates the verification and sends its request; the library holds the
    // verification from before the send, so an early answer finds it.
    std::function<QCoro::Task<V>()> sendRequest;
    std::function<std::optional<QString>(const V&)> transactionIdOf;
    // Ends it without telling the peer.
    std::function<void(const V&)> cancel;
    // The start still belongs to the current client, user and session generation.
    std::function<bool()> isCurrent;
    QString userId;
    QString deviceId;
    std::chrono::milliseconds deadline{std::chrono::seconds(20)};
};

namespace detail {

using StartFailure = DeviceVerificationStartFailure;
using StartException = DeviceVerificationStartException;

template <class V>
void cancelQuietly(const DeviceVerificationStartOps<V>& ops, const V& verification)
{
    try {
        ops.cancel(verification);
    } catch (...) {
    }
}

inline QCoro::Task<void> answerInto(std::function<QCoro::Task<bool>()> ask, std::shared_ptr<bool> answer)
{
    *answer = co_await ask();
}

// The request send of a start; a verification that comes only after the
// start gave up is ended at once.
template <class V>
QCoro::Task<void> sendInto(DeviceVerificationStartOps<V> ops, std::shared_ptr<VerificationSendBinding> binding,
                           std::shared_ptr<std::optional<V>> sent)
{
    V verification = co_await ops.sendRequest();
    *sent = verification;
    if (!binding->allowSends)
        cancelQuietly(ops, verification);
}

inline std::chrono::milliseconds remainingUntil(std::chrono::steady_clock::time_point deadline)
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero())
        throw StartException(StartFailure::timeout);
    return left;
}

template <class V>
void requireCurrent(const DeviceVerificationStartOps<V>& ops)
{
    if (!ops.isCurrent())
        throw StartException(StartFailure::staleOwner);
}

// Key refresh and Olm session, each within the time left.
template <class V>
QCoro::Task<void> prepareStart(DeviceVerificationStartOps<V> ops, std::chrono::steady_clock::time_point deadline)
{
    std::optional<StartFailure> failed;
    try {
        requireCurrent(ops);
        co_await awaitWithin(ops.refreshKeys, remainingUntil(deadline));
        requireCurrent(ops);
        if (!ops.hasTarget())
            throw StartException(StartFailure::targetUnavailable);
        auto answer = std::make_shared<bool>(false);
        std::function<QCoro::Task<void>()> olm = [ask = ops.ensureOlmSession, answer] {
            return answerInto(ask, answer);
        };
        co_await awaitWithin(std::move(olm), remainingUntil(deadline));
        requireCurrent(ops);
        if (!*answer || !ops.hasTarget())
            throw StartException(StartFailure::olmUnavailable);
    } catch (const StartException& error) {
        failed = error.failure();
    } catch (const TimeoutError&) {
        failed = StartFailure::timeout;
    } catch (...) {
        failed = StartFailure::sendFailed;
    }
    if (failed)
        throw StartException(*failed);
}

} // namespace detail

// Refreshes the target's keys, makes sure of an Olm session with it, then
// sends the request with the send guard watching, all within one deadline.
// Fails with DeviceVerificationStartException; whatever it created on the
// way is cancelled quietly first.
template <class V>
QCoro::Task<V> runDeviceVerificationStart(DeviceVerificationStartOps<V> ops)
{
    using detail::StartException;
    using detail::StartFailure;
    const auto deadline = std::chrono::steady_clock::now() + ops.deadline;
    co_await detail::prepareStart(ops, deadline);

    auto binding = std::make_shared<VerificationSendBinding>();
    binding->userId = ops.userId;
    binding->deviceId = ops.deviceId;
    binding->isCurrent = ops.isCurrent;
    auto sent = std::make_shared<std::optional<V>>();
    std::function<QCoro::Task<void>()> send = [ops, binding, sent] {
        return VerificationSendGuard::run(binding, [&] { return detail::sendInto(ops, binding, sent); });
    };
    std::optional<StartFailure> failed;
    try {
        co_await awaitWithin(std::move(send), detail::remainingUntil(deadline));
    } catch (const TimeoutError&) {
        failed = StartFailure::timeout;
    } catch (const VerificationSendRejected&) {
        failed = StartFailure::olmUnavailable;
    } catch (...) {
        failed = StartFailure::sendFailed;
    }
    if (!failed && !ops.isCurrent())
        failed = StartFailure::staleOwner;
    if (!failed && !ops.transactionIdOf(**sent))
        failed = StartFailure::sendFailed;
    if (failed) {
        // No more guarded sends: a request still on its way is refused.
        binding->allowSends = false;
        if (*sent)
            detail::cancelQuietly(ops, **sent);
        throw StartException(*failed);
    }
    co_return **sent;
}

} // namespace tessaly::core
