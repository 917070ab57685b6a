/*
 * Runs the QML attachment menu and contact sheet in a test window, clicking items by object name
 * and checking popups, snack bar text and the controller's signals. The fixture builds one scene
 * per test and takes the controller from the menu's own property, so a test can act through QML or
 * call C++ and see the result on either side. Popups change state over time, so a click that opens
 * or closes one is followed by a wait before the next check. The app root and the controller's
 * inputs are static state shared by the tests, set before the scene is built and reset afterwards.
 */
#include "app/app_root.h"
#include "core/media/media_upload_journal.h"
#include "core/media/media_upload_queue.h"
#include "features/chat/attachments/media_preview_selection.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/attachments/chat_contact_card_controller.h"
#include "features/chat/attachments/pending_upload_previews.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/audio_recorder_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/geolocation_plugin.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/attachment_files.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// The host's composer text is bound to both children, so "Chú thích sẵn" turns up as the preview's
// first caption and at the head of an inserted contact card. The tests find the parts by these
// object names, so renaming one here breaks the lookups below.
const char* const kMenuScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat

SnackBarHost {
    id: host
    objectName: "snackBarHost"
    property string composer: "Chú thích sẵn"
    ChatAttachmentMenu {
        objectName: "menu"
        anchors.fill: parent
        roomId: "!room:hs"
        composerText: host.composer
    }
    ChatSendContactSheet {
        objectName: "contactSheet"
        roomId: "!room:hs"
        composerText: host.composer
    }
}
)";

// A recorder with or without an input device behind it.
class StubRecorder : public plugins::AudioRecorderPlugin {
public:
    // One flag answers both questions, availability and permission, so a stub with no input fails
    // whichever of the two is asked first.
    explicit StubRecorder(bool hasInput) : hasInput_(hasInput) {}
    bool isAvailable() const override { return hasInput_; }
    QCoro::Task<bool> hasPermission(bool) override { co_return hasInput_; }
    QCoro::Task<void> start(plugins::AudioRecordConfig, QString) override { co_return; }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    // Ends without a path; the tests go no further than the request to open the recorder.
    QCoro::Task<std::optional<QString>> stop() override { co_return std::nullopt; }
    QCoro::Task<void> cancel() override { co_return; }

private:
    bool hasInput_;
};

// Has a position at hand on each call, so sharing a location can go ahead whatever the machine
// offers.
class FixedPosition : public plugins::GeolocationPlugin {
public:
    std::optional<plugins::GeoPosition> currentPosition() override { return plugins::GeoPosition{10.5, 106.7, 5}; }
};

