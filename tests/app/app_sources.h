/*
 * Walks four top folders of the source tree and returns their QML, JavaScript and C++ files as
 * comment-free text for tests to scan.
 */
#pragma once

#include "tests/support/source_text.h"

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace tessaly::testing {

struct SourceFile {
    QString path; // relative to the source tree
    QString text; // without comments
};

// The app's own QML, JavaScript and C++: its views, controllers and services.
inline QList<SourceFile> appSources()
{
    const QString root = QStringLiteral(TESSALY_SOURCE_DIR) + u'/';
    QList<SourceFile> files;
    for (const char* folder : {"app", "core", "features", "shared"}) {
        QDirIterator it(root + QString::fromLatin1(folder),
                        {QStringLiteral("*.qml"), QStringLiteral("*.js"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The root ends in a slash, so cutting it off leaves "app/x.cpp", ready for prefix
            // checks.
            const QString path = it.next().mid(root.size());
            QFile file(root + path);
            // A file that can't be opened fails the test but doesn't stop the walk.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            files << SourceFile{path, withoutComments(QString::fromUtf8(file.readAll()))};
        }
    }
    return files;
}

} // namespace tessaly::testing
