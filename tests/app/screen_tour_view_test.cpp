// Opens every route of the app and every popup its screen holds, in the dark and the light
// theme, and fails on a text drawn with too little contrast against what lies behind it.
// The frames are kept in TESSALY_SCREEN_TOUR_DIR for a person to look at.
#include "app/routes/app_routes.h"
#include "core/providers/theme_provider.h"
#include "tests/app/router_view_fixture.h"
#include "tests/app/text_contrast.h"
#include "tests/core/run_until.h"
#include "tests/support/await_task.h"

#include <QDir>
#include <algorithm>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>
#include <iostream>

namespace core = tessaly::core;
using tessaly::testing::LowContrastText;
using tessaly::testing::runUntil;
using namespace Qt::StringLiterals;

namespace {

class ScreenTourViewTest : public tessaly::testing::RouterViewTest,
                           public ::testing::WithParamInterface<core::ThemeMode> {
protected:
    void configure() override
    {
        tessaly::testing::awaitTask(providers_.read(core::themeModeProvider).setThemeMode(GetParam()));
    }

    QString themeName() const { return GetParam() == core::ThemeMode::dark ? u"dark"_s : u"light"_s; }

    // No page transition runs and no loader of the window is still loading.
    bool settled()
    {
        if (QQmlProperty::read(navigator_, u"busy"_s).toBool() || !page())
            return false;
        const auto loaders = view_.window().contentItem()->findChildren<QQuickItem*>();
        return std::none_of(loaders.begin(), loaders.end(), [](QQuickItem* item) {
            return item->inherits("QQuickLoader") && item->property("status").toInt() == 2;
        });
    }

    // A fresh folder for this run's frames.
    void keepFramesIn(const QString& name)
    {
        folder_.setPath(QStringLiteral(TESSALY_SCREEN_TOUR_DIR) + u'/' + name);
        folder_.removeRecursively();
        ASSERT_TRUE(folder_.mkpath(u"."_s));
        std::cout << "[tour] screenshots in " << folder_.absolutePath().toStdString() << '\n';
    }

    void look(const QString& shot, QQuickItem* scanned)
    {
        const QImage frame = view_.window().grabWindow();
        frame.save(folder_.filePath(shot + u".png"_s));
        for (const LowContrastText& text : tessaly::testing::lowContrastTexts(scanned, frame))
            found_ << QStringLiteral("%1: \"%2\" (%3) %4 on %5, %6:1")
                          .arg(shot, text.text.left(40), text.path, text.color.name(QColor::HexArgb),
                               text.background.name(), QString::number(text.ratio, 'f', 2));
    }

    // Each popup declared below scope, opened alone, then closed again.
    void openPopups(const QString& shot, QObject* scope)
    {
        const QList<QObject*> objects = scope->findChildren<QObject*>();
        int index = 0;
        for (QObject* popup : objects) {
            // A popup of an item that is not shown has no window to open in.
            const auto* owner = popup->property("parent").value<QQuickItem*>();
            if (!popup->inherits("QQuickPopup") || popup->property("visible").toBool() || !owner
                || !owner->window() || !owner->isVisible())
                continue;
            const QString name = QStringLiteral("%1+%2%3").arg(
                shot, QString::number(++index), popup->objectName().isEmpty() ? QString() : u'-' + popup->objectName());
            QMetaObject::invokeMethod(popup, "open");
            if (!runUntil([&] { return popup->property("opened").toBool(); })) {
                ADD_FAILURE() << "does not open: " << name.toStdString();
                continue;
            }
            auto* content = popup->property("contentItem").value<QQuickItem*>();
            look(name, content && content->parentItem() ? content->parentItem() : content);
            opened_ << name;
            QMetaObject::invokeMethod(popup, "close");
            EXPECT_TRUE(runUntil([&] { return !popup->property("visible").toBool(); })) << name.toStdString();
        }
    }

    QDir folder_;
    QStringList opened_;
    QStringList found_;
};

// A concrete location for a route's pattern: each parameter gets a made-up value.
QString locationOf(const QString& pattern)
{
    static const QRegularExpression parameter(u":[A-Za-z]+"_s);
    return QString(pattern).replace(parameter, u"tour"_s);
}

QString shotName(const QString& location)
{
    const QString name = QString(location).replace(u'/', u'_').remove(u'?');
    return name == u"_"_s ? u"home"_s : name.mid(1);
}

// The controls of the style with no colours of their own, in popups as on the page: they
// take the theme's palette rather than the style's light defaults.
TEST_P(ScreenTourViewTest, TheStylesControlsDrawReadablyOnTheTheme)
{
    keepFramesIn(u"controls-"_s + themeName());
    QQmlComponent component(&view_.engine());
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Tessaly.App
        Pane {
            anchors.fill: parent
            Column {
                TextField { placeholderText: "Tìm kiếm" }
                TextField { text: "Văn bản" }
                RadioButton { text: "Spam"; checked: true }
                Switch { text: "Cho phép chọn nhiều" }
                Button { text: "Thử lại" }
                // A sheet that draws its own background, and dialogs and menus the style draws,
                // holding texts in the theme's colours.
                Popup {
                    background: Rectangle { color: Theme.surface }
                    contentItem: Column {
                        Label { text: "Chỉnh sửa bình luận"; color: Theme.textPrimary }
                        TextField { placeholderText: "Nhập nội dung bình luận..." }
                        Button { flat: true; text: "Hủy" }
                    }
                }
                Dialog {
                    title: "Chỉnh sửa"
                    standardButtons: Dialog.Save | Dialog.Cancel
                    Label { text: "Nội dung"; color: Theme.textPrimary }
                }
                Menu { MenuItem { text: "Công khai" } MenuItem { text: "Bạn bè" } }
                ToolTip { text: "Tùy chọn khác" }
            }
        })"_ba,
                      QUrl(u"qrc:/tour/Controls.qml"_s));
    // Made inside the page, as a screen's own controls are.
    auto* controls = qobject_cast<QQuickItem*>(component.beginCreate(qmlContext(page())));
    ASSERT_NE(controls, nullptr) << component.errorString().toStdString();
    controls->setParent(page());
    controls->setParentItem(page());
    component.completeCreate();
    ASSERT_TRUE(runUntil([&] { return controls->isVisible() && controls->width() > 0; }));
    look(u"page"_s, controls);
    openPopups(u"page"_s, controls);
    EXPECT_EQ(opened_.size(), 4) << opened_.join(u", "_s).toStdString();
    EXPECT_TRUE(found_.isEmpty()) << found_.join(u'\n').toStdString();
}

