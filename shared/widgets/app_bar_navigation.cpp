/*
 * Walks up from an item to the first StackView above it and signals that going back may have
 * changed. Each walk first drops the connections of the last one, so old ancestors are no longer
 * followed.
 */
#include "shared/widgets/app_bar_navigation.h"

namespace tessaly::widgets {

void AppBarNavigation::setItem(QQuickItem* item)
{
    if (item_ == item)
        return;
    item_ = item;
    Q_EMIT itemChanged();
    findNavigator();
}

void AppBarNavigation::findNavigator()
{
    for (const auto& connection : std::as_const(parents_))
        disconnect(connection);
    parents_.clear();
    disconnect(depth_);
    navigator_ = nullptr;
    // The item may be placed later: follow every parent change up the chain.
    for (QQuickItem* at = item_; at; at = at->parentItem()) {
        parents_ << connect(at, &QQuickItem::parentChanged, this, &AppBarNavigation::findNavigator);
        // Matched by class name and connected by signal text, so no StackView header is needed.
        if (at != item_ && at->inherits("QQuickStackView")) {
            navigator_ = at;
            depth_ = connect(at, SIGNAL(depthChanged()), this, SIGNAL(canGoBackChanged()));
            break;
        }
    }
    Q_EMIT canGoBackChanged();
}

bool AppBarNavigation::canGoBack() const
{
    // Depth 1 is the root page alone, with nothing to go back to.
    return navigator_ && navigator_->property("depth").toInt() > 1;
}

} // namespace tessaly::widgets
