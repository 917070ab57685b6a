// The photo editor screen in a shown window: its pick prompt, tools and
// panels, the consent before a photo leaves, captions and edits against the
// stand-in provider, and the save where the desktop has no share sheet.
#include "features/ai/editor/filter_thumbnail.h"
#include "features/ai/editor/image_render.h"
#include "tests/features/ai/crop_near.h"
#include "tests/features/ai/form_parts.h"
#include "tests/features/ai/media_editor_scene_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;
using testing::StandInRequest;

core::AIConfig openAiMain(const QString& baseUrl)
{
    core::AIConfig config;
    config.provider = core::AIProvider::openai;
    config.apiKey = u"sk-openai"_s;
    config.baseUrl = baseUrl;
    config.model = u"gpt-4o"_s;
    config.systemPrompt.clear();
    config.enableAutoFallback = false;
    return config;
}

core::AIProviderBackup geminiBackup(const QString& baseUrl)
{
    core::AIProviderBackup backup;
    backup.name = u"Gemini dự phòng"_s;
    backup.provider = core::AIProvider::gemini;
    backup.apiKey = u"sk-gemini"_s;
    backup.baseUrl = baseUrl;
    return backup;
}

QSize imageSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // Asks the reader for the size without decoding the pixels; bytes that are no image give an
    // invalid QSize, which fails the comparison.
    return QImageReader(&buffer).size();
}

// The photo an AI request carried, from its JSON body (a caption) or its form (an edit).
QByteArray sentJpeg(const StandInRequest& request)
{
    // A caption request holds the photo as a data URL inside a JSON string. Base64 has no quote
    // character, so the next quote ends the data. With the marker at 40 and the quote at 147, the
    // data starts at 47 and is 147 - 40 - 7 = 100 characters long.
    const std::string body = request.body.toStdString();
    const std::string marker = "base64,";
    if (const std::size_t at = body.find(marker); at != std::string::npos) {
        const std::size_t end = body.find('"', at);
        return QByteArray::fromBase64(
            QByteArray::fromStdString(body.substr(at + marker.size(), end - at - marker.size())));
    }
    // No marker means a multipart form, where the photo is the last part; last() needs at least
    // one part.
    return testing::formParts(request).last().content;
}

class MediaEditorScreenTest : public MediaEditorSceneFixture {};

TEST_F(MediaEditorScreenTest, WithoutBytesItOffersThePickersAndSavesWhereThereIsNoShareSheet)
{
    // A QString where the screen expects image bytes must leave it without a photo, just as if
    // nothing had been passed.
    open({{u"initialImage"_s, u"not bytes"_s}});
    EXPECT_NE(shown(u"editor-pick-prompt"_s), nullptr);
    EXPECT_EQ(shown(u"editor-tools"_s), nullptr);
    EXPECT_EQ(shown(u"editor-reset"_s), nullptr);

    click(u"editor-pick-camera"_s);
    // This is the first snack bar of the test, and the count at the end builds on it.
    EXPECT_EQ(snackTexts(), QStringList{u"Không chọn được ảnh: Máy này không có camera."_s});

    QTemporaryDir dir;
    const QString photoPath = dir.filePath(u"photo.png"_s);
    ASSERT_TRUE(gradientPhoto(640, 480).save(photoPath));
    files_.answer = {photoPath};
    click(u"editor-pick-gallery"_s);
    ASSERT_TRUE(waitFor([&] { return editor_->hasPhoto() && !editor_->busy(); }));
    EXPECT_EQ(editor_->photoSize(), QSize(640, 480));
    EXPECT_NE(shown(u"editor-tools"_s), nullptr);

    // A cancelled save is no failure; a written one holds the rendered photo.
    editor_->setBrightness(0.5);
    // No saveAnswer is set yet, so the scripted dialog acts as cancelled. The name it was offered
    // is the sign that the dialog was reached.
    click(u"editor-share"_s);
    ASSERT_TRUE(waitFor([&] { return files_.suggestedNames.size() == 1 && !editor_->busy(); }));
    EXPECT_TRUE(files_.suggestedNames[0].startsWith(u"anh_da_sua_"_s) && files_.suggestedNames[0].endsWith(u".jpg"_s))
        << files_.suggestedNames[0].toStdString();
    const QString savePath = dir.filePath(u"saved.jpg"_s);
    files_.saveAnswer = savePath;
    click(u"editor-share"_s);
    // The file can exist before the save has finished, so the wait also needs busy to drop before
    // the image is read.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(savePath) && !editor_->busy(); }));
    QImage saved(savePath);
    ASSERT_EQ(saved.size(), QSize(640, 480));
    // The expected pixels come from the same renderer the editor uses, so this checks that the
    // brightness reached the file, not that the renderer is right. The margin of 6 allows for JPEG
    // loss.
    const QImage expected = renderAdjustedImage(editor_->photo(), editor_->adjustments());
    const QColor got = saved.pixelColor(400, 300);
    const QColor want = expected.pixelColor(400, 300);
    EXPECT_NEAR(got.red(), want.red(), 6);
    EXPECT_NEAR(got.blue(), want.blue(), 6);

    // The parent folders do not exist, so the write fails after the dialog has given its answer.
    files_.saveAnswer = dir.filePath(u"missing/folder/saved.jpg"_s);
    click(u"editor-share"_s);
    // Exactly two, the camera message and this one: neither the cancelled save nor the successful
    // one may have shown a snack bar.
    ASSERT_TRUE(waitFor([&] { return snackTexts().size() == 2; }));
    EXPECT_EQ(snackTexts().last(), u"Không lưu/chia sẻ được ảnh"_s);
}

