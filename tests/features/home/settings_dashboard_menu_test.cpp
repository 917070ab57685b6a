#include "features/home/frame/settings_dashboard_menu.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

QStringList entryTabs(const QVariantList& rows)
{
    QStringList tabs;
    for (const QVariant& row : rows)
        if (row.toMap().value("kind") == "entry")
            tabs << row.toMap().value("tab").toString();
    return tabs;
}

int headerCount(const QVariantList& rows)
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const QVariant& row) { return row.toMap().value("kind") == "header"; }));
}

TEST(SettingsDashboardMenu, WithoutAQueryEveryEntryShowsUnderItsSixGroups)
{
    const QVariantList rows = SettingsDashboardMenu::rows({});
    EXPECT_EQ(headerCount(rows), 6);
    EXPECT_EQ(rows.first().toMap().value("title"), QStringLiteral("TÀI KHOẢN & HỒ SƠ CÁ NHÂN"));
    EXPECT_EQ(entryTabs(rows),
              (QStringList{"profile", "accountSwitch", "general", "appearance", "themeStore", "language",
                           "translation", "shortcuts", "preferences", "widget", "notifications", "aiPreferences",
                           "privacy", "sessions", "loginHistory", "socialPrivacy", "changePassword", "storage",
                           "backup", "about", "help", "logs"}));
}

TEST(SettingsDashboardMenu, AQueryDropsTheHeadersAndKeepsTheMatchingEntries)
{
    struct Case {
        const char* query;
        QStringList expected;
    };
    const Case cases[] = {
        {"mật khẩu", {"changePassword"}},
        {"tài khoản", {"accountSwitch"}},
        {"đăng nhập", {"accountSwitch", "sessions", "loginHistory"}},
        {"e2ee", {"privacy", "backup"}},
        {"chuyển đổi thêm", {"accountSwitch"}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const QVariantList rows = SettingsDashboardMenu::rows(QString::fromUtf8(c.query));
        EXPECT_EQ(headerCount(rows), 0);
        EXPECT_EQ(entryTabs(rows), c.expected);
    }
}

} // namespace
} // namespace tessaly::features::home
