// The face consent page with its two confirmations and its answer, and the
// enrolment page over stand-in pickers and a face engine the test scripts
// (or the real engine without its model files).
#include "features/ai/face_pages/face_consent_dialog.h"
#include "features/ai/face_pages/face_enrollment_controller.h"

#include "app/app_root.h"
#include "core/face/face_engine.h"
#include "core/face/face_tag_service.h"
#include "core/face/onnx_face_engine.h"
#include "core/services/guarded_zone.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/inference_plugin.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QFile>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// Runs the event loop while it polls, so bindings, signals and coroutines can move on. Reaching
// the ceiling returns false and records no failure, so the caller has to check the result.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, tessaly::testing::kAwaitCeilingMs);
}

// Shows one page in a real window and finds its items by object name. The members are public
// because the ways of leaving the consent dialog are lambdas outside the class that call click and
// view_.
class FacePagesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The page goes first, while the application root is still registered. The warnings are
        // read last, so those raised while the page is torn down count too.
        delete scene_;
        app::AppRoot::setInstance(nullptr);
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
    }

    // The imports are put in front of the given QML, so a test writes only the page. setParentItem
    // makes the window the visual parent but not the owner, which is why TearDown deletes scene_.
    QQuickItem* show(const QByteArray& qml)
    {
        QQmlComponent component(&view_.engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tessaly.Ai\n" + qml,
                          QUrl(u"qrc:/tests/FacePages.qml"_s));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        EXPECT_NE(scene_, nullptr) << component.errorString().toStdString();
        if (scene_)
            scene_->setParentItem(view_.window().contentItem());
        return scene_;
    }
    QQuickItem* find(const QString& name) { return view_.findItem(name); }
    QString text(const QString& name)
    {
        QQuickItem* item = find(name);
        // A missing item gives a marker text, so a comparison fails with a readable value and no
        // null pointer is followed.
        return item ? item->property("text").toString() : u"<none>"_s;
    }
    bool enabled(const QString& name) { return find(name) && find(name)->isEnabled(); }
    void click(const QString& name)
    {
        // An item can exist before it is laid out, so the click waits until it is visible and has
        // a width. A failed assertion here leaves only this helper, and the test itself goes on.
        ASSERT_TRUE(waitFor([&] { return find(name) && find(name)->isVisible() && find(name)->width() > 0; }))
            << name.toStdString();
        testing::clickQuickItem(view_.window(), find(name));
    }

    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    // root_ is built from providers_ and so must be declared after it. view_ comes later still and
    // is therefore destroyed before both.
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 900)};
    QQuickItem* scene_ = nullptr;
};

// --- The consent page -------------------------------------------------------

using FaceConsentPageTest = FacePagesTest;

TEST_F(FaceConsentPageTest, AcceptsOnlyWithBothConfirmationsTicked)
{
    show("FaceConsentPage {}");
    const QString accept = u"face-consent-accept"_s;
    EXPECT_EQ(text(accept), u"Đồng ý và tiếp tục"_s);
    EXPECT_FALSE(enabled(accept));
    click(u"face-consent-sensitive"_s);
    EXPECT_FALSE(enabled(accept)) << "one box is not enough";
    click(u"face-consent-agree"_s);
    EXPECT_TRUE(enabled(accept));
    // Clicking a ticked box unticks it, so the button must follow the present state of both boxes
    // and not merely remember that both were ticked once.
    click(u"face-consent-sensitive"_s);
    EXPECT_FALSE(enabled(accept)) << "unticking one disables it again";
    click(u"face-consent-sensitive"_s);
    EXPECT_TRUE(enabled(accept));
    EXPECT_TRUE(enabled(u"face-consent-decline"_s));
}

