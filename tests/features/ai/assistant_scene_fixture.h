#pragma once

#include "app/app_root.h"
#include "core/providers/ai_providers.h"
#include "core/providers/session_providers.h"
#include "features/ai/providers/ai_session_providers.h"
#include "features/ai/screens/ai_assistant_controller.h"
#include "platform/state/computed.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/ai/noisy_png.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QSignalSpy>

namespace tessaly::features::ai {

// A configuration the test sets; never read from storage.
class FixedAiConfig : public core::AIConfigState {
public:
    // Does nothing, so building the provider does not overwrite what the test put there with
    // set().
    void build(platform::Ref&) override {}
};

// A few turns of the event loop, the window drawn after each.
inline void settleWindow(QQuickWindow& window)
{
    // One turn can post events for the next, and drawing can start more work, hence several
    // rounds. grabWindow renders synchronously, so items are laid out by the time it returns.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        window.grabWindow();
    }
}

// Until the condition holds, drawing the window meanwhile.
inline bool waitDrawing(QQuickWindow& window, const std::function<bool()>& condition)
{
    // The condition is looked at after drawing, so it may ask about visibility or geometry. Each
    // check costs three event turns and three grabs.
    return testing::runUntil([&] {
        settleWindow(window);
        return condition();
    });
}

// One signed-in user whose configuration the test sets and whose chats go
// through the given client; the configuration it returns.
inline FixedAiConfig* overrideAiProviders(platform::ProviderContainer& providers, core::DirectAIClient* client)
{
    providers.override(core::currentUserIdProvider,
                       std::make_unique<platform::Computed<std::optional<QString>>>(
                           [](platform::Ref&) { return std::optional(QStringLiteral("@an:veska.test")); }));
    auto config = std::make_unique<FixedAiConfig>();
    // Taken before the move below hands the object to the container; the pointer is good while the
    // container keeps the override.
    FixedAiConfig* fixed = config.get();
    providers.override(core::aiConfigProvider, std::unique_ptr<core::AIConfigState>(std::move(config)));
    // Holds the bare pointer without owning it, so the client must outlive its use through the
    // container.
    providers.override(directAiClientProvider,
                       std::make_unique<platform::ObservableValue<core::DirectAIClient*>>(client));
    return fixed;
}

// The assistant screen of one signed-in user in a shown window, asking the
// stand-in provider; any QML warning fails the test.
class AssistantSceneFixture : public testing::AiStandInSuite {
protected:
    AssistantSceneFixture()
    {
        // The constructor body runs after providers_ and root_ exist and before SetUp creates the
        // screen, so the screen starts with these overrides in place.
        config_ = overrideAiProviders(providers_, &client);
        core::AIConfig answering;
        answering.provider = core::AIProvider::openai;
        answering.apiKey = QStringLiteral("sk-test");
        answering.baseUrl = url(QStringLiteral("/v1"));
        answering.model = QStringLiteral("gpt-4o");
        answering.imageModel = QStringLiteral("dall-e-3");
        answering.systemPrompt.clear();
        answering.enableAutoFallback = false;
        config_->set(answering);
    }

    void SetUp() override
    {
        AiStandInSuite::SetUp();
        // Set before the QML is created, so that the instance is there while the screen is being
        // built; TearDown clears it again.
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData("import QtQuick\nimport Tessaly.Ai\nAIAssistantScreen {}\n",
                          QUrl(QStringLiteral("qrc:/tests/AssistantScene.qml")));
        // Checked before create() so that a bad import or syntax error is reported with its text.
        ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
        screen_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent and not the owner, so the screen still has to be deleted in
        // TearDown.
        screen_->setParentItem(view_.window().contentItem());
        screen_->setSize(view_.window().size());
        controller_ = screen_->property("controller").value<AiAssistantController*>();
        ASSERT_NE(controller_, nullptr);
        // Attached before the first settle, so requests made while the screen settles are recorded
        // too.
        snacks_ = std::make_unique<QSignalSpy>(controller_, &AiAssistantController::snackBarRequested);
        settle();
    }
    void TearDown() override
    {
        // The screen goes first so that warnings raised while it is destroyed still count. A test
        // may have deleted it already and set the pointer to null, which delete ignores.
        delete screen_;
        screen_ = nullptr;
        settle();
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    void settle() { settleWindow(view_.window()); }
    bool waitFor(const std::function<bool()>& condition) { return waitDrawing(view_.window(), condition); }
    // The first shown item of the name; null when none is shown.
    QQuickItem* shown(const QString& name, QQuickItem* root = nullptr)
    {
        // A root limits the search to one subtree, which lets a test tell the buttons of one
        // message row from those of another.
        QQuickItem* found = testing::findItem(root ? root : view_.window().contentItem(), name);
        return found && found->isVisible() ? found : nullptr;
    }
    // Searches the QObject tree and not the visual one, so it also reaches objects that are not
    // items.
    QObject* child(const QString& name) { return screen_->findChild<QObject*>(name); }
    void click(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* target = shown(name, root);
        // A failure here returns from this helper alone; the test body goes on.
        ASSERT_NE(target, nullptr) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
        settle();
    }
    QQuickItem* field() { return shown(QStringLiteral("aiInputField")); }
    void type(const QString& text)
    {
        // Keys go to the item with active focus, so the field must be on screen and take focus
        // first. Text is added to what the field already holds.
        field()->forceActiveFocus();
        testing::typeText(view_.window(), text);
        settle();
    }
    // The texts of the snack bars asked for so far.
    QStringList snackTexts() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : *snacks_)
            texts.append(call.at(0).toString());
        return texts;
    }
    // In message order: after one turn, index 0 is the question and index 1 the answer.
    QStringList recordContents() const
    {
        QStringList contents;
        for (const ChatMessage& message : controller_->messages()->messages())
            contents.append(message.content);
        return contents;
    }
    // The user texts of the chat requests, the last turn of each.
    QStringList askedTexts()
    {
        QStringList texts;
        for (const testing::StandInRequest& request : standIn().requests()) {
            const auto json = request.json();
            if (!json.contains("messages"))
                continue;
            // Content is either a plain string or structured JSON; the latter is returned as its
            // dump so that it can still be compared as text.
            const auto& content = json["messages"].back()["content"];
            texts.append(QString::fromStdString(content.is_string() ? content.get<std::string>() : content.dump()));
        }
        return texts;
    }

    // The order matters: root_ takes a reference to providers_, and members are destroyed in
    // reverse, so the window and its engine go before both.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 800)};
    FixedAiConfig* config_ = nullptr;
    QQuickItem* screen_ = nullptr;
    AiAssistantController* controller_ = nullptr;
    std::unique_ptr<QSignalSpy> snacks_;
};

} // namespace tessaly::features::ai
