/*
 * Joins the account's own device list with the server's records, orders the result for display and
 * formats a last-seen time. Sorting works on a temporary pair of row and activity time, since the
 * activity may come from the keys while the row carries only the server's time.
 */
#include "features/security/models/other_device_list.h"

#include <QDateTime>
#include <algorithm>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

std::vector<OtherDeviceRow> orderOtherDevices(const std::vector<core::OwnDeviceKeys>& devices,
                                              const QHash<QString, platform::matrix::DeviceInfo>& serverDevices)
{
    struct Sorted {
        OtherDeviceRow row;
        long long activity = 0;
    };
    std::vector<Sorted> sorted;
    for (const auto& device : devices) {
        Sorted entry;
        entry.row.deviceId = device.deviceId;
        entry.row.verified = device.verified;
        entry.activity = device.lastActiveMs.value_or(0);
        const auto server = serverDevices.constFind(entry.row.deviceId);
        if (server != serverDevices.cend()) {
            entry.row.lastSeenIp = QString::fromStdString(server->lastSeenIp.value_or(""));
            entry.row.lastSeenMs = server->lastSeenTs.value_or(0);
            // Only a time the server gave replaces the keys' own. With lastActiveMs 500 and no
            // lastSeenTs, activity stays 500 while the row's lastSeenMs is 0.
            if (server->lastSeenTs)
                entry.activity = *server->lastSeenTs;
            entry.row.displayName = QString::fromStdString(server->displayName.value_or(""));
        }
        // Comes after the server lookup so that an empty server name falls back too.
        if (entry.row.displayName.isEmpty())
            entry.row.displayName = entry.row.deviceId.isEmpty() ? u"Thiết bị"_s : entry.row.deviceId;
        sorted.push_back(std::move(entry));
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        // Activities 900, 700 and 700 with only the third device verified come out as first,
        // third, second.
        if (a.activity != b.activity)
            return a.activity > b.activity;
        if (a.row.verified != b.row.verified)
            return a.row.verified;
        return a.row.deviceId < b.row.deviceId;
    });
    std::vector<OtherDeviceRow> rows;
    rows.reserve(sorted.size());
    for (auto& entry : sorted)
        rows.push_back(std::move(entry.row));
    return rows;
}

QString lastSeenText(long long lastSeenMs)
{
    // Converted to local time before formatting, so that the hour and the date agree near
    // midnight.
    const QDateTime seen = QDateTime::fromMSecsSinceEpoch(lastSeenMs).toLocalTime();
    return u"Hoạt động · Lúc "_s + seen.toString(u"HH:mm"_s) + u" ("_s + QString::number(seen.date().day()) + u"/"_s +
           QString::number(seen.date().month()) + u")"_s;
}

} // namespace tessaly::features::security