// The attachment menu and the contact sheet in a snack bar host; any QML
// warning fails the test.
class AttachmentMenuViewTest : public ::testing::Test {
protected:
    // The root and the inputs come before the component is created, so that the controller built
    // by the QML finds them in place. A failed ASSERT here keeps the test body from running, but
    // TearDown still runs.
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        // The starting state is a machine with a file picker only. A test that needs a recorder or
        // a position passes a whole new set, files_ included.
        ChatAttachmentController::setInputs({.files = &files_, .recorder = nullptr, .position = nullptr});
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        // The text has no file behind it; the URL serves as its name in error messages and as the
        // base for relative paths.
        component.setData(kMenuScene, QUrl(QStringLiteral("qrc:/tests/AttachmentMenuScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // A created item has no visual parent and is not drawn until it is put under the window's
        // content item. Nothing anchors it there, so its size is set by hand to the window's.
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        menu_ = scene_->findChild<QQuickItem*>(QStringLiteral("menu"));
        ASSERT_NE(menu_, nullptr);
        // This is the very object the QML is bound to, so calling it from C++ moves the popups as
        // a click would.
        controller_ = menu_->property("controller").value<ChatAttachmentController*>();
        ASSERT_NE(controller_, nullptr);
    }
    // The static inputs point at files_ and at stubs that live on a test's stack, so they are
    // cleared here and not carried into the next test. Warnings are checked last of all, which
    // covers everything the test did.
    void TearDown() override
    {
        ChatAttachmentController::setInputs({});
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // A Qt Quick Popup is a QObject but not an item, so it is looked up among the scene's QObject
    // children and not through item(). The result is null for an unknown name, and isOpen reads it
    // unchecked, so the name must exist in the scene.
    QObject* popup(const QString& name) const { return scene_->findChild<QObject*>(name); }
    bool isOpen(const QString& name) const { return popup(name)->property("opened").toBool(); }
    QQuickItem* item(const QString& name) { return view_.findItem(name); }
    // The scene's root is the snack bar host itself, so its message is read straight from scene_.
    QString snackBarMessage() const { return scene_->property("message").toString(); }

    // Waits on the popup's own signal until its state equals the wanted one; pass false to wait
    // for it to close. A failed ASSERT leaves only this helper, so the test body goes on after it
    // and later checks may fail as well.
    void waitOpened(const QString& name, bool open = true)
    {
        ASSERT_TRUE(testing::waitUntil(popup(name), SIGNAL(openedChanged()), [&] { return isOpen(name) == open; }))
            << name.toStdString();
    }
    // Returns once the sheet is fully open, so its entries can be clicked right away.
    void openMenu()
    {
        QMetaObject::invokeMethod(menu_, "open");
        waitOpened(QStringLiteral("chatAttachmentSheet"));
    }
    // The click goes to the window at the item's place, so a hidden item would let it land on
    // something else; hence the visibility check first. As in waitOpened, a failure ends the
    // helper and not the test.
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
    }
    QString writeFile(const QString& relative, const QByteArray& bytes)
    {
        return testing::writeAttachmentFile(dir_, relative, bytes);
    }

    // Members are built in this order and destroyed in reverse. The temporary preferences are in
    // place before the root and the view exist, and root_ takes providers_, so it has to stay
    // below it.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(800, 900)};
    // Hands back `answer` on a pick and records the titles it was asked with. With `answer` left
    // unset, a pick counts as cancelled.
    ScriptedFileSelector files_;
    QTemporaryDir dir_;
    QQuickItem* scene_ = nullptr;
    QQuickItem* menu_ = nullptr;
    ChatAttachmentController* controller_ = nullptr;
};

// The two lists are matched by index, so a new entry needs its label and its name at the same
// place in both.
TEST_F(AttachmentMenuViewTest, TheMenuOffersItsTwelveEntriesInOrder)
{
    openMenu();
    const QStringList labels = {"Chụp ảnh", "Thư viện", "Tài liệu / File", "Video",     "Trợ lý AI", "Tóm tắt AI",
                                "Dịch AI",  "Ghi âm",   "Bình chọn",       "Nhiệm vụ", "Ảnh & File", "Vị trí"};
    const QStringList names = {"camera",   "gallery", "file",  "video", "aiTools",      "aiSummary",
                               "aiTranslate", "voice", "poll", "task", "mediaGallery", "location"};
    // Starts below any position in the window, so the first entry passes even at the very top.
    double lastY = -1;
    double lastX = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QQuickItem* entry = item(QStringLiteral("attach_option_") + names[i]);
        ASSERT_NE(entry, nullptr) << names[i].toStdString();
        EXPECT_TRUE(entry->isVisible());
        bool labelled = false;
        // Looks through all descendants, since the label may sit at any depth. An item with no
        // text property yields an empty string and simply does not match.
        for (QQuickItem* child : entry->findChildren<QQuickItem*>())
            labelled |= child->property("text").toString() == labels[i];
        EXPECT_TRUE(labelled) << labels[i].toStdString();
        // Four to a row, left to right.
        const QPointF at = entry->mapToScene(QPointF(0, 0));
        // Entries 0, 4 and 8 start a row and must lie lower than the entry before them. The others
        // must lie further right than their left neighbour: entry 5 is compared with entry 4.
        if (i % 4 == 0)
            EXPECT_GT(at.y(), lastY);
        else
            EXPECT_GT(at.x(), lastX);
        lastX = at.x();
        lastY = at.y();
    }
}

// What this desktop lacks answers with its own text and opens nothing.
TEST_F(AttachmentMenuViewTest, InputsThisMachineLacksSayTheyAreUnavailable)
{
    // This is the platform's own geolocation and not a stub, so the location case rests on it
    // giving no position on the machine that runs the test.
    const std::unique_ptr<plugins::GeolocationPlugin> noPosition = plugins::createDesktopGeolocation();
    StubRecorder noInput(false);
    ChatAttachmentController::setInputs({.files = &files_, .recorder = &noInput, .position = noPosition.get()});
    QSignalSpy located(controller_, &ChatAttachmentController::shareLocationRequested);
    QSignalSpy recording(controller_, &ChatAttachmentController::voiceRecorderRequested);
    struct Case {
        const char* entry;
        QString text;
    };
    // The camera has no input to withhold; its entry answers with its text whatever was set above.
    const Case cases[] = {{"camera", ChatAttachmentController::kCameraUnavailableText},
                          {"location", ChatAttachmentController::kLocationUnavailableText},
                          {"voice", ChatAttachmentController::kVoiceUnavailableText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        openMenu();
        click(QStringLiteral("attach_option_") + QString::fromLatin1(c.entry));
        // The sheet has to be gone before the message is read and before the next round opens the
        // menu again.
        waitOpened(QStringLiteral("chatAttachmentSheet"), false);
        EXPECT_EQ(snackBarMessage(), c.text);
        // Takes the bar away so that a message left from this case cannot be read as the answer to
        // the next.
        QMetaObject::invokeMethod(scene_, "hideCurrent");
    }
    EXPECT_TRUE(located.isEmpty());
    EXPECT_TRUE(recording.isEmpty());

}

// The clip step checks the answer given when the tool is absent, so it is compiled out on Windows.
// The picker step runs everywhere.
TEST_F(AttachmentMenuViewTest, TheScreenCaptureSheetOffersTheClipToolWhichThisDesktopLacksAndThePicker)
{
    QMetaObject::invokeMethod(menu_, "openScreenCapture");
    waitOpened(QStringLiteral("chatScreenCaptureSheet"));
#ifndef Q_OS_WIN
    click(QStringLiteral("screen_capture_clip"));
    waitOpened(QStringLiteral("chatScreenCaptureSheet"), false);
    EXPECT_EQ(snackBarMessage(), ChatAttachmentController::kScreenClipUnavailableText);
    // The refused clip tool closed the sheet too, so it is opened again for the second choice.
    QMetaObject::invokeMethod(menu_, "openScreenCapture");
    waitOpened(QStringLiteral("chatScreenCaptureSheet"));
#endif
    click(QStringLiteral("screen_capture_pick"));
    waitOpened(QStringLiteral("chatScreenCaptureSheet"), false);
    // The selector has no answer, so nothing is previewed. The recorded title alone shows that the
    // image picker was asked for, and just once.
    EXPECT_EQ(files_.titles, QStringList({"Chọn hình ảnh"}));
}

// Calls the controller directly, without the menu. The stub's tasks finish without suspending,
// which lets the counts be checked right after the calls with no waiting.
TEST_F(AttachmentMenuViewTest, WithAPositionOrARecorderTheirScreensAreAskedFor)
{
    FixedPosition position;
    StubRecorder withInput(true);
    ChatAttachmentController::setInputs({.files = &files_, .recorder = &withInput, .position = &position});
    QSignalSpy located(controller_, &ChatAttachmentController::shareLocationRequested);
    QSignalSpy recording(controller_, &ChatAttachmentController::voiceRecorderRequested);
    QSignalSpy told(controller_, &ChatAttachmentController::snackBarRequested);
    controller_->shareLocation();
    controller_->recordVoice();
    EXPECT_EQ(located.size(), 1);
    EXPECT_EQ(recording.size(), 1);
    EXPECT_TRUE(told.isEmpty());

    // Without a recorder at all, as without an input device.
    ChatAttachmentController::setInputs({.files = &files_, .recorder = nullptr, .position = &position});
    // A null recorder must be handled like one without input: the same text, and no request for
    // the recorder screen.
    controller_->recordVoice();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), ChatAttachmentController::kVoiceUnavailableText);
}

