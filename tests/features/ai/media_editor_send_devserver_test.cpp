// The photo editor sends its rendered photo with the AI caption into an
// encrypted room on the devserver, and the matrix-nio peer decodes it.
#include "core/providers/ai_providers.h"
#include "features/ai/editor/image_render.h"
#include "features/ai/editor/media_editor_actions.h"
#include "features/ai/editor/media_editor_controller.h"
#include "tests/core/ai/ai_provider_stand_in.h"
#include "tests/features/ai/assistant_scene_fixture.h"
#include "tests/features/ai/editor_photos.h"
#include "tests/features/chat/room_screen_fixture.h"
#include "tests/support/quick_items.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace tessaly::features::ai {
namespace {

using tessaly::testing::kAwaitCeilingMs;

// The colour matrix applied to one pixel, as the export's pixels hold it.
QColor withMatrix(const QColor& c, const ColorMatrix& m)
{
    // One row of a row-major matrix with five columns: weights for red, green, blue and alpha,
    // then an offset on the 0 to 255 scale. Alpha is taken as 255 because the photo is opaque. A
    // row of 1, 0, 0, 0, 51 turns red 100 into 151, while red 230 gives 281 and is clamped to 255.
    // The bounds are long because lround returns long, and std::clamp needs one type.
    const auto channel = [&](int row) {
        const double v = m[row * 5] * c.red() + m[row * 5 + 1] * c.green() + m[row * 5 + 2] * c.blue() +
                         m[row * 5 + 3] * 255 + m[row * 5 + 4];
        return int(std::clamp(std::lround(v), 0L, 255L));
    };
    return QColor(channel(0), channel(1), channel(2));
}

class MediaEditorSendDevserverTest : public chat::RoomScreenDevserverTest {
protected:
    MediaEditorSendDevserverTest()
    {
        auto config = std::make_unique<FixedAiConfig>();
        // The raw pointer is taken before the move, because the container owns the object
        // afterwards. Overriding in the constructor puts the configuration in place before the
        // base SetUp runs.
        config_ = config.get();
        providers_.override(core::aiConfigProvider, std::unique_ptr<core::AIConfigState>(std::move(config)));
        core::AIConfig openai;
        openai.provider = core::AIProvider::openai;
        openai.apiKey = QStringLiteral("sk-test");
        openai.baseUrl = standIn_.url(QStringLiteral("/v1"));
        openai.model = QStringLiteral("gpt-4o");
        openai.systemPrompt.clear();
        openai.enableAutoFallback = false;
        config_->set(openai);
        client_.requestTimeout = tessaly::testing::kAwaitCeiling;
    }

    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = tessaly::testing::findItem(view_.window().contentItem(), name);
        return found && found->isVisible() ? found : nullptr;
    }
    void click(const QString& name)
    {
        // Waits for the item to be both visible and enabled, since busy periods disable buttons.
        // Nothing is settled after the click, so the steps that follow must wait for their own
        // effects.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(name) && item(name)->isEnabled(); }, kAwaitCeilingMs))
            << name.toStdString();
        tessaly::testing::clickQuickItem(view_.window(), item(name));
    }

    tessaly::testing::AiProviderStandIn standIn_;
    core::DirectAIClient client_{std::make_shared<core::NetworkAiHttpClient>()};
    FixedAiConfig* config_ = nullptr;
};

