/*
 * Computes the orders that put a room above the other pinned ones, changing only that room while
 * its order can still be halved and renumbering all of them otherwise.
 */
#include "core/rooms/list_actions/favourite_order.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {
namespace {

constexpr double kUnorderedPin = 0.5;
constexpr double kRenumberBelow = 0.004;

double orderOf(const PinnedRoom& room)
{
    return room.order.value_or(kUnorderedPin);
}

// Six decimals, as the order is written and read back.
double roundedOrder(double order)
{
    return std::round(order * 1e6) / 1e6;
}

} // namespace

std::vector<std::pair<QString, double>> ordersForPinningAtTop(const QString& roomId, std::vector<PinnedRoom> others)
{
    if (others.empty())
        return {{roomId, kUnorderedPin}};
    std::stable_sort(others.begin(), others.end(), [](const PinnedRoom& a, const PinnedRoom& b) {
        if (orderOf(a) != orderOf(b))
            return orderOf(a) < orderOf(b);
        // Rooms with equal orders rank by latest activity, which renumbering then makes permanent.
        return a.lastEventAtMs > b.lastEventAtMs;
    });
    const double top = orderOf(others.front());
    // A top of 0.004 still gives 0.002; the next pin renumbers.
    if (top >= kRenumberBelow)
        return {{roomId, top / 2}};
    const double count = static_cast<double>(others.size() + 1);
    std::vector<std::pair<QString, double>> orders{{roomId, roundedOrder(0.1)}};
    // With two others, count is 3: they get 0.366667 and 0.633333.
    for (std::size_t i = 0; i < others.size(); ++i)
        orders.emplace_back(others[i].roomId, roundedOrder(0.1 + static_cast<double>(i + 1) * 0.8 / count));
    return orders;
}

} // namespace tessaly::core
