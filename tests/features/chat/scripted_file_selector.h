/*
 * Stands in for the plugin's dialogs: each open or save call records what it was asked and at once
 * returns the answer the test set beforehand.
 */
#pragma once

#include "platform/plugins/file_selector_plugin.h"

#include <QStringList>

namespace tessaly::features::chat {

// A file dialog that answers with the paths the test chose.
class ScriptedFileSelector : public plugins::FileSelectorPlugin {
public:
    QStringList openFiles(const QString& title, const QList<plugins::FileTypeFilter>&, bool multiple) override
    {
        titles << title;
        lastMultiple = multiple;
        return answer;
    }
    std::optional<QString> saveFile(const QString&, const QString& suggestedName) override
    {
        suggestedNames << suggestedName;
        return saveAnswer;
    }
    std::optional<QString> directory(const QString&) override { return std::nullopt; }

    QStringList answer;
    std::optional<QString> saveAnswer;
    QStringList suggestedNames;
    QStringList titles;
    // Holds the flag of the latest openFiles call, unlike the titles, which pile up in call order.
    bool lastMultiple = false;
};

} // namespace tessaly::features::chat
