/*
 * Gives the user's text for a screen whose module failed; asking may itself load that module.
 */
#include "app/screen_load_failures.h"

#include "app/routes/route_pages.h"

namespace tessaly::app {

QString ScreenLoadFailures::textFor(const QString& screen) const
{
    const routes::ScreenLookup lookup = routes::lookUpScreen(screen);
    return lookup.failedModule ? routes::loadFailureText(*lookup.failedModule) : QString();
}

} // namespace tessaly::app
