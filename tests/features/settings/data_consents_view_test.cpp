/*
 * Shows the data consents page in a QML scene and checks its face tag card, the revoking of AI
 * consents, the consent document and the legal links. SetUp puts a hand-fed holder in place of the
 * face tag provider, so the card's state comes from the test: give() publishes a state through the
 * holder and lets the scene settle before anything is read. The AI consent store and the URL
 * opener are shared by the whole process, so the tests that touch them put them back at the end.
 */
#include "core/face/face_tag_providers.h"
#include "core/utils/post_link.h"
#include "features/settings/logic/account_screen_controller.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace tessaly::features::settings {
namespace {

using namespace Qt::StringLiterals;

// A face tag state holder that shows exactly what the test gives it, loading until then.
class GivenFaceTagState : public core::FaceTagNotifier {
public:
    // Publishes loading and nothing more; later states arrive when give() calls deliver() from
    // outside.
    void build(platform::Ref&) override { deliver(platform::AsyncValue<core::FaceTagState>::loading()); }
};

class DataConsentsViewTest : public chat::QmlSceneFixture {
protected:
    // The order matters: the base sets up the scene, then the provider is overridden, and the page
    // is shown last so that it binds to the test's holder from the start.
    void SetUp() override
    {
        chat::QmlSceneFixture::SetUp();
        auto holder = std::make_unique<GivenFaceTagState>();
        // Taken before the unique_ptr is moved away, since the local holder is null afterwards.
        holder_ = holder.get();
        providers_.override(core::faceTagProvider, std::unique_ptr<core::FaceTagNotifier>(std::move(holder)));
        // The page sits inside a SnackBarHost because the tests also read the messages it raises.
        show(u"import Tessaly.Settings\nimport Tessaly.Widgets\nSnackBarHost { anchors.fill: parent\n"
             "DataPolicyConsentsScreen { anchors.fill: parent } }"_s);
    }
    // The page follows every state the holder publishes.
    void give(std::optional<core::FaceTagState> state)
    {
        // An empty optional stands for a failed load and is delivered as an error, not as a state
        // that is off.
        holder_->deliver(state ? platform::AsyncValue<core::FaceTagState>::withData(*state)
                               : platform::AsyncValue<core::FaceTagState>::withError(
                                     std::make_exception_ptr(std::runtime_error("failed"))));
        settle();
    }
    // Not owned: the provider override holds the object, so this pointer is good only as long as
    // that override lives.
    GivenFaceTagState* holder_ = nullptr;
    // Status, record and template count are set independently, so contradictory states such as
    // active without a record can be built. The record runs from 01/11/2026 to 01/11/2027, and the
    // second date is the one expected in the texts.
    static core::FaceTagState stateOf(core::FaceConsentStatus status, bool withRecord, int templates)
    {
        core::FaceTagState state{.status = status, .templateCount = templates};
        if (withRecord)
            state.consent = core::FaceConsentRecord{
                u"2026-11-01"_s, QDateTime(QDate(2026, 11, 1), QTime(9, 0)), QDateTime(QDate(2027, 11, 1), QTime(9, 0))};
        return state;
    }
};

TEST_F(DataConsentsViewTest, TheFaceCardFollowsTheConsentStatusAndTheTemplatesOnThisDevice)
{
    const QString off = u"Chưa đồng ý / Đang tắt mặc định"_s;
    // The ready pill needs three things: a status of active or renewalDue, a record and at least
    // one template. With a record but 0 templates, an active consent asks to enrol on this device;
    // a failure, off, expired or a missing record all fall back to the off texts, even with 2
    // templates present.
    const struct {
        const char* what;
        std::optional<core::FaceTagState> state;
        QString pill;
        QString button;
        QString bannerTitle;
    } cases[] = {
        {"failed", std::nullopt, off, u"Xem & Ký thỏa thuận"_s, u"Thỏa thuận dữ liệu sinh trắc học: Chưa bật"_s},
        {"off", stateOf(core::FaceConsentStatus::off, false, 0), off, u"Xem & Ký thỏa thuận"_s,
         u"Thỏa thuận dữ liệu sinh trắc học: Chưa bật"_s},
        {"active without templates", stateOf(core::FaceConsentStatus::active, true, 0),
         u"Đã đồng ý trên tài khoản (Chưa có mẫu trên thiết bị này)"_s, u"Đăng ký mẫu trên thiết bị này"_s,
         u"Đầy đủ thỏa thuận pháp lý & dữ liệu cá nhân"_s},
        {"active with 3", stateOf(core::FaceConsentStatus::active, true, 3),
         u"Đã đồng ý & Sẵn sàng (3 mẫu · Hạn 01/11/2027)"_s, u"Quản lý / Rút lại đồng ý"_s,
         u"Đầy đủ thỏa thuận pháp lý & dữ liệu cá nhân"_s},
        {"renewal due", stateOf(core::FaceConsentStatus::renewalDue, true, 1),
         u"Đã đồng ý & Sẵn sàng (1 mẫu · Hạn 01/11/2027)"_s, u"Quản lý / Rút lại đồng ý"_s,
         u"Đầy đủ thỏa thuận pháp lý & dữ liệu cá nhân"_s},
        {"expired with a record", stateOf(core::FaceConsentStatus::expired, true, 2), off, u"Xem & Ký thỏa thuận"_s,
         u"Thỏa thuận dữ liệu sinh trắc học: Chưa bật"_s},
        {"active without a record", stateOf(core::FaceConsentStatus::active, false, 2), off,
         u"Xem & Ký thỏa thuận"_s, u"Thỏa thuận dữ liệu sinh trắc học: Chưa bật"_s},
    };
    EXPECT_EQ(text(u"dataConsentsPill"_s), off) << "while it loads";
    // The cases run on one page without a reload, so each also checks that the texts of the case
    // before it are replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        give(c.state);
        EXPECT_EQ(text(u"dataConsentsPill"_s), c.pill);
        EXPECT_EQ(item(u"dataConsentsMain"_s)->property("text").toString(), c.button);
        EXPECT_EQ(text(u"dataConsentsBannerTitle"_s), c.bannerTitle);
    }
    // The loop ended on a state without a record, so a dated one is given again before the expiry
    // in the banner is read.
    give(stateOf(core::FaceConsentStatus::active, true, 0));
    EXPECT_TRUE(text(u"dataConsentsBannerText"_s).contains(u"(Hết hạn: 01/11/2027)"_s));
}

