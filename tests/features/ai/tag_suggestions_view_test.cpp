// The tag suggestions screen in each consent state, with picked photos, its
// guarded actions and the withdrawal dialog.
#include "tests/features/ai/tag_suggestions_fixture.h"

#include "core/face/onnx_face_engine.h"
#include "platform/plugins/inference_plugin.h"
#include "tests/support/view_shots.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

// Seconds in a day, the unit QDateTime::addSecs takes; 340 * kDay moves the clock by 29,376,000
// seconds.
constexpr qint64 kDay = 24 * 3600;

// Never reached: the engine stops at the missing model file first.
class UnusedRuntime final : public plugins::InferencePlugin {
public:
    // Throws instead of returning a handle, so a session opened by mistake cannot pass for a
    // working one.
    int openSession(const QString&) override { throw plugins::InferenceError(u"unexpected"_s); }
    int createTensor(std::vector<float>, const std::vector<std::int64_t>&) override { return 0; }
    std::vector<plugins::InferenceOutput> run(int, const std::map<QString, int>&) override { return {}; }
    std::vector<float> readTensor(int) override { return {}; }
    void releaseTensor(int) override {}
};

TEST_F(TagSuggestionsScreenTest, OffShowsTheOffBlockAndAPickOnlyFindsFacesInWhite)
{
    // The number beside each box says whose face it is. 0 and 1 are the two people the active test
    // below matches, so finding no suggestions here comes from the consent being off and not from
    // unknown faces.
    engine.faces = {{faceAt(10, 10, 30), 1}, {faceAt(60, 10, 30), 0}};
    show();
    EXPECT_TRUE(shown(u"faceOffBlock"_s));
    EXPECT_TRUE(shown(u"face-enable"_s));
    // The card exists but is hidden, so it can be dereferenced. The suggestion section below is
    // held to more: it must not exist at all, and a hidden one would fail.
    EXPECT_FALSE(find(u"faceStatusCard"_s)->isVisible());
    EXPECT_FALSE(shown(u"faceRenewalBanner"_s));
    EXPECT_TRUE(shown(u"faceDemoSection"_s));
    EXPECT_EQ(find(u"faceSuggestionSection"_s), nullptr);
    EXPECT_TRUE(shown(u"faceConsentFullText"_s));
    EXPECT_EQ(text(u"face-pick-photo"_s), u"Chọn ảnh thử nghiệm"_s);

    offerPicture(QSize(200, 100));
    click(u"face-pick-photo"_s);
    // The analysis finishes on a later turn of the event loop. ASSERT stops the test here on
    // failure, because the checks that follow all read the result of the pick.
    ASSERT_TRUE(waitFor([this] { return controller->hasPhoto(); })) << controller->errorText().toStdString();
    EXPECT_TRUE(controller->errorText().isEmpty());
    EXPECT_EQ(text(u"faceSummary"_s), u"2 khuôn mặt · 0 gợi ý"_s);
    EXPECT_TRUE(shown(u"faceDemoHint"_s));
    EXPECT_EQ(find(u"faceRow_0"_s), nullptr);
    EXPECT_EQ(find(u"faceCreatePost"_s)->isVisible(), false);
    // border is a grouped QML property, an object of its own, so the colour takes two property
    // reads. White at 70 % opacity marks a face without a match.
    for (const QString& frame : {u"faceFrame_0"_s, u"faceFrame_1"_s}) {
        EXPECT_EQ(find(frame)->property("border").value<QObject*>()->property("color").value<QColor>(),
                  QColor::fromRgbF(1, 1, 1, 0.7))
            << frame.toStdString();
    }
    EXPECT_FALSE(shown(u"faceFrameLabel_0"_s));
    EXPECT_EQ(text(u"face-pick-photo"_s), u"Chọn ảnh khác"_s);

    click(u"faceLivenessSandbox"_s);
    EXPECT_EQ(location(), u"/ai/liveness-sandbox"_s);
}

TEST_F(TagSuggestionsScreenTest, BackWithoutAPageToReturnToGoesToTheAssistant)
{
    show();
    click(u"tagSuggestionsBack"_s);
    EXPECT_EQ(location(), u"/ai"_s);
}

