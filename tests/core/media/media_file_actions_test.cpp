#include "core/media/media_file_actions.h"

#include "core/media/media_filename_sanitizer.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/share_plugin.h"
#include "tests/support/await_task.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// What anyone but the owner may do with the file.
QFileDevice::Permissions forOthers(const QString& path)
{
    // Masks out the owner's bits, so an empty result means that group and others have no access:
    // mode 0600 gives nothing, 0640 leaves ReadGroup.
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
           | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// A share sheet that notes what it was given.
class RecordingShare final : public plugins::SharePlugin {
public:
    // Tests switch this off to make a share fail after it had worked.
    bool available = true;
    // One entry per call, in call order: the text, then the file paths.
    std::vector<std::pair<QString, QStringList>> shared;

    bool isAvailable() const override { return available; }
    void share(const QString& text, const QStringList& filePaths) override { shared.emplace_back(text, filePaths); }
};

// Notes every file URL handed to the system instead of opening it.
class FileOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this slot by the name given to setUrlHandler. It therefore needs
    // Q_OBJECT and the slots section, and renaming it means changing that string too.
    void open(const QUrl& url) { opened << url; }
};

// The temporary folder is the test's own, so the share folder is too.
class MediaFileActionsTest : public ::testing::Test {
protected:
    // temp_ is declared first, so its folder is created under the old TMPDIR; the variable is
    // changed only afterwards, in the body. Code that asks for the temporary folder later gets the
    // test's own.
    MediaFileActionsTest() : previousTemp_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", temp_.path().toUtf8());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    }
    // The handler is withdrawn while opener still exists, because members are destroyed after this
    // body has run.
    ~MediaFileActionsTest() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("TMPDIR", previousTemp_);
    }

    // Only computes the path and creates nothing, so tests can also use it to check that the
    // folder is absent.
    QString shareFolder() const { return QDir(temp_.path()).filePath(QStringLiteral("veska_share_cache")); }

    // The file is closed when the function returns, so its bytes are flushed before a caller uses
    // the path. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes = "content") const
    {
        const QString path = QDir(temp_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir temp_;
    QByteArray previousTemp_;
    RecordingShare share;
    FileOpener opener;
    DebugConsoleCapture console;
};

TEST_F(MediaFileActionsTest, SharedBytesGoToAPrivateFolderUnderASafeNewName)
{
    // Stops the test here if Qt does not follow TMPDIR, since the paths expected below would then
    // be wrong.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::TempLocation), temp_.path());
    const QByteArray bytes("decrypted photo");

    // Backslashes count as separators even on Linux, so only the last segment "evil|name.jpg" is
    // kept, and the reserved pipe becomes an underscore: "evil_name.jpg".
    EXPECT_TRUE(MediaFileActions::shareDecryptedBytes(&share, bytes, QStringLiteral("..\\..\\evil|name.jpg"),
                                                      QStringLiteral("image/jpeg")));
    // The same call again: the first copy is still on disk, so the second gets a number instead of
    // overwriting a file another program may be reading.
    EXPECT_TRUE(MediaFileActions::shareDecryptedBytes(&share, bytes, QStringLiteral("..\\..\\evil|name.jpg"),
                                                      QStringLiteral("image/jpeg")));

    // Must be an ASSERT, as the lines below index both entries.
    ASSERT_EQ(share.shared.size(), 2u);
    const QString first = share.shared[0].second.value(0);
    const QString second = share.shared[1].second.value(0);
    EXPECT_EQ(share.shared[0].first, QStringLiteral("evil_name.jpg"));
    EXPECT_EQ(first, shareFolder() + QStringLiteral("/evil_name.jpg"));
    EXPECT_EQ(second, shareFolder() + QStringLiteral("/evil_name_1.jpg"));
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_EQ(forOthers(path), QFileDevice::Permissions()) << "only the user reads it";
    }
    // The folder is closed to others too, which also hides the names of the files in it.
    EXPECT_EQ(forOthers(shareFolder()), QFileDevice::Permissions());
}

