#pragma once

#include "app/app_root.h"
#include "core/providers/ai_providers.h"
#include "core/providers/session_providers.h"
#include "features/ai/editor/ai_image_edit_service.h"
#include "features/ai/editor/media_editor_actions.h"
#include "features/ai/editor/media_editor_controller.h"
#include "features/ai/providers/ai_session_providers.h"
#include "platform/state/computed.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/ai/assistant_scene_fixture.h"
#include "tests/features/ai/editor_photos.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QSignalSpy>

namespace tessaly::features::ai {

// The editor screen in a shown window over the stand-in provider, with the
// host's file dialog scripted; any QML warning fails the test.
class MediaEditorSceneFixture : public testing::AiStandInSuite {
protected:
    // Runs after the member initialisers, so the pointer set here is not overwritten by the
    // nullptr that config_ starts with.
    MediaEditorSceneFixture() { config_ = overrideAiProviders(providers_, &client); }

    void SetUp() override
    {
        AiStandInSuite::SetUp();
        // Set on the shared service instance, so that a slow test machine meets the tests' own
        // wait limit.
        AIImageEditService::instance().requestTimeout = testing::kAwaitCeiling;
        MediaEditorActions::setInputs({.files = &files_});
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The screen goes first because the file selector and root it may still reach are detached
        // below. Settling before the warnings are checked lets those raised while closing count as
        // well. Tests that delete the screen themselves must null screen_, which makes this delete
        // a no-op.
        delete screen_;
        screen_ = nullptr;
        settle();
        MediaEditorActions::setInputs({});
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // The screen as the route builds it, with the bytes the navigation carried.
    void open(const QVariantMap& parameters = {})
    {
        QQmlComponent component(&view_.engine(),
                                QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Ai/editor/AIMediaEditorScreen.qml")));
        screen_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(parameters));
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        screen_->setParentItem(view_.window().contentItem());
        screen_->setSize(view_.window().size());
        // Both pointers are borrowed from the screen and must not be used once screen_ has been
        // deleted.
        editor_ = screen_->property("editor").value<MediaEditorController*>();
        actions_ = screen_->property("actions").value<MediaEditorActions*>();
        ASSERT_NE(editor_, nullptr);
        ASSERT_NE(actions_, nullptr);
        // Replaces the actions' dependencies after creation. The config callback reads config_ at
        // each call, so a configure() made later still takes effect, and loaded completes at once
        // because the fixed configuration has nothing to load.
        actions_->setDeps({.config = [this] { return config_->value(); },
                           .loaded = []() -> QCoro::Task<void> { co_return; },
                           .client = &client,
                           .configState = config_});
        // Created per screen, since a spy needs a live sender; snack bars requested while the
        // component was being created are not recorded.
        snacks_ = std::make_unique<QSignalSpy>(actions_, &MediaEditorActions::snackBarRequested);
        settle();
    }
    void openWith(const QImage& photo)
    {
        open({{QStringLiteral("initialImage"), encoded(photo)}});
        ASSERT_TRUE(waitFor([&] { return editor_->hasPhoto() && !editor_->busy(); }));
    }

    void settle() { settleWindow(view_.window()); }
    bool waitFor(const std::function<bool()>& condition) { return waitDrawing(view_.window(), condition); }
    // The first shown item of the name; null when none is shown.
    QQuickItem* shown(const QString& name)
    {
        QQuickItem* found = testing::findItem(view_.window().contentItem(), name);
        return found && found->isVisible() ? found : nullptr;
    }
    QString textOf(const QString& name)
    {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    void click(const QString& name)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // test carries on with its next step.
        ASSERT_TRUE(waitFor([&] { return shown(name) != nullptr; })) << name.toStdString();
        QQuickItem* target = shown(name);
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
        settle();
    }
    // Answers the shown question of that name.
    void answer(const QString& dialog, bool yes)
    {
        // Dialog parts share a name prefix: "consent" gives consentYes, consentNo and
        // consentMessage. Waiting for the message to vanish keeps a later question() from reading
        // the old dialog.
        click(dialog + (yes ? QStringLiteral("Yes") : QStringLiteral("No")));
        ASSERT_TRUE(waitFor([&] { return !shown(dialog + QStringLiteral("Message")); }));
    }
    QString question(const QString& dialog)
    {
        // A gtest ASSERT cannot be used in a function that returns a value, so a question that
        // never appears comes back as an empty string for the caller to check.
        if (!waitFor([&] { return shown(dialog + QStringLiteral("Message")) != nullptr; }))
            return {};
        return textOf(dialog + QStringLiteral("Message"));
    }
    QStringList snackTexts() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : *snacks_)
            texts.append(call.at(0).toString());
        return texts;
    }
    void configure(const core::AIConfig& config) { config_->set(config); }

    // Members are destroyed in reverse order, so the window and its QML engine go before the root
    // and the provider container. root_ is built from providers_ and must stay declared after it.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 1400)};
    FixedAiConfig* config_ = nullptr;
    chat::ScriptedFileSelector files_;
    QQuickItem* screen_ = nullptr;
    MediaEditorController* editor_ = nullptr;
    MediaEditorActions* actions_ = nullptr;
    std::unique_ptr<QSignalSpy> snacks_;
};

} // namespace tessaly::features::ai
