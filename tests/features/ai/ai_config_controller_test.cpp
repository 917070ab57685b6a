// The configuration screen's controller: the wait for the stored
// configuration, the connection test against the stand-in over loopback,
// the save and a failed save, and the backup sheet's way into the list.
#include "features/ai/config/ai_config_controller.h"

#include "platform/plugins/secure_storage_plugin.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/run_until.h"
#include "tests/support/manual_animation_driver.h"
#include "tests/support/next_signal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <stdexcept>

namespace tessaly::features::ai {
namespace {

using core::AIConfig;
using namespace Qt::StringLiterals;

// Runs the controller against a configuration held in the fixture instead of a real store. Each
// test changes the members below to steer loading and saving, then looks at `stored` to see what a
// save really wrote.
class AIConfigControllerTest : public testing::AiStandInSuite {
protected:
    AIConfigControllerTest()
    {
        stored.provider = core::AIProvider::openai;
        stored.apiKey = u"sk-test"_s;
        stored.baseUrl = url(u"/v1"_s);
        stored.model = u"gpt-4o"_s;
    }

    std::unique_ptr<AIConfigController> make()
    {
        // The callbacks capture the fixture, not copies of its values, so a test may change
        // `stored`, `loaded` or the refusals after the controller is made. The controller must not
        // outlive the fixture.
        return std::make_unique<AIConfigController>(
            AIConfigScreenDeps{
                .config = [this] { return stored; },
                .isLoaded = [this] { return loaded; },
                .loaded = [this]() -> QCoro::Task<void> {
                    // Any change of this object's name serves as the "loading finished" signal. Qt
                    // emits it only when the name really changes, so a second use would need a
                    // different name.
                    co_await testing::nextEmission(&loadEnd, &QObject::objectNameChanged);
                },
                .update = [this](AIConfig config) -> QCoro::Task<void> {
                    // Both refusals throw before `stored` is assigned, so a failed save leaves the
                    // old configuration intact. `refusal` wins when both are set.
                    if (refusal)
                        std::rethrow_exception(refusal);
                    if (refuseSave)
                        throw std::runtime_error("không ghi được kho khóa");
                    stored = std::move(config);
                    co_return;
                },
                .client = &client,
                .nowMs = [] { return qint64(1734600000123); },
            },
            nullptr);
    }

