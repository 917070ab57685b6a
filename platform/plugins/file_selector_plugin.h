#pragma once

#include "platform/plugins/plugin.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tessaly::plugins {

struct FileTypeFilter {
    QString label;
    QStringList extensions; // without dots, e.g. "png"
};

// Open, save and folder dialogs of the desktop.
class FileSelectorPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("file_selector"); }
    QString key() const override { return registrationKey(); }
    // Chosen paths; empty when the user cancelled.
    virtual QStringList openFiles(const QString& title, const QList<FileTypeFilter>& filters,
                                  bool multiple) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& suggestedName) = 0;
    virtual std::optional<QString> directory(const QString& title) = 0;
};

} // namespace tessaly::plugins