TEST_F(MediaEditorScreenTest, TheToolsEditThePhotoThroughTheirPanels)
{
    openWith(gradientPhoto(800, 600));
    EXPECT_FALSE(shown(u"editor-reset"_s)->isEnabled());

    QQuickItem* slider = shown(u"editor-slider-brightness"_s);
    ASSERT_NE(slider, nullptr);
    // A real mouse click on the slider track, so the QML binding from the slider to the controller
    // is tested along with the value.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, sliderPoint(slider, 0.35).toPoint());
    settle();
    EXPECT_EQ(textOf(u"editor-value-brightness"_s), u"35"_s);
    EXPECT_NEAR(editor_->brightness(), 0.35, 1e-9);
    EXPECT_TRUE(shown(u"editor-reset"_s)->isEnabled());

    click(u"editor-tool-filter"_s);
    // Counts instead of finding, which would also catch a tile drawn twice.
    EXPECT_EQ(testing::countShownItems(view_.window().contentItem(), u"editor-filter-6"_s), 1);
    click(u"editor-filter-2"_s);
    EXPECT_EQ(editor_->adjustments().filter, ImageFilterPreset::sepia);
    // A tile shows its preset alone, whatever the sliders say.
    auto* tile = shown(u"editor-filter-2"_s)->findChild<FilterThumbnail*>();
    ASSERT_NE(tile, nullptr);
    // The brightness is still 0.35 here, so a tile that took in the sliders would differ. The
    // expected tile is the middle square of the photo: 600 wide, starting at (800 - 600) / 2 =
    // 100, scaled to 8 x 8 and then coloured. Scaling and colouring in another order could round
    // differently and break the exact match.
    const QImage thumb = tile->tile(8);
    const QImage sepiaAlone = withColorMatrix(
        editor_->photo().copy(100, 0, 600, 600).scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        presetColorMatrix(ImageFilterPreset::sepia));
    EXPECT_EQ(thumb.pixelColor(4, 4), sepiaAlone.pixelColor(4, 4));

    click(u"editor-tool-crop"_s);
    EXPECT_NE(shown(u"editor-crop-overlay"_s), nullptr);
    click(u"editor-aspect-1:1"_s);
    expectCropNear(editor_->adjustments().crop, {0.125, 0, 0.75, 1});
    click(u"editor-rotate"_s);
    EXPECT_EQ(editor_->aspectLabels().value(editor_->aspect()), u"Tự do"_s);
    expectCropNear(editor_->adjustments().crop, {0, 0.125, 1, 0.75});
    // While the crop tool is open the view shows the whole turned photo, 600 x 800, so that the
    // overlay can be dragged over the parts outside the crop.
    EXPECT_DOUBLE_EQ(shown(u"editor-photo"_s)->property("contentAspect").toReal(), 600.0 / 800);

    click(u"editor-tool-adjust"_s);
    // The turned crop: the full width of 600 over three quarters of 800.
    EXPECT_DOUBLE_EQ(shown(u"editor-photo"_s)->property("contentAspect").toReal(), 600.0 / (0.75 * 800));
    // One reset clears the slider, the filter, the crop and the turn made above, and the slider's
    // label must follow.
    click(u"editor-reset"_s);
    EXPECT_TRUE(editor_->adjustments().isIdentity());
    EXPECT_EQ(textOf(u"editor-value-brightness"_s), u"0"_s);
}