TEST_F(DataConsentsViewTest, TheRevokeForgetsOnlyTheOneTimeAiConsents)
{
    auto& store = chat::MediaAiConsentStore::instance();
    store.recordConsent(chat::MediaAiConsentChoice::oneTime, u"!once:hs"_s);
    store.recordConsent(chat::MediaAiConsentChoice::alwaysForRoom, u"!always:hs"_s);
    // Makes sure the consent exists first; otherwise the check after the revoke would pass without
    // anything having been revoked.
    ASSERT_TRUE(store.hasConsent(true, u"!once:hs"_s));
    // The first press has a one-time consent to forget and the second has none; both must end with
    // the same message.
    for (int press = 0; press < 2; ++press) {
        QMetaObject::invokeMethod(item(u"dataConsentsRevokeAi"_s), "clicked");
        EXPECT_TRUE(until([&] {
            return text(u"snackBarMessage"_s)
                   == u"✓ Đã thu hồi toàn bộ quyền AI tạm thời. Hệ thống sẽ hỏi lại khi cần xử lý dữ liệu phòng chat."_s;
        })) << "press " << press << ", also with nothing left to revoke";
    }
    EXPECT_FALSE(store.hasConsent(true, u"!once:hs"_s)) << "asked again";
    EXPECT_TRUE(store.hasConsent(true, u"!always:hs"_s)) << "still sends";
    // The store outlives this test, so the lasting consent is taken out by hand.
    store.revokeConsent(u"!always:hs"_s);
}

TEST_F(DataConsentsViewTest, TheDocumentDialogShowsTheConsentDocumentWithItsMarksAsWritten)
{
    QMetaObject::invokeMethod(item(u"dataConsentsReadDocument"_s), "clicked");
    ASSERT_TRUE(until([&] { return popup(u"faceConsentDocumentDialog"_s)->property("opened").toBool(); }));
    // Searched from the popup's own content, because Qt Quick Controls shows a popup in the
    // window's overlay and not among the page's child items.
    QQuickItem* document = item(u"faceConsentDocumentText"_s, contentOf(popup(u"faceConsentDocumentDialog"_s)));
    ASSERT_NE(document, nullptr);
    const QString shown = document->property("text").toString();
    EXPECT_TRUE(shown.startsWith(u"# Thoả thuận xử lý dữ liệu cá nhân nhạy cảm"_s)) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.contains(u"## 5. Quyền của bạn"_s));
    EXPECT_TRUE(document->property("selectByMouse").toBool());
}

TEST_F(DataConsentsViewTest, TheLegalPagesOpenOnThePublicWebFrontEnd)
{
    QList<QUrl> opened;
    // Records the address and reports failure, which sets up the silent case checked at the end.
    // The lambda refers to a local list, so the opener is reset before that list goes out of
    // scope.
    AccountScreenController::setUrlOpenerForTesting([&opened](const QUrl& url) {
        opened << url;
        return false;
    });
    for (const char* row : {"dataConsentsPrivacyOpen", "dataConsentsTermsOpen"})
        QMetaObject::invokeMethod(item(QString::fromLatin1(row)), "clicked");
    AccountScreenController::setUrlOpenerForTesting({});
    EXPECT_EQ(opened, QList<QUrl>({QUrl(core::publicWebBaseUrl() + u"/privacy/"_s),
                                   QUrl(core::publicWebBaseUrl() + u"/terms/"_s)}));
    EXPECT_TRUE(text(u"snackBarMessage"_s).isEmpty()) << "a page that does not open says nothing";
}

} // namespace
} // namespace tessaly::features::settings
