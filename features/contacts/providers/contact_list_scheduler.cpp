/*
 * Runs delayed callbacks on one single-shot QTimer per call and provides the shared scheduler. The
 * timer's connection holds the callback, not the handle returned by schedule(), so a dropped
 * handle changes nothing and only cancel() stops a waiting task.
 */
#include "features/contacts/providers/contact_list_scheduler.h"

#include <QPointer>
#include <QTimer>

namespace tessaly::features::contacts {
namespace {

class TimerTask : public ContactListScheduledTask {
public:
    TimerTask(std::chrono::milliseconds delay, std::function<void()> callback) : timer_(new QTimer)
    {
        timer_->setSingleShot(true);
        // The closure captures the raw timer instead of this, since the TimerTask may be gone by
        // the time it fires. deleteLater() only takes effect back in the event loop, so the
        // closure survives its own run.
        QObject::connect(timer_, &QTimer::timeout, timer_, [timer = timer_, callback = std::move(callback)] {
            timer->deleteLater();
            callback();
        });
        timer_->start(delay);
    }

    void cancel() override
    {
        // The QPointer turns null once a fired timer is deleted, which makes a late cancel
        // harmless. stop() is needed because the deletion itself is deferred.
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
        }
    }

private:
    // Owns itself until it fired or was cancelled.
    QPointer<QTimer> timer_;
};

} // namespace

std::unique_ptr<ContactListScheduledTask> TimerContactListScheduler::schedule(std::chrono::milliseconds delay,
                                                                              std::function<void()> callback)
{
    return std::make_unique<TimerTask>(delay, std::move(callback));
}

const platform::Provider<platform::Computed<std::shared_ptr<ContactListScheduler>>> contactListSchedulerProvider =
    platform::computed<std::shared_ptr<ContactListScheduler>>(
        QStringLiteral("contactListScheduler"),
        [](platform::Ref&) -> std::shared_ptr<ContactListScheduler> {
            return std::make_shared<TimerContactListScheduler>();
        });

} // namespace tessaly::features::contacts