TEST_F(FaceConsentPageTest, RenewalNamesTheAcceptButtonAndTheDocumentNamesTheOrganisation)
{
    // The variables need to exist only while the page is created, and its document must keep the
    // values afterwards. They are removed before the checks, so a failed assertion cannot leave
    // them set for later tests.
    qputenv("TESSALY_COMPANY_LEGAL_NAME_VI", "Công ty Thử nghiệm Một");
    qputenv("TESSALY_ORGANISATION_CONTACT_EMAIL", "privacy@one.example");
    show("FaceConsentPage { renewal: true }");
    qunsetenv("TESSALY_COMPANY_LEGAL_NAME_VI");
    qunsetenv("TESSALY_ORGANISATION_CONTACT_EMAIL");
    EXPECT_EQ(text(u"face-consent-accept"_s), u"Xác nhận gia hạn"_s);
    EXPECT_EQ(text(u"faceConsentTitle"_s), u"Thoả thuận dữ liệu khuôn mặt"_s);

    // The document's lines as drawn, without the blank ones.
    QStringList shown;
    // Walks the item tree depth first and gathers the markdown texts in child order. Plain text
    // from a document may separate lines with U+2028 or U+2029 as well as a newline, so the split
    // takes all three. It is a std::function because the lambda calls itself.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
        if (at->objectName() == u"aiMarkdownText"_s) {
            shown << at->property("plainText").toString().split(QRegularExpression(u"[\\n\\x{2028}\\x{2029}]"_s),
                                                                  Qt::SkipEmptyParts);
        }
        for (QQuickItem* child : at->childItems())
            collect(child);
    };
    // The text may not be there at once, so each poll empties the list and collects afresh;
    // otherwise lines would pile up from poll to poll. The wait accepts 28 or more, and the exact
    // check after it catches surplus lines.
    ASSERT_TRUE(waitFor([&] {
        shown.clear();
        collect(scene_);
        return shown.size() >= 28;
    })) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.size(), 28);
    // Headings lose their marks, bold its asterisks.
    EXPECT_EQ(shown.first(), u"Thoả thuận xử lý dữ liệu cá nhân nhạy cảm — Nhận diện khuôn mặt để gợi ý gắn thẻ"_s);
    EXPECT_EQ(shown.at(1), u"Phiên bản 2026-11-01. Bên kiểm soát và xử lý dữ liệu: Công ty Thử nghiệm Một (đơn vị vận "
                           "hành Tessaly@Orvex). Liên hệ về dữ liệu cá nhân: privacy@one.example."_s);
    EXPECT_TRUE(shown.at(2).startsWith(u"Đây là dữ liệu cá nhân nhạy cảm. Đặc điểm"_s)) << shown.at(2).toStdString();
    EXPECT_EQ(shown.last(), u"Bằng việc đánh dấu ô xác nhận và bấm \"Đồng ý và bật\", bạn xác nhận đã đọc, hiểu rằng đây "
                            "là dữ liệu cá nhân nhạy cảm, và tự nguyện đồng ý cho việc xử lý nêu trên."_s);
    EXPECT_TRUE(shown.contains(u"- Yêu cầu hạn chế xử lý, phản đối xử lý, khiếu nại hoặc yêu cầu bồi thường: liên hệ "
                               "privacy@one.example."_s));
    testing::saveViewShot(view_.window(), u"face_consent_top"_s);
}

// How the user leaves the pushed page, and what the dialog then gives.
struct ConsentWay {
    const char* name;
    std::function<void(FacePagesTest&, QQuickItem* navigator)> leave;
    bool agreed;
};

class ConsentDialogTest : public FacePagesTest, public ::testing::WithParamInterface<ConsentWay> {};