TEST_F(TagSuggestionsScreenTest, ActiveNamesTheColleaguesInGreenAndSelectsThemForThePost)
{
    // The service and the consent are in place before show(), so the screen opens already active
    // and its texts can be read without waiting.
    service = makeService(&engine);
    enableBesideBinh();
    // An, Binh twice, and a stranger.
    engine.faces = {{faceAt(400, 200, 300), 0}, {faceAt(900, 200, 200), 1}, {faceAt(1300, 200, 200), 1},
                    {faceAt(1600, 200, 200), 7}};
    show();
    EXPECT_FALSE(shown(u"faceOffBlock"_s));
    EXPECT_EQ(text(u"faceStatusTitle"_s), u"Đã bật & Sẵn sàng"_s);
    EXPECT_EQ(text(u"faceConsentLine"_s), u"Đồng ý ngày 01/12/2026 · hết hạn 01/12/2027"_s);
    EXPECT_EQ(text(u"faceCountsLine"_s), u"Mẫu của bạn: 1 · Đồng nghiệp đã bật: 1"_s);
    EXPECT_EQ(text(u"faceLastSync"_s), u"Đồng bộ lần cuối: 09:00 01/12"_s);
    EXPECT_FALSE(shown(u"faceNoTemplatesNotice"_s));
    EXPECT_EQ(text(u"faceEnroll"_s), u"Đăng ký lại mẫu"_s);

    analyze(QSize(2000, 1000));
    ASSERT_TRUE(controller->hasPhoto()) << controller->errorText().toStdString();
    EXPECT_EQ(text(u"faceSummary"_s), u"4 khuôn mặt · 3 gợi ý"_s);
    const QStringList titles{text(u"faceRowTitle_0"_s), text(u"faceRowTitle_1"_s), text(u"faceRowTitle_2"_s)};
    EXPECT_EQ(titles, (QStringList{u"Nguyễn An"_s, u"Trần Bình"_s, u"Trần Bình"_s}));
    // The stranger still counts as one of the 4 faces and keeps a frame, but gets no row.
    EXPECT_EQ(find(u"faceRow_3"_s), nullptr);
    EXPECT_EQ(text(u"faceRowSimilarity_1"_s), u"Độ giống 100%"_s);
    // The summary counts faces and the button counts people: three matched faces, two of them of
    // the same colleague, make 3 suggestions but only 2 people to tag.
    EXPECT_EQ(text(u"faceCreatePost"_s), u"Tạo bài đăng và gắn thẻ 2 người"_s);
    EXPECT_FALSE(shown(u"faceDemoHint"_s));

    // The box is 760 wide for a photo of 2000: every frame scales by 0.38.
    QQuickItem* first = find(u"faceFrame_0"_s);
    // The boxes have no width until they are laid out, and the frame positions are scaled from
    // that width, so geometry is read only after this wait.
    ASSERT_TRUE(waitFor([this] { return find(u"faceBoxes"_s)->width() > 0; }));
    EXPECT_DOUBLE_EQ(find(u"faceBoxes"_s)->width(), 760);
    // An x of 400 in the photo becomes 400 * 0.38 = 152, and the width of 300 becomes 114.
    EXPECT_DOUBLE_EQ(first->x(), 152);
    EXPECT_DOUBLE_EQ(first->width(), 114);
    // Built from a plain RGB value, the QColor is opaque, so a green with any transparency would
    // not compare equal.
    EXPECT_EQ(first->property("border").value<QObject*>()->property("color").value<QColor>(), QColor(0x22C55E));
    EXPECT_EQ(find(u"faceFrame_3"_s)->property("border").value<QObject*>()->property("color").value<QColor>(),
              QColor::fromRgbF(1, 1, 1, 0.7));
    EXPECT_TRUE(shown(u"faceFrameLabel_1"_s));
    EXPECT_FALSE(shown(u"faceFrameLabel_3"_s));
    testing::saveViewShot(window.window(), u"tag-suggestions-active-matched"_s);

    // Binh's two rows share one selection.
    click(u"faceRowCheck_2"_s);
    ASSERT_TRUE(waitFor([this] { return text(u"faceCreatePost"_s) == u"Tạo bài đăng và gắn thẻ 1 người"_s; }));
    EXPECT_FALSE(find(u"faceRowCheck_1"_s)->property("checked").toBool());
    // The options follow the current selection, so only the colleague still ticked is mentioned.
    // The photo goes along as the single entry read from initialFiles.
    const QVariantMap options = controller->composerOptions();
    EXPECT_EQ(options.value(u"initialMentions"_s).toStringList(), QStringList{kAn});
    const QVariantMap file = options.value(u"initialFiles"_s).toList().value(0).toMap();
    EXPECT_EQ(file.value(u"name"_s).toString(), u"team.png"_s);
    EXPECT_EQ(file.value(u"mimeType"_s).toString(), u"image/png"_s);
    // Compared with the bytes actually carried, since the length of an encoded PNG is not a number
    // to fix in a test.
    EXPECT_EQ(file.value(u"size"_s).toLongLong(), file.value(u"bytes"_s).toByteArray().size());
    EXPECT_EQ(file.value(u"kind"_s).toString(), u"image"_s);

    // With nobody left to tag the photo can still be posted; the button changes its wording
    // instead of disappearing.
    click(u"faceRowCheck_0"_s);
    ASSERT_TRUE(waitFor([this] { return text(u"faceCreatePost"_s) == u"Tạo bài đăng với ảnh này"_s; }));
}

