#include "core/notifications/app_badge_service.h"

#include "core/notifications/product_title.h"
#include "core/services/app_log_service.h"

#include <algorithm>

namespace tessaly::core {
namespace {
const QString kTitle = productTitle();
const QColor kBadgeColor = QColor::fromRgba(0xFF0068FF);
} // namespace

AppBadgeService& AppBadgeService::instance()
{
    static AppBadgeService service;
    return service;
}

QString AppBadgeService::labelFor(int count)
{
    if (count <= 0)
        return kTitle;
    const QString n = count >= 100 ? QStringLiteral("99+") : QString::number(count);
    return QStringLiteral("(%1) ").arg(n) + kTitle;
}

void AppBadgeService::updateBadgeCount(int count, bool enabled, bool force)
{
    requested_ = std::clamp(count, 0, 9999);
    const int toShow = enabled ? requested_ : 0;
    // Showing is synchronous here, so updates never overlap and the newest
    // request is always the one applied.
    if (!force && lastShown_ == toShow)
        return;
    bool shown = false;
    try {
        shown = sink_ && sink_(labelFor(toShow), kBadgeColor);
    } catch (...) {
        shown = false;
    }
    if (shown) {
        lastShown_ = toShow;
    } else {
        lastShown_.reset();
        if (sink_)
            AppLogService::warn(QStringLiteral("Không cập nhật được huy hiệu: %1").arg(toShow),
                                QStringLiteral("BADGE"));
    }
}

} // namespace tessaly::core