// Starts the dialog on a stack holding one page, leaves it in the way given by the parameter and
// expects the matching answer. The stack must go from depth 1 to 2 and back to 1, whichever side
// took the page off.
TEST_P(ConsentDialogTest, AnswersOnceAndTakesThePageOff)
{
    // popTop is a QML function, so a test can pop the page by name through
    // QMetaObject::invokeMethod, without touching any button of the page.
    QQuickItem* navigator = show("StackView { id: stack; anchors.fill: parent; initialItem: Item { objectName: \"home\" }\n"
                                 "  function popTop() { stack.pop() } }");
    ASSERT_NE(navigator, nullptr);
    ASSERT_TRUE(waitFor([&] { return find(u"home"_s) != nullptr; }));
    std::optional<bool> answer;
    // The task and the target are parameters because a coroutine keeps its parameters in its own
    // frame. Captures would stay in the lambda object and could be gone when the coroutine
    // resumes.
    auto watch = [](QCoro::Task<bool> task, std::optional<bool>* into) -> QCoro::Task<void> {
        *into = co_await std::move(task);
    };
    // The dialog is spawned and not awaited, because its answer comes only after the clicks that
    // this test still has to make.
    core::spawn(watch(showFaceConsentDialog(find(u"home"_s), false), &answer));
    ASSERT_TRUE(waitFor([&] { return find(u"faceConsentPage"_s) && find(u"faceConsentPage"_s)->isVisible(); }));
    EXPECT_EQ(navigator->property("depth").toInt(), 2);

    GetParam().leave(*this, navigator);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, GetParam().agreed);
    EXPECT_TRUE(waitFor([&] { return navigator->property("depth").toInt() == 1; }));
}

// The last argument turns the parameter's name into the test's name, so these names may hold only
// letters and digits. Only the accept button yields true; the back button, Escape and a pop by the
// navigator count as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Ways, ConsentDialogTest,
    ::testing::Values(
        ConsentWay{"Accept",
                   [](FacePagesTest& test, QQuickItem*) {
                       test.click(u"face-consent-sensitive"_s);
                       test.click(u"face-consent-agree"_s);
                       test.click(u"face-consent-accept"_s);
                   },
                   true},
        ConsentWay{"Decline",
                   [](FacePagesTest& test, QQuickItem*) {
                       // Both boxes are ticked first, so the refusal comes from the decline button
                       // and not from a missing confirmation.
                       test.click(u"face-consent-sensitive"_s);
                       test.click(u"face-consent-agree"_s);
                       test.click(u"face-consent-decline"_s);
                   },
                   false},
        ConsentWay{"BackButton", [](FacePagesTest& test, QQuickItem*) { test.click(u"faceConsentBack"_s); }, false},
        ConsentWay{"EscapeKey", [](FacePagesTest& test, QQuickItem*) { test.view_.sendKey(Qt::Key_Escape); }, false},
        ConsentWay{"NavigatorPop",
                   [](FacePagesTest&, QQuickItem* navigator) { QMetaObject::invokeMethod(navigator, "popTop"); },
                   false}),
    [](const ::testing::TestParamInfo<ConsentWay>& info) { return std::string(info.param.name); });

TEST_F(FaceConsentPageTest, WithoutANavigatorTheAnswerIsNo)
{
    // A plain item has no StackView around it to push the page on, so the dialog must finish with
    // false instead of waiting for an answer.
    show("Item {}");
    EXPECT_FALSE(testing::awaitTask(showFaceConsentDialog(scene_, true)));
}

// --- The enrolment page -----------------------------------------------------

// Hands out its queued answers, one per opening; nothing once they run out.
class QueuedFileSelector final : public plugins::FileSelectorPlugin {
public:
    QList<QStringList> answers;
    bool available = true;
    int openings = 0;
    bool multiple = false;

    bool isAvailable() const override { return available; }
    // An empty list stands for a cancelled selection. The several flag is kept so that a test can
    // check that multiple selection was asked for.
    QStringList openFiles(const QString&, const QList<plugins::FileTypeFilter>&, bool several) override
    {
        ++openings;
        multiple = several;
        return answers.isEmpty() ? QStringList{} : answers.takeFirst();
    }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> directory(const QString&) override { return std::nullopt; }
};

class RecordingImagePicker final : public FaceImagePicker {
public:
    QList<QByteArray> several;
    std::optional<QByteArray> one;
    QStringList calls;

    QCoro::Task<QList<QByteArray>> pickImages(int limit) override
    {
        calls << u"several %1"_s.arg(limit);
        // The answer is copied, so the same pictures are handed out again at the next call. The
        // calls list keeps the order and the limit of the requests.
        QList<QByteArray> picked = several;
        co_return picked;
    }
    QCoro::Task<std::optional<QByteArray>> pickImage() override
    {
        calls << u"one"_s;
        std::optional<QByteArray> picked = one;
        co_return picked;
    }
};

