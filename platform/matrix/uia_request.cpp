/*
 * Runs a call that may meet a user-interactive auth challenge and repeats it with each answer
 * until it passes, fails or is cancelled. run() keeps one UiaRequest for the whole operation, and
 * publish() shows it to the subscribed handlers on each challenge. A handler answers through
 * complete() or cancel(), at once or later, which changes the status and wakes run(). The handler
 * list is shared: run() holds it strongly while it works, and a Subscription only weakly, so
 * either may outlive the UiaRequests object.
 */
#include "platform/matrix/uia_request.h"

#include "platform/matrix/matrix_error.h"

#include <utility>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

void publish(const std::list<UiaRequests::Handler>& handlers, const std::shared_ptr<UiaRequest>& request)
{
    // With no handler nobody could ever answer, so cancelling here keeps run() from waiting
    // forever.
    if (handlers.empty()) {
        request->cancel(request->state().describe() + " and nothing here answers it.");
        return;
    }
    // A copy: a handler may unsubscribe while it runs.
    const std::vector<UiaRequests::Handler> listeners(handlers.begin(), handlers.end());
    for (const UiaRequests::Handler& handler : listeners) {
        // A handler may answer before it returns; the handlers after it are then not called for
        // this round.
        if (request->status() != UiaRequest::Status::waitingForUser)
            return;
        handler(request);
    }
}

} // namespace

UiaRequest::UiaRequest(UiaState state) : state_(std::move(state)) {}

bool UiaRequest::complete(Json auth)
{
    if (status_ != Status::waitingForUser || !auth.is_object())
        return false;
    // A session the caller put in itself is kept.
    if (!auth.contains("session") && state_.session)
        auth["session"] = *state_.session;
    auth_ = std::move(auth);
    status_ = Status::processing;
    // run() reads the status and the auth once it wakes, so both are set before the waiters are
    // released.
    answered_.releaseAll();
    return true;
}

bool UiaRequest::cancel(std::string error)
{
    if (status_ != Status::waitingForUser)
        return false;
    cancelError_ = std::move(error);
    status_ = Status::cancelled;
    answered_.releaseAll();
    return true;
}

void UiaRequest::askAgain(UiaState state)
{
    // Servers may leave the session out of later answers; it stays the same.
    if (!state.session)
        state.session = state_.session;
    state_ = std::move(state);
    auth_ = Json();
    // The first challenge arrives through the constructor, so the count stays 0 until an answered
    // call is challenged again.
    ++rejections_;
    status_ = Status::waitingForUser;
}

void UiaRequest::finish(Status status)
{
    status_ = status;
}

UiaRequests::Subscription::Subscription(std::weak_ptr<std::list<Handler>> handlers,
                                        std::list<Handler>::iterator handler)
    : handlers_(std::move(handlers)), handler_(handler)
{
}

// Emptying the source's pointer leaves one owner of the list entry, so the moved-from object's
// destructor erases nothing.
UiaRequests::Subscription::Subscription(Subscription&& other) noexcept
    : handlers_(std::exchange(other.handlers_, {})), handler_(other.handler_)
{
}

UiaRequests::Subscription& UiaRequests::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // The handler held so far is unsubscribed before the new one is taken over.
        reset();
        handlers_ = std::exchange(other.handlers_, {});
        handler_ = other.handler_;
    }
    return *this;
}

UiaRequests::Subscription::~Subscription()
{
    reset();
}

void UiaRequests::Subscription::reset()
{
    // When the list is already gone the iterator is dangling and must not be used. Clearing the
    // pointer afterwards makes a second reset() harmless.
    if (const std::shared_ptr<std::list<Handler>> handlers = handlers_.lock())
        handlers->erase(handler_);
    handlers_.reset();
}

UiaRequests::UiaRequests() : handlers_(std::make_shared<std::list<Handler>>()) {}

UiaRequests::Subscription UiaRequests::subscribe(Handler handler)
{
    // A std::list iterator stays valid while other handlers come and go, so the subscription can
    // keep it for the later erase.
    const auto added = handlers_->insert(handlers_->end(), std::move(handler));
    return Subscription(handlers_, added);
}

QCoro::Task<void> UiaRequests::run(Call call)
{
    // The client may go while the caller thinks; the frame keeps the list.
    const std::shared_ptr<std::list<Handler>> handlers = handlers_;
    std::optional<Json> auth;
    std::shared_ptr<UiaRequest> request;
    for (;;) {
        // The outcome is carried out of the try block in these two, because a coroutine may not
        // co_await inside a catch handler.
        std::optional<UiaState> challenge;
        std::exception_ptr failure;
        try {
            co_await call(auth);
        } catch (const MatrixError& error) {
            challenge = error.authChallenge();
            if (!challenge)
                failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        // Neither a failure nor a challenge means that the call passed.
        if (failure || !challenge) {
            if (request)
                request->finish(failure ? UiaRequest::Status::failed : UiaRequest::Status::done);
            if (failure)
                std::rethrow_exception(failure);
            co_return;
        }
        if (request)
            request->askAgain(std::move(*challenge));
        else
            request = std::make_shared<UiaRequest>(std::move(*challenge));
        publish(*handlers, request);
        // A handler that answered during publish() has already released the waiters, so waiting
        // now would miss that wake-up.
        if (request->status() == UiaRequest::Status::waitingForUser)
            co_await request->answered();
        if (request->status() == UiaRequest::Status::cancelled)
            throw UiaCancelled(request->cancelError());
        auth = request->auth();
    }
}

} // namespace tessaly::platform::matrix
