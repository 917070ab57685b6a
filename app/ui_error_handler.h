#pragma once

class QQmlEngine;

namespace tessaly::app {

// Logs every QML error of the engine in the app log (tag "UI"); the engine
// still prints it to the console as before.
void installUiErrorHandler(QQmlEngine& engine);

} // namespace tessaly::app