TEST_F(TagSuggestionsScreenTest, EachMatchedUserIsLabelledOncePerPick)
{
    service = makeService(&engine);
    enableBesideBinh();
    // Three faces of one user. Labelling each face separately would cost six lookups over the two
    // rooms instead of the two expected below.
    engine.faces = {{faceAt(0, 0, 20), 1}, {faceAt(40, 0, 20), 1}, {faceAt(80, 0, 20), 1}};
    show();
    analyze(QSize(200, 100));
    // Binh is missing in the first room and named in the second.
    EXPECT_EQ(rooms.counts->lookups.value(kBinh), 2);
    // Only the room that has no name for the user leads to a fetch, and it does so once although
    // three faces ask.
    EXPECT_EQ(rooms.counts->fetches, QStringList{u"!team:hs1.example @binh:hs1.example"_s});
    // A second pick starts over: two more lookups make 4 and one more fetch makes 2, so the labels
    // of the first pick are not reused.
    analyze(QSize(200, 100));
    EXPECT_EQ(rooms.counts->lookups.value(kBinh), 4);
    EXPECT_EQ(rooms.counts->fetches.size(), 2);
}

TEST_F(TagSuggestionsScreenTest, ANormalPickWithoutMatchesOrFacesOffersNoTags)
{
    service = makeService(&engine);
    enableBesideBinh();
    // Person 9 matches nobody, which gives one face and no suggestion while the consent is active.
    engine.faces = {{faceAt(0, 0, 20), 9}};
    show();
    // The upper-case name also checks that the type given to the composer does not depend on the
    // case of the extension.
    analyze(QSize(200, 100), u"ANH.JPEG"_s);
    EXPECT_EQ(text(u"faceSummary"_s), u"1 khuôn mặt · 0 gợi ý"_s);
    EXPECT_EQ(find(u"faceRow_0"_s), nullptr);
    EXPECT_FALSE(shown(u"faceDemoHint"_s));
    EXPECT_EQ(text(u"faceCreatePost"_s), u"Tạo bài đăng với ảnh này"_s);
    EXPECT_EQ(controller->composerOptions().value(u"initialFiles"_s).toList().value(0).toMap().value(u"mimeType"_s),
              u"image/jpeg"_s);

    // The fake engine's list applies to the next analysis. Without any face the post button goes
    // away, whereas a photo with only a stranger in it keeps the button.
    engine.faces.clear();
    analyze(QSize(200, 100));
    EXPECT_EQ(text(u"faceSummary"_s), u"Không thấy khuôn mặt nào trong ảnh."_s);
    EXPECT_FALSE(shown(u"faceCreatePost"_s));
}

TEST(FaceTagPhotoMimeTest, OnlyAPngNameInAnyCaseIsPng)
{
    for (const QString& name : {u"a.png"_s, u"A.PNG"_s, u"b.PnG"_s})
        EXPECT_EQ(FaceTagSuggestionsController::photoMimeType(name), u"image/png"_s) << name.toStdString();
    // Everything that does not end in .png falls back to JPEG, including a bare "png" without a
    // dot and a name with .png in the middle.
    for (const QString& name : {u"a.jpeg"_s, u"a.jpg"_s, u"anh"_s, u"png"_s, u"a.png.gif"_s})
        EXPECT_EQ(FaceTagSuggestionsController::photoMimeType(name), u"image/jpeg"_s) << name.toStdString();
}