TEST_P(ScreenTourViewTest, EveryRouteAndItsPopupsDrawTheirTextsReadably)
{
    keepFramesIn(themeName());

    QStringList routes;
    for (const auto& route : tessaly::app::routes::appRoutes()) {
        if (!route.builder)
            continue;
        const QString location = locationOf(route.path);
        // The sign-in screens start the session service; the signed-in routes need it settling again.
        core::MatrixService::instance()._setState(core::MatrixServiceState::uninitialized);
        evaluate(QStringLiteral("AppRouter.go('%1')").arg(location));
        ASSERT_TRUE(runUntil([&] { return settled(); })) << location.toStdString();
        const QString shot = shotName(location);
        routes << location;
        look(shot, page());
        openPopups(shot, page());
        // Back to where the next route starts from, so no popup of this one stays.
        evaluate(u"AppRouter.go('/')"_s);
        ASSERT_TRUE(runUntil([&] { return settled(); }));
    }
    std::cout << "[tour] " << themeName().toStdString() << ": " << routes.size() << " routes: "
              << routes.join(u", "_s).toStdString() << '\n'
              << "[tour] " << opened_.size() << " popups: " << opened_.join(u", "_s).toStdString() << '\n';
    // The sound server of the machine, not a view, says this.
    view_.forgetWarnings(u"PulseAudioService"_s);
    EXPECT_TRUE(found_.isEmpty()) << found_.size() << " texts below 3:1:\n"
                                  << found_.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothThemes, ScreenTourViewTest, ::testing::Values(core::ThemeMode::dark, core::ThemeMode::light),
                         [](const auto& info) { return info.param == core::ThemeMode::dark ? "Dark" : "Light"; });

} // namespace
