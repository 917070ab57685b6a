/*
 * Shows QML birthday views in a window while the data behind them comes from overridden providers.
 * The window class wraps a piece of QML in a host, creates it and finds its items by object name;
 * the test class adds the signed-in user, the clock and the lists. A test sets its data first,
 * then shows a view, then waits, because the lists arrive through coroutines. Tear-down removes
 * the view and turns collected QML warnings into a failure.
 */
#pragma once

#include "app/app_root.h"
#include "core/providers/session_providers.h"
#include "features/ai/providers/birthday_provider.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/next_turn.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tessaly::features::ai {

inline const QString kBirthdayViewer = QStringLiteral("@thu:hs.example");

// Taking the list by value keeps a copy in the coroutine frame, so the task does not depend on the
// caller's list.
inline QCoro::Task<QList<core::BirthdayPerson>> listOf(QList<core::BirthdayPerson> people)
{
    co_return people;
}

// The date is the same for everybody, 7 March without a year, and daysLeft is not derived from it:
// a person 30 days away still reads 07/03.
inline core::BirthdayPerson person(const char* userId, const char* name, int daysLeft)
{
    return {QString::fromUtf8(userId), QString::fromUtf8(name), std::nullopt, {7, 3, std::nullopt}, daysLeft};
}

// A window for the birthday views, each shown inside a snack bar host that
// fills it.
class BirthdayViewWindow {
protected:
    // Runs before view_ is destroyed, so the item goes while its window and engine still exist.
    ~BirthdayViewWindow() { delete screen_; }

    void show(const QByteArray& view)
    {
        delete screen_;
        QQmlComponent component(&view_.engine());
        // The snippet becomes the body of the host, so it can anchor to its parent and use the
        // imported modules directly.
        component.setData("import QtQuick\nimport Tessaly.Widgets\nimport Tessaly.Ai\nSnackBarHost {\n" + view + "\n}\n",
                          QUrl(QStringLiteral("qrc:/tests/BirthdayView.qml")));
        screen_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent only; screen_ still owns the item, hence the deletes by
        // hand.
        screen_->setParentItem(view_.window().contentItem());
        screen_->setSize(view_.window().size());
    }
    // The providers no other view watches go with it.
    void hide()
    {
        delete screen_;
        screen_ = nullptr;
        tessaly::testing::runQueuedCalls();
    }
    QQuickItem* find(const QString& name) { return view_.findItem(name); }
    bool shown(const QString& name)
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const QString& name)
    {
        QQuickItem* item = find(name);
        // The marker tells an item that was not found from one whose text is empty.
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, tessaly::testing::kAwaitCeilingMs);
    }
    void click(const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return shown(name); })) << name.toStdString();
        tessaly::testing::clickQuickItem(view_.window(), find(name));
    }
    void expectNoWarnings()
    {
        // Hiding first lets warnings raised while the view is torn down count too.
        hide();
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
    }

    tessaly::testing::QmlTestWindow view_{QSize(1000, 800)};
    QQuickItem* screen_ = nullptr;
};

// The birthday views over fixed lists, the signed-in user and a clock the
// test moves; sent marks and dismissals in real preferences. Any QML
// warning fails the test.
class BirthdayViewsTest : public ::testing::Test, protected BirthdayViewWindow {
protected:
    void SetUp() override
    {
        // Both overrides capture this and read the fields when they run. The user id is a computed
        // value, so a test that changes user_ also invalidates the provider.
        providers_.override(core::currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [this](platform::Ref&) { return std::optional<QString>(user_); }));
        providers_.override(birthdayClockProvider, std::make_unique<BirthdayClock>([this] { return now_; }));
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        expectNoWarnings();
        app::AppRoot::setInstance(nullptr);
    }

    void useList(const platform::Provider<BirthdayList>& provider, const QList<core::BirthdayPerson>& people)
    {
        providers_.override(provider, std::make_unique<BirthdayList>([people](platform::Ref&) { return listOf(people); }));
    }

    tessaly::testing::TemporaryPreferences prefs_;
    QString user_ = kBirthdayViewer;
    // One minute before midnight, so a change of day is a single small step.
    QDateTime now_ = QDateTime(QDate(2025, 3, 7), QTime(23, 59));
    // Declared before root_, which is built from it, and after prefs_, so the preferences outlive
    // both.
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
};

} // namespace tessaly::features::ai
