// The configuration and smart compose screens in a window under the offscreen
// platform, each state they show; any QML warning fails the test.
#include "app/app_root.h"
#include "features/ai/compose/smart_compose_controller.h"
#include "features/ai/config/ai_config_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// Shows one screen per test in a real QML window. Each test opens a screen, finds its items and
// its controller by object name, and drives it through clicks or controller calls. Bindings and
// transitions may take a few event loop turns, so changes are mostly awaited and not read at once.
class AiConfigViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be in place before a screen is created, and is taken back only after the screen
        // is gone.
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The items were created without a QObject parent and a parent item does not own them, so
        // they are deleted by hand, the inner one first. This happens before the warnings are
        // read, so that warnings during destruction count too.
        delete screen_;
        delete host_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // The screen inside a snack bar host filling the window.
    void open(const QString& screen)
    {
        QQmlComponent hostComponent(&view_.engine());
        hostComponent.setData("import Tessaly.Widgets\nSnackBarHost {}\n", QUrl(u"qrc:/tests/Host.qml"_s));
        host_ = qobject_cast<QQuickItem*>(hostComponent.create());
        ASSERT_NE(host_, nullptr) << hostComponent.errorString().toStdString();
        host_->setParentItem(view_.window().contentItem());
        // The sizes are set once and not bound to the window, so a test that resizes the window
        // must set both again.
        host_->setSize(view_.window().size());
        QQmlComponent component(&view_.engine(), QUrl(u"qrc:/qt/qml/Tessaly/Ai/"_s + screen + u".qml"_s));
        screen_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        screen_->setParentItem(host_);
        screen_->setSize(host_->size());
    }
    QQuickItem* find(const QString& name) { return testing::findItem(view_.window().contentItem(), name); }
    bool shown(const QString& name)
    {
        QQuickItem* item = find(name);
        // An item counts as visible only when its ancestors are visible as well, so this is false
        // inside a hidden section.
        return item && item->isVisible();
    }
    template <class T>
    T* controller(const QString& name)
    {
        // Gives null when the screen has no child of this type and name.
        return screen_->findChild<T*>(name);
    }
    // Waits until the item is shown, then clicks it.
    void click(const QString& name)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(name); }, testing::kAwaitCeilingMs)) << name.toStdString();
        QQuickItem* item = find(name);
        // Gives the item focus first, as a press on it would.
        item->forceActiveFocus();
        // Emits the signal directly and sends no mouse event, so the item need not be scrolled
        // into view, and covering items do not get in the way.
        QMetaObject::invokeMethod(item, "clicked");
    }

    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 1400)};
    QQuickItem* host_ = nullptr;
    QQuickItem* screen_ = nullptr;
};