TEST_F(TagSuggestionsScreenTest, RenewalDueShowsTheBannerAndEveryButton)
{
    service = makeService(&engine);
    enableBesideBinh();
    // The consent runs for a year, so on day 340 there are 25 days left: due for renewal but still
    // valid, which is why every action stays enabled. The clock is moved before show() so the
    // screen opens in that state.
    account->now = kAgreed.addSecs(340 * kDay);
    show();
    EXPECT_EQ(controller->status(), u"renewalDue"_s);
    EXPECT_EQ(text(u"faceRenewalText"_s), u"Đồng ý sắp hết hạn hoặc thoả thuận đã cập nhật. Hãy đọc và xác nhận lại."_s);
    for (const QString& button : {u"faceRenew"_s, u"faceSync"_s, u"faceEnroll"_s, u"face-withdraw"_s})
        EXPECT_TRUE(enabled(button)) << button.toStdString();
    EXPECT_TRUE(shown(u"faceSuggestionSection"_s));
}

TEST_F(TagSuggestionsScreenTest, ExpiredKeepsOnlyTheWithdrawalAndHidesThePhotoSection)
{
    service = makeService(&engine);
    enableBesideBinh();
    // Five days past the year and within the 30 days the banner speaks of, so the consent can
    // still be renewed.
    account->now = kAgreed.addSecs(370 * kDay);
    show();
    EXPECT_EQ(controller->status(), u"expired"_s);
    EXPECT_EQ(text(u"faceRenewalText"_s),
              u"Đồng ý đã hết hạn — mẫu của bạn không còn được dùng. Xác nhận lại trong 30 ngày, nếu không app sẽ tự xoá."_s);
    EXPECT_TRUE(enabled(u"faceRenew"_s));
    // Syncing and enrolling need a valid consent. Withdrawing stays possible, because the data it
    // removes is still there.
    EXPECT_FALSE(enabled(u"faceSync"_s));
    EXPECT_FALSE(enabled(u"faceEnroll"_s));
    EXPECT_TRUE(enabled(u"face-withdraw"_s));
    // Neither photo section is created. This differs from the off state, where the demo section
    // takes the place of the suggestions.
    EXPECT_EQ(find(u"faceSuggestionSection"_s), nullptr);
    EXPECT_EQ(find(u"faceDemoSection"_s), nullptr);
}

TEST_F(TagSuggestionsScreenTest, WithoutOwnTemplatesTheCardAsksForEnrolmentOnThisDevice)
{
    service = makeService(&engine);
    enableBesideBinh();
    // Another device's consent, adopted here without its templates.
    testing::awaitTask(vault->remove(kAn));
    show();
    ASSERT_EQ(controller->status(), u"active"_s);
    EXPECT_EQ(text(u"faceStatusTitle"_s), u"Đã đồng ý thỏa thuận"_s);
    // The prefix is exactly 30 characters long; the rest of the line is left out of the
    // comparison.
    EXPECT_EQ(text(u"faceCountsLine"_s).left(30), u"Mẫu trên thiết bị này: Chưa có"_s);
    EXPECT_TRUE(shown(u"faceNoTemplatesNotice"_s));
    EXPECT_EQ(text(u"faceEnroll"_s), u"Đăng ký mẫu trên thiết bị này"_s);
}

TEST_F(TagSuggestionsScreenTest, EveryActionShowsItsOwnBusyText)
{
    service = makeService(&engine);
    enableBesideBinh();
    show();
    QStringList seen;
    // Records the text at the moment busy turns on. A text set only later would be missed, and an
    // action with a second busy spell would add a second entry; both fail the comparison in the
    // loop.
    QObject::connect(controller, &FaceTagSuggestionsController::busyChanged, controller, [&] {
        if (controller->busy())
            seen << controller->busyText();
    });
    // The inner list is wrapped in a QVariant of its own, so this is one template of 128 numbers
    // and not 128 separate entries.
    const QVariantList templates{QVariant::fromValue(QVariantList(128, 0.0))};
    // The cases run in order on the same account. Withdrawal comes last because it ends the
    // consent the others start from.
    const struct {
        std::function<void()> start;
        QString text;
    } cases[] = {
        {[&] { controller->sync(); }, u"Đang đồng bộ danh bạ..."_s},
        {[&] { controller->renew(); }, u"Đang gia hạn..."_s},
        {[&] { controller->reenrollWithTemplates(templates); }, u"Đang cập nhật mẫu..."_s},
        {[&] { controller->enableWithTemplates(templates); },
         u"Đang bật và gửi mẫu (đã mã hoá) vào phòng Danh bạ..."_s},
        {[&] { controller->withdraw(); }, u"Đang thu hồi và xoá dữ liệu khuôn mặt..."_s},
    };
    for (const auto& c : cases) {
        seen.clear();
        c.start();
        // Waiting for idle means finished only because an action is already busy when start()
        // returns.
        ASSERT_TRUE(waitFor([&] { return !controller->busy(); })) << c.text.toStdString();
        EXPECT_EQ(seen, QStringList{c.text});
    }
}

