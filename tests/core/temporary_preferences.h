#pragma once

#include "platform/storage/preferences_store.h"

#include <QTemporaryDir>
#include <memory>

namespace tessaly::testing {

// Points the process-wide preferences at an empty file for as long as it lives.
class TemporaryPreferences {
public:
    TemporaryPreferences()
    {
        platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(path()));
    }
    ~TemporaryPreferences() { platform::PreferencesStore::setInstanceForTesting(nullptr); }
    TemporaryPreferences(const TemporaryPreferences&) = delete;
    TemporaryPreferences& operator=(const TemporaryPreferences&) = delete;

    QString path() const { return dir_.filePath(QStringLiteral("preferences.ini")); }
    platform::PreferencesStore& store() const { return platform::PreferencesStore::instance(); }

private:
    QTemporaryDir dir_;
};

} // namespace tessaly::testing
