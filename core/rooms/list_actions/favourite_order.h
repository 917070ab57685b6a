#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::core {

// A room that carries the "m.favourite" tag, as the pin order compares it.
struct PinnedRoom {
    QString roomId;
    std::optional<double> order;
    qint64 lastEventAtMs = 0;
};

// The orders to write so that the room shows above every other pinned room:
// 0.5 when it is the only one, else half of the top order; once that would
// drop below 0.004 every pinned room is renumbered from 0.1 upwards, the
// room first, the others in their order.
std::vector<std::pair<QString, double>> ordersForPinningAtTop(const QString& roomId, std::vector<PinnedRoom> others);

} // namespace tessaly::core
