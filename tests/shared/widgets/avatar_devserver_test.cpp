/*
 * Takes a picture the whole way through a real development homeserver: sign in, upload, show the
 * avatar by its mxc reference, and compare the pixels drawn. The session is a process-wide
 * singleton, so the fixture points its storage at test objects before initialising it and disposes
 * of its client afterwards.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "platform/matrix/matrix_client.h"
#include "picture_server.h"
#include "shared/widgets/avatar/veska_avatar.h"
#include "tests/core/run_until.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/manual_animation_driver.h"
#include "widgets_view_fixture.h"

namespace tessaly::widgets {
namespace {

using testing::awaitTask;

// The demo account signed in on the development homeserver.
class AvatarDevserverTest : public testing::WidgetsViewFixture {
protected:
    void SetUp() override
    {
        WidgetsViewFixture::SetUp();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // Set before the session initialises, so that data kept under the XDG data directory goes
        // to the temporary one.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_.url().toString(), QStringLiteral("an"),
                                              QStringLiteral("demo-password")));
        ASSERT_TRUE(session().isLoggedIn());
    }
    void TearDown() override
    {
        // The client is disposed of while the test's secure store is still in place; the store is
        // withdrawn after that.
        awaitTask(session()._disposeCurrentClient());
        core::MatrixSecureStore::setSharedForTesting(nullptr);
        WidgetsViewFixture::TearDown();
    }
    static core::MatrixService& session() { return core::MatrixService::instance(); }

    testing::DevserverProcess server_{{QStringLiteral("--demo")}};
    QTemporaryDir data_;
    testing::InMemorySecureStorage storage_;
    // The image loader with a disk cache of the test's own.
    testing::PictureServer pictures_;
};

TEST_F(AvatarDevserverTest, AnUploadedPictureShowsFromItsMxcReferenceWithTheSessionsBearer)
{
    const QColor green(0x10, 0xB9, 0x81);
    const QByteArray picture = testing::pngBytes({64, 64}, green);
    const QString mxc = awaitTask(session().uploadFile(picture, QStringLiteral("avatar.png")));
    ASSERT_TRUE(mxc.startsWith(u"mxc://")) << mxc.toStdString();

    testing::ManualAnimationDriver clock;
    show(QStringLiteral("VeskaAvatar { size: 40; name: 'An'; avatarUrl: '%1' }").arg(mxc));
    auto* image = descendant(page_, "avatar-image");
    // Waits only while the status is 1, so a failed load ends the wait at once and is reported by
    // the check for 2.
    ASSERT_TRUE(testing::runUntil([&] { return prop(image, "status").toInt() != 1; }));
    ASSERT_EQ(prop(image, "status").toInt(), 2);
    const QString resolved = prop(image, "resolvedUrl").toString();
    EXPECT_TRUE(resolved.startsWith(server_.url().toString() + QStringLiteral("/_matrix/media/r0/download/")))
        << resolved.toStdString();
    // Asked for the resolved address, since that is the one the download goes to, not the mxc
    // reference.
    const auto headers = VeskaAvatar::sessionAuthHeaders(resolved);
    ASSERT_TRUE(headers);
    EXPECT_EQ(platform::http::findHeader(*headers, "Authorization"),
              "Bearer " + QByteArray::fromStdString(session().client().accessToken().value_or(std::string())));

    // Runs the fade to its end; a half-faded picture would blend with what is behind it and miss
    // the exact green.
    clock.advanceBy(1000);
    settle();
    const QImage frame = view_.window().grabWindow();
    EXPECT_EQ(frame.pixelColor(image->mapToScene(QPointF(20, 20)).toPoint()).rgb(), green.rgb());
}

} // namespace
} // namespace tessaly::widgets
