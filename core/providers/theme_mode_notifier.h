#pragma once

#include "platform/state/observable.h"

#include <QCoroTask>

namespace tessaly::core {

// Stored as 0, 1 and 2.
enum class ThemeMode { system = 0, light = 1, dark = 2 };

// The theme mode, kept in the preferences; dark until a stored one loads.
class ThemeModeNotifier : public platform::ObservableValue<ThemeMode> {
public:
    explicit ThemeModeNotifier(QObject* parent = nullptr);

    QCoro::Task<void> setThemeMode(ThemeMode mode);

private:
    void loadTheme();
};

} // namespace tessaly::core