// Faces by the photo's colour: none in black, two in blue, else one; every
// face is the same person. Notes the colours it looked at, and holds each
// detection until the gate fires when one is set.
class ColourFaceEngine final : public core::FaceEngine {
public:
    QList<QColor> seen;
    QTimer* gate = nullptr;

    QCoro::Task<std::vector<core::DetectedFace>> detect(QImage image) override
    {
        // With a gate set, one timeout lets one waiting detection go on, so a test can look at the
        // busy page in between.
        if (gate)
            co_await testing::nextEmission(gate, &QTimer::timeout);
        // The test photos have a single colour, so one pixel identifies the photo. It is noted
        // before the faces are decided, so seen also lists photos that are then refused.
        const QColor colour = image.pixelColor(0, 0);
        seen << colour;
        const core::DetectedFace face{.x = 1, .y = 1, .width = 4, .height = 4, .landmarks = {}, .score = 0.9};
        if (colour == QColor(Qt::black))
            co_return std::vector<core::DetectedFace>{};
        if (colour == QColor(Qt::blue))
            co_return std::vector<core::DetectedFace>{face, face};
        co_return std::vector<core::DetectedFace>{face};
    }
    QCoro::Task<std::vector<float>> embed(QImage, core::DetectedFace) override
    {
        // A vector of length 1 with its only value at index 3 is easy to recognise in the
        // templates. As it is the same for every face, several photos pass as one person.
        std::vector<float> unit(128, 0.0f);
        unit[3] = 1;
        co_return unit;
    }
};

// A runtime the engine never reaches: the model files are missing first.
class UnusedRuntime final : public plugins::InferencePlugin {
public:
    // If the engine did get this far, "unused" would turn up in place of the message about missing
    // files.
    int openSession(const QString&) override { throw plugins::InferenceError(u"unused"_s); }
    int createTensor(std::vector<float>, const std::vector<std::int64_t>&) override { return 0; }
    std::vector<plugins::InferenceOutput> run(int, const std::map<QString, int>&) override { return {}; }
    std::vector<float> readTensor(int) override { return {}; }
    void releaseTensor(int) override {}
};

class FaceEnrollmentPageTest : public FacePagesTest {
public:
    void SetUp() override
    {
        FacePagesTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        // The inputs are set before a page exists. The service is given as a function, so a test
        // can replace or reset service_ after this point and the controller gets the present one.
        FaceEnrollmentController::setInputs({.service = [this] { return service_; },
                                             .files = &files_,
                                             .picker = &picker_,
                                             .camera = [this] { return shoot(); }});
    }
    void TearDown() override
    {
        // The page is deleted by the base class first, and only then are the inputs cleared, since
        // they point into this fixture, which is about to go.
        FacePagesTest::TearDown();
        FaceEnrollmentController::setInputs({});
    }

