/*
 * Checks the rows of the settings menu as plain data, without a window. The rows come from a query
 * and a language code as one flat list in which headers and entries are told apart by their
 * "kind", and two helpers pull out what the tests compare. Without a query the headers divide the
 * entries into groups; with one, only matching entries remain.
 */
#include "features/home/frame/settings_dashboard_menu.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

// Keeps the order of the rows, so comparing the result checks the order of the entries as well as
// their presence.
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
    const QVariantList rows = SettingsDashboardMenu::rows({}, QStringLiteral("vi"));
    EXPECT_EQ(headerCount(rows), 6);
    EXPECT_EQ(rows.first().toMap().value("title"), QStringLiteral("TÀI KHOẢN & HỒ SƠ CÁ NHÂN"));
    // The 22 entries are compared in order. A new settings entry has to be added here at its place
    // in the menu.
    EXPECT_EQ(entryTabs(rows),
              (QStringList{"profile", "accountSwitch", "general", "appearance", "themeStore", "language",
                           "translation", "shortcuts", "preferences", "widget", "notifications", "aiPreferences",
                           "privacy", "sessions", "loginHistory", "socialPrivacy", "changePassword", "storage",
                           "backup", "about", "help", "logs"}));
}

TEST(SettingsDashboardMenu, AQueryDropsTheHeadersAndKeepsTheMatchingEntries)
{
    struct Case {
        const char* language;
        const char* query;
        QStringList expected;
    };
    // Header texts are not searched: "tài khoản" occurs in the first group's header, yet only
    // accountSwitch is found and profile, listed under that header, is not. One query may also
    // give several entries, as "đăng nhập" does with three.
    const Case cases[] = {
        {"vi", "mật khẩu", {"changePassword"}},
        {"vi", "tài khoản", {"accountSwitch"}},
        {"vi", "đăng nhập", {"accountSwitch", "sessions", "loginHistory"}},
        {"vi", "e2ee", {"privacy", "backup"}},
        {"vi", "chuyển đổi thêm", {"accountSwitch"}},
        {"vi", "zzz", {}},
        // The shown language's words find its entries; the Vietnamese ones no longer do.
        {"en", "password", {"changePassword"}},
        {"en", "sign-in", {"sessions", "loginHistory"}},
        {"en", "mật khẩu", {}},
        {"zh", "密码", {"changePassword"}},
    };
    for (const Case& c : cases) {
        // Names the language and the query in a failure, since all cases share the same two
        // checks.
        SCOPED_TRACE(std::string(c.language) + " " + c.query);
        const QVariantList rows =
            SettingsDashboardMenu::rows(QString::fromUtf8(c.query), QString::fromLatin1(c.language));
        EXPECT_EQ(headerCount(rows), 0);
        EXPECT_EQ(entryTabs(rows), c.expected);
    }
}

TEST(SettingsDashboardMenu, EveryHeaderAndTitleSpeaksTheChosenLanguage)
{
    const QVariantList vietnamese = SettingsDashboardMenu::rows({}, QStringLiteral("vi"));
    const QVariantList english = SettingsDashboardMenu::rows({}, QStringLiteral("en"));
    // Fatal on purpose, because the loop below uses one index for both lists.
    ASSERT_EQ(english.size(), vietnamese.size());
    EXPECT_EQ(english.first().toMap().value("title"), QStringLiteral("ACCOUNT & PERSONAL PROFILE"));
    for (qsizetype i = 0; i < english.size(); ++i) {
        const QString title = english.at(i).toMap().value("title").toString();
        SCOPED_TRACE(title.toStdString());
        EXPECT_FALSE(title.isEmpty());
        // Both languages must list the same rows in the same order for this comparison to make
        // sense. It also means that a title spelled alike in Vietnamese and English would fail
        // here, even if it were a proper translation.
        EXPECT_NE(title, vietnamese.at(i).toMap().value("title").toString());
    }
}

} // namespace
} // namespace tessaly::features::home
