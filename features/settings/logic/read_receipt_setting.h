#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::settings {

// The signed-in user's public read-receipt switch as the privacy and the chat
// preferences pages show it: on, and not yet changeable, until it has loaded.
class ReadReceiptSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a settings page's controller")
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    using QObject::QObject;

    bool loaded() const { return value_.has_value(); }
    bool enabled() const { return value_.value_or(true); }

    Q_INVOKABLE void load();
    // Shown at once; the shared flag announces it before storing it.
    Q_INVOKABLE void setEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    std::optional<bool> value_;
};

} // namespace tessaly::features::settings
