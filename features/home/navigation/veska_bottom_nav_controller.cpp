#include "features/home/navigation/veska_bottom_nav_controller.h"

#include "core/providers/session_providers.h"
#include "core/utils/desktop_layout.h"
#include "features/home/navigation/navigation_labels.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::home {

VeskaBottomNavController::VeskaBottomNavController(QObject* parent) : QObject(parent), texts_(&bottomNavigationLabels)
{
    connect(&feed_, &FeedBadge::changed, this, &VeskaBottomNavController::countsChanged);
    if (auto* providers = platform::viewProviders())
        rooms_.emplace(providers->listen(core::roomListProvider, [this](auto&) { recount(); }));
    recount();
}

bool VeskaBottomNavController::usesDesktopLayout(double width, double height) const
{
    return core::usesDesktopLayout(width, height);
}

void VeskaBottomNavController::recount()
{
    auto* providers = platform::viewProviders();
    counts_ = providers ? NavigationBadgeCounts::count(providers->read(core::roomListProvider).value())
                        : NavigationBadgeCounts{};
    Q_EMIT countsChanged();
}

} // namespace tessaly::features::home
