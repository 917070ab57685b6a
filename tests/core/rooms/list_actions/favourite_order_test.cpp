/*
 * Checks the orders handed out when a room is pinned above the others, using a table of pinned
 * rooms and the (room, order) pairs expected back. A single pair means only the new room gets an
 * order; a longer list means the other pinned rooms are renumbered too.
 */
#include "core/rooms/list_actions/favourite_order.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Orders = std::vector<std::pair<QString, double>>;

TEST(FavouriteOrderTest, ThePinnedRoomGoesAboveTheTopOneAndAllAreRenumberedOnceTheOrderRunsOut)
{
    // Renumbering spreads n rooms from 0.1 in steps of 0.8 / n, to six decimals: four rooms step
    // by 0.2 to 0.1, 0.3, 0.5 and 0.7, three by 0.266667. The other rooms may come in unsorted.
    const struct {
        const char* name;
        std::vector<PinnedRoom> others;
        Orders orders;
    } cases[] = {
        {"first pin", {}, {{"!new", 0.5}}},
        {"second pin", {{"!a", 0.5}}, {{"!new", 0.25}}},
        {"third pin", {{"!a", 0.5}, {"!b", 0.25}}, {{"!new", 0.125}}},
        {"no order counts as 0.5", {{"!a", std::nullopt}}, {{"!new", 0.25}}},
        {"still halved at 0.004", {{"!a", 0.004}}, {{"!new", 0.002}}},
        {"renumbered below 0.004, the new room first",
         {{"!c", 0.5}, {"!a", 0.0039}, {"!b", 0.25}},
         {{"!new", 0.1}, {"!a", 0.3}, {"!b", 0.5}, {"!c", 0.7}}},
        {"three rooms to six decimals",
         {{"!a", 0.001}, {"!b", 0.002}},
         {{"!new", 0.1}, {"!a", 0.366667}, {"!b", 0.633333}}},
        {"equal orders newest event first",
         {{"!old", 0.001, 1000}, {"!recent", 0.001, 2000}},
         {{"!new", 0.1}, {"!recent", 0.366667}, {"!old", 0.633333}}},
    };
    for (const auto& c : cases) {
        const Orders orders = ordersForPinningAtTop(QStringLiteral("!new"), c.others);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(orders.size(), c.orders.size()) << c.name;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            EXPECT_EQ(orders[i].first, c.orders[i].first) << c.name;
            EXPECT_DOUBLE_EQ(orders[i].second, c.orders[i].second) << c.name << " " << i;
        }
    }
}

} // namespace
} // namespace tessaly::core