// A file that cannot be read is named in a snack bar and left out, while the rest of the pick
// still reaches the preview.
TEST_F(AttachmentMenuViewTest, PickedFilesOpenThePreviewWithTheComposerTextAndUnreadableOnesAreReported)
{
    // Written two folders deep to show that the preview keeps only the base name.
    const QString readable = writeFile(QStringLiteral("a/b/ghi chú.txt"), "xin chào");
    // The second path is never created, so reading it fails.
    files_.answer = {readable, dir_.filePath(QStringLiteral("đã xoá.pdf"))};
    QSignalSpy told(controller_, &ChatAttachmentController::snackBarRequested);
    openMenu();
    click(QStringLiteral("attach_option_file"));
    waitOpened(QStringLiteral("chatMediaPreviewDialog"));
    EXPECT_TRUE(files_.lastMultiple);
    // The report is already in by the time the preview is open, so it is checked without a further
    // wait.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), QStringLiteral("Gửi tệp thất bại: không đọc được đã xoá.pdf"));
    ASSERT_EQ(controller_->pendingPreview().size(), 1);
    EXPECT_EQ(controller_->pendingPreview()[0].fileName, QStringLiteral("ghi chú.txt"));
    // The composer's text comes over as the caption of the first file.
    EXPECT_EQ(item(QStringLiteral("chatMediaPreviewCaption"))->property("text").toString(),
              QStringLiteral("Chú thích sẵn"));
    EXPECT_EQ(item(QStringLiteral("chatMediaPreviewTitle"))->property("text").toString(),
              QStringLiteral("Gửi tới !room:hs"));
    // One file: no counter and no strip.
    EXPECT_FALSE(item(QStringLiteral("chatMediaPreviewCounter"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("chatMediaPreviewStrip"))->isVisible());

    // Removing the last file ends the preview without sending.
    QSignalSpy sending(controller_, &ChatAttachmentController::sendingMediaChanged);
    click(QStringLiteral("chatMediaPreviewRemove"));
    waitOpened(QStringLiteral("chatMediaPreviewDialog"), false);
    EXPECT_FALSE(controller_->previewOpen());
    EXPECT_TRUE(sending.isEmpty());
}

// Neither case is an error, so neither gives a message: the picker returns nothing, and an https
// link is not a local file.
TEST_F(AttachmentMenuViewTest, ACancelledPickerAndLinksThatAreNoFilesDoNothing)
{
    QSignalSpy told(controller_, &ChatAttachmentController::snackBarRequested);
    QSignalSpy previewed(controller_, &ChatAttachmentController::previewRequested);
    controller_->pickImages();
    EXPECT_EQ(files_.titles, QStringList({"Chọn hình ảnh"}));
    QVariant handled;
    // An untyped QML function takes and returns QVariant, so the list is wrapped in one and the
    // result read from one. A false result tells the caller that nothing was taken from the drop.
    QMetaObject::invokeMethod(menu_, "handleDroppedUrls", Q_RETURN_ARG(QVariant, handled),
                              Q_ARG(QVariant, QVariant::fromValue(QList<QUrl>{QUrl("https://example.org/a.png")})));
    EXPECT_FALSE(handled.toBool());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(previewed.isEmpty());
}

// A drop follows the same path as a pick: its files go into one preview, in the order they were
// dropped.
TEST_F(AttachmentMenuViewTest, DroppedFilesGoToOnePreviewAndCancellingItKeepsNothing)
{
    // The bytes are no real picture. The preview must open all the same, since a file need not be
    // decodable to be sent.
    const QList<QUrl> urls = {QUrl::fromLocalFile(writeFile(QStringLiteral("x/ảnh.png"), "png?")),
                              QUrl::fromLocalFile(writeFile(QStringLiteral("y/bảng.csv"), "a,b"))};
    QVariant handled;
    QMetaObject::invokeMethod(menu_, "handleDroppedUrls", Q_RETURN_ARG(QVariant, handled),
                              Q_ARG(QVariant, QVariant::fromValue(urls)));
    EXPECT_TRUE(handled.toBool());
    waitOpened(QStringLiteral("chatMediaPreviewDialog"));
    ASSERT_EQ(controller_->previewItems().size(), 2);
    EXPECT_EQ(controller_->previewItems()[1].toMap()[QStringLiteral("name")], QStringLiteral("bảng.csv"));
    // A second drop while the preview is open does not replace it.
    controller_->handleDroppedUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("z.txt"), "z"))});
    // Still two: the third file is neither added to the open preview nor opened in one of its own.
    EXPECT_EQ(controller_->previewItems().size(), 2);
    click(QStringLiteral("chatMediaPreviewClose"));
    waitOpened(QStringLiteral("chatMediaPreviewDialog"), false);
    EXPECT_FALSE(controller_->previewOpen());
    EXPECT_FALSE(controller_->sendingMedia());
}

