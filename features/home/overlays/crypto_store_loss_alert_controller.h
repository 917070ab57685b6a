#pragma once

#include "core/matrix/olm_account_record.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tessaly::features::home {

// Says once per sign-in that this computer's crypto store lost sessions or
// room keys, while the encryption services recover what they can.
class CryptoStoreLossAlertController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)

public:
    using Source = std::function<std::optional<core::CryptoStoreLoss>()>;

    // Follows the signed-in session.
    explicit CryptoStoreLossAlertController(QObject* parent = nullptr);
    // Tests hand in their own source and call refresh() when it changes.
    explicit CryptoStoreLossAlertController(Source source, QObject* parent = nullptr);

    bool isOpen() const { return loss_.has_value() && !dismissed_; }

    void refresh();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    Source source_;
    std::optional<core::CryptoStoreLoss> loss_;
    bool dismissed_ = false;
};

} // namespace tessaly::features::home