TEST_F(MediaFileActionsTest, EmptyBytesAreNotSharedAndTouchNoDisk)
{
    // The refusal has to come before the folder is prepared; the last check fails if even an empty
    // folder is made.
    EXPECT_FALSE(MediaFileActions::shareDecryptedBytes(&share, QByteArray(), QStringLiteral("a.jpg"), std::nullopt));
    EXPECT_TRUE(share.shared.empty());
    EXPECT_FALSE(QFileInfo::exists(shareFolder()));
}

TEST_F(MediaFileActionsTest, AShareFolderPlantedAsALinkIsNotUsed)
{
    QTemporaryDir elsewhere;
    // The share folder's name is now a link to a folder elsewhere, so a plain "does the folder
    // exist" check would accept it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), shareFolder()));

    EXPECT_FALSE(MediaFileActions::shareDecryptedBytes(&share, "x", QStringLiteral("a.txt"), std::nullopt));
    // Nothing may have been written through the link before the call gave up.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(console.lines().value(0).startsWith(QStringLiteral("MediaFileActions.shareDecryptedBytes error: ")));

    // Cleaning up must not follow the link either, or it would delete a folder that belongs to
    // something else.
    MediaFileActions::removeSharedCopies();
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir()) << "a link is left alone";
}

TEST_F(MediaFileActionsTest, SharingAFileNeedsTheFileAndAShareSheet)
{
    const QString path = writeFile(QStringLiteral("report.pdf"));

    const QString pdf = QStringLiteral("application/pdf");
    // The name "report" has no extension and gains .pdf from the MIME type for the text. The path
    // handed over is the original one: a file already on disk is shared in place, not copied.
    EXPECT_TRUE(MediaFileActions::shareDecryptedFile(&share, QStringLiteral("report"), pdf, path));
    ASSERT_EQ(share.shared.size(), 1u);
    EXPECT_EQ(share.shared[0], (std::pair<QString, QStringList>{QStringLiteral("report.pdf"), {path}}));

    // A missing file is refused although the share sheet is available, and the console says why.
    EXPECT_FALSE(MediaFileActions::shareDecryptedFile(&share, QStringLiteral("gone.pdf"), std::nullopt,
                                                      path + QStringLiteral(".missing")));
    EXPECT_TRUE(console.contains(QStringLiteral("MediaFileActions.shareDecryptedFile: file does not exist")));
    // Now the file exists but the sheet does not: one that reports itself unavailable and a null
    // pointer are both refused, and the count below stays at one.
    share.available = false;
    EXPECT_FALSE(MediaFileActions::shareDecryptedFile(&share, QStringLiteral("report.pdf"), std::nullopt, path));
    EXPECT_FALSE(MediaFileActions::shareDecryptedFile(nullptr, QStringLiteral("report.pdf"), std::nullopt, path));
    EXPECT_EQ(share.shared.size(), 1u);
}