TEST_F(MediaEditorScreenTest, ACaptionAsksForEveryProviderItMayReachAndARefusalSendsNothing)
{
    // With fallback on, a caption may travel from the main provider to the backup and on to the
    // system one. The consent has to name the three in that order, although the config lists only
    // two.
    core::AIConfig config = openAiMain(url(u"/v1"_s));
    config.enableAutoFallback = true;
    config.backups = {geminiBackup(url(u"/v1beta"_s))};
    configure(config);
    openWith(gradientPhoto(4000, 3000));
    click(u"editor-tool-ai"_s);

    click(u"editor-caption"_s);
    EXPECT_EQ(question(u"consent"_s),
              consentText({u"OpenAI (ChatGPT)"_s, u"Google Gemini"_s, u"Tessaly AI (Mặc định hệ thống)"_s}));
    EXPECT_TRUE(question(u"consent"_s).contains(u"OpenAI (ChatGPT), Google Gemini, Tessaly AI"_s));
    answer(u"consent"_s, false);
    // Lets pending events run, so that a request wrongly sent after the refusal would have a
    // chance to show up in the next check.
    settle();
    EXPECT_TRUE(standIn().requests().isEmpty());
    EXPECT_FALSE(actions_->hasCaption());

    // Answers are used in order. The first serves the first caption; the second fails the main
    // provider on the second caption, and the third is the backup's reply to that same caption.
    // The bold marks and the list dash in the first text must be stripped by the parsing.
    standIn().answer({{{"text", "**Chú thích:** Buổi họp sáng\n- Mô tả thay thế: Ba người ngồi quanh bàn"}},
                      {{"status", 500}, {"json", {{"error", {{"message", "quá tải"}}}}}},
                      {{"text", "Chú thích: Cả nhóm"}}});
    click(u"editor-caption"_s);
    answer(u"consent"_s, true);
    ASSERT_TRUE(waitFor([&] { return actions_->hasCaption() && !editor_->busy(); }));
    EXPECT_EQ(textOf(u"editor-caption-caption"_s), u"Buổi họp sáng"_s);
    EXPECT_EQ(textOf(u"editor-caption-alt"_s), u"Ba người ngồi quanh bàn"_s);
    EXPECT_EQ(textOf(u"editor-caption"_s), u"Viết lại"_s);
    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    // The photo is opened at 2048 x 1536 and then reduced again for sending: 1536 wide and 1536 *
    // 3 / 4 = 1152 high.
    EXPECT_EQ(imageSize(sentJpeg(requests[0])), QSize(1536, 1152));
    click(u"editor-copy-alt"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Ba người ngồi quanh bàn"_s);

    // Agreed for these providers: the next caption asks nothing, and the
    // backup that answered is named.
    click(u"editor-caption"_s);
    ASSERT_TRUE(waitFor([&] { return textOf(u"editor-caption-caption"_s) == u"Cả nhóm"_s && !editor_->busy(); }));
    EXPECT_EQ(shown(u"consentMessage"_s), nullptr);
    // The second reply has no alternative text, so the old one must disappear instead of staying
    // beside a caption it does not describe.
    EXPECT_EQ(shown(u"editor-caption-alt"_s), nullptr);
    // The full list holds this one entry, so copying the text and the first caption showed no
    // snack bar.
    EXPECT_EQ(snackTexts(),
              QStringList{u"↪ OpenAI (ChatGPT) không phản hồi — ảnh đã được xử lý bằng Google Gemini."_s});

    // Nobody answers: the error line, and the caption as it was.
    click(u"editor-caption"_s);
    ASSERT_TRUE(waitFor([&] { return !actions_->error().isEmpty() && !editor_->busy(); }));
    EXPECT_NE(shown(u"editor-ai-error"_s), nullptr);
    EXPECT_EQ(textOf(u"editor-caption-caption"_s), u"Cả nhóm"_s);
}

TEST_F(MediaEditorScreenTest, AnEditGoesToTheChosenVendorAfterItsOwnConsent)
{
    core::AIConfig config = openAiMain(url(u"/v1"_s));
    // Fallback stays off, yet the backup is still offered as a target: an edit goes to the vendor
    // the user picks and does not walk the chain.
    config.backups = {geminiBackup(url(u"/v1beta"_s))};
    configure(config);
    openWith(gradientPhoto(4000, 3000));
    // Leaves a real adjustment on the photo, so the identity check after the result is taken over
    // proves that the edits were cleared.
    editor_->setBrightness(0.2);
    click(u"editor-tool-ai"_s);
    EXPECT_NE(shown(u"editor-target-choice"_s), nullptr);

    // A prompt of spaces counts as empty and is turned down before the consent question, so
    // nothing is asked for an edit that cannot start.
    actions_->setProperty("prompt", u"   "_s);
    click(u"editor-ai-edit"_s);
    EXPECT_EQ(textOf(u"editor-ai-error"_s), u"Hãy mô tả thay đổi bạn muốn."_s);
    EXPECT_EQ(shown(u"consentMessage"_s), nullptr);

    const QImage painted = gradientPhoto(300, 200);
    standIn().answer({{{"text", encoded(painted, "PNG").toBase64().toStdString()}},
                      {{"status", 400}, {"json", {{"error", {{"message", "ảnh không hợp lệ"}}}}}}});
    // The outer spaces are there on purpose: the request below must carry the trimmed text.
    actions_->setProperty("prompt", u" đổi nền thành văn phòng "_s);
    click(u"editor-ai-edit"_s);
    EXPECT_TRUE(question(u"consent"_s).contains(u"OpenAI GPT Image"_s));
    answer(u"consent"_s, true);
    ASSERT_TRUE(waitFor([&] { return actions_->hasResult() && !editor_->busy(); }));
    EXPECT_NE(shown(u"editor-ai-result"_s), nullptr);
    // The result takes the place of the photo until it is accepted, while the photo in the
    // controller stays untouched.
    EXPECT_EQ(shown(u"editor-photo"_s), nullptr);
    EXPECT_TRUE(actions_->error().isEmpty());
    QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, u"/v1/images/edits"_s);
    const QList<testing::FormPart> parts = testing::formParts(requests[0]);
    // Asserted because the prompt is then read by position, as the second part, with the photo
    // last.
    ASSERT_EQ(parts.size(), 6);
    EXPECT_EQ(parts[1].content, QByteArray("đổi nền thành văn phòng"));
    EXPECT_EQ(imageSize(parts.last().content), QSize(1536, 1152));

    // Accepting loads the result as a new photo, so its size becomes 300 x 200 and the edits start
    // over.
    click(u"editor-ai-use"_s);
    ASSERT_TRUE(waitFor([&] { return editor_->photoSize() == painted.size() && !editor_->busy(); }));
    EXPECT_FALSE(actions_->hasResult());
    EXPECT_TRUE(editor_->adjustments().isIdentity());

    // Another vendor: its own consent, and a model typed for the first one goes.
    actions_->setProperty("model", u"gpt-image-2"_s);
    // Index 1 is the backup, after the main provider at 0.
    actions_->setProperty("targetIndex", 1);
    EXPECT_TRUE(actions_->property("model").toString().isEmpty());
    click(u"editor-ai-edit"_s);
    EXPECT_TRUE(question(u"consent"_s).contains(u"Google Gemini (Nano Banana)"_s));
    answer(u"consent"_s, false);
    settle();
    // Still one request: the agreement given to the first vendor did not carry over, and the
    // refusal stopped the edit.
    EXPECT_EQ(standIn().requests().size(), 1);

    // A refusal is not remembered, so the same click asks again. A failure here must show the
    // vendor's own message in the error line.
    click(u"editor-ai-edit"_s);
    answer(u"consent"_s, true);
    ASSERT_TRUE(waitFor([&] { return !actions_->error().isEmpty() && !editor_->busy(); }));
    EXPECT_TRUE(textOf(u"editor-ai-error"_s).contains(u"ảnh không hợp lệ"_s))
        << textOf(u"editor-ai-error"_s).toStdString();
    requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].path, u"/v1beta/interactions"_s);
    const nlohmann::ordered_json body = requests[1].json();
    EXPECT_EQ(body["model"], "gemini-nano-banana-2.1");
    // The prompt set for the first edit is still in place and is trimmed for this vendor too.
    EXPECT_EQ(body["input"][0]["text"], "đổi nền thành văn phòng");
    const QByteArray photo =
        QByteArray::fromBase64(QByteArray::fromStdString(body["input"][1]["data"].get<std::string>()));
    // The accepted 300 x 200 result is what goes out now, and a photo already under the sending
    // limit is not enlarged.
    EXPECT_EQ(imageSize(photo), painted.size());
}

