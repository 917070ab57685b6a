/*
 * Drives the real QML screen and answers its questions about faces, identity, files and speech
 * from fixture members. A derived SetUp calls start() to publish those members through
 * process-wide inputs, and the test then calls show() to create the screen. From there a test
 * steers the run by changing the engine's pose, and reads the outcome from item texts, counters
 * and the spoken list. Waiting is done by polling while events are processed, which is what lets
 * frames and coroutines advance. TearDown takes the screen away before the inputs it uses.
 */
#pragma once

// The liveness check screen offscreen, with a face engine whose faces the
// test places and a media engine the test chooses.
#include "features/ai/liveness/face_liveness_controller.h"

#include "app/app_root.h"
#include "core/utils/copy_of.h"
#include "core/face/face_engine.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace tessaly::features::ai::liveness_testing {

using namespace Qt::StringLiterals;

// The last two values are numbers of faces, not head turns. detect() resolves them before it calls
// faceFor(), which would draw either one as a straight face.
enum class Pose { straight, left, right, none, two };

// One face filling 40 % of the frame's height around the guide's target,
// its nose placed for the pose.
inline core::DetectedFace faceFor(Pose pose, QSize frame)
{
    core::DetectedFace face;
    // Everything scales with the frame. For 640x480 the face is 153.6 wide and 192 high, with its
    // corner at (243.2, 86.4).
    face.height = 0.4 * frame.height();
    face.width = face.height * 0.8;
    face.x = frame.width() / 2.0 - face.width / 2;
    face.y = 0.38 * frame.height() - face.height / 2;
    const double left = face.x + face.width * 0.3;
    const double right = face.x + face.width * 0.7;
    const double eyes = face.y + face.height * 0.35;
    const double mouth = face.y + face.height * 0.75;
    const double span = right - left;
    // Where the nose lies between the eyes, from the image's left. At 640x480 the eyes are at x
    // 289.28 and 350.72, so the nose is at 335.36 for a left turn, 320 for straight and 304.64 for
    // right.
    const double noseShare = pose == Pose::left ? 0.75 : pose == Pose::right ? 0.25 : 0.5;
    // Five x, y pairs read by position: eye, eye, nose, mouth corner, mouth corner, with the
    // image's left side first in each pair of points.
    face.landmarks = {left, eyes, right, eyes, left + span * noseShare, eyes + 0.6 * (mouth - eyes),
                      left + 0.1 * span, mouth, right - 0.1 * span, mouth};
    face.score = 0.9;
    return face;
}

class ScriptedFaceEngine final : public core::FaceEngine {
public:
    // Frames that arrive before a test sets a pose hold no face.
    Pose pose = Pose::none;
    std::optional<core::PadEvaluationResult> pad;
    int detections = 0;
    // Frames it does not recognise hold no face; unset, every frame is recognised.
    std::function<bool(const QImage&)> recognises;
    int recognised = 0;

    QCoro::Task<std::vector<core::DetectedFace>> detect(QImage image) override
    {
        ++detections;
        if (recognises && !recognises(image))
            co_return std::vector<core::DetectedFace>{};
        // Counts frames that got past the filter, whatever the pose. It equals detections only if
        // no frame was refused.
        ++recognised;
        if (pose == Pose::none)
            co_return std::vector<core::DetectedFace>{};
        // Two people are the same straight face returned twice; only the number of faces differs.
        const core::DetectedFace face = faceFor(pose == Pose::two ? Pose::straight : pose, image.size());
        if (pose == Pose::two)
            co_return std::vector<core::DetectedFace>{face, face};
        co_return std::vector<core::DetectedFace>{face};
    }
    QCoro::Task<std::vector<float>> embed(QImage, core::DetectedFace) override
    {
        // The same unit vector that start() registers as the template, so the dot product is 1 and
        // identity always matches unless a test changes the templates.
        std::vector<float> unit(128, 0.0f);
        unit[0] = 1;
        co_return unit;
    }
    QCoro::Task<core::PadEvaluationResult> evaluatePad(QImage image, core::DetectedFace face) override
    {
        if (pad)
            co_return *pad;
        // With no scripted result the base class answers, which leaves authenticity not evaluated.
        co_return co_await core::FaceEngine::evaluatePad(image, face);
    }
};

class OwnTemplates final : public LivenessIdentity {
public:
    std::vector<std::vector<float>> templates;
    QString userId() const override { return u"@an:hs1.example"_s; }
    QCoro::Task<std::vector<std::vector<float>>> myTemplates() override { co_return core::copyOf(templates); }
};

