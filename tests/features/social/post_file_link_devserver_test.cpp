/*
 * Uploads real bytes to the devserver, puts their address into a hand-written feed post, and
 * checks what a click on the resulting file row does. SetUp installs the feed provider and builds
 * the scene once; after that showFile() replaces the feed state and the row follows it. Results
 * come back through the signals of the SocialFileLinkOpener living in the scene, so the spies have
 * to be in place before the click. The document test then reads the saved file back from disk,
 * while the picture test stops at the prompt that offers to open it.
 */
#include "core/social/feed/feed_notifier.h"
#include "features/social/utils/social_file_link.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "tests/core/rooms/media/media_saver_fixture.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using tessaly::testing::awaitTask;

// A post's file rows over our session on the devserver: a tap downloads the
// file through the media API and saves it in a Downloads folder of the test's own.
class PostFileLinkDevserverTest : public chat::QmlSceneFixtureOver<core::RoomServiceDevserverTest> {
protected:
    void SetUp() override
    {
        chat::QmlSceneFixtureOver<core::RoomServiceDevserverTest>::SetUp();
        // A skip or fatal failure in the inherited SetUp returns from that call alone, so it has
        // to be checked here before client() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        backend_->userId = QString::fromStdString(client().userId().value_or(std::string()));
        // The override has to be in place before show() builds the scene, so the file list reads
        // its post from this notifier and not from the default one.
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>(backend_));
        // Below the toasts, which take a tap for themselves.
        show(u"import Tessaly.Social\nPostFileList { objectName: 'files'; y: 300; width: 600; postId: 'p' }"_s);
    }
    QString upload(const QByteArray& bytes, const char* type, const std::string& name)
    {
        return QString::fromStdString(awaitTask(client().api()->uploadMedia(bytes, type, name)));
    }
    void showFile(const QString& url, const QString& name)
    {
        const QDateTime now = QDateTime::currentDateTime();
        // The id 'p' matches the postId given to PostFileList in SetUp; with another id the list
        // would find no post and have no row to click.
        core::PostDto post({.id = u"p"_s,
                            .fileAttachments = {core::SocialFileAttachment({.url = url, .name = name})},
                            .createdAt = now,
                            .updatedAt = now,
                            .author = core::PostAuthorDto({.id = u"@an:hs"_s, .matrixId = u"@an:hs"_s})});
        providers_.read(core::feedProvider).setState(core::FeedState{.posts = {post}});
        settle();
    }
    // The opener is looked up among the children of the scene, at any depth, so it exists once
    // SetUp has built the scene and is null before that.
    SocialFileLinkOpener* opener() { return scene_->findChild<SocialFileLinkOpener*>(); }

    tessaly::testing::MediaFoldersScope folders_;
    std::shared_ptr<core::ActionFeedBackend> backend_ = std::make_shared<core::ActionFeedBackend>();
};

TEST_F(PostFileLinkDevserverTest, SavesTheSameBytesUnderTheCleanedName)
{
    const QByteArray pdf("%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n");
    const QString mxc = upload(pdf, "application/pdf", "report.pdf");
    // A media download address of the homeserver counts as the mxc it names.
    struct Case {
        QString url;
        QString name;
        QString savedName;
    };
    // All three rows point at the same upload, so each must give back the same bytes. The second
    // also tries to climb out of the folder: '../../escape.pdf' has to end up as plain
    // 'escape.pdf'. The third has a name of three spaces, which counts as no name.
    const Case cases[] = {
        {mxc, u"Báo cáo quý.pdf"_s, u"Báo cáo quý.pdf"_s},
        {session().mxcToHttpUrl(mxc), u"../../escape.pdf"_s, u"escape.pdf"_s},
        // A row without a name saves under its title, typed by its content.
        {mxc, u"   "_s, u"Tài liệu đính kèm.pdf"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        showFile(c.url, c.name);
        // The spies are made anew for each case, so saved.front() is the save of this case and not
        // of the one before.
        QSignalSpy saved(opener(), &SocialFileLinkOpener::saved);
        QSignalSpy offered(opener(), &SocialFileLinkOpener::openOffered);
        QSignalSpy told(opener(), &SocialFileLinkOpener::toastRequested);
        click(item(u"postFileRow0"_s));
        // The wait ends as soon as a save is reported. If none arrives, the number of toasts and
        // the text of the last one go into the failure message, since a failed download has no
        // other trace here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, tessaly::testing::kAwaitCeilingMs)) << told.size() << " toasts, last: "
            << (told.isEmpty() ? std::string() : told.last().at(0).toString().toStdString());
        const QString path = saved.front().at(0).toString();
        // Folder and file name are compared separately: a name that kept its '../' parts would
        // save the right bytes, but under another folder.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folders_.downloads()).absoluteFilePath());
        EXPECT_EQ(QFileInfo(path).fileName(), c.savedName);
        EXPECT_EQ(tessaly::testing::MediaFoldersScope::read(path), pdf);
        // A document is only saved, never handed to another program.
        EXPECT_TRUE(offered.isEmpty());
    }
}

TEST_F(PostFileLinkDevserverTest, PictureOpensOnlyAfterTheUserAgrees)
{
    // A real 4 by 4 PNG is encoded in memory through the buffer, which writes into png, so the
    // uploaded content agrees with its declared type.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    showFile(upload(png, "image/png", "dot.png"), u"dot.png"_s);
    QSignalSpy offered(opener(), &SocialFileLinkOpener::openOffered);
    click(item(u"postFileRow0"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offered.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(offered.front().at(0).toString(), u"dot.png"_s);
    QObject* prompt = popup(u"postFileOpenPrompt"_s);
    // The signal can arrive before the prompt has finished opening, so its opened property is
    // waited for as well.
    QTRY_VERIFY_WITH_TIMEOUT(prompt->property("opened").toBool(), tessaly::testing::kAwaitCeilingMs);
    // Declined: nothing is kept to open later.
    QMetaObject::invokeMethod(prompt, "close");
    settle();
    EXPECT_FALSE(prompt->property("visible").toBool());
}

} // namespace
} // namespace tessaly::features::social