// Walks through a real picture, a file that is no image, and a broken picture, to show that
// captions stay with their own file while the one text field is reused for all three.
TEST_F(AttachmentMenuViewTest, ThePreviewPagesThroughItsFilesEachWithItsOwnCaption)
{
    const QByteArray picture = testing::pngBytes(40, 30);
    controller_->handleDroppedUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("ảnh.png"), picture)),
                                    QUrl::fromLocalFile(writeFile(QStringLiteral("bảng.csv"), "a,b")),
                                    QUrl::fromLocalFile(writeFile(QStringLiteral("hỏng.png"), "png?"))});
    waitOpened(QStringLiteral("chatMediaPreviewDialog"));
    const auto textOf = [&](const char* name) { return item(QString::fromLatin1(name))->property("text").toString(); };
    EXPECT_EQ(textOf("chatMediaPreviewCounter"), QStringLiteral("1 / 3"));
    // The count covers all three files, but the size is that of the file on display only.
    EXPECT_EQ(textOf("chatMediaPreviewSummary"), QStringLiteral("3 tệp được chọn • ") + formattedSize(picture.size()));
    EXPECT_EQ(textOf("chatMediaPreviewCaption"), QStringLiteral("Chú thích sẵn"));
    QQuickItem* shown = item(QStringLiteral("chatMediaPreviewPicture"));
    EXPECT_TRUE(shown->isVisible());
    // The picture loads asynchronously. Waiting here also makes sure the shot saved below shows it
    // and not an empty frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->property("status").toInt() == 1; }, // Image.Ready
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(item(QStringLiteral("chatMediaPreviewStrip"))->isVisible());
    QQuickItem* mode = item(QStringLiteral("chatMediaPreviewUploadMode"));
    EXPECT_EQ(mode->property("currentIndex").toInt(), 0);
    EXPECT_EQ(mode->property("model").toStringList(),
              (QStringList{"Tự động tối ưu", "Luôn tối ưu", "Giữ nguyên tệp gốc"}));
    // Sets the mode from C++ and reads it from the box, which shows that the index follows the
    // controller. Index 2 is the third choice in the list above.
    controller_->setPreviewUploadMode(2);
    EXPECT_EQ(mode->property("currentIndex").toInt(), 2);
    testing::saveViewShot(view_.window(), QStringLiteral("media_preview_picture"));

    // The composer's caption stays with the first file; the second has none yet.
    click(QStringLiteral("chatMediaPreviewThumb_1"));
    EXPECT_EQ(textOf("chatMediaPreviewCounter"), QStringLiteral("2 / 3"));
    EXPECT_EQ(textOf("chatMediaPreviewCaption"), QString());
    EXPECT_EQ(textOf("chatMediaPreviewName"), QStringLiteral("bảng.csv"));
    // The type comes from the .csv name, and "a,b" is 3 bytes long.
    EXPECT_EQ(textOf("chatMediaPreviewDetail"), QStringLiteral("text/csv • 3 B"));
    // The typed text is stored only when the user moves on to another file. It is trimmed then, so
    // item 1 ends up with "bảng số liệu".
    item(QStringLiteral("chatMediaPreviewCaption"))->setProperty("text", QStringLiteral("  bảng số liệu "));
    click(QStringLiteral("chatMediaPreviewThumb_2"));
    // A picture that cannot be decoded gets a text in its place but stays in the batch, still
    // ready to be sent.
    EXPECT_EQ(textOf("chatMediaPreviewBrokenText"),
              QStringLiteral("Không xem trước được ảnh này, nhưng vẫn gửi được bình thường."));
    testing::saveViewShot(view_.window(), QStringLiteral("media_preview_broken"));
    click(QStringLiteral("chatMediaPreviewThumb_0"));
    EXPECT_EQ(textOf("chatMediaPreviewCaption"), QStringLiteral("Chú thích sẵn"));
    ASSERT_EQ(controller_->pendingPreview().size(), 3);
    EXPECT_EQ(controller_->pendingPreview()[1].caption, QStringLiteral("bảng số liệu"));

    // Removing the last file while it shows brings up the new last one with its own caption.
    click(QStringLiteral("chatMediaPreviewThumb_2"));
    // Index 2 goes and index 1 becomes the last, so the counter falls from 3 / 3 to 2 / 2 and the
    // caption stored for item 1 returns to the field.
    click(QStringLiteral("chatMediaPreviewRemove"));
    EXPECT_EQ(textOf("chatMediaPreviewCounter"), QStringLiteral("2 / 2"));
    EXPECT_EQ(textOf("chatMediaPreviewCaption"), QStringLiteral("bảng số liệu"));
    EXPECT_TRUE(isOpen(QStringLiteral("chatMediaPreviewDialog")));

    // Escape leaves with nothing sent.
    view_.sendKey(Qt::Key_Escape);
    waitOpened(QStringLiteral("chatMediaPreviewDialog"), false);
    EXPECT_FALSE(controller_->previewOpen());
    EXPECT_FALSE(controller_->sendingMedia());
}

