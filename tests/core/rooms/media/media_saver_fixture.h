/*
 * Gives the media saver tests a snack bar host that records its notices and folders of their own
 * to save into. The scope writes a small XDG configuration and points the environment at it and at
 * a temporary folder, so it has to exist before the saver looks either folder up.
 */
#pragma once

#include "core/utils/snack_bar_host.h"
#include "tests/support/environment_scope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace tessaly::testing {

// Keeps every snack bar it is asked to show.
class RecordingSnackBarHost : public core::SnackBarHost {
public:
    using SnackBarHost::SnackBarHost;

    std::vector<core::SnackBarContent> shown;
    int hides = 0;

    void hideCurrentSnackBar() override { ++hides; }
    void showSnackBar(const core::SnackBarContent& content) override { shown.push_back(content); }

    QStringList texts() const
    {
        QStringList all;
        for (const auto& content : shown)
            all.append(content.text);
        return all;
    }
};

// A Downloads folder and a temporary folder of the test's own.
class MediaFoldersScope {
public:
    MediaFoldersScope()
    {
        QDir(root_.path()).mkpath(QStringLiteral("config"));
        QDir(root_.path()).mkpath(QStringLiteral("tmp"));
        QFile dirs(root_.filePath(QStringLiteral("config/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads().toUtf8() + "\"\n");
    }

    // Only named, never created here, so a test can put something else in its place.
    QString downloads() const { return root_.filePath(QStringLiteral("Downloads")); }
    QString temp() const { return root_.filePath(QStringLiteral("tmp")); }
    QString shareFolder() const { return temp() + QStringLiteral("/veska_share_cache"); }

    // Hidden files count too, so a leftover dot file would show; a folder that doesn't exist gives
    // an empty list.
    QStringList downloadedFiles() const { return QDir(downloads()).entryList(QDir::Files | QDir::Hidden); }

    // An unreadable file looks like an empty one, so compare against bytes that aren't empty.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir root_;
    // Declared after root_, whose path both values need.
    EnvironmentScope config_{"XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toUtf8()};
    EnvironmentScope temp_{"TMPDIR", temp().toUtf8()};
};

} // namespace tessaly::testing
