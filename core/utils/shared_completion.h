#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <exception>
#include <memory>

namespace tessaly::core {

// A one-shot completion that any number of callers can wait for.
class SharedCompletion : public QObject {
    Q_OBJECT
public:
    void complete(std::exception_ptr error = nullptr)
    {
        if (done_)
            return;
        done_ = true;
        error_ = std::move(error);
        Q_EMIT finished();
    }
    bool isDone() const { return done_; }

    // Holds the completion until the waiter has resumed: the signal may reach
    // it only after whoever completed it has let go.
    static QCoro::Task<void> wait(std::shared_ptr<SharedCompletion> self)
    {
        if (!self->done_)
            co_await qCoro(self.get(), &SharedCompletion::finished);
        if (self->error_)
            std::rethrow_exception(self->error_);
    }

Q_SIGNALS:
    void finished();

private:
    bool done_ = false;
    std::exception_ptr error_;
};

} // namespace tessaly::core