TEST_F(MediaEditorSendDevserverTest, ThePeerGetsTheCroppedTurnedColouredPhotoWithTheCaption)
{
    ASSERT_TRUE(standIn_.started());
    const QString roomId = encryptedRoomWithPeer("nio-editor", "Ảnh nhóm");
    ASSERT_FALSE(roomId.isEmpty());
    const QByteArray fixture = encoded(gradientPhoto(4000, 3000));

    QQmlComponent component(&view_.engine(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Ai/editor/AIMediaEditorScreen.qml")));
    screen_ =
        qobject_cast<QQuickItem*>(component.createWithInitialProperties({{QStringLiteral("initialImage"), fixture}}));
    ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
    screen_->setParentItem(view_.window().contentItem());
    screen_->setSize(view_.window().size());
    auto* editor = screen_->property("editor").value<MediaEditorController*>();
    auto* actions = screen_->property("actions").value<MediaEditorActions*>();
    actions->setDeps({.config = [this] { return config_->value(); },
                      .loaded = []() -> QCoro::Task<void> { co_return; },
                      .client = &client_,
                      .configState = config_});
    QSignalSpy snacks(actions, &MediaEditorActions::snackBarRequested);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasPhoto() && !editor->busy(); }, kAwaitCeilingMs));
    ASSERT_EQ(editor->photoSize(), QSize(2048, 1536));

    // The order matters. The square is locked before the turn, so the turn carries the crop along,
    // from the middle of the width to the middle of the height. The sampling at the end is worked
    // out for exactly this state.
    click(QStringLiteral("editor-tool-crop"));
    click(QStringLiteral("editor-aspect-1:1"));
    click(QStringLiteral("editor-rotate"));
    click(QStringLiteral("editor-tool-filter"));
    click(QStringLiteral("editor-filter-2"));
    click(QStringLiteral("editor-tool-adjust"));
    // The slider is found only while its panel is visible, so the adjust tool must be opened
    // first.
    QQuickItem* slider = item(QStringLiteral("editor-slider-brightness"));
    ASSERT_NE(slider, nullptr);
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, sliderPoint(slider, 0.35).toPoint());
    ASSERT_NEAR(editor->brightness(), 0.35, 1e-9);

    standIn_.answer({{{"text", "Chú thích: Cả nhóm dưới nắng\nMô tả thay thế: Ảnh màu nâu cổ điển"}}});
    click(QStringLiteral("editor-tool-ai"));
    click(QStringLiteral("editor-caption"));
    click(QStringLiteral("consentYes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return actions->hasCaption() && !editor->busy(); }, kAwaitCeilingMs));
    // Kept in a local because the peer later looks up the message with this same text.
    const QString caption = actions->caption();
    EXPECT_EQ(caption, QStringLiteral("Cả nhóm dưới nắng"));

    click(QStringLiteral("editor-send"));
    click(QStringLiteral("aiRoomPickerRow_") + roomId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("sendMessage")) != nullptr; }, kAwaitCeilingMs));
    EXPECT_EQ(item(QStringLiteral("sendMessage"))->property("text").toString(),
              QStringLiteral("Gửi ảnh đã sửa vào \"Ảnh nhóm\" kèm chú thích:\n\nCả nhóm dưới nắng"));
    click(QStringLiteral("sendYes"));
    // The snack bar appears when the sending is over, so the peer is not asked for a message still
    // on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snacks.size() == 1 && !editor->busy(); }, kAwaitCeilingMs));
    EXPECT_EQ(snacks[0][0].toString(), QStringLiteral("Đã gửi ảnh vào \"Ảnh nhóm\""));

    QTemporaryDir dir;
    const QString received = dir.filePath(QStringLiteral("received.jpg"));
    // The peer fetches and saves the file in its own process, so what is compared below has passed
    // through encryption, upload, download and decryption by another client. The caption is given
    // as the message body to look for.
    const nlohmann::json fetched =
        peer_.run({{"command", "fetch_file"}, {"room_id", roomId.toStdString()},
                   {"sender", client().userId().value_or("")}, {"body", caption.toStdString()},
                   {"timeout", tessaly::testing::kAwaitCeilingSeconds}, {"save_to", received.toStdString()}});
    ASSERT_TRUE(tessaly::testing::ok(fetched));
    EXPECT_EQ(fetched["msgtype"], "m.image");
    EXPECT_EQ(fetched["mimetype"], "image/jpeg");
    // The crop keeps the full turned width of 1536 and 0.75 * 2048 = 1536 of the height.
    EXPECT_EQ(fetched["info"]["w"], 1536);
    EXPECT_EQ(fetched["info"]["h"], 1536);
    const QImage got(received);
    ASSERT_EQ(got.size(), QSize(1536, 1536));

    // Turned once clockwise, the photo is 1536 wide and 2048 high, and the
    // square crop starts an eighth of that height down.
    const QImage& working = editor->photo();
    const ColorMatrix matrix = editor->adjustments().colorMatrix();
    const int top = 2048 / 8;
    int compared = 0;
    for (int v = 48; v < 1536; v += 160) {
        for (int u = 48; u < 1536; u += 160) {
            // Maps an output pixel back to the unturned photo. After a clockwise turn the output
            // row runs along the source's x, and the output column runs backwards along its y. The
            // point u = 48, v = 48 comes from x = 256 + 48 = 304 and y = 1535 - 48 = 1487.
            const int sx = top + v;
            const int sy = 1535 - u;
            // Off the sharp edges of the yellow corner, where JPEG blurs.
            if (std::abs(sx - 512) < 24 || std::abs(sy - 384) < 24)
                continue;
            // The controller's photo is still unadjusted, so the matrix is applied here to get the
            // expected colour.
            const QColor want = withMatrix(working.pixelColor(sx, sy), matrix);
            const QColor have = got.pixelColor(u, v);
            EXPECT_NEAR(have.red(), want.red(), 10) << u << "," << v;
            EXPECT_NEAR(have.green(), want.green(), 10) << u << "," << v;
            EXPECT_NEAR(have.blue(), want.blue(), 10) << u << "," << v;
            ++compared;
        }
    }
    // Guards against the skip above emptying the comparison. There are 10 x 10 points, and the
    // column u = 1168 is left out because its y of 367 lies 17 from the edge at 384, so 90 are
    // compared.
    EXPECT_GT(compared, 60);
}

} // namespace
} // namespace tessaly::features::ai