TEST_F(TagSuggestionsScreenTest, TheOverlayCoversAnAnalysisAndClosingMeanwhileChangesNothing)
{
    engine.faces = {{faceAt(0, 0, 20), 0}};
    // The gate holds the analysis open; without it the overlay could be gone before the checks
    // look at it.
    engine.gate = std::make_shared<testing::OnceGate>();
    show();
    offerPicture(QSize(200, 100));
    click(u"face-pick-photo"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"faceBusyOverlay"_s); }));
    EXPECT_EQ(text(u"faceBusyText"_s), u"Đang tìm khuôn mặt trên máy..."_s);
    EXPECT_FALSE(enabled(u"face-enable"_s));
    EXPECT_FALSE(enabled(u"face-pick-photo"_s));

    // The screen goes first and the gate opens after it, so the analysis resumes with nothing left
    // to report to. Clearing the pointer keeps the fixture from using the deleted screen.
    delete screen;
    screen = nullptr;
    engine.gate->open();
    // Gives the event loop a turn, in which the released analysis can end.
    QTest::qWait(0);
    EXPECT_EQ(find(u"faceBusyOverlay"_s), nullptr);
}

TEST_F(TagSuggestionsScreenTest, WithdrawalAsksFirstAndClearsThePhotoOnceDone)
{
    service = makeService(&engine);
    enableBesideBinh();
    engine.faces = {{faceAt(0, 0, 20), 1}};
    show();
    analyze(QSize(200, 100));
    ASSERT_TRUE(controller->hasPhoto());

    click(u"face-withdraw"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"face-withdraw-confirm"_s); }));
    // Looked up as a plain QObject because a Qt Quick popup is not an item, and find() returns
    // items.
    QObject* dialog = screen->findChild<QObject*>(u"faceWithdrawDialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), u"Rút lại đồng ý?"_s);
    click(u"faceWithdrawDialogCancel"_s);
    ASSERT_TRUE(waitFor([this] { return !shown(u"face-withdraw-confirm"_s); }));
    // Cancelling must leave consent and photo untouched, and no leave call may have reached the
    // account.
    EXPECT_EQ(controller->status(), u"active"_s);
    EXPECT_TRUE(controller->hasPhoto());
    EXPECT_FALSE(account->calls.contains(u"leave"_s));

    click(u"face-withdraw"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"face-withdraw-confirm"_s); }));
    click(u"face-withdraw-confirm"_s);
    // Waits for both the off status and idle, so work that follows the status change is over
    // before the photo and the calls are read.
    ASSERT_TRUE(waitFor([this] { return controller->status() == u"off"_s && !controller->busy(); }));
    EXPECT_TRUE(controller->errorText().isEmpty()) << controller->errorText().toStdString();
    EXPECT_FALSE(controller->hasPhoto());
    EXPECT_TRUE(account->calls.contains(u"leave"_s));
    EXPECT_TRUE(shown(u"faceOffBlock"_s));
}