TEST_F(AiConfigViewTest, TheKeyAreaFollowsTheProviderAndHidesTheKey)
{
    open(u"config/AIConfigScreen"_s);
    auto* config = controller<AIConfigController>(u"aiConfigController"_s);
    ASSERT_NE(config, nullptr);
    // Changes made while loading could be overwritten by the stored values, so the tests wait here
    // before they touch the controller.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !config->loading(); }, testing::kAwaitCeilingMs));

    // The closed drop-down names the provider in use, also when loading left it unchanged.
    QQuickItem* box = find(u"aiProviderBox"_s);
    EXPECT_EQ(box->property("displayText").toString(), config->providerDisplayName());

    // The drop-down's items draw without warnings.
    QObject* popup = box->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    QMetaObject::invokeMethod(popup, "open");
    // "opened" turns true only when the opening transition has ended, by which time the items have
    // been created.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, testing::kAwaitCeilingMs));
    QMetaObject::invokeMethod(popup, "close");

    config->changeProvider(u"system"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiSystemKeyBox"_s); }, testing::kAwaitCeilingMs));
    EXPECT_FALSE(shown(u"aiKeyField"_s));
    // The system provider shows a fixed masked text in place of an editable key.
    EXPECT_EQ(find(u"aiSystemKeyText"_s)->property("text").toString(), AIConfigController::maskedSystemKey());

    config->changeProvider(u"openai"_s);
    config->setApiKey(u"sk-secret"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiKeyField"_s); }, testing::kAwaitCeilingMs));
    EXPECT_EQ(box->property("displayText").toString(), core::displayName(core::AIProvider::openai));
    QQuickItem* key = find(u"aiKeyField"_s);
    // In Qt's TextInput, 2 is the password mode and 0 the normal one.
    EXPECT_EQ(key->property("echoMode").toInt(), 2) << "hidden until the eye is pressed";
    // displayText is what is drawn on screen, while the text property would still hold the real
    // key.
    EXPECT_NE(key->property("displayText").toString(), u"sk-secret"_s);
    click(u"aiKeyEye"_s);
    EXPECT_EQ(key->property("echoMode").toInt(), 0);
    EXPECT_EQ(find(u"aiKeyPage"_s)->property("text").toString(),
              u"Lấy key tại: "_s + aiKeyPageUrl(core::AIProvider::openai));

    config->chooseTone(u"formal"_s);
    EXPECT_TRUE(find(u"ai-tone-formal"_s)->property("selected").toBool());
    EXPECT_FALSE(find(u"ai-tone-auto"_s)->property("selected").toBool());
    // A whole number keeps its decimal in the title: "1.0", not "1".
    config->setTemperature(1.0);
    EXPECT_EQ(find(u"aiTemperatureTitle"_s)->property("text").toString(), u"8. Độ sáng tạo (Temperature: 1.0)"_s);
}

TEST_F(AiConfigViewTest, TheBackupSheetAddsARowAndTheEmptyNoteGoes)
{
    open(u"config/AIConfigScreen"_s);
    auto* config = controller<AIConfigController>(u"aiConfigController"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !config->loading(); }, testing::kAwaitCeilingMs));
    // The test starts with no stored backups, so the note shows until the first one is added.
    EXPECT_TRUE(shown(u"aiBackupEmpty"_s));

    click(u"aiBackupAdd"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiBackupSheetContent"_s); }, testing::kAwaitCeilingMs));
    EXPECT_EQ(find(u"aiBackupSheetTitle"_s)->property("text").toString(), u"Thêm API dự phòng"_s);
    EXPECT_EQ(find(u"aiBackupSheetName"_s)->property("text").toString(), u"Google Gemini"_s);
    EXPECT_EQ(find(u"aiBackupSheetKey"_s)->property("echoMode").toInt(), 2);
    // Confirmed without typing anything: the defaults the sheet opens with are enough for a row.
    click(u"aiBackupSheetConfirm"_s);

    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiBackupRow_0"_s); }, testing::kAwaitCeilingMs));
    EXPECT_FALSE(shown(u"aiBackupEmpty"_s));
    EXPECT_FALSE(shown(u"aiBackupSheetContent"_s));
    EXPECT_EQ(find(u"aiBackupDetail_0"_s)->property("text").toString(),
              u"Model: "_s + core::defaultModel(core::AIProvider::gemini) + u" • Google Gemini"_s);

    // The same sheet serves for adding and editing; only its title tells them apart here.
    click(u"aiBackupEdit_0"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiBackupSheetContent"_s); }, testing::kAwaitCeilingMs));
    EXPECT_EQ(find(u"aiBackupSheetTitle"_s)->property("text").toString(), u"Sửa API dự phòng"_s);
    click(u"aiBackupSheetClose"_s);
    // Removes the only row, so the note about an empty list has to come back.
    click(u"aiBackupDelete_0"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiBackupEmpty"_s); }, testing::kAwaitCeilingMs));
}

TEST_F(AiConfigViewTest, TheFallbackSectionKeepsItsRowsApartAndAboveTheAdaptersAtEveryWindowSize)
{
    open(u"config/AIConfigScreen"_s);
    auto* config = controller<AIConfigController>(u"aiConfigController"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !config->loading(); }, testing::kAwaitCeilingMs));
    // Scene coordinates make items from different parents comparable. A missing item gives an
    // empty rectangle, which the assertion below catches for the items it lists.
    const auto sceneRect = [&](const QString& name) {
        QQuickItem* item = find(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    };
    const auto expectApart = [&](const char* when, QSize size) {
        const QRectF add = sceneRect(u"aiBackupAdd"_s);
        const QRectF fallback = sceneRect(u"aiAutoFallback"_s);
        const QRectF empty = sceneRect(u"aiBackupEmpty"_s);
        const QRectF section = sceneRect(u"aiBackupSection"_s);
        const QRectF adapters = sceneRect(u"aiAdaptersTitle"_s);
        const std::string at = std::string(when) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        ASSERT_FALSE(add.isEmpty() || fallback.isEmpty() || empty.isEmpty() || adapters.isEmpty()) << at;
        // Rectangles that merely touch do not intersect, so rows without a gap pass; only a real
        // overlap fails.
        EXPECT_FALSE(add.intersects(fallback)) << at;
        EXPECT_FALSE(fallback.intersects(empty)) << at;
        EXPECT_LE(empty.bottom(), section.bottom()) << at;
        EXPECT_LT(section.bottom(), adapters.top()) << at;
        // The result box is not among the items required above: if it is not found, its empty
        // rectangle has a bottom of 0, which passes.
        EXPECT_LE(sceneRect(u"aiTestResult"_s).bottom(), section.top()) << at;
    };
    const auto expectApartAtEverySize = [&](const char* when) {
        // Covers a wide, a very large and a narrow window, since text wraps differently in each
        // and changes the heights.
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(760, 900)}) {
            ASSERT_TRUE(view_.resizeAndWait(size));
            host_->setSize(size);
            screen_->setSize(size);
            // Rendering a frame makes pending layout work finish; without it the rectangles could
            // still be those of the previous size.
            view_.window().grabWindow();
            expectApart(when, size);
        }
    };

    expectApartAtEverySize("on opening");

    // A failed test fills the result box with a long text above the section.
    config->changeProvider(u"custom"_s);
    // Points to a local port where nothing is expected to listen, so the test fails quickly
    // without a network.
    config->setBaseUrl(u"http://127.0.0.1:1"_s);
    config->testConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"aiTestResult"_s); }, testing::kAwaitCeilingMs));
    expectApartAtEverySize("after a connection test");
}