TEST_F(MediaFileActionsTest, OpeningHandsTheSystemExactlyThatFile)
{
    // These names hold characters that a shell or a URL parser would act on: ampersand, caret,
    // quotes, percent signs and $(...). The path must survive the trip into a file URL and back
    // unchanged.
    for (const QString& name : {QStringLiteral("a & b.pdf"), QStringLiteral("x^y (1).docx"),
                                QStringLiteral("\"quoted\" %PATH% $(id).txt")}) {
        SCOPED_TRACE(name.toStdString());
        // The handler collects across rows, so it is emptied to let the size check count this row
        // alone.
        opener.opened.clear();
        const QString path = writeFile(name);

        EXPECT_TRUE(MediaFileActions::openFile(path));

        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened[0].toLocalFile(), path);
    }
    opener.opened.clear();
    // A missing file and a folder both return false, and neither reaches the handler.
    EXPECT_FALSE(MediaFileActions::openFile(QDir(temp_.path()).filePath(QStringLiteral("missing & gone.pdf"))));
    EXPECT_FALSE(MediaFileActions::openFile(temp_.path()));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(MediaFileActionsTest, AHostileNameCannotDisguiseItsTypeAndOpeningNeverRunsAProgram)
{
    // U+202E, the right-to-left override, makes the text after it display in reverse.
    const QString rlo = QString(QChar(0x202E));
    // For one name as sent: what is written to disk, what the user is shown, and whether opening
    // leads to the containing folder instead of the file.
    struct Case {
        QString sent;
        QString saved;
        QString shown;
        bool opensFolder;
    };
    // Windows reserves device names in any case and with any extension, so the underscore goes
    // before the first dot: "LpT1.tar.gz" is saved as "LpT1_.tar.gz" but shown as sent.
    // "console.txt" merely starts like one and stays. Trailing dots and spaces are dropped on
    // saving, so "run.bat. . " is stored as "run.bat" and judged as a program. A bare "exe" has no
    // extension and opens as a file.
    const Case cases[] = {
        // "invoice<RLO>fdp.desktop" reads as "invoicepotksed.pdf" where direction marks act.
        {QStringLiteral("invoice") + rlo + QStringLiteral("fdp.desktop"), QStringLiteral("invoicefdp.desktop"),
         QStringLiteral("invoicefdp.desktop"), true},
        {QStringLiteral("photo") + QChar(0x2066) + QStringLiteral("gpj.exe") + QChar(0x2069),
         QStringLiteral("photogpj.exe"), QStringLiteral("photogpj.exe"), true},
        {QStringLiteral("re") + QChar(0x200B) + QStringLiteral("port") + QChar(0xFEFF) + QStringLiteral(".pdf")
             + QChar(0x200D),
         QStringLiteral("report.pdf"), QStringLiteral("report.pdf"), false},
        {QStringLiteral("tag") + QString::fromUcs4(U"\U000E0041") + QStringLiteral(".txt"), QStringLiteral("tag.txt"),
         QStringLiteral("tag.txt"), false},
        {QStringLiteral("CON"), QStringLiteral("CON_"), QStringLiteral("CON"), false},
        {QStringLiteral("con.txt"), QStringLiteral("con_.txt"), QStringLiteral("con.txt"), false},
        {QStringLiteral("LpT1.tar.gz"), QStringLiteral("LpT1_.tar.gz"), QStringLiteral("LpT1.tar.gz"), false},
        {QStringLiteral("console.txt"), QStringLiteral("console.txt"), QStringLiteral("console.txt"), false},
        {QStringLiteral("setup.EXE"), QStringLiteral("setup.EXE"), QStringLiteral("setup.EXE"), true},
        {QStringLiteral("run.bat. . "), QStringLiteral("run.bat"), QStringLiteral("run.bat. . "), true},
        {QStringLiteral("a.pdf.lnk"), QStringLiteral("a.pdf.lnk"), QStringLiteral("a.pdf.lnk"), true},
        {QStringLiteral("tool.AppImage"), QStringLiteral("tool.AppImage"), QStringLiteral("tool.AppImage"), true},
        {QStringLiteral("install.sh"), QStringLiteral("install.sh"), QStringLiteral("install.sh"), true},
        {QStringLiteral("lib.jar"), QStringLiteral("lib.jar"), QStringLiteral("lib.jar"), true},
        {QStringLiteral("x.ps1"), QStringLiteral("x.ps1"), QStringLiteral("x.ps1"), true},
        {QStringLiteral("shortcut.url"), QStringLiteral("shortcut.url"), QStringLiteral("shortcut.url"), true},
        {QStringLiteral("notes.js"), QStringLiteral("notes.js"), QStringLiteral("notes.js"), true},
        {QStringLiteral("exe"), QStringLiteral("exe"), QStringLiteral("exe"), false},
        {QStringLiteral("slides.pptx"), QStringLiteral("slides.pptx"), QStringLiteral("slides.pptx"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        // With an empty MIME type no extension is added, so the saved name comes from the sent
        // name alone.
        const QString saved = MediaFilenameSanitizer::sanitize(c.sent, QString());
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(MediaFilenameSanitizer::shownName(c.sent), c.shown);
        opener.opened.clear();
        const QString path = writeFile(saved);
        // The call reports success in both cases; only the URL passed on tells whether the file or
        // its folder was opened.
        EXPECT_TRUE(MediaFileActions::openFile(path));
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened[0].toLocalFile(), c.opensFolder ? QFileInfo(path).absolutePath() : path);
        QFile::remove(path);
    }
}

TEST_F(MediaFileActionsTest, LogoutRemovesEveryDecryptedCopy)
{
    ASSERT_TRUE(MediaFileActions::shareDecryptedBytes(&share, "secret", QStringLiteral("a.jpg"), std::nullopt));
    ASSERT_TRUE(QFileInfo::exists(shareFolder()));

    // Removes the folder itself with its contents, not just the files.
    MediaFileActions::removeSharedCopies();

    EXPECT_FALSE(QFileInfo::exists(shareFolder()));
    // With the folder already gone a second call does no harm, and the next share creates it
    // again.
    MediaFileActions::removeSharedCopies();
    EXPECT_TRUE(MediaFileActions::shareDecryptedBytes(&share, "again", QStringLiteral("a.jpg"), std::nullopt));
}

TEST_F(MediaFileActionsTest, AFailedShareDropsItsCopyAtOnceAHandedOverOneGoesAtExit)
{
    share.available = false;
    // The sheet is unavailable, so nobody received the path and the copy has no further use. Only
    // files are counted afterwards, so an empty folder may remain.
    EXPECT_FALSE(MediaFileActions::shareDecryptedBytes(&share, "secret", QStringLiteral("a.jpg"), std::nullopt));
    EXPECT_TRUE(QDir(shareFolder()).isEmpty(QDir::Files)) << "nothing decrypted stays behind";

    share.available = true;
    ASSERT_TRUE(MediaFileActions::shareDecryptedBytes(&share, "secret", QStringLiteral("a.jpg"), std::nullopt));
    EXPECT_FALSE(QDir(shareFolder()).isEmpty(QDir::Files)) << "the receiving program may still read it";
    // Lies beside the share folder in the same temporary folder, to show that the cleanup does not
    // reach further up.
    const QString outside = writeFile(QStringLiteral("mine.pdf"));

    // aboutToQuit is a private signal that cannot be emitted directly from here, so it is invoked
    // by name. Whatever is connected to it runs, and the application carries on.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));

    EXPECT_FALSE(QFileInfo::exists(shareFolder()));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "only the private share folder is emptied";
}

// Adds the clipboard and a list of toasts. The clipboard starts as "before", so an untouched one
// can be told from one that was written. view stands for the widget a toast belongs to, and the
// callback only records the message.
class CopyMessageTest : public MediaFileActionsTest {
protected:
    CopyMessageTest() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    ToastTarget target()
    {
        return {&view, [this](const QString& message) { toasts << message; }};
    }

    QObject view;
    QStringList toasts;
};

TEST_F(CopyMessageTest, AnImageCopiesItsNameOnceItsBytesCanBeHad)
{
    // The body and the file name differ on purpose: the clipboard must end up with "beach.jpg",
    // not "photo body".
    const CopiedMessage image{QStringLiteral("$img"), true, QStringLiteral("photo body"), QStringLiteral("beach.jpg")};
    struct Case {
        const char* what;
        std::optional<QByteArray> cached;
        std::optional<QByteArray> fromRoom;
        bool roomService;
        bool copied;
    };
    // Empty bytes in the cache count as a miss, so the third row goes on to the room service. In
    // the last row the room would have the bytes, but no source is set to ask, so the copy fails.
    const Case cases[] = {
        {"in the cache", QByteArray("jpeg"), std::nullopt, false, true},
        {"from the room service", std::nullopt, QByteArray("jpeg"), true, true},
        {"empty in the cache", QByteArray(), QByteArray("jpeg"), true, true},
        {"nowhere", std::nullopt, std::nullopt, true, false},
        {"no room service", std::nullopt, QByteArray("jpeg"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each row, otherwise the "beach.jpg" of an earlier row would remain and spoil
        // the rows that must leave the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        toasts.clear();
        QStringList asked;
        MessageImageSources sources;
        sources.memoryCache = [&](const QString& eventId) {
            asked << eventId;
            return c.cached;
        };
        // Left unset, the callable is empty and means there is no room service. The coroutine
        // reads its captures from the lambda object, so sources has to live until awaitTask
        // returns, as it does here.
        if (c.roomService)
            sources.roomService = [&]() -> QCoro::Task<std::optional<QByteArray>> { co_return c.fromRoom; };

        EXPECT_EQ(awaitTask(MediaFileActions::copyMessageToClipboard(target(), image, sources)), c.copied);

        // The cache is asked exactly once, by event id, even when the bytes come from the room
        // service.
        EXPECT_EQ(asked, QStringList{QStringLiteral("$img")});
        const QString clipboard = c.copied ? QStringLiteral("beach.jpg") : QStringLiteral("before");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboard);
        // One toast in each row, on failure as well as on success.
        EXPECT_EQ(toasts, QStringList{c.copied ? QStringLiteral("📋 Đã sao chép tên hình ảnh")
                                               : QStringLiteral("Không thể lấy dữ liệu hình ảnh để sao chép")});
    }
}

TEST_F(CopyMessageTest, TextCopiesItsBodyAndAnUnnamedImageItsBody)
{
    const CopiedMessage text{QStringLiteral("$t"), false, QStringLiteral("xin chào"), std::nullopt};
    // A text message needs no bytes, so it copies with no sources set at all.
    EXPECT_TRUE(awaitTask(MediaFileActions::copyMessageToClipboard(target(), text, MessageImageSources())));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("xin chào"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("📋 Đã sao chép nội dung tin nhắn")});

    // The bytes are in the cache but there is no file name, so the body is copied in its place.
    const CopiedMessage unnamed{QStringLiteral("$i"), true, QStringLiteral("ảnh"), std::nullopt};
    MessageImageSources sources;
    sources.memoryCache = [](const QString&) { return std::optional<QByteArray>("png"); };
    EXPECT_TRUE(awaitTask(MediaFileActions::copyMessageToClipboard(target(), unnamed, sources)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ảnh"));
}

TEST_F(CopyMessageTest, AViewGoneMeanwhileGetsNoToast)
{
    auto closing = std::make_unique<QObject>();
    const ToastTarget gone{closing.get(), [this](const QString& message) { toasts << message; }};
    MessageImageSources sources;
    // memoryCache stays unset, which sends the copy to the room service, and the view is destroyed
    // during that wait.
    sources.roomService = [&]() -> QCoro::Task<std::optional<QByteArray>> {
        // The view is gone before the bytes are returned, so the code that resumes afterwards must
        // notice this before it shows a toast.
        closing.reset();
        co_return QByteArray("jpeg");
    };
    const CopiedMessage image{QStringLiteral("$img"), true, QString(), QStringLiteral("a.jpg")};

    // Losing the view costs only the toast: the copy still succeeds and the clipboard is written.
    EXPECT_TRUE(awaitTask(MediaFileActions::copyMessageToClipboard(gone, image, sources)));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a.jpg"));
}

} // namespace
} // namespace tessaly::core

#include "media_file_actions_test.moc"
