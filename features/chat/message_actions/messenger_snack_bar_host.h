#pragma once

#include "core/utils/snack_bar_host.h"

#include <QPointer>
#include <QQuickItem>

namespace tessaly::features::chat {

// The core's snack bar host over the messenger nearest to a view, for the
// services that tell the user themselves (saving media).
class MessengerSnackBarHost : public core::SnackBarHost {
    Q_OBJECT
public:
    explicit MessengerSnackBarHost(QQuickItem* view);

    void hideCurrentSnackBar() override;
    void showSnackBar(const core::SnackBarContent& content) override;

private:
    QPointer<QQuickItem> view_;
};

} // namespace tessaly::features::chat
