#pragma once

#include "platform/matrix/uia_state.h"
#include "platform/matrix/wait_list.h"

#include <QCoroTask>
#include <functional>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

// A request whose user-interactive auth the caller cancelled; what() is
// the caller's text.
class UiaCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The auth one operation needs. The same request comes back to the
// caller each time the server answers 401 again (a wrong password, a next
// stage), with the server's latest flows and the same session.
class UiaRequest {
public:
    enum class Status { waitingForUser, processing, done, cancelled, failed };

    explicit UiaRequest(UiaState state);

    Status status() const { return status_; }
    const UiaState& state() const { return state_; }
    std::vector<std::string> nextStages() const { return state_.nextStages(); }
    // How many answers the server has turned down so far.
    int rejections() const { return rejections_; }

    // Sends the auth dict (the session is added when missing). False, and
    // nothing happens, unless the request waits for the user.
    bool complete(nlohmann::ordered_json auth);
    // Fails the operation with UiaCancelled(error). False unless waiting.
    bool cancel(std::string error);

    // Used by the operation that owns the request.
    void askAgain(UiaState state);
    void finish(Status status);
    auto answered() { return answered_.wait(); }
    const nlohmann::ordered_json& auth() const { return auth_; }
    const std::string& cancelError() const { return cancelError_; }

private:
    UiaState state_;
    Status status_ = Status::waitingForUser;
    int rejections_ = 0;
    nlohmann::ordered_json auth_;
    std::string cancelError_;
    WaitList answered_;
};

// The client's stream of auth requests: every subscriber hears every
// request each time it waits for the user; the first answer counts.
class UiaRequests {
public:
    using Handler = std::function<void(const std::shared_ptr<UiaRequest>&)>;

    // Unsubscribes when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();
        void reset();

    private:
        friend class UiaRequests;
        Subscription(std::weak_ptr<std::list<Handler>> handlers, std::list<Handler>::iterator handler);
        std::weak_ptr<std::list<Handler>> handlers_;
        std::list<Handler>::iterator handler_;
    };

    UiaRequests();
    [[nodiscard]] Subscription subscribe(Handler handler);

    // Runs the call without auth, then again with each answer the
    // subscribers give, until it passes or fails otherwise. A 401 with no
    // one subscribed fails with UiaCancelled.
    using Call = std::function<QCoro::Task<void>(std::optional<nlohmann::ordered_json> auth)>;
    QCoro::Task<void> run(Call call);

private:
    std::shared_ptr<std::list<Handler>> handlers_;
};

} // namespace tessaly::platform::matrix
