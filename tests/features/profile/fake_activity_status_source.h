#pragma once

#include "features/profile/screens/activity_status_source.h"

#include <QCoroSignal>
#include <QObject>
#include <stdexcept>
#include <vector>

namespace tessaly::features::profile {

// The own status held by the test: a read answers `current` and fails
// without one; a save is recorded and fails while saveFails is set; with
// hold set, each call waits for release().
class FakeActivityStatus : public QObject {
    Q_OBJECT

public:
    std::optional<core::ActivityStatusSelection> current;
    bool saveFails = false;
    bool hold = false;
    int reads = 0;
    std::vector<core::ActivityStatusKind> saved;

    void release() { Q_EMIT released(); }
    ActivityStatusSourceFactory factory()
    {
        return [this] { return std::make_unique<Source>(*this); };
    }

Q_SIGNALS:
    void released();

private:
    class Source : public ActivityStatusSource {
    public:
        explicit Source(FakeActivityStatus& fake) : fake_(fake) {}
        QCoro::Task<core::ActivityStatusSelection> readCurrent() override
        {
            // The screen may close, and this source go, while the call waits.
            FakeActivityStatus& fake = fake_;
            ++fake.reads;
            if (fake.hold)
                co_await qCoro(&fake, &FakeActivityStatus::released);
            if (!fake.current)
                throw std::runtime_error("presence unreadable");
            co_return *fake.current;
        }
        QCoro::Task<void> save(core::ActivityStatusSelection selection) override
        {
            FakeActivityStatus& fake = fake_;
            if (fake.hold)
                co_await qCoro(&fake, &FakeActivityStatus::released);
            if (fake.saveFails)
                throw std::runtime_error("presence refused");
            fake.saved.push_back(selection.kind);
            fake.current = selection;
        }

    private:
        FakeActivityStatus& fake_;
    };
};

} // namespace tessaly::features::profile
