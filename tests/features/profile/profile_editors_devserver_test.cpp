#include "features/profile/editors/avatar_upload.h"
#include "features/profile/editors/own_profile_edit_form.h"
#include "features/profile/editors/wall_contact_edit_form.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QCryptographicHash>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The editors' saves and the avatar upload over the devserver, signed in
// through a relay the test cuts; matrix-nio reads back what the server holds.
class ProfileEditorsDevserverTest : public core::SocialRelayTest {
protected:
    static bool finished(QSignalSpy& done, QSignalSpy& failed)
    {
        return QTest::qWaitFor([&] { return !done.isEmpty() || !failed.isEmpty(); },
                               tessaly::testing::kAwaitCeilingMs);
    }
    // Saves the form and tells what it said.
    static QString saved(ContactEditForm& form)
    {
        QSignalSpy done(&form, &ContactEditForm::saved);
        QSignalSpy failed(&form, &ContactEditForm::saveFailed);
        QMetaObject::invokeMethod(&form, "submit");
        if (!finished(done, failed))
            return u"no answer"_s;
        return done.isEmpty() ? u"failed: "_s + failed.first().first().toString() : done.first().first().toString();
    }
    Json serverProfile() const { return nioAsMe({u"request"_s, u"GET"_s, u"profile/{user_id}"_s}); }
    Json serverMetadata() const { return serverAccountData("im.veska.user_metadata")["users"][ownId()]; }
};

TEST_F(ProfileEditorsDevserverTest, BothEditorsReachTheHomeserverAndTheWallEditorKeepsTheBio)
{
    OwnProfileEditForm own;
    own.startFor({}, {}, {});
    own.setProperty("fullName", u"A"_s);
    own.setProperty("employeeCode", u"NV1"_s);
    own.setProperty("department", u"Phòng"_s);
    own.setProperty("jobTitle", u"Kỹ sư"_s);
    own.setProperty("bio", u"Thích chạy bộ"_s);
    own.phones()->setRowText(0, u"0901234567"_s);
    own.phones()->addRow();
    own.phones()->setRowText(1, u"+84912345678"_s);
    ASSERT_EQ(saved(own), u"A - NV1 - Phòng"_s);

    EXPECT_EQ(serverProfile().value("displayname", ""), "A - NV1 - Phòng");
    const Json profile = serverAccountData("im.veska.social.profile");
    EXPECT_EQ(profile.value("full_name", ""), "A");
    EXPECT_EQ(profile.value("bio", ""), "Thích chạy bộ");
    EXPECT_EQ(QString::fromStdString(profile.value("phone", "")), own.phones()->joinedValue());
    Json record = serverMetadata();
    EXPECT_EQ(record.value("displayname", ""), "A - NV1 - Phòng");
    EXPECT_EQ(record.value("job_title", ""), "Kỹ sư");
    EXPECT_EQ(record.value("notes", ""), "Kỹ sư");
    EXPECT_EQ(record.value("bio", ""), "Thích chạy bộ");

    WallContactEditForm wall;
    wall.startFor(u"A - NV1 - Phòng"_s, {{u"cleanName"_s, u"A"_s}, {u"empCode"_s, u"NV1"_s}});
    wall.setProperty("displayName", u"Anh A"_s);
    wall.setProperty("website", u"https://a.vn"_s);
    ASSERT_EQ(saved(wall), u"Anh A"_s);
    EXPECT_EQ(serverProfile().value("displayname", ""), "Anh A");
    EXPECT_EQ(serverAccountData("im.veska.social.profile").value("bio", ""), "Thích chạy bộ");
    record = serverMetadata();
    EXPECT_EQ(record.value("website", ""), "https://a.vn");
    EXPECT_EQ(record.value("full_name", ""), "A");
}

TEST_F(ProfileEditorsDevserverTest, AnUnreachableServerFailsTheSaveWithItsText)
{
    OwnProfileEditForm own;
    own.startFor({}, {}, {});
    own.setProperty("displayName", u"Không tới"_s);
    relay_->setCut(true);
    const QString answer = saved(own);
    relay_->setCut(false);
    EXPECT_TRUE(answer.startsWith(u"failed: "_s)) << answer.toStdString();
    EXPECT_GT(answer.size(), u"failed: "_s.size());
    EXPECT_FALSE(own.saving());
    EXPECT_NE(serverProfile().value("displayname", ""), "Không tới");
}

TEST_F(ProfileEditorsDevserverTest, AnUploadedAvatarHasTheFilesBytesAndAFailedOneSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chan-dung.png"_s);
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path, "PNG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    AvatarUpload upload;
    QSignalSpy done(&upload, &AvatarUpload::succeeded);
    QSignalSpy failed(&upload, &AvatarUpload::failed);
    upload.uploadFile(path);
    ASSERT_TRUE(finished(done, failed));
    ASSERT_TRUE(failed.isEmpty()) << failed.first().first().toString().toStdString();
    const std::string mxc = serverProfile().value("avatar_url", "");
    ASSERT_EQ(mxc.rfind("mxc://", 0), 0u) << mxc;
    const testing::ProcessResult read =
        nio(ownLocalpart(), QString::fromLatin1(kPassword), {u"download"_s, QString::fromStdString(mxc)});
    ASSERT_TRUE(testing::nioPeerSucceeded(read));
    EXPECT_EQ(read.standardOutput.trimmed(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

    done.clear();
    relay_->setCut(true);
    upload.uploadFile(path);
    ASSERT_TRUE(finished(done, failed));
    relay_->setCut(false);
    ASSERT_EQ(failed.size(), 1);
    const QString text = failed.first().first().toString();
    EXPECT_TRUE(text.startsWith(u"Không thể cập nhật ảnh đại diện: "_s)) << text.toStdString();
    EXPECT_GT(text.size(), u"Không thể cập nhật ảnh đại diện: "_s.size());
    EXPECT_EQ(serverProfile().value("avatar_url", ""), mxc);
}

} // namespace
} // namespace tessaly::features::profile