// Enter has three meanings in the caption field: a line break with Shift, a key for the input
// method while it composes, and otherwise a send.
TEST_F(AttachmentMenuViewTest, ShiftEnterBreaksTheCaptionsLineAndEnterSendsUnlessAnInputMethodComposes)
{
    controller_->handleDroppedUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("ghi chú.txt"), "chữ"))});
    waitOpened(QStringLiteral("chatMediaPreviewDialog"));
    QQuickItem* caption = item(QStringLiteral("chatMediaPreviewCaption"));
    // The field holds the focus from the start, so the keys sent below reach it without a click.
    EXPECT_TRUE(caption->hasActiveFocus());
    caption->setProperty("text", QStringLiteral("ab"));
    // With the cursor between the letters, the break goes in at that spot and not at the end: "ab"
    // becomes "a\nb", and the cursor moves from 1 to 2.
    caption->setProperty("cursorPosition", 1);
    view_.sendKey(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(caption->property("text").toString(), QStringLiteral("a\nb"));
    EXPECT_EQ(caption->property("cursorPosition").toInt(), 2);

    // An event with preedit text and no commit puts the field into composing, as typing through an
    // input method does.
    QInputMethodEvent composing(QStringLiteral("xin"), {});
    QCoreApplication::sendEvent(caption, &composing);
    ASSERT_TRUE(caption->property("inputMethodComposing").toBool());
    view_.sendKey(Qt::Key_Return);
    EXPECT_TRUE(isOpen(QStringLiteral("chatMediaPreviewDialog"))) << "Enter belongs to the input method";
    // A commit with no preedit ends the composing, so the next Enter is the dialog's again.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("xin"));
    QCoreApplication::sendEvent(caption, &commit);

    // A text send in progress lets the batch drop silently: only the closing is watched here.
    controller_->setTextSending(true);
    view_.sendKey(Qt::Key_Return);
    waitOpened(QStringLiteral("chatMediaPreviewDialog"), false);
    EXPECT_FALSE(controller_->previewOpen());
}

