#pragma once

#include "platform/storage/preferences_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace tessaly::features::ai {

// Preferences whose file would have to live inside a regular file, so no
// write reaches it; afterwards the preferences at restorePath come back.
class UnwritablePreferences {
public:
    explicit UnwritablePreferences(QString restorePath) : restorePath_(std::move(restorePath))
    {
        QFile(dir_.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
        platform::PreferencesStore::setInstanceForTesting(
            std::make_unique<platform::PreferencesStore>(dir_.filePath(QStringLiteral("file/preferences.ini"))));
    }
    ~UnwritablePreferences()
    {
        platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(restorePath_));
    }
    UnwritablePreferences(const UnwritablePreferences&) = delete;
    UnwritablePreferences& operator=(const UnwritablePreferences&) = delete;

private:
    QString restorePath_;
    QTemporaryDir dir_;
};

} // namespace tessaly::features::ai
