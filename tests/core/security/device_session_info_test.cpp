/*
 * Checks two rules for showing device sessions: which name is displayed and in what order a list
 * appears. Both tests run small tables through static functions of DeviceSessionInfo and compare
 * the complete result, order included.
 */
#include "core/security/device_session_info.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(DeviceSessionInfoTest, TheNameIsTheServersThenTheDevicesOwnThenTheId)
{
    struct Case {
        std::optional<QString> local;
        std::optional<QString> server;
        QString expected;
    };
    // A name that is blank after trimming counts as missing. In the second row the server's " \n "
    // falls through to the local name, which is trimmed too; in the fourth a blank local name and
    // a null server string end at the text built from the id.
    const Case cases[] = {
        {QStringLiteral("Điện thoại"), QStringLiteral(" Laptop "), QStringLiteral("Laptop")},
        {QStringLiteral("  Điện thoại\t"), QStringLiteral(" \n "), QStringLiteral("Điện thoại")},
        {QStringLiteral("Điện thoại"), std::nullopt, QStringLiteral("Điện thoại")},
        {QStringLiteral("  "), QString(), QStringLiteral("Thiết bị ABCDEF")},
        {std::nullopt, std::nullopt, QStringLiteral("Thiết bị ABCDEF")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceSessionInfo::resolveDisplayName(c.local, QStringLiteral("ABCDEF"), c.server), c.expected)
            << c.local.value_or(QStringLiteral("<none>")).toStdString() << " / "
            << c.server.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(DeviceSessionInfoTest, ThisDeviceComesFirstThenTheMostRecentlySeenAndNeverSeenLast)
{
    const auto at = [](qint64 ms) { return std::optional(QDateTime::fromMSecsSinceEpoch(ms)); };
    const auto session = [](const char* id, std::optional<QDateTime> seen, bool current = false) {
        DeviceSessionInfo info;
        info.deviceId = QString::fromLatin1(id);
        info.lastSeen = seen;
        info.isCurrentDevice = current;
        return info;
    };
    struct Case {
        std::vector<DeviceSessionInfo> input;
        QStringList expected;
    };
    // The current device leads the first row although its 10 ms is the oldest time. In the third
    // row both times are 7 ms, so b stays before a: ties keep the input order.
    const Case cases[] = {
        {{session("old", at(1000)), session("new", at(5000)), session("here", at(10), true)},
         {"here", "new", "old"}},
        {{session("never", std::nullopt), session("here", std::nullopt, true), session("once", at(1))},
         {"here", "once", "never"}},
        {{session("b", at(7)), session("a", at(7))}, {"b", "a"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        QStringList order;
        for (const auto& info : DeviceSessionInfo::sortForDisplay(c.input))
            order << info.deviceId;
        EXPECT_EQ(order, c.expected);
    }
}

} // namespace
} // namespace tessaly::core