    AIConfig stored;
    bool loaded = true;
    bool refuseSave = false;
    // Null means no refusal; a test puts in the exact exception type the save should meet.
    std::exception_ptr refusal;
    QObject loadEnd;
};

TEST_F(AIConfigControllerTest, WaitsForTheStoredConfigurationBeforeShowingIt)
{
    loaded = false;
    AIConfig early;
    // Leaves a default configuration in the store and keeps the real one in `early`, so the screen
    // starts with the "system" provider, as it would before loading ends.
    std::swap(early, stored);
    auto screen = make();
    EXPECT_TRUE(screen->loading());
    EXPECT_EQ(screen->provider(), u"system"_s);

    // The real values must be back before the signal fires, because the controller reads the
    // configuration again once the wait is over.
    std::swap(early, stored);
    loadEnd.setObjectName(u"done"_s);
    ASSERT_TRUE(testing::runUntil([&] { return !screen->loading(); }));
    EXPECT_EQ(screen->provider(), u"openai"_s);
    EXPECT_EQ(screen->apiKey(), u"sk-test"_s);
}

TEST_F(AIConfigControllerTest, TheConnectionTestShowsTheAnswerOrTheErrorWithoutItsPrefix)
{
    // The answers are used in order: the first test call gets the text "OK", the second a 401 with
    // an error message.
    standIn().answer({{{"text", "OK"}}, {{"status", 401}, {"json", {{"error", {{"message", "Sai khóa"}}}}}}});
    auto screen = make();
    // Only the draft gets this tone. The request body below must still carry it, which shows that
    // the test uses unsaved edits.
    screen->chooseTone(u"friendly"_s);

    testing::awaitTask(screen->testConnectionTask());
    EXPECT_TRUE(screen->testSuccess());
    EXPECT_EQ(screen->testResult(), u"Kết nối thành công! AI phản hồi: \"OK\""_s);
    const nlohmann::ordered_json body = standIn().requests().at(0).json();
    // The limit may go out under either field name, so the check takes whichever the body has;
    // with neither it reads 0 and fails.
    EXPECT_EQ(body.value("max_tokens", body.value("max_completion_tokens", 0)), 50) << body.dump();
    EXPECT_NE(body.dump().find("veska-style tone=friendly"), std::string::npos) << "the style applied";

    testing::awaitTask(screen->testConnectionTask());
    EXPECT_FALSE(screen->testSuccess());
    EXPECT_FALSE(screen->testResult().isEmpty());
    // The server's message must reach the user, but not the "Exception: " text in front of it.
    EXPECT_FALSE(screen->testResult().contains(u"Exception: "_s)) << screen->testResult().toStdString();
    EXPECT_TRUE(screen->testResult().contains(u"Sai khóa"_s)) << screen->testResult().toStdString();

    screen->changeProvider(u"claude"_s);
    EXPECT_TRUE(screen->testResult().isEmpty()) << "a provider change clears the result";
    EXPECT_EQ(stored.provider, core::AIProvider::openai) << "testing saves nothing";
}

TEST_F(AIConfigControllerTest, SavesTheWholeCopyOrReportsTheFailureAndStays)
{
    auto screen = make();
    QSignalSpy saved(screen.get(), &AIConfigController::saved);
    QSignalSpy failed(screen.get(), &AIConfigController::saveFailed);
    // Opened without an index, the sheet adds a new backup instead of editing one.
    screen->openBackupSheet();
    ASSERT_NE(screen->sheet(), nullptr);
    screen->sheet()->changeProvider(u"deepseek"_s);
    screen->sheet()->setApiKey(u" sk-ds "_s);
    screen->sheet()->confirm();
    // Confirming closes the sheet, so the pointer must not be kept past this call.
    EXPECT_EQ(screen->sheet(), nullptr);
    // The temperature is rounded to one decimal: 0.34 shows as 0.3, and 0.3 is also what the save
    // below stores.
    screen->setTemperature(0.34);
    EXPECT_EQ(screen->temperatureText(), u"0.3"_s);

    // The save fails first and is then repeated with the same draft, which shows that a failure
    // loses none of the edits.
    refuseSave = true;
    testing::awaitTask(screen->saveTask());
    EXPECT_EQ(saved.size(), 0);
    ASSERT_EQ(failed.size(), 1);
    // The signal carries the exception's own text.
    EXPECT_EQ(failed.at(0).at(0).toString(), u"không ghi được kho khóa"_s);
    EXPECT_TRUE(stored.backups.isEmpty());
    EXPECT_EQ(screen->draft().backups.size(), 1) << "the edits stay";

    refuseSave = false;
    testing::awaitTask(screen->saveTask());
    EXPECT_EQ(saved.size(), 1);
    ASSERT_EQ(stored.backups.size(), 1);
    // The id is the fixture's fixed clock value in milliseconds, written as text.
    EXPECT_EQ(stored.backups[0].id, u"1734600000123"_s);
    EXPECT_EQ(stored.backups[0].provider, core::AIProvider::deepseek);
    EXPECT_EQ(stored.backups[0].apiKey, u"sk-ds"_s);
    EXPECT_DOUBLE_EQ(stored.temperature, 0.3);
}

TEST_F(AIConfigControllerTest, AFailedSaveSaysItInWordsAndStaysUntilDismissed)
{
    // Animation time moves only when the test advances it, so a minute can pass without waiting.
    testing::ManualAnimationDriver clock;
    widgets::SnackBarMessenger messenger;
    // The view is a child item of the messenger, and the controller is given only the view; its
    // notices still have to arrive at this messenger.
    QQuickItem view(&messenger);
    auto screen = make();
    screen->setProperty("view", QVariant::fromValue(&view));
    // A key store error is shown as a general Vietnamese sentence, unlike the plain runtime error
    // above, whose text is passed on unchanged.
    refusal = std::make_exception_ptr(
        plugins::SecureStorageError(u"Credential store error 7: the collection is locked"_s));

    testing::awaitTask(screen->saveTask());
    ASSERT_TRUE(messenger.showing());
    EXPECT_EQ(messenger.message(), u"Lỗi: Không truy cập được kho khóa bảo mật của hệ thống."_s);
    EXPECT_TRUE(messenger.error());
    clock.advanceBy(60'000);
    EXPECT_TRUE(messenger.showing()) << "a minute on, nobody dismissed it";
    // The action button dismisses the error; time alone does not.
    messenger.triggerAction();
    EXPECT_FALSE(messenger.showing());

    refusal = nullptr;
    testing::awaitTask(screen->saveTask());
    ASSERT_TRUE(messenger.showing());
    // Goes slightly past the default duration, so that the notice's timeout has surely been
    // reached.
    clock.advanceBy(widgets::SnackBarRequest::defaultDuration.count() + 100);
    EXPECT_FALSE(messenger.showing()) << "a saved configuration's notice goes by itself";
}

TEST_F(AIConfigControllerTest, ClosingTheSheetOrDeletingChangesOnlyWhatItShould)
{
    stored.backups = {{.id = u"1"_s, .name = u"A"_s, .provider = core::AIProvider::gemini},
                      {.id = u"2"_s, .name = u"B"_s, .provider = core::AIProvider::claude}};
    auto screen = make();
    // Index 1 is backup "B". Closing the sheet instead of confirming must drop the changed name.
    screen->openBackupSheet(1);
    screen->sheet()->setName(u"changed"_s);
    screen->sheet()->close();
    EXPECT_EQ(screen->draft().backups, stored.backups);

    // Disabled before the edit to show that confirming the sheet keeps the state and the id and
    // changes only what was edited.
    screen->setBackupEnabled(1, false);
    EXPECT_FALSE(screen->draft().backups[1].isEnabled);
    screen->openBackupSheet(1);
    screen->sheet()->setName(u"B2"_s);
    screen->sheet()->confirm();
    ASSERT_EQ(screen->draft().backups.size(), 2);
    EXPECT_EQ(screen->draft().backups[1].name, u"B2"_s);
    EXPECT_FALSE(screen->draft().backups[1].isEnabled);
    EXPECT_EQ(screen->draft().backups[1].id, u"2"_s);

    // Removing index 0 moves "B" to the front, so its id "2" is what remains.
    screen->deleteBackup(0);
    ASSERT_EQ(screen->draft().backups.size(), 1);
    EXPECT_EQ(screen->draft().backups[0].id, u"2"_s);
    EXPECT_EQ(stored.backups.size(), 2) << "nothing stored before the save";
}

TEST_F(AIConfigControllerTest, PastingReplacesTheKeyWithTheClipboardTextTrimmed)
{
    auto screen = make();
    // The spaces and the line break that often come along with copied text must not end up in the
    // key.
    QGuiApplication::clipboard()->setText(u"  sk-pasted\n"_s);
    screen->pasteKey();
    EXPECT_EQ(screen->apiKey(), u"sk-pasted"_s);
    EXPECT_EQ(stored.apiKey, u"sk-test"_s) << "nothing stored before the save";
}

} // namespace
} // namespace tessaly::features::ai
