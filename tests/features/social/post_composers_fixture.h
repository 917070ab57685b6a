#pragma once

#include "app/router_provider.h"
#include "platform/router/router.h"
#include "tests/features/social/feed_scene_fixture.h"

#include <QSignalSpy>

namespace tessaly::features::social {

// The event or survey page in a snack bar host, over a feed whose backend
// the test answers, at a fixed clock; the page was pushed over the feed.
class PostComposerSceneTest : public FeedSceneTest {
protected:
    PostComposerSceneTest() : FeedSceneTest({900, 1300}) {}

    void showPage(const QString& screen, const QString& location)
    {
        // Friday 15 January 2027, 08:00 UTC.
        backend_->clock = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
        router().go(QStringLiteral("/feed"));
        router().push(location);
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            "readonly property string language: L10n.languageCode\n"
                            "function setLanguage(code) { L10n.setLocale(code) }\n"
                            "%1 { objectName: \"composer\"; anchors.fill: parent } }")
                 .arg(screen));
    }
    // The label set changes once the choice is stored.
    void setLanguage(const QString& code)
    {
        QMetaObject::invokeMethod(scene_, "setLanguage", Q_ARG(QVariant, code));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return scene_->property("language").toString() == code;
            },
            tessaly::testing::kAwaitCeilingMs))
            << code.toStdString();
    }
    platform::router::Router& router() { return providers_.read(app::routerProvider); }
    // The route's page: the built screen inside the rail, with the feed marked.
    void expectRailPage(const QString& screen)
    {
        const platform::router::Page page = router().build(router().current(), {});
        EXPECT_EQ(page.view, QStringLiteral("Tessaly/Home/frame/RailScreenPage"));
        EXPECT_EQ(page.properties.value(QStringLiteral("screenUrl")).toString(),
                  QStringLiteral("qrc:/qt/qml/Tessaly/Social/screens/") + screen + QStringLiteral(".qml"));
        EXPECT_EQ(page.properties.value(QStringLiteral("section")).toString(), QStringLiteral("feed"));
    }
    QObject* composer() { return item(QStringLiteral("composer"))->property("controller").value<QObject*>(); }
    void type(const QString& field, const QString& text)
    {
        item(field)->setProperty("text", text);
        settle();
    }
    int publishCalls() const
    {
        return int(std::count_if(backend_->calls.cbegin(), backend_->calls.cend(),
                                 [](const QString& call) { return call.startsWith(QStringLiteral("publishPost")); }));
    }
    // The one post the page handed to the service.
    const core::PostPublication& published()
    {
        EXPECT_EQ(backend_->publications.size(), 1u);
        return backend_->publications.back();
    }
    bool awaitPublished()
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return !composer()->property("submitting").toBool();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // Publishing is held until released; "Đăng" shows a spinner meanwhile and takes no second press.
    void expectHeldPublishShowsSpinner(const QString& button)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return backend_->waiting() == 1;
            },
            tessaly::testing::kAwaitCeilingMs));
        EXPECT_TRUE(composer()->property("submitting").toBool());
        EXPECT_TRUE(isShown(QStringLiteral("publishSpinner")));
        EXPECT_FALSE(isShown(QStringLiteral("publishLabel")));
        EXPECT_FALSE(item(button)->isEnabled());
        QMetaObject::invokeMethod(composer(), "publish");
        settle();
        EXPECT_EQ(publishCalls(), 1);
    }
};

} // namespace tessaly::features::social
