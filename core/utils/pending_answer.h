#pragma once

#include "core/utils/copy_of.h"
#include "core/utils/shared_completion.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace tessaly::core {

// One question a controller asks its view (a dialog) and awaits: the view
// answers once; nothing means dismissed. Later answers are ignored.
template <class T>
class PendingAnswer {
public:
    void answer(std::optional<T> value)
    {
        if (done_->isDone())
            return;
        value_ = std::move(value);
        done_->complete();
    }
    bool isAnswered() const { return done_->isDone(); }

    static QCoro::Task<std::optional<T>> wait(std::shared_ptr<PendingAnswer> self)
    {
        co_await SharedCompletion::wait(self->done_);
        co_return copyOf(self->value_);
    }

private:
    std::shared_ptr<SharedCompletion> done_ = std::make_shared<SharedCompletion>();
    std::optional<T> value_;
};

} // namespace tessaly::core
