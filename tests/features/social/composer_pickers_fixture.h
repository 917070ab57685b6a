#pragma once

#include "shared/widgets/feedback/veska_toast.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/fake_composer_picker_gateway.h"
#include "tests/support/await_ceiling.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::social {

// The composer's pickers in a scene of their own, over a gateway the test
// writes and answers.
class ComposerPickersTest : public chat::QmlSceneFixture {
protected:
    ComposerPickersTest() : chat::QmlSceneFixtureOver<>({720, 900}) {}

    // The scene's QML after the imports, the social module's included; its
    // root takes the theme's palette as the app's root view does.
    void showScene(QString qml, const QVariantMap& properties = {})
    {
        const qsizetype open = qml.indexOf(u'{') + 1;
        qml.insert(open, QStringLiteral("\npalette.window: Theme.background; palette.windowText: Theme.textPrimary\n"
                                        "palette.base: Theme.surface; palette.text: Theme.textPrimary\n"
                                        "palette.button: Theme.surface; palette.buttonText: Theme.textPrimary\n"
                                        "palette.placeholderText: Theme.textTertiary; palette.highlight: Theme.primary\n"
                                        "palette.mid: Theme.border\n"));
        show(QStringLiteral("import QtQuick.Controls\nimport Tessaly.Social\n") + qml, properties);
    }
    void type(const QString& field, const QString& text)
    {
        QQuickItem* target = item(field);
        ASSERT_NE(target, nullptr);
        target->setProperty("text", text);
        // As typing does: the field tells its view.
        QMetaObject::invokeMethod(target, "textEdited");
        settle();
    }
    void press(const QString& name) { click(item(name)); }
    bool shownNamed(const QString& name) { return shown(find(name, view_.window().contentItem())); }
    QString toastText()
    {
        auto* toast =
            view_.engine().singletonInstance<widgets::VeskaToast*>(qmlTypeId("Tessaly.Widgets", 1, 0, "VeskaToast"));
        return toast && toast->current() ? toast->current()->property("message").toString() : QString();
    }
    static core::MatrixProfile profile(const char* id, std::optional<QString> name = std::nullopt)
    {
        return {.userId = QString::fromUtf8(id), .displayName = std::move(name)};
    }

    FakeComposerPickerGateway gateway_;
};

} // namespace tessaly::features::social
