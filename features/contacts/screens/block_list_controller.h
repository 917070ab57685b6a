#pragma once

#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::contacts {

// The account's ignored users as the client holds them, each with its way
// back. One unblock runs at a time: each rewrites the whole list from the
// client's copy, so a second one at once would bring back the first.
class BlockListController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QStringList blockedUsers READ blockedUsers NOTIFY changed)
    // An unblock is running; the page's buttons wait for it.
    Q_PROPERTY(bool unblocking READ unblocking NOTIFY changed)

public:
    explicit BlockListController(QObject* parent = nullptr);
    BlockListController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    bool loading() const { return loading_; }
    QStringList blockedUsers() const { return blockedUsers_; }
    bool unblocking() const { return unblocking_; }

    Q_INVOKABLE void load();
    // Nothing while another unblock runs.
    Q_INVOKABLE void unblock(const QString& userId);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runUnblock(QString userId);

    bool loading_ = true;
    bool unblocking_ = false;
    QStringList blockedUsers_;
};

} // namespace tessaly::features::contacts
