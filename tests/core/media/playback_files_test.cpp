/*
 * Exercises the temporary copies of films handed out for playback: how their names are formed, how
 * long they last and who may read them. The fixture points TMPDIR at a folder of its own, so a
 * test can plant a leftover or a link where the playback folder belongs. Holding a film returns a
 * shared pointer, and its copy lasts until the last holder lets go or the application quits.
 */
#include "core/media/playback_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// A file that cannot be opened reads as empty, so a missing copy shows up as a content mismatch;
// the expected contents here are all non-empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The temporary folder is the test's own, so the playback folder is too.
class PlaybackFilesTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: temp_ is created first,
    // previousTemp_ then saves the old value, and only after that does the body replace TMPDIR.
    PlaybackFilesTest() : previousTemp_(qgetenv("TMPDIR")) { qputenv("TMPDIR", temp_.path().toUtf8()); }
    ~PlaybackFilesTest() override
    {
        // Runs while TMPDIR still names the test's folder. The folder itself goes later, when
        // temp_ is destroyed after this body.
        PlaybackFiles::removeAll();
        qputenv("TMPDIR", previousTemp_);
    }

    QString folder() const { return QDir(temp_.path()).filePath(PlaybackFiles::kFolderName); }

    QTemporaryDir temp_;
    QByteArray previousTemp_;
};

TEST_F(PlaybackFilesTest, HostileFileNamesNeverReachThePath)
{
    struct Case {
        const char* fileName;
        const char* extension;
    };
    // Only the last extension of a name may survive, in lower case and only if it is a known video
    // type: Holiday.MOV gives mov. An unknown or absent one falls back to mp4, as for clip.sh and
    // the empty name.
    const Case cases[] = {
        {"clip.webm", "webm"},
        {"Holiday.MOV", "mov"},
        {"", "mp4"},
        {"noextension", "mp4"},
        {"../../../.bashrc", "mp4"},
        {"..\\..\\evil.mp4", "mp4"},
        {"/etc/passwd", "mp4"},
        {"clip.mp4/../../escape", "mp4"},
        {"clip.sh", "mp4"},
        {"clip.mp4.desktop", "mp4"},
        {"clip.exe", "mp4"},
        {"clip.webm\n.sh", "mp4"},
        {"~/film.avi", "avi"},
        {"$(rm -rf ~).mp4", "mp4"},
        {"phim Tết 🎬.3gp", "3gp"},
        {".webm", "webm"},
        {"CON.m4v", "m4v"},
    };
    // A fixed prefix, 64 hex digits and one of eight extensions: this shape leaves no room for a
    // separator, a space or any other part of the given name.
    const QRegularExpression shape(QStringLiteral("^vid_[0-9a-f]{64}\\.(mp4|m4v|mov|webm|mkv|ogv|avi|3gp)$"));
    QByteArray bytes = "film";
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.fileName);
        // The content grows with each non-empty name, so a copy left from an earlier row would
        // fail the content check below.
        bytes += name.toUtf8();
        const std::shared_ptr<PlaybackFile> file = PlaybackFiles::hold(bytes, name);
        const QFileInfo written(file->path());
        // The direct parent must be the playback folder, which rules out a path that climbed out
        // or went into a subfolder.
        EXPECT_EQ(written.absolutePath(), QFileInfo(folder()).absoluteFilePath()) << c.fileName;
        EXPECT_TRUE(shape.match(written.fileName()).hasMatch()) << written.fileName().toStdString();
        EXPECT_EQ(written.suffix(), QString::fromLatin1(c.extension)) << c.fileName;
        EXPECT_EQ(contentOf(file->path()), bytes) << c.fileName;
    }
}

TEST_F(PlaybackFilesTest, OneFilePerContentHeldUntilTheLastHolderLetsGo)
{
    std::shared_ptr<PlaybackFile> first = PlaybackFiles::hold("same film", QStringLiteral("a.mp4"));
    std::shared_ptr<PlaybackFile> again = PlaybackFiles::hold("same film", QStringLiteral("a.mp4"));
    const std::shared_ptr<PlaybackFile> other = PlaybackFiles::hold("another film", QStringLiteral("a.mp4"));
    const QString path = first->path();

    EXPECT_EQ(again->path(), path) << "two views of one film share its copy";
    EXPECT_NE(other->path(), path) << "different films never share a path";
    EXPECT_EQ(contentOf(other->path()), QByteArray("another film"));
    // Masking with the group and other read bits must leave nothing: only the owner may read the
    // copy.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // Without the execute bit on the folder, other users cannot reach a file in it even if they
    // know its name.
    EXPECT_EQ(QFileInfo(folder()).permissions() & (QFileDevice::ExeOther | QFileDevice::ExeGroup),
              QFileDevice::Permissions());

    first.reset();
    EXPECT_TRUE(QFileInfo::exists(path)) << "still played in the other view";
    // This drops the last reference, so the file goes at once, while the other film's copy still
    // has its own holder.
    again.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(other->path()));
}

TEST_F(PlaybackFilesTest, ALeftoverIsWrittenAnewAndQuittingRemovesEverything)
{
    // Asks for the very name that hold will use, so the leftover lies exactly where the new copy
    // has to go.
    const QString name = PlaybackFiles::fileNameFor("whole film", QStringLiteral("a.webm"));
    ASSERT_TRUE(QDir().mkpath(folder()));
    QFile leftover(QDir(folder()).filePath(name));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    // Seven of the ten bytes, like a write that was cut short. If hold took an existing file as
    // complete, the check below would read "whole f".
    leftover.write("whole f");
    leftover.close();

    const std::shared_ptr<PlaybackFile> file = PlaybackFiles::hold("whole film", QStringLiteral("a.webm"));
    EXPECT_EQ(contentOf(file->path()), QByteArray("whole film"));

    // Raises the quit signal by name without ending the application. The folder must go even
    // though a copy is still held here.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(PlaybackFilesTest, APlantedLinkInPlaceOfTheFolderIsRefused)
{
    QTemporaryDir elsewhere;
    // The folder's path now leads to another directory that exists and is writable, so following
    // it would work. The call must throw instead, and the empty directory shows that nothing was
    // written through the link first.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder()));

    EXPECT_THROW(PlaybackFiles::hold("film", QStringLiteral("a.mp4")), std::exception);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

} // namespace
} // namespace tessaly::core
