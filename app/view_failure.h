#pragma once

#include <QString>

namespace tessaly::app {

// A view that could not be built is shown as an empty item instead; the app
// log says which view it was and why.
void logViewFailure(const QString& view, const QString& reason);

} // namespace tessaly::app
