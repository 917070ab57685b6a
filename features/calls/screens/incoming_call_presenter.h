#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
class CallManager;
}

namespace tessaly::features::calls {

// Shows the incoming call page on the root navigator, one at a time: the
// flag set by a presentation is cleared only when that page goes.
class IncomingCallPresenter : public QObject {
    Q_OBJECT

public:
    static IncomingCallPresenter& instance();

    bool presenting() const { return presenting_; }
    // Does nothing while a page is presented or when the session's call is
    // not incoming; otherwise pushes the page on the root navigator of the
    // context and returns at once.
    void present(QQuickItem* context, platform::ProviderContainer& providers);

    // The page's arguments for the manager's current call.
    static QVariantMap pageArguments(const core::CallManager& manager);

private Q_SLOTS:
    void pageEnded();

private:
    IncomingCallPresenter() = default;

    bool presenting_ = false;
    QPointer<QQuickItem> page_;
};

// The desktop frame's watch on the call state: every change into incoming
// has the presenter show the call from the frame's item.
class IncomingCallListener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* context MEMBER context_ NOTIFY contextChanged)

public:
    explicit IncomingCallListener(QObject* parent = nullptr);

Q_SIGNALS:
    void contextChanged();

private:
    QPointer<QQuickItem> context_;
    platform::Subscription state_;
};

} // namespace tessaly::features::calls