TEST_F(MediaEditorScreenTest, AnEditUnderWayHoldsTheBusyLayerAndTheScreenMayClose)
{
    configure(openAiMain(url(u"/v1"_s)));
    openWith(gradientPhoto(800, 600));
    click(u"editor-tool-ai"_s);
    // With a single usable vendor the screen names it plainly and offers no choice.
    EXPECT_NE(shown(u"editor-target"_s), nullptr);
    EXPECT_EQ(shown(u"editor-target-choice"_s), nullptr);
    // The stalled answer keeps the edit pending, which holds the busy state still long enough to
    // inspect it.
    standIn().answer({{{"stall", "head"}}});
    actions_->setProperty("prompt", u"thêm nắng"_s);
    click(u"editor-ai-edit"_s);
    answer(u"consent"_s, true);
    ASSERT_TRUE(
        waitFor([&] { return textOf(u"editor-busy-label"_s) == u"AI đang sửa ảnh (có thể mất 1–2 phút)..."_s; }));
    // Asking the stand-in runs an event loop of its own, so not from inside waitFor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return standIn().requests().size() == 1; }, testing::kAwaitCeilingMs));
    // Sending or replacing the photo during an edit would pull it from under the running request,
    // so both buttons are disabled.
    EXPECT_FALSE(shown(u"editor-send"_s)->isEnabled());
    EXPECT_FALSE(shown(u"editor-pick-other"_s)->isEnabled());
    // The stalled request outlives the screen, which goes without waiting for it.
    delete screen_;
    // Nulled so that TearDown does not delete the screen twice. editor_ and actions_ now dangle
    // and must not be touched; settling gives leftover work the chance to run without them.
    screen_ = nullptr;
    settle();
}