// The fixture sets up no AI provider, so the entries lead to the set-up dialog and not to their
// own screens.
TEST_F(AttachmentMenuViewTest, WithoutAnAiProviderTheToolsOpenTheSetUpDialog)
{
    const QStringList entries = {"attach_option_aiSummary", "attach_option_aiTranslate"};
    for (const QString& entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        openMenu();
        click(entry);
        waitOpened(QStringLiteral("chatAiConfigDialog"));
        EXPECT_EQ(popup(QStringLiteral("chatAiConfigDialog"))->property("title").toString(),
                  QStringLiteral("Cấu hình API Key AI"));
        EXPECT_TRUE(item(QStringLiteral("chatAiConfigBody"))->property("text").toString().startsWith(
            QStringLiteral("Để sử dụng các tính năng Trợ lý AI")));
        // Closed before the next round, which opens the menu again and expects a dialog that opens
        // afresh.
        click(QStringLiteral("chatAiConfigLater"));
        waitOpened(QStringLiteral("chatAiConfigDialog"), false);
    }
    // The tools sheet opens all the same; its tools ask for the set-up.
    openMenu();
    click(QStringLiteral("attach_option_aiTools"));
    waitOpened(QStringLiteral("chatAiToolsSheet"));
    click(QStringLiteral("ai_tool_ask"));
    waitOpened(QStringLiteral("chatAiConfigDialog"));
    // The tool's own dialog must stay shut, and no snack bar may appear: the set-up dialog is the
    // only answer.
    EXPECT_FALSE(isOpen(QStringLiteral("chatAiQuestionDialog")));
    EXPECT_TRUE(snackBarMessage().isEmpty());
    click(QStringLiteral("chatAiConfigLater"));
    waitOpened(QStringLiteral("chatAiConfigDialog"), false);
}

