/*
 * Shows a settings page inside a snack bar host and gives tests handles on the state behind it.
 * showPage builds the QML, press scrolls to a named item and clicks it, and the accessors read the
 * notifiers from providers_, so a test can compare what is drawn with what is held. Names can be
 * looked up only once showPage has run.
 */
#pragma once

#include "core/providers/appearance_settings_provider.h"
#include "core/providers/theme_provider.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_task.h"

#include <QQmlProperty>

namespace tessaly::testing {

// One page of the appearance screens offscreen inside a snack bar host,
// over the app's real theme, appearance and language holders and a
// preferences file of the test's own.
class AppearanceScene : public features::chat::QmlSceneFixture {
protected:
    AppearanceScene() : features::chat::QmlSceneFixture(QSize(1000, 1000)) {}

    void showPage(const QString& screen, const QString& extra = {})
    {
        show(QStringLiteral("import Tessaly.Settings\nSnackBarHost {\n objectName: \"snackBarHost\"\n %1 { "
                            "objectName: \"page\"; anchors.fill: parent }\n%2\n}")
                 .arg(screen, extra));
    }

    core::AppearanceSettingsNotifier& appearance() { return providers_.read(core::appearanceSettingsProvider); }
    const core::AppearanceSettings& record() { return appearance().value(); }
    core::ThemePresetNotifier& presets() { return providers_.read(core::themePresetProvider); }
    core::ThemeModeNotifier& mode() { return providers_.read(core::themeModeProvider); }

    // Scrolls the page's scroller so the item is on screen, then clicks it.
    void press(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr);
        bringIntoView(target);
        click(target);
    }
    void bringIntoView(QQuickItem* target)
    {
        // The nearest ancestor whose content is taller than itself gets scrolled. Flickables with
        // nothing to scroll are passed over, and without a match nothing moves.
        for (QQuickItem* up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable") || up->property("contentHeight").toReal() <= up->height())
                continue;
            QQuickItem* content = up->property("contentItem").value<QQuickItem*>();
            // Measured against the content item, so the current scroll offset does not matter.
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal limit = up->property("contentHeight").toReal() - up->height();
            // Leaves 80 px above the item. With 2400 px of content in a 1000 px view, y 1450
            // scrolls to 1370, y 1600 stops at 1400 and y 30 gives 0.
            QQmlProperty::write(up, QStringLiteral("contentY"), std::clamp(y - 80, 0.0, limit));
            settle();
            return;
        }
    }

    widgets::SnackBarMessenger* snackBars() { return qobject_cast<widgets::SnackBarMessenger*>(item(QStringLiteral("snackBarHost"))); }
    bool waitForSnack(const QString& expected)
    {
        return until([&] { return snackBars()->message() == expected; });
    }
};

} // namespace tessaly::testing