class OneFileSelector final : public plugins::FileSelectorPlugin {
public:
    QString path;
    // Answers at once with a single entry, ignoring the filters, so a test must set the path
    // before it clicks.
    QStringList openFiles(const QString&, const QList<plugins::FileTypeFilter>&, bool) override { return {path}; }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> directory(const QString&) override { return std::nullopt; }
};

class LivenessScreenFixture : public ::testing::Test {
protected:
    // Hands the screen its inputs, the camera from `media`, and shows the window.
    void start(plugins::WebRtcPlugin* media)
    {
        identity_->templates = {std::vector<float>(128, 0.0f)};
        identity_->templates[0][0] = 1;
        // The inputs are static and keep raw pointers and lambdas over this fixture, so they must
        // be cleared before it is destroyed.
        FaceLivenessController::setInputs({.media = media,
                                           .files = &files_,
                                           .engine = &engine_,
                                           .identity = [this] { return identity_; },
                                           .speak = [this](const QString& text) { spoken_ << text; }});
        app::AppRoot::setInstance(&root_);
        // A fatal failure leaves only start(), but as SetUp calls it, the test body is then not
        // run.
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The screen goes first, while the engine, the files and the QML engine it may use still
        // exist.
        delete screen_;
        FaceLivenessController::setInputs({});
        app::AppRoot::setInstance(nullptr);
        // Read last, so warnings raised while the screen is destroyed count too.
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
    }

    void show()
    {
        QQmlComponent component(&view_.engine());
        component.setData("import Tessaly.Ai\nFaceLivenessSandboxScreen { anchors.fill: parent }\n",
                          QUrl(u"qrc:/tests/Liveness.qml"_s));
        screen_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        // Sets the visual parent, which the anchors need, but not ownership. The screen therefore
        // has to be deleted in TearDown.
        screen_->setParentItem(view_.window().contentItem());
    }
    QQuickItem* find(const QString& name) { return view_.findItem(name); }
    QString text(const QString& name)
    {
        QQuickItem* item = find(name);
        // A missing item gives a marker text, so polling simply goes on and a failed comparison
        // stays readable.
        return item ? item->property("text").toString() : u"<none>"_s;
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, tessaly::testing::kAwaitCeilingMs);
    }
    bool waitForText(const QString& name, const QString& expected)
    {
        const bool seen = waitFor([&] { return text(name) == expected; });
        if (!seen)
            ADD_FAILURE() << name.toStdString() << ": " << text(name).toStdString();
        return seen;
    }
    void click(const QString& name)
    {
        // Looks the item up on every poll, since it may be created or shown later. On a timeout
        // only click() returns, and the test goes on with a recorded failure.
        ASSERT_TRUE(waitFor([&] { return find(name) && find(name)->isVisible(); })) << name.toStdString();
        testing::clickQuickItem(view_.window(), find(name));
    }
    QString payload() { return text(u"livenessPayload"_s); }
    QString metric(int row)
    {
        QQuickItem* item = find(u"livenessMetric_%1"_s.arg(row));
        return item ? item->property("value").toString() : u"<none>"_s;
    }
    bool dialogOpen()
    {
        // Searched among the screen's child objects and not its items, because a popup is not
        // itself an item. Needs show() to have run.
        auto* dialog = screen_->findChild<QObject*>(u"livenessResultDialog"_s);
        return dialog && dialog->property("opened").toBool();
    }
    // Turns the face as the card asks until the result dialog opens.
    bool followInstructionsToTheResult()
    {
        // The condition also acts: each poll sets the pose for the text now shown, and the next
        // frame picks it up. Any other text gives a straight face, which also replaces a pose such
        // as two left by the test.
        const bool done = waitFor([&] {
            const QString asked = text(u"livenessInstruction"_s);
            engine_.pose = asked == u"Quay mặt sang trái từ từ..."_s    ? Pose::left
                           : asked == u"Quay mặt sang phải từ từ..."_s ? Pose::right
                                                                        : Pose::straight;
            return dialogOpen();
        });
        if (!done)
            ADD_FAILURE() << "stuck at " << text(u"livenessInstruction"_s).toStdString();
        return done;
    }
    bool waitForCamera()
    {
        return waitFor([&] { return find(u"livenessVideo"_s) && find(u"livenessVideo"_s)->isVisible(); });
    }

    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    // Takes the container above by reference at construction, so the two must stay in this order.
    app::AppRoot root_{providers_};
    ScriptedFaceEngine engine_;
    std::shared_ptr<OwnTemplates> identity_ = std::make_shared<OwnTemplates>();
    OneFileSelector files_;
    QStringList spoken_;
    testing::QmlTestWindow view_{QSize(900, 1000)};
    QQuickItem* screen_ = nullptr;
};

} // namespace tessaly::features::ai::liveness_testing