// A queued image's row shows its picture; a row without one, and every row
// once the account's queue has closed, shows none.
TEST_F(AttachmentMenuViewTest, APendingRowShowsItsQueuedPictureUntilTheQueueCloses)
{
    testing::InMemorySecureStorage keys;
    core::MediaUploadJournal journal([this] { return dir_.path(); }, keys);
    // No job is ever put into this queue, so its two callbacks do no work. The queue is here as
    // the owner of the remembered picture, and for its closing.
    core::MediaUploadQueue queue(
        journal, [](core::MediaUploadJob, QByteArray, core::MediaUploadProgressCallback) -> QCoro::Task<QString> {
            co_return QString();
        },
        [](core::MediaUploadJob, QString) -> QCoro::Task<QString> { co_return QString(); }, QStringLiteral("@an:hs"));
    // The previews are one shared object, so an entry is tied to the queue it was remembered for.
    // It is kept under the job id: the row key ending in 1_0 finds it, while the one ending in 1_1
    // finds nothing.
    PendingUploadPreviews& previews = PendingUploadPreviews::instance();
    ASSERT_TRUE(previews.remember(&queue, QStringLiteral("1_0"), testing::pngBytes(40, 20), true));

    QQmlComponent component(&view_.engine());
    component.setData(R"(import QtQuick
import Tessaly.Chat
Column {
    width: 300
    PendingMediaBubble { objectName: "pictured"; width: 300; rowKey: "veska.pending.1_0"; pending: ({kind: "image", stage: "sending", inFlight: true, statusText: "Đang gửi", aspectRatio: 2}) }
    PendingMediaBubble { objectName: "plain"; width: 300; rowKey: "veska.pending.1_1"; pending: ({kind: "image", stage: "queued", inFlight: true, statusText: "Đang chờ gửi"}) }
}
)", QUrl(QStringLiteral("qrc:/tests/PendingRowScene.qml")));
    // Has no QObject parent, so the pointer owns the rows. Being declared after the queue, they
    // are destroyed before it.
    std::unique_ptr<QQuickItem> rows(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(rows, nullptr) << component.errorString().toStdString();
    rows->setParentItem(view_.window().contentItem());
    const auto picture = [&](const char* row) {
        return rows->findChild<QQuickItem*>(QString::fromLatin1(row))->findChild<QQuickItem*>(
            QStringLiteral("pendingMediaPreview"));
    };
    // An image with nothing to show reports an empty size, so a width above zero means that a
    // picture has arrived.
    const auto shown = [&](const char* row) { return picture(row)->property("pictureSize").toSize().width() > 0; };
    // The picture may be loaded already, and then no further statusChanged would come and the wait
    // would run out. So the state is checked first.
    if (!shown("pictured")) {
        ASSERT_TRUE(QSignalSpy(picture("pictured"), SIGNAL(statusChanged())).wait(tessaly::testing::kAwaitCeilingMs));
    }
    EXPECT_TRUE(shown("pictured"));
    // In the job's aspect ratio.
    const QQuickItem* frame = picture("pictured")->parentItem();
    // The job gives an aspect ratio of 2, so a frame 200 wide would have to be 100 high.
    EXPECT_DOUBLE_EQ(frame->height(), frame->width() / 2);
    EXPECT_FALSE(shown("plain"));

    // Once closing is done the bytes are gone, and the row already on screen loses its picture
    // too, without being built again.
    testing::awaitTask(queue.dispose());
    EXPECT_FALSE(previews.bytesFor(QStringLiteral("1_0")));
    EXPECT_FALSE(shown("pictured"));
}

// Follows the sheet from an empty list through searching to its two results: a card put into the
// composer, or one sent as a message.
TEST_F(AttachmentMenuViewTest, TheContactSheetSearchesInsertsAndSends)
{
    QObject* sheet = popup(QStringLiteral("contactSheet"));
    auto* contacts = sheet->property("controller").value<ChatContactCardController*>();
    ASSERT_NE(contacts, nullptr);
    QMetaObject::invokeMethod(sheet, "show");
    waitOpened(QStringLiteral("contactSheet"));
    EXPECT_TRUE(item(QStringLiteral("chatSendContactEmpty"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("chatSendContactEmpty"))->property("text").toString(),
              QStringLiteral("Không có liên hệ khả dụng"));
    contacts->setContacts({{.userId = "@lan:hs", .displayName = "Nguyễn Lan", .avatarUrl = {}, .inCurrentRoom = true},
                           {.userId = "@minh:hs", .displayName = "Minh", .avatarUrl = {}, .inCurrentRoom = false}});
    const QString count = QStringLiteral("2 liên hệ có sẵn trong danh bạ doanh nghiệp");
    EXPECT_EQ(item(QStringLiteral("chatSendContactCount"))->property("text").toString(), count);
    // The first row is Nguyễn Lan, the one of the two who is in the current room.
    EXPECT_TRUE(item(QStringLiteral("chatSendContactInRoom_0"))->isVisible());
    QQuickItem* search = item(QStringLiteral("chatSendContactSearch"));
    struct Case {
        const char* typed;
        int shown;
        bool clearable;
    };
    // Spaces count as no query; an account id alone finds its contact.
    for (const Case& c : {Case{"   ", 2, false}, Case{"minh:hs", 1, true}, Case{"xyz", 0, true}, Case{"nguyen", 1, true}}) {
        // Sets the field's text as typing would. The events processed after it let the search take
        // effect before the list is read.
        search->setProperty("text", QString::fromUtf8(c.typed));
        QCoreApplication::processEvents();
        EXPECT_EQ(contacts->contacts().size(), c.shown) << c.typed;
        EXPECT_EQ(item(QStringLiteral("chatSendContactClear"))->isVisible(), c.clearable) << c.typed;
        EXPECT_EQ(item(QStringLiteral("chatSendContactCount"))->property("text").toString(), count) << "all, not the matches";
    }
    search->setProperty("text", QStringLiteral("xyz"));
    QCoreApplication::processEvents();
    EXPECT_EQ(item(QStringLiteral("chatSendContactEmpty"))->property("text").toString(),
              QStringLiteral("Không tìm thấy liên hệ khớp với \"xyz\""));
    click(QStringLiteral("chatSendContactClear"));
    // The full list returns some time after the click, so this polls until both contacts are
    // there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return contacts->contacts().size() == 2; }, tessaly::testing::kAwaitCeilingMs));
    // Narrows the list to one, so that row 0 in the insert click below is surely Nguyễn Lan.
    search->setProperty("text", QStringLiteral("nguyen"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(item(QStringLiteral("chatSendContactEmpty"))->isVisible());

    // The sheet is held as a plain QObject, so its signals are spied on by signature string, which
    // is matched only at run time.
    QSignalSpy inserted(sheet, SIGNAL(composerTextRequested(QString)));
    QSignalSpy sent(sheet, SIGNAL(sendTextRequested(QString)));
    click(QStringLiteral("chatSendContactInsert_0"));
    waitOpened(QStringLiteral("contactSheet"), false);
    // The signal may have come while the sheet was closing. The wait is for the other case and
    // would time out in this one.
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(tessaly::testing::kAwaitCeilingMs));
    ASSERT_EQ(inserted.size(), 1);
    // The composer's own text stays in front, with an empty line between it and the card.
    // Inserting must not send anything.
    EXPECT_EQ(inserted[0][0].toString(),
              QStringLiteral("Chú thích sẵn\n\n📇 [Danh thiếp Liên hệ]\n👤 Họ tên: Nguyễn Lan\n🆔 Tài khoản: @lan:hs"));
    EXPECT_TRUE(sent.isEmpty());

    // With true the card is sent at once. It goes alone, without the composer's text.
    contacts->pick(QStringLiteral("@minh:hs"), true);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toString(), QStringLiteral("📇 [Danh thiếp Liên hệ]\n👤 Họ tên: Minh\n🆔 Tài khoản: @minh:hs"));
}

} // namespace
} // namespace tessaly::features::chat
