/*
 * Sets up what the AI screens need to run in a test: temporary stores, a fixed signed-in user, the
 * application root and a real window. A test records events first or later, calls show() once,
 * then finds and clicks items by object name. The screens load and change asynchronously, so
 * results are awaited before they are compared. TearDown removes the screen before it looks at the
 * QML warnings and only then takes the shared pointers back.
 */
#pragma once

#include "app/app_root.h"
#include "core/providers/session_providers.h"
#include "core/ai/ai_usage_event.h"
#include "core/ai/ai_usage_service.h"
#include "core/stores/draft_storage.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::ai {

using core::AIUsageEvent;
using core::AIUsageOutcome;
using testing::awaitTask;

inline const QString kUser = QStringLiteral("@an:hs1.example");

// Each call costs 600 + 400 = 1000 tokens, which makes the totals on the screens easy to work out.
// Only an error carries a status code.
inline AIUsageEvent call(const QDateTime& at, AIUsageOutcome outcome = AIUsageOutcome::success,
                  const QString& provider = QStringLiteral("openai"))
{
    return {.at = at, .provider = provider, .model = QStringLiteral("gpt-4o"), .feature = core::AIFeature::assistant,
            .outcome = outcome, .inputTokens = 600, .outputTokens = 400, .estimated = false,
            .statusCode = outcome == AIUsageOutcome::error ? std::optional<int>(500) : std::nullopt};
}

// The signed-in user's usage log and summaries in the real stores, read by
// the screens through the providers; any QML warning fails the test.
class AiUsageScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store, the user and the root must be in place before show() creates a screen that
        // reads them.
        core::setCredentialStoreForTesting(&secure_);
        providers_.override(core::currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [](platform::Ref&) { return std::optional<QString>(kUser); }));
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // Deleted first, so that warnings raised while the screen goes away are counted too and
        // the root is still set meanwhile. A test that never called show() deletes a null pointer,
        // which does nothing.
        delete screen_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        core::setCredentialStoreForTesting(nullptr);
    }

    void record(const QList<AIUsageEvent>& events)
    {
        // Awaited one by one, so the events are logged in the order of the list.
        for (const AIUsageEvent& event : events)
            awaitTask(core::AIUsageService::instance().record(kUser, event));
    }
    void show(const char* type)
    {
        QQmlComponent component(&view_.engine());
        component.setData(QByteArray("import Tessaly.Ai\n") + type + " { anchors.fill: parent }\n",
                          QUrl(QStringLiteral("qrc:/tests/AiUsageScreens.qml")));
        screen_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        // The parent item places the screen in the window and gives its anchors something to fill.
        // It does not own it: screen_ is deleted in TearDown.
        screen_->setParentItem(view_.window().contentItem());
    }
    QQuickItem* find(const QString& name) { return view_.findItem(name); }
    QString text(const QString& name)
    {
        QQuickItem* item = find(name);
        // A missing item gives a visible marker, so it cannot pass for one whose text is empty.
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Popups lie outside the item tree while closed.
    bool opened(const QString& name)
    {
        QObject* popup = screen_ ? screen_->findChild<QObject*>(name) : nullptr;
        // A popup counts as opened only once its enter transition is over, so tests wait for this
        // instead of checking right after a click.
        return popup && popup->property("opened").toBool();
    }
    QStringList pills()
    {
        QStringList texts;
        for (int i = 0; QQuickItem* pill = find(QStringLiteral("aiHubPill_%1").arg(i)); ++i)
            texts << pill->property("text").toString();
        return texts;
    }
    void click(const QString& name)
    {
        // Waiting here lets a test click something that an earlier click is still bringing up. A
        // timeout ends only this helper, though it fails the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(name) && find(name)->isVisible(); },
                                    tessaly::testing::kAwaitCeilingMs))
            << name.toStdString();
        testing::clickQuickItem(view_.window(), find(name));
    }

    // The order matters: root_ is built from providers_, and in reverse the window goes before
    // both.
    testing::TemporaryPreferences prefs_;
    testing::InMemorySecureStorage secure_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(1200, 900)};
    QQuickItem* screen_ = nullptr;
};

} // namespace tessaly::features::ai