TEST_F(AiConfigViewTest, ComposeShowsTheBlankBriefErrorAndTheKindHint)
{
    open(u"compose/SmartComposeScreen"_s);
    auto* compose = controller<SmartComposeController>(u"smartComposeController"_s);
    ASSERT_NE(compose, nullptr);
    EXPECT_TRUE(shown(u"compose-generate"_s));
    EXPECT_FALSE(shown(u"composeResultSection"_s));
    // The email kind is selected when the screen opens.
    EXPECT_TRUE(find(u"compose-kind-email"_s)->property("selected").toBool());

    // The placeholder follows the chosen kind, and choosing a kind leaves the brief empty for the
    // next step.
    click(u"compose-kind-report"_s);
    EXPECT_EQ(find(u"compose-brief"_s)->property("placeholderText").toString(),
              composeKindHint(ComposeKind::report));
    click(u"compose-generate"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"composeBriefError"_s); }, testing::kAwaitCeilingMs));
    EXPECT_EQ(find(u"composeBriefError"_s)->property("text").toString(), u"Hãy nhập ý chính cần soạn."_s);

    // Sets the result directly, so no provider is needed to reach the state with a finished text.
    // The generate button then offers to write it again.
    compose->setResult(u"Văn bản"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"compose-copy"_s); }, testing::kAwaitCeilingMs));
    EXPECT_TRUE(shown(u"compose-send"_s));
    EXPECT_EQ(find(u"compose-generate"_s)->property("text").toString(), u"✦ Soạn lại"_s);
}

} // namespace
} // namespace tessaly::features::ai
