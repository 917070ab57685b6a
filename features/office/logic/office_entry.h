#pragma once

#include "core/providers/office_providers.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::features::office {

// The one way into the organisation's office portal, for the rail's office
// item, the discover hub's tile and the office page: whether it is offered
// now, and opening it the way this platform enters it.
class OfficeEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    // Whether the signed-in account is still the one there was when this entry was made.
    Q_PROPERTY(bool accountUnchanged READ accountUnchanged NOTIFY changed)
    Q_PROPERTY(QString portalAddress READ portalAddress CONSTANT)

public:
    explicit OfficeEntry(QObject* parent = nullptr);

    bool available() const { return available_; }
    bool accountUnchanged() const { return identity_ == openingIdentity_; }
    QString portalAddress() const { return core::officePortalRoot().toString(); }

    // Opens the portal: its page on a phone, else through the launcher;
    // nothing while it is not offered.
    Q_INVOKABLE void goToOffice(QQuickItem* caller);
    // Through the launcher; "Không mở được Deskora" under the caller when it did not open.
    Q_INVOKABLE void launchFromUi(QQuickItem* caller);
    // In the external browser; whether it opened is not shown.
    Q_INVOKABLE void openOffice() const;
    // The view that shows the portal: {"view": its QML address, "properties": {...}}.
    Q_INVOKABLE QVariantMap embed(bool embedded, const QString& viewKey) const;

Q_SIGNALS:
    void changed();

private:
    void read();

    platform::ProviderContainer* providers_ = nullptr;
    std::vector<platform::Subscription> subscriptions_;
    bool available_ = false;
    core::OfficeAccountIdentity identity_;
    core::OfficeAccountIdentity openingIdentity_;
};

} // namespace tessaly::features::office