TEST_F(MediaEditorScreenTest, ClosingTheScreenOnItsQuestionSendsNothing)
{
    configure(openAiMain(url(u"/v1"_s)));
    openWith(gradientPhoto(400, 300));
    click(u"editor-tool-ai"_s);
    click(u"editor-caption"_s);
    // Makes sure the question is really open, since otherwise the empty request list at the end
    // would prove nothing.
    ASSERT_FALSE(question(u"consent"_s).isEmpty());
    // The pending question is dropped with its screen, and that must count as a refusal, not as
    // consent.
    delete screen_;
    screen_ = nullptr;
    settle();
    EXPECT_TRUE(standIn().requests().isEmpty());
}

TEST_F(MediaEditorScreenTest, WithoutAnOwnImageProviderThereIsOnlyTheNote)
{
    core::AIConfig config;
    config.provider = core::AIProvider::system;
    core::AIProviderBackup disabled;
    disabled.provider = core::AIProvider::openai;
    disabled.apiKey = u"sk-off"_s;
    // The backup has a key and a vendor that could edit images, so being disabled is the one thing
    // that rules it out.
    disabled.isEnabled = false;
    config.backups = {disabled};
    configure(config);
    openWith(gradientPhoto(400, 300));
    click(u"editor-tool-ai"_s);
    EXPECT_NE(shown(u"editor-no-target"_s), nullptr);
    // The button and the prompt field are hidden, not merely disabled, when there is no vendor to
    // send to.
    EXPECT_EQ(shown(u"editor-ai-edit"_s), nullptr);
    EXPECT_EQ(shown(u"editor-ai-prompt"_s), nullptr);
}

} // namespace
} // namespace tessaly::features::ai