    QCoro::Task<std::optional<QImage>> shoot()
    {
        // Thrown inside a coroutine, the error reaches whoever awaits the shot. An empty optional
        // means that no picture was taken, which is not an error.
        if (!cameraError_.isEmpty())
            throw std::runtime_error(cameraError_.toStdString());
        std::optional<QImage> shot = shot_;
        co_return shot;
    }
    // A picture file of one colour; empty bytes make an empty file.
    QString file(const QByteArray& bytes)
    {
        // The counter gives each file a name of its own, so photos made in one test do not
        // overwrite one another.
        const QString path = folder_.filePath(u"photo%1.png"_s.arg(++files));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // PNG is lossless, so the engine reads exactly the colour that was asked for.
    QString photo(QColor colour) { return file(testing::pngBytes(QSize(40, 30), colour)); }
    void open()
    {
        page_ = show("FaceEnrollmentPage { anchors.fill: parent }");
        ASSERT_NE(page_, nullptr);
        controller_ = page_->property("controller").value<FaceEnrollmentController*>();
        ASSERT_NE(controller_, nullptr);
    }
    void choose(const QStringList& paths)
    {
        // The answer has to be queued before the click, because opening the selector takes the
        // first one from the list.
        files_.answers << paths;
        click(u"faceEnrollmentGallery"_s);
    }
    bool waitForCount(int count)
    {
        // The failure recorded here names the count that was reached. The result is returned as
        // well, so a test can stop with ASSERT_TRUE.
        const bool reached = waitFor([&] { return controller_->count() == count; });
        if (!reached)
            ADD_FAILURE() << "count " << controller_->count() << " instead of " << count;
        return reached;
    }
    bool waitForError(const QString& expected)
    {
        // The text and the visibility must both be right, as the text item can be found while its
        // box is hidden. A timeout records the text that was shown, so callers may ignore the
        // result.
        const bool shown = waitFor([&] {
            return text(u"faceEnrollmentErrorText"_s) == expected && find(u"faceEnrollmentError"_s)->isVisible();
        });
        if (!shown)
            ADD_FAILURE() << text(u"faceEnrollmentErrorText"_s).toStdString();
        return shown;
    }

    QTemporaryDir folder_;
    int files = 0;
    QueuedFileSelector files_;
    RecordingImagePicker picker_;
    ColourFaceEngine engine_;
    // The service takes the address of engine_, so it is declared after it and destroyed before
    // it.
    std::shared_ptr<core::FaceTagService> service_ =
        std::make_shared<core::FaceTagService>(u"@an:hs1.example"_s, nullptr, &engine_, [] { return nullptr; });
    std::optional<QImage> shot_;
    QString cameraError_;
    QQuickItem* page_ = nullptr;
    FaceEnrollmentController* controller_ = nullptr;
};

TEST_F(FaceEnrollmentPageTest, WithoutAPhotoItAsksForOneAndComputesNothing)
{
    open();
    EXPECT_EQ(text(u"faceEnrollmentCompute"_s), u"Vui lòng chọn ít nhất 1 ảnh"_s);
    EXPECT_FALSE(enabled(u"faceEnrollmentCompute"_s));
    EXPECT_FALSE(find(u"faceEnrollmentCount"_s)->isVisible());
    EXPECT_FALSE(find(u"faceEnrollmentError"_s)->isVisible());
    // The button is disabled and cannot be clicked, so the task is run directly to show that the
    // controller itself does nothing without photos.
    testing::awaitTask(controller_->computeTask());
    EXPECT_TRUE(engine_.seen.isEmpty());
}

TEST_F(FaceEnrollmentPageTest, WithoutASignedInUserTheMainButtonDoesNothing)
{
    // Resetting the pointer makes the input function return null, which is how the controller sees
    // that nobody is signed in. Photos can still be chosen, but computing ends without an error or
    // a look at them.
    service_.reset();
    open();
    choose({photo(Qt::gray)});
    ASSERT_TRUE(waitForCount(1));
    click(u"faceEnrollmentCompute"_s);
    testing::awaitTask(controller_->computeTask());
    EXPECT_FALSE(controller_->busy());
    EXPECT_TRUE(controller_->error().isEmpty());
    EXPECT_TRUE(engine_.seen.isEmpty());
}

TEST_F(FaceEnrollmentPageTest, TheFileSelectorAddsUpToFivePhotos)
{
    open();
    QStringList six;
    for (int i = 0; i < 6; ++i)
        six << photo(QColor(100 + i, 100, 100));
    choose(six);
    ASSERT_TRUE(waitForCount(5));
    EXPECT_TRUE(files_.multiple);
    EXPECT_EQ(text(u"faceEnrollmentCount"_s), u"Đã chọn 5/5 ảnh:"_s);
    EXPECT_EQ(text(u"faceEnrollmentCompute"_s), u"Tính mẫu và bật (5 ảnh)"_s);
    // With five of five places taken, both ways of adding a photo are closed.
    EXPECT_FALSE(enabled(u"faceEnrollmentGallery"_s));
    EXPECT_FALSE(enabled(u"faceEnrollmentCamera"_s));
    EXPECT_TRUE(picker_.calls.isEmpty());
    EXPECT_EQ(testing::countShownItems(page_, u"faceEnrollmentPhoto"_s), 5);
    // The thumbnails draw the photos themselves.
    QQuickItem* first = find(u"faceEnrollmentPhoto"_s);
    // The picture may load after its item appears, so the test waits for status 1, which is
    // Image.Ready.
    EXPECT_TRUE(waitFor([&] { return first->property("status").toInt() == 1; })) << first->property("status").toInt();
    EXPECT_EQ(first->property("sourceSize").toSize(), QSize(192, 192));
    testing::saveViewShot(view_.window(), u"face_enrollment_photos"_s);
}

TEST_F(FaceEnrollmentPageTest, OnlyFilesWithContentsFillTheFreePlaces)
{
    open();
    const QList<QColor> first{QColor(101, 0, 0), QColor(102, 0, 0), QColor(103, 0, 0)};
    choose({photo(first[0]), photo(first[1]), photo(first[2])});
    ASSERT_TRUE(waitForCount(3));
    // Two places are free. The empty file and the path that was never created must not use them
    // up, so the photos with green 104 and 105 get in and the four blue ones are left out.
    QStringList eight{file({}), photo(QColor(0, 104, 0)), folder_.filePath(u"gone.png"_s), photo(QColor(0, 105, 0))};
    for (int i = 0; i < 4; ++i)
        eight << photo(QColor(0, 0, 106 + i));
    choose(eight);
    ASSERT_TRUE(waitForCount(5));
    testing::awaitTask(controller_->computeTask());
    // The engine's list of colours shows which photos were kept and in what order, which the count
    // alone could not tell.
    EXPECT_EQ(engine_.seen, (QList<QColor>{first[0], first[1], first[2], QColor(0, 104, 0), QColor(0, 105, 0)}));
}

TEST_F(FaceEnrollmentPageTest, ACancelledSelectionFallsBackToTheImagePicker)
{
    open();
    picker_.one = testing::pngBytes(QSize(20, 20), QColor(90, 90, 90));
    // No answer is queued, so the file selector returns an empty list. The picker is then asked
    // for several pictures, gives none, and is asked for a single one.
    click(u"faceEnrollmentGallery"_s);
    ASSERT_TRUE(waitForCount(1));
    EXPECT_EQ(picker_.calls, (QStringList{u"several 5"_s, u"one"_s}));

    // Several pictures past the limit fill only the free places.
    picker_.calls.clear();
    // One photo is already there, so four of the seven pictures fit. The picker is still asked for
    // up to 5, and the surplus is dropped afterwards.
    for (int i = 0; i < 7; ++i)
        picker_.several << testing::pngBytes(QSize(20, 20), QColor(80, 80, 80 + i));
    click(u"faceEnrollmentGallery"_s);
    ASSERT_TRUE(waitForCount(5));
    EXPECT_EQ(picker_.calls, QStringList{u"several 5"_s});
    EXPECT_EQ(files_.openings, 2);
}

TEST_F(FaceEnrollmentPageTest, WithoutSelectorOrPickerTheErrorSaysSo)
{
    // This replaces the whole set from SetUp, leaving out the picker and the camera, so no
    // fallback remains once the selector reports itself unavailable.
    FaceEnrollmentController::setInputs({.service = [this] { return service_; }, .files = &files_});
    files_.available = false;
    open();
    click(u"faceEnrollmentGallery"_s);
    waitForError(u"Không chọn được ảnh: Máy này không có hộp chọn tệp."_s);
    EXPECT_EQ(controller_->count(), 0);
}

TEST_F(FaceEnrollmentPageTest, RemovingAThumbnailRemovesThatPhoto)
{
    open();
    const QList<QColor> colours{QColor(120, 0, 0), QColor(0, 120, 0), QColor(0, 0, 120)};
    choose({photo(colours[0]), photo(colours[1]), photo(colours[2])});
    ASSERT_TRUE(waitForCount(3));
    QQuickItem* second = find(u"faceEnrollmentThumbnail1"_s);
    ASSERT_NE(second, nullptr);
    // The remove button is looked up inside the second thumbnail, because the other thumbnails
    // have a button of the same name.
    testing::clickQuickItem(view_.window(), testing::findItem(second, u"faceEnrollmentRemove"_s));
    ASSERT_TRUE(waitForCount(2));
    EXPECT_EQ(text(u"faceEnrollmentCount"_s), u"Đã chọn 2/5 ảnh:"_s);
    EXPECT_EQ(text(u"faceEnrollmentCompute"_s), u"Tính mẫu và bật (2 ảnh)"_s);
    testing::awaitTask(controller_->computeTask());
    EXPECT_EQ(engine_.seen, (QList<QColor>{colours[0], colours[2]}));
}

TEST_F(FaceEnrollmentPageTest, AComputationHandsBackOneTemplatePerPhoto)
{
    QTimer gate;
    // A single-shot timer fires once per start, so one start releases one photo.
    gate.setSingleShot(true);
    engine_.gate = &gate;
    open();
    // The signals are declared in QML and have no C++ member to point to, hence the string form of
    // the spy.
    QSignalSpy enrolled(page_, SIGNAL(enrolled(QVariant)));
    QSignalSpy left(page_, SIGNAL(cancelled()));
    choose({photo(Qt::gray), photo(Qt::darkGray), photo(Qt::lightGray)});
    ASSERT_TRUE(waitForCount(3));
    click(u"faceEnrollmentCompute"_s);
    ASSERT_TRUE(waitFor([&] { return text(u"faceEnrollmentCompute"_s) == u"Đang tính mẫu trên máy..."_s; }));
    EXPECT_FALSE(enabled(u"faceEnrollmentCompute"_s));
    EXPECT_FALSE(enabled(u"faceEnrollmentGallery"_s));
    EXPECT_FALSE(enabled(u"faceEnrollmentCamera"_s));
    EXPECT_FALSE(testing::findItem(find(u"faceEnrollmentThumbnail0"_s), u"faceEnrollmentRemove"_s)->isEnabled());
    EXPECT_TRUE(find(u"faceEnrollmentSpinner"_s)->isVisible());
    // Removing is refused while busy.
    controller_->removePhoto(0);
    EXPECT_EQ(controller_->count(), 3);

    // Each photo's detection waits for the gate.
    for (qsizetype i = 0; i < 3; ++i) {
        // Waiting for the photo to be seen before the next start keeps one firing to one photo.
        // For i = 1 the loop goes on when two colours have been noted.
        gate.start(0);
        ASSERT_TRUE(waitFor([&] { return engine_.seen.size() > i; }));
    }
    ASSERT_TRUE(waitFor([&] { return enrolled.size() == 1; }));
    const QVariantList templates = enrolled.first().first().toList();
    ASSERT_EQ(templates.size(), 3);
    for (const QVariant& entry : templates) {
        const QVariantList values = entry.toList();
        ASSERT_EQ(values.size(), 128);
        // The 1 at index 3 is the value from the scripted embed, so the vectors arrive unchanged.
        EXPECT_EQ(values.at(3).toDouble(), 1.0);
    }
    EXPECT_TRUE(left.isEmpty());
    // Leaving after the answer says nothing more.
    click(u"faceEnrollmentBack"_s);
    EXPECT_TRUE(left.isEmpty());
    EXPECT_FALSE(controller_->busy());
}

TEST_F(FaceEnrollmentPageTest, AFailingPhotoShowsItsMessageAndKeepsThePhotos)
{
    open();
    QSignalSpy enrolled(page_, SIGNAL(enrolled(QVariant)));
    choose({photo(Qt::gray), photo(Qt::blue), photo(Qt::black)});
    ASSERT_TRUE(waitForCount(3));
    click(u"faceEnrollmentCompute"_s);
    waitForError(u"Ảnh 2: có 2 khuôn mặt. Ảnh đăng ký chỉ được có mình bạn."_s);
    // The grey photo passes and the blue one has two faces, which ends the run. The black one
    // would fail for having none, but the engine never gets it.
    EXPECT_EQ(engine_.seen.size(), 2) << "photo 3 is not looked at";
    EXPECT_EQ(controller_->count(), 3);
    EXPECT_FALSE(controller_->busy());
    EXPECT_EQ(text(u"faceEnrollmentCompute"_s), u"Tính mẫu và bật (3 ảnh)"_s);
    EXPECT_TRUE(enrolled.isEmpty());

    // A new choice clears the error; a photo that does not decode shows the decoder's reason.
    choose({file("not a picture")});
    ASSERT_TRUE(waitForCount(4));
    EXPECT_FALSE(find(u"faceEnrollmentError"_s)->isVisible());
    // Removing index 1 twice takes the blue photo and then the black one, which has moved into its
    // place. The grey photo and the undecodable file remain, so only decoding can fail.
    controller_->removePhoto(1);
    controller_->removePhoto(1);
    ASSERT_TRUE(waitForCount(2));
    testing::awaitTask(controller_->computeTask());
    EXPECT_FALSE(controller_->error().isEmpty());
    EXPECT_FALSE(controller_->error().startsWith(u"Ảnh"_s)) << controller_->error().toStdString();
    EXPECT_TRUE(enrolled.isEmpty());
}

TEST_F(FaceEnrollmentPageTest, MissingModelFilesAreNamedInTheErrorBox)
{
    // The folder is empty, so the real engine finds none of its model files. The engine is
    // declared after the folder and the runtime it uses, and is destroyed before them.
    QTemporaryDir noModels;
    UnusedRuntime runtime;
    core::OnnxFaceEngine engine(&runtime, noModels.path());
    service_ = std::make_shared<core::FaceTagService>(u"@an:hs1.example"_s, nullptr, &engine, [] { return nullptr; });
    open();
    choose({photo(Qt::gray), photo(Qt::darkGray)});
    ASSERT_TRUE(waitForCount(2));
    click(u"faceEnrollmentCompute"_s);
    waitForError(u"Thiếu tệp mô hình khuôn mặt face_detection_yunet_2023mar.onnx, "
                 "face_recognition_sface_2021dec_int8.onnx, minifasnet_v2.onnx (cần đặt trong thư mục "_s
                 + noModels.path() + u")."_s);
    EXPECT_EQ(controller_->count(), 2);
    testing::saveViewShot(view_.window(), u"face_enrollment_model_missing"_s);
    // The page is deleted while the engine of this test still exists, since the locals go before
    // TearDown runs. Clearing scene_ keeps TearDown from deleting the page a second time.
    delete scene_;
    scene_ = nullptr;
}

TEST_F(FaceEnrollmentPageTest, TheCameraAddsItsShotOrSaysWhyNot)
{
    open();
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(QColor(70, 70, 70));
    shot_ = shot;
    click(u"faceEnrollmentCamera"_s);
    ASSERT_TRUE(waitForCount(1));

    shot_.reset();
    // A cancelled shot changes nothing that could be waited for after a click, so the task itself
    // is awaited before the count is checked.
    testing::awaitTask(controller_->takePhotoTask());
    EXPECT_EQ(controller_->count(), 1) << "no picture is a cancelled shot";
    EXPECT_TRUE(controller_->error().isEmpty());

    // With an error text set, the camera throws, and the page must show that text after its own
    // prefix while the earlier photo stays.
    cameraError_ = u"the camera is busy"_s;
    click(u"faceEnrollmentCamera"_s);
    waitForError(u"Không chụp được ảnh: the camera is busy"_s);
    EXPECT_EQ(controller_->count(), 1);
}

TEST_F(FaceEnrollmentPageTest, LeavingAnswersWithoutTemplates)
{
    open();
    QSignalSpy left(page_, SIGNAL(cancelled()));
    QSignalSpy enrolled(page_, SIGNAL(enrolled(QVariant)));
    click(u"faceEnrollmentBack"_s);
    // Leaving a second time, now by key, must not report again, so the spy still holds a single
    // signal.
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(left.size(), 1);
    EXPECT_TRUE(enrolled.isEmpty());
}

} // namespace
} // namespace tessaly::features::ai
