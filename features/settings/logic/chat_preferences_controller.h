#pragma once

#include "features/settings/logic/read_receipt_setting.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::settings {

// The chat display and behaviour preferences page: the user's read-receipt
// switch and one switch per field of the published chat preferences.
class ChatPreferencesController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::features::settings::ReadReceiptSetting* readReceipts READ readReceipts CONSTANT)
    // Field name -> value, of the record published last.
    Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)
    // The two clock forms of one fixed afternoon time.
    Q_PROPERTY(QString twelveHourExample READ twelveHourExample CONSTANT)

public:
    explicit ChatPreferencesController(QObject* parent = nullptr);

    ReadReceiptSetting* readReceipts() { return &readReceipts_; }
    QVariantMap values() const;
    static QString twelveHourExample();

    // Sets one field of the service's current record; stored in the background.
    Q_INVOKABLE void setValue(const QString& field, bool on);

Q_SIGNALS:
    void valuesChanged();

private:
    ReadReceiptSetting readReceipts_;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::settings
