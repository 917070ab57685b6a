/*
 * Drives the media AI popups with real clicks and key presses, then checks both the texts on
 * screen and the values handed back by the host's tasks. The fixture loads a small scene into a
 * window and finds the MediaAiSheetHost in it. A test starts one of the host's show or prompt
 * tasks inside opening(), acts on items found by object name, and only then awaits the task, which
 * stays pending until the popup is closed. Tests of the result sheet create a FakeAiClient first
 * and feed its stream by hand, using streaming() to wait for each update.
 */
#include "app/app_root.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/media_ai/media_ai_sheet_host.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using testing::awaitTask;

// The object names here are the ones SetUp() and snackBarMessage() search for, so a rename has to
// be made in those places too.
const char* const kSheetsScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat

SnackBarHost {
    objectName: "snackBarHost"
    MediaAiSheets { objectName: "mediaAiSheets"; anchors.fill: parent }
}
)";

// The media AI sheets in a window of their own, inside a snack bar host;
// any QML warning fails the test.
class MediaAiSheetsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window and scene exist, so that a lookup of the instance during loading
        // finds this test's root. TearDown() clears it again because root_ dies with the fixture.
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        // The source is the string itself. The URL serves as its name in messages and as the base
        // for relative references, so no resource has to exist there.
        component.setData(kSheetsScene, QUrl(QStringLiteral("qrc:/tests/MediaAiSheetsScene.qml")));
        auto* scene = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene, nullptr) << component.errorString().toStdString();
        // An item is drawn only once it has a visual parent inside a window. The scene's root has
        // no anchors, so its size is given by hand as well.
        scene->setParentItem(view_.window().contentItem());
        scene->setSize(view_.window().size());
        host_ = scene->findChild<MediaAiSheetHost*>(QStringLiteral("mediaAiSheets"));
        ASSERT_NE(host_, nullptr);
        // The consent store is a singleton that outlives the fixture. Without this, a consent
        // given for the session in one test would still hold in the next.
        MediaAiConsentStore::instance().clearSessionConsents();
    }

    void TearDown() override
    {
        // An EXPECT rather than an ASSERT, so that the root is reset below even when there were
        // warnings.
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // Gives null for a name that isn't found, which lets tests check that an item is absent. Use
    // item() where a missing item should count as a failure.
    QQuickItem* lookup(const QString& name) { return testing::findItem(view_.window().contentItem(), name); }

    // Records a failure when the item is missing or isn't a T, then still returns the null
    // pointer: an ASSERT can't be used in a function that returns a value.
    template <class T = QQuickItem>
    T* item(const QString& name)
    {
        T* found = qobject_cast<T*>(lookup(name));
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A Qt Quick popup is a QObject but not an item, so it is looked up among the host's child
    // objects instead of in the window's item tree.
    QObject* popup(const QString& name) const { return host_->findChild<QObject*>(name); }
    QString text(const QString& name) { return item(name)->property("text").toString(); }
    // The answer as the result sheet's renderer was given it.
    QString answer() { return item(QStringLiteral("mediaAiResultAnswer"))->property("content").toString(); }
    bool isOpen(const QString& name) const { return popup(name)->property("opened").toBool(); }

    // Runs the step and waits until the popup has opened.
    template <class Step>
    void opening(const QString& name, Step step)
    {
        // The spy has to exist before the step runs, or a signal sent during the step would be
        // missed. The isOpen() check covers a popup that is already open by then, for which wait()
        // would run into its time limit.
        QSignalSpy opened(popup(name), SIGNAL(opened()));
        step();
        if (!isOpen(name)) {
            ASSERT_TRUE(opened.wait(tessaly::testing::kAwaitCeilingMs)) << name.toStdString();
        }
    }

    // A real click in the middle of the item, which must be shown and enabled.
    void click(const QString& name)
    {
        auto* target = item(name);
        ASSERT_TRUE(target);
        // An item counts as visible or enabled only if its ancestors are too. Checking first makes
        // a hidden or disabled button fail under its own name instead of as a click without
        // effect.
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
    }

    MediaAiRequest request(MediaAiAction action, const QByteArray& bytes, const QString& name, const QString& mime)
    {
        MediaAiRequest r;
        r.action = action;
        r.bytes = bytes;
        r.fileName = name;
        r.mimeType = mime;
        r.roomId = QStringLiteral("!room:example.org");
        return r;
    }

    // Runs the step and waits until the open result sheet has taken it in.
    template <class Step>
    void streaming(Step step)
    {
        // One signal ends the wait, whether it came during the step or afterwards. That is why
        // each push or failure gets a call of its own: with two in one step, the checks could run
        // after only the first was taken in.
        QSignalSpy changed(host_->result(), SIGNAL(changed()));
        step();
        if (changed.isEmpty()) {
            ASSERT_TRUE(changed.wait(tessaly::testing::kAwaitCeilingMs));
        }
    }

    QString snackBarMessage() { return item<QObject>(QStringLiteral("snackBarHost"))->property("message").toString(); }

    // Members are built from top to bottom and destroyed in reverse. The preferences are therefore
    // in place before anything else is built, root_ can take providers_, and the window goes away
    // while both still exist.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(800, 1000)};
    MediaAiSheetHost* host_ = nullptr;
};

TEST_F(MediaAiSheetsViewTest, TheConsentModalShowsItsTextsAndEachButtonGivesItsChoice)
{
    // Cancel is a choice with its own value, distinct from the empty optional that Escape gives at
    // the end of this test.
    const struct {
        const char* button;
        std::optional<MediaAiConsentChoice> choice;
    } cases[] = {
        {"media_ai_consent_cancel_button", MediaAiConsentChoice::cancel},
        {"media_ai_consent_one_time_button", MediaAiConsentChoice::oneTime},
        {"media_ai_consent_always_button", MediaAiConsentChoice::alwaysForRoom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::optional<QCoro::Task<std::optional<MediaAiConsentChoice>>> asked;
        // The coroutine starts running as soon as it is called, so the call is made inside the
        // step, after opening() has set up its spy. The optional holds the pending task until the
        // button has been clicked.
        opening(QStringLiteral("mediaAiConsentModal"), [&] { asked.emplace(host_->showConsentModal(std::nullopt)); });
        EXPECT_EQ(text(QStringLiteral("mediaAiConsentTitle")), QStringLiteral("Xác nhận phân tích AI"));
        EXPECT_EQ(text(QStringLiteral("mediaAiConsentMessage")), MediaAiSheetHost::kDefaultConsentMessage);
        EXPECT_EQ(text(QStringLiteral("media_ai_consent_cancel_button")), QStringLiteral("Huỷ"));
        EXPECT_EQ(text(QStringLiteral("media_ai_consent_one_time_button")), QStringLiteral("Chỉ lần này"));
        EXPECT_EQ(text(QStringLiteral("media_ai_consent_always_button")), QStringLiteral("Luôn cho phép trong phòng này"));
        // The whole set of flags is compared, so a policy that allowed another way of closing
        // besides Escape would fail too.
        EXPECT_EQ(popup(QStringLiteral("mediaAiConsentModal"))->property("closePolicy").toInt(), 0x10)
            << "only Escape closes it, never a tap outside";
        click(QString::fromLatin1(c.button));
        // Awaiting consumes the task, so each round opens the modal again with a new one.
        EXPECT_EQ(awaitTask(std::move(*asked)), c.choice);
    }

    // A message of the room's tools replaces the default text.
    std::optional<QCoro::Task<std::optional<MediaAiConsentChoice>>> asked;
    opening(QStringLiteral("mediaAiConsentModal"),
            [&] { asked.emplace(host_->showConsentModal(QStringLiteral("Tin nhắn sẽ được gửi."))); });
    EXPECT_EQ(text(QStringLiteral("mediaAiConsentMessage")), QStringLiteral("Tin nhắn sẽ được gửi."));
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(awaitTask(std::move(*asked)), std::nullopt) << "closed without a choice";
}

TEST_F(MediaAiSheetsViewTest, TheActionSheetListsTheOfferedActionsAndATapChoosesOne)
{
    std::optional<QCoro::Task<std::optional<MediaAiAction>>> chosen;
    const QList<MediaAiAction> all = offeredMediaAiActions(MediaAiInputKind::image);
    opening(QStringLiteral("mediaAiActionSheet"),
            [&] { chosen.emplace(host_->showActionSheet(QStringLiteral("ảnh chụp màn hình rất dài.png"), all)); });
    EXPECT_EQ(text(QStringLiteral("mediaAiActionSheetTitle")), QStringLiteral("Hỏi AI về tệp này"));
    EXPECT_EQ(text(QStringLiteral("mediaAiActionSheetFileName")), QStringLiteral("ảnh chụp màn hình rất dài.png"));
    const struct {
        const char* key;
        const char* title;
        const char* subtitle;
    } rows[] = {
        {"media_ai_action_describeImage", "Mô tả ảnh", "Nhận diện đối tượng, bối cảnh và chi tiết hình ảnh"},
        {"media_ai_action_ocrDocument", "Trích xuất văn bản (OCR)",
         "Đọc và số hóa toàn bộ chữ viết trong hình ảnh hoặc tài liệu"},
        {"media_ai_action_summarizeContent", "Tóm tắt nội dung", "Tóm tắt ngắn gọn các ý chính của tài liệu hoặc hình ảnh"},
        {"media_ai_action_askQuestion", "Đặt câu hỏi tự do", "Hỏi AI bất kỳ điều gì về nội dung tệp này"},
    };
    for (const auto& row : rows) {
        auto* delegate = item(QString::fromLatin1(row.key));
        ASSERT_NE(delegate, nullptr);
        // The title and subtitle have the same object names in each row, so they are searched for
        // inside the row's delegate and not in the whole window.
        EXPECT_EQ(testing::findItem(delegate, QStringLiteral("mediaAiActionTitle"))->property("text").toString(),
                  QString::fromUtf8(row.title));
        EXPECT_EQ(testing::findItem(delegate, QStringLiteral("mediaAiActionSubtitle"))->property("text").toString(),
                  QString::fromUtf8(row.subtitle));
    }
    click(QStringLiteral("media_ai_action_ocrDocument"));
    EXPECT_EQ(awaitTask(std::move(*chosen)), MediaAiAction::ocrDocument);

    // A file whose content cannot reach the AI is offered the question alone.
    opening(QStringLiteral("mediaAiActionSheet"), [&] {
        // The first task was consumed above; emplace() puts the new one in its place.
        chosen.emplace(host_->showActionSheet(QStringLiteral("a.zip"), offeredMediaAiActions(MediaAiInputKind::other)));
    });
    // Rendering a frame runs the pending polish step, in which item views create and drop their
    // delegates. The lookups below are meant for the rows as they stand after that.
    view_.window().grabWindow();
    EXPECT_EQ(lookup(QStringLiteral("media_ai_action_ocrDocument")), nullptr);
    EXPECT_EQ(lookup(QStringLiteral("media_ai_action_summarizeContent")), nullptr);
    EXPECT_NE(lookup(QStringLiteral("media_ai_action_askQuestion")), nullptr);
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(awaitTask(std::move(*chosen)), std::nullopt);
}

TEST_F(MediaAiSheetsViewTest, TheQuestionDialogGivesTheTrimmedTextAndNothingWhenEmptyOrCancelled)
{
    // The first case loses its two spaces on either side. In the second, three spaces trim down to
    // nothing, so even the submit button gives no question.
    const struct {
        const char* typed;
        const char* button;
        std::optional<QString> expected;
    } cases[] = {
        {"  Tổng chi phí là bao nhiêu?  ", "media_ai_question_submit_button", QStringLiteral("Tổng chi phí là bao nhiêu?")},
        {"   ", "media_ai_question_submit_button", std::nullopt},
        {"Câu hỏi", "media_ai_question_cancel_button", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::optional<QCoro::Task<std::optional<QString>>> asked;
        opening(QStringLiteral("mediaAiQuestionDialog"), [&] { asked.emplace(host_->promptUserForQuestion()); });
        EXPECT_EQ(popup(QStringLiteral("mediaAiQuestionDialog"))->property("title").toString(),
                  QStringLiteral("Đặt câu hỏi cho AI"));
        auto* input = item(QStringLiteral("media_ai_question_input"));
        EXPECT_EQ(input->property("placeholderText").toString(), QStringLiteral("Nhập câu hỏi về nội dung tệp này..."));
        // The field must take the focus on opening, so that the user can type without clicking it
        // first.
        EXPECT_TRUE(input->hasActiveFocus());
        EXPECT_EQ(text(QStringLiteral("media_ai_question_submit_button")), QStringLiteral("Gửi"));
        EXPECT_EQ(text(QStringLiteral("media_ai_question_cancel_button")), QStringLiteral("Huỷ"));
        // Writing the property puts in the accented letters and outer spaces exactly as given,
        // without key events.
        QQmlProperty::write(input, QStringLiteral("text"), QString::fromUtf8(c.typed));
        click(QString::fromLatin1(c.button));
        EXPECT_EQ(awaitTask(std::move(*asked)), c.expected);
    }
}

TEST_F(MediaAiSheetsViewTest, TheResultSheetStreamsTheAnswerCopiesItAndClosingStopsTheStream)
{
    // Declared before the task so that it is destroyed after it, and created before the sheet
    // opens because opening alone must already send a request.
    testing::FakeAiClient ai;
    std::optional<QCoro::Task<void>> shown;
    opening(QStringLiteral("mediaAiResultSheet"), [&] {
        shown.emplace(host_->showResultSheet(
            request(MediaAiAction::summarizeContent, "Nội dung", QStringLiteral("bao_cao.txt"), QStringLiteral("text/plain"))));
    });
    EXPECT_EQ(text(QStringLiteral("mediaAiResultTitle")), QStringLiteral("Tóm tắt nội dung"));
    EXPECT_EQ(text(QStringLiteral("mediaAiResultFileName")), QStringLiteral("bao_cao.txt"));
    EXPECT_TRUE(item(QStringLiteral("mediaAiResultProgress"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("mediaAiResultWaiting"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("media_ai_copy_button"))->isEnabled()) << "nothing to copy yet";
    EXPECT_EQ(text(QStringLiteral("media_ai_copy_button")), QStringLiteral("Sao chép"));
    EXPECT_EQ(text(QStringLiteral("media_ai_close_button")), QStringLiteral("Đóng"));
    // An ASSERT because the steps below work on lastStream(), which needs this request to exist.
    ASSERT_EQ(ai.requests.size(), 1u);

    streaming([&] { ai.lastStream().push(QStringLiteral("  - Ý một\n")); });
    EXPECT_EQ(answer(), QStringLiteral("  - Ý một\n"));
    EXPECT_FALSE(item(QStringLiteral("mediaAiResultWaiting"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("media_ai_copy_button"))->isEnabled());
    click(QStringLiteral("media_ai_copy_button"));
    // Copying trims what the sheet shows as received: "  - Ý một\n" reaches the clipboard as "- Ý
    // một".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("- Ý một"));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Đã sao chép nội dung vào bộ nhớ tạm"));

    click(QStringLiteral("media_ai_close_icon_button"));
    // The task ends when the sheet has closed, so awaiting it first makes sure the cancellation
    // check below sees the finished state.
    awaitTask(std::move(*shown));
    EXPECT_TRUE(ai.lastStream().isCancelled()) << "closing the sheet stops the request's stream";

    // Opened again: a new analysis, whose failure shows beside the text received.
    opening(QStringLiteral("mediaAiResultSheet"), [&] {
        shown.emplace(host_->showResultSheet(
            request(MediaAiAction::summarizeContent, "Nội dung", QStringLiteral("bao_cao.txt"), QStringLiteral("text/plain"))));
    });
    // The fake keeps the request of the first opening, so two in total means that this opening
    // sent exactly one, although file and action are the same.
    ASSERT_EQ(ai.requests.size(), 2u);
    EXPECT_EQ(answer(), QString());
    streaming([&] { ai.lastStream().push(QStringLiteral("Phần đầu")); });
    streaming([&] { ai.lastStream().fail(std::make_exception_ptr(std::runtime_error("HTTP 429"))); });
    EXPECT_TRUE(item(QStringLiteral("mediaAiResultErrorBox"))->isVisible());
    // The user gets a readable sentence, not the exception's own "HTTP 429", and the text received
    // before the failure stays in place.
    EXPECT_EQ(text(QStringLiteral("mediaAiResultError")),
              QStringLiteral("Hạn ngạch AI tạm thời hết hoặc máy chủ bận. Vui lòng thử lại sau."));
    EXPECT_EQ(answer(), QStringLiteral("Phần đầu"));
    EXPECT_FALSE(item(QStringLiteral("mediaAiResultProgress"))->isVisible());
    click(QStringLiteral("media_ai_close_button"));
    awaitTask(std::move(*shown));
}

TEST_F(MediaAiSheetsViewTest, TheResultSheetShowsAPreconditionFailureInItsErrorBox)
{
    testing::FakeAiClient ai;
    // One byte over the limit: 20 × 1024 × 1024 is 20971520. Rounded to one decimal the size still
    // reads 20.0MB, as the message below shows.
    MediaAiRequest tooLarge =
        request(MediaAiAction::describeImage, QByteArray(20971521, 'x'), QStringLiteral("a.png"), QStringLiteral("image/png"));
    std::optional<QCoro::Task<void>> shown;
    opening(QStringLiteral("mediaAiResultSheet"), [&] { shown.emplace(host_->showResultSheet(std::move(tooLarge))); });
    EXPECT_EQ(text(QStringLiteral("mediaAiResultError")), QStringLiteral("Tệp quá lớn (20.0MB). Giới hạn phân tích AI là 20MB."));
    EXPECT_FALSE(item(QStringLiteral("mediaAiResultWaiting"))->isVisible());
    // The size is checked before anything is sent, so the client must not have seen a request.
    EXPECT_TRUE(ai.requests.empty());
    click(QStringLiteral("media_ai_close_button"));
    awaitTask(std::move(*shown));
}

TEST_F(MediaAiSheetsViewTest, StartingTheFlowWithoutAnAiClientShowsThatTheServiceIsUnavailable)
{
    // No FakeAiClient is created in this test. The checks follow without any wait, so startFlow()
    // has to set the message before it returns.
    host_->startFlow(QStringLiteral("$e"), QStringLiteral("a.png"), true, QStringLiteral("!r:x"), QStringLiteral("image/png"));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Dịch vụ AI chưa sẵn sàng trên ứng dụng này nên chưa thể phân tích tệp."));
    EXPECT_FALSE(isOpen(QStringLiteral("mediaAiConsentModal")));
    EXPECT_FALSE(isOpen(QStringLiteral("mediaAiActionSheet")));
}

} // namespace
} // namespace tessaly::features::chat
