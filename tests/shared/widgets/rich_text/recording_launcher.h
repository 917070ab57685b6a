#pragma once

#include "platform/plugins/url_launcher_plugin.h"

#include <QCoroFuture>
#include <QList>
#include <QPromise>
#include <QUrl>
#include <memory>

namespace tessaly::testing {

// Stands in for the system's URL launcher: keeps what the app asked to open.
// With holdsAnswer it answers only when the test calls answer(), as a system
// that takes its time does.
class RecordingLauncher final : public plugins::UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl&) const override { return true; }
    QCoro::Task<bool> launch(QUrl url) override
    {
        launched << url;
        if (!holdsAnswer)
            co_return succeeds;
        pending_ = std::make_unique<QPromise<bool>>();
        pending_->start();
        co_return co_await pending_->future();
    }

    bool awaitsAnswer() const { return pending_ != nullptr; }
    void answer(bool opened)
    {
        const std::unique_ptr<QPromise<bool>> pending = std::move(pending_);
        pending->addResult(opened);
        pending->finish();
    }

    QList<QUrl> launched;
    bool succeeds = true;
    bool holdsAnswer = false;

private:
    std::unique_ptr<QPromise<bool>> pending_;
};

} // namespace tessaly::testing
