/*
 * Builds the route group for the settings pages, starting with the settings screen itself and
 * adding one route for each row of a table. A new plain page needs just a row there.
 * "/settings/profile" is not among them, because peopleRoutes() provides it.
 */
#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"

namespace tessaly::app::routes {

using namespace Qt::StringLiterals;

RouteList settingsRoutes()
{
    // Kept out of the table because it has a route name and a rail, which the routes made from the
    // table lack.
    RouteList routes{
        screenRoute(u"/settings"_s, u"SettingsScreen"_s,
                    {.name = u"settings"_s, .rail = Rail{WebNavSection::settings}}),
    };
    // Each row pairs the last path segment with the screen to show: "about" and "AboutAppScreen"
    // become the route "/settings/about". Segments must stay unique, as nothing here checks for
    // duplicates.
    const std::pair<QString, QString> pages[] = {
        {u"general"_s, u"GeneralSettingsScreen"_s},
        {u"language"_s, u"LanguageSettingsScreen"_s},
        {u"appearance"_s, u"AppearanceSettingsScreen"_s},
        {u"notifications"_s, u"NotificationSettingsScreen"_s},
        {u"preferences"_s, u"PreferencesSettingsScreen"_s},
        {u"privacy"_s, u"PrivacySettingsScreen"_s},
        {u"data-consents"_s, u"DataPolicyConsentsScreen"_s},
        {u"social-privacy"_s, u"SocialPrivacyScreen"_s},
        {u"change-password"_s, u"ChangePasswordScreen"_s},
        {u"delete-account"_s, u"DeleteAccountScreen"_s},
        {u"login-history"_s, u"LoginHistoryScreen"_s},
        {u"storage"_s, u"StorageManagementScreen"_s},
        {u"media-upload"_s, u"MediaUploadSettingsScreen"_s},
        {u"backup"_s, u"BackupRestoreScreen"_s},
        {u"about"_s, u"AboutAppScreen"_s},
        {u"help"_s, u"HelpSupportScreen"_s},
        {u"translation"_s, u"TranslationSettingsScreen"_s},
        {u"logs"_s, u"DebugLogsScreen"_s},
        {u"widget"_s, u"WidgetSetupScreen"_s},
        {u"theme-store"_s, u"ThemeStoreScreen"_s},
        {u"ai-preferences"_s, u"AIConfigScreen"_s},
    };
    for (const auto& [segment, screen] : pages)
        routes << screenRoute(u"/settings/"_s + segment, screen);
    return routes;
}

} // namespace tessaly::app::routes
