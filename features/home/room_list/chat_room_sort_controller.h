#pragma once

#include "core/rooms/list/chat_room_sort_options.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// Where the sort popover lies in an overlay of the given size: width 348,
// kept 12 px inside the edges, its height the most the panel may take.
QRectF chatRoomSortPopoverGeometry(const QRectF& anchor, qreal overlayWidth, qreal overlayHeight);
// The options differ from the default.
bool isSortActive(const core::ChatRoomSortOptions& options);
// Keep-pinned-order alone raises no banner.
bool isSortBannerDue(const core::ChatRoomSortOptions& options);

// The user's room order as the sort button, panel, banner and menu show it;
// every change goes through the options' notifier, which stores it.
class ChatRoomSortController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mode READ mode NOTIFY optionsChanged)
    Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY optionsChanged)
    Q_PROPERTY(bool keepPinnedOrder READ keepPinnedOrder NOTIFY optionsChanged)
    Q_PROPERTY(bool deprioritizeMuted READ deprioritizeMuted NOTIFY optionsChanged)
    Q_PROPERTY(bool sortActive READ sortActive NOTIFY optionsChanged)
    Q_PROPERTY(bool bannerDue READ bannerDue NOTIFY optionsChanged)
    Q_PROPERTY(QString bannerLabel READ bannerLabel NOTIFY optionsChanged)
    // Each mode as name, label, shortLabel, description and icon, in order.
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)

public:
    explicit ChatRoomSortController(QObject* parent = nullptr);
    ChatRoomSortController(platform::ProviderContainer& providers, QObject* parent);

    QString mode() const;
    QString modeLabel() const;
    bool keepPinnedOrder() const { return options().keepPinnedOrder; }
    bool deprioritizeMuted() const { return options().deprioritizeMuted; }
    bool sortActive() const { return isSortActive(options()); }
    bool bannerDue() const { return isSortBannerDue(options()); }
    QString bannerLabel() const { return options().activeBannerLabel(); }
    QVariantList modes() const;

    Q_INVOKABLE void setMode(const QString& mode);
    Q_INVOKABLE void setKeepPinnedOrder(bool keep);
    Q_INVOKABLE void setDeprioritizeMuted(bool deprioritize);
    Q_INVOKABLE void resetToDefault();
    Q_INVOKABLE QRectF popoverGeometry(const QRectF& anchor, qreal overlayWidth, qreal overlayHeight) const
    {
        return chatRoomSortPopoverGeometry(anchor, overlayWidth, overlayHeight);
    }

Q_SIGNALS:
    void optionsChanged();

private:
    const core::ChatRoomSortOptions& options() const;

    platform::ProviderContainer* providers_;
    platform::Subscription subscription_;
};

} // namespace tessaly::features::home