TEST_F(TagSuggestionsScreenTest, EnablingReadsTheAgreementThenTakesTheEnrolmentsTemplates)
{
    show();
    click(u"face-enable"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"faceConsentPage"_s); }));
    EXPECT_EQ(text(u"face-consent-accept"_s), u"Đồng ý và tiếp tục"_s);
    // Declining ends the flow: the consent page closes and enrolment does not open in its place.
    click(u"face-consent-decline"_s);
    ASSERT_TRUE(waitFor([this] { return find(u"faceConsentPage"_s) == nullptr; }));
    EXPECT_EQ(find(u"faceEnrollmentPage"_s), nullptr);

    click(u"face-enable"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"face-consent-accept"_s); }));
    agreeOnConsentPage();
    ASSERT_TRUE(waitFor([this] { return shown(u"faceEnrollmentPage"_s); }));
    const QVariantList templates{QVariant(QVariantList(128, 0.0))};
    // The first value becomes 1 and the other 127 stay 0, which gives a vector of length 1.
    QVariantList first = templates.front().toList();
    first[0] = 1.0;
    // Emits the page's own signal through the meta-object, standing in for a finished enrolment. A
    // var parameter of a QML signal is a QVariant in C++, so the argument has to be passed as that
    // type.
    QMetaObject::invokeMethod(find(u"faceEnrollmentPage"_s), "enrolled", Q_ARG(QVariant, QVariantList{QVariant(first)}));
    ASSERT_TRUE(waitFor([this] { return controller->status() == u"active"_s && !controller->busy(); }))
        << controller->errorText().toStdString();
    EXPECT_TRUE(controller->hasTemplates());
    EXPECT_TRUE(waitFor([this] { return find(u"faceEnrollmentPage"_s) == nullptr; }));
    EXPECT_TRUE(account->calls.contains(u"send im.veska.face_template"_s));
}

TEST_F(TagSuggestionsScreenTest, RenewingAsksTheAgreementInItsRenewalFormAndTheFullTextChangesNothing)
{
    service = makeService(&engine);
    enableBesideBinh();
    account->now = kAgreed.addSecs(370 * kDay);
    show();
    // Opened this way the agreement is only for reading: accepting it closes the page, but the
    // consent stays expired and no action starts.
    click(u"faceConsentFullText"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"face-consent-accept"_s); }));
    EXPECT_EQ(text(u"face-consent-accept"_s), u"Đồng ý và tiếp tục"_s);
    agreeOnConsentPage();
    ASSERT_TRUE(waitFor([this] { return find(u"faceConsentPage"_s) == nullptr; }));
    EXPECT_EQ(controller->status(), u"expired"_s);
    EXPECT_FALSE(controller->busy());

    click(u"faceRenew"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"face-consent-accept"_s); }));
    // The accept button's wording tells the renewal form from the one shown for reading or
    // enabling.
    EXPECT_EQ(text(u"face-consent-accept"_s), u"Xác nhận gia hạn"_s);
    agreeOnConsentPage();
    ASSERT_TRUE(waitFor([this] { return controller->status() == u"active"_s && !controller->busy(); }))
        << controller->errorText().toStdString();
    EXPECT_TRUE(shown(u"faceSuggestionSection"_s));
}

TEST_F(TagSuggestionsScreenTest, AFailedActionShowsItsMessageUntilTheNextOne)
{
    service = makeService(&engine);
    enableBesideBinh();
    // Cut off only after the consent is set up, so the failure belongs to the sync alone.
    account->reachable = false;
    show();
    click(u"faceSync"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"faceErrorBox"_s) && !controller->busy(); }));
    EXPECT_EQ(text(u"faceErrorText"_s), u"Không kết nối được phòng danh bạ."_s);

    account->reachable = true;
    click(u"faceSync"_s);
    // The sync that succeeds clears the earlier message, so the box disappears without being
    // dismissed.
    ASSERT_TRUE(waitFor([this] { return !controller->busy() && !shown(u"faceErrorBox"_s); }));
}

TEST_F(TagSuggestionsScreenTest, MissingModelsShowTheEnginesMessageInTheErrorBox)
{
    // The folder exists but holds no model files, so the engine fails on the first one it looks
    // for.
    QTemporaryDir empty;
    UnusedRuntime runtime;
    core::OnnxFaceEngine onnx(&runtime, empty.path());
    show(&onnx);
    offerPicture(QSize(200, 100));
    click(u"face-pick-photo"_s);
    ASSERT_TRUE(waitFor([this] { return shown(u"faceErrorBox"_s) && !controller->busy(); }));
    // Only the start of the message is compared, up to the file name; what follows it is left
    // open.
    EXPECT_TRUE(text(u"faceErrorText"_s).startsWith(u"Thiếu tệp mô hình khuôn mặt face_detection_yunet_2023mar.onnx"_s))
        << text(u"faceErrorText"_s).toStdString();
    EXPECT_FALSE(controller->hasPhoto());
}

} // namespace
} // namespace tessaly::features::ai
