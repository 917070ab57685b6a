#pragma once

#include <QCoreApplication>

namespace tessaly::fuzz {

// One Qt application for the whole run, as the app has: the client, its
// store and the coroutines it awaits expect one.
inline void startQt(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
}

} // namespace tessaly::fuzz
