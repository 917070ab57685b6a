#pragma once

#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/fake_feed_sheets_gateway.h"
#include "tests/support/await_ceiling.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::social {

// A stand-in feed screen inside a snack bar host; each sheet is made on it
// by its file, as the feed screen makes it. Over another fixture (the
// devserver's) the sheets see that fixture's account.
template <class Base = ::testing::Test>
class FeedSheetsSceneOver : public chat::QmlSceneFixtureOver<Base> {
protected:
    using Scene = chat::QmlSceneFixtureOver<Base>;
    explicit FeedSheetsSceneOver(QSize size = {720, 900}) : Scene(size) {}

    void SetUp() override
    {
        Scene::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->show(QStringLiteral("SnackBarHost { objectName: \"host\"\n Item { objectName: \"feed\"; anchors.fill: parent } }"));
    }
    void TearDown() override
    {
        delete sheet_.data();
        Scene::TearDown();
    }

    // The sheet of that file, made on the feed screen with the properties.
    QObject* openSheet(const QString& file, const QVariantMap& properties = {})
    {
        QQmlComponent component(&this->view_.engine(), QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Social/screens/") + file
                                                            + QStringLiteral(".qml")));
        EXPECT_FALSE(component.isError()) << component.errorString().toStdString();
        QVariantMap initial = properties;
        initial.insert(QStringLiteral("parent"), QVariant::fromValue(feed()));
        sheet_ = component.createWithInitialProperties(initial);
        EXPECT_NE(sheet_, nullptr) << component.errorString().toStdString();
        // As the feed screen's createObject makes it: owned by the engine, a child of the feed screen.
        if (sheet_) {
            QQmlEngine::setObjectOwnership(sheet_, QQmlEngine::JavaScriptOwnership);
            sheet_->setParent(feed());
        }
        this->settle();
        return sheet_;
    }
    QQuickItem* feed() { return this->item(QStringLiteral("feed")); }
    QObject* sheet() const { return sheet_; }
    bool sheetGone() const { return sheet_.isNull(); }
    bool sheetOpen() const { return sheet_ && sheet_->property("opened").toBool(); }
    QObject* controller(const char* name)
    {
        return sheet_ ? sheet_->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    }
    QString snackBar() const { return this->scene_->property("message").toString(); }
    // The snack bar shown now, hidden so that the next one shows.
    QString takeSnackBar()
    {
        const QString shown = snackBar();
        QMetaObject::invokeMethod(this->scene_, "hideCurrent");
        this->settle();
        return shown;
    }

    void type(const QString& field, const QString& text)
    {
        QQuickItem* target = this->item(field);
        ASSERT_NE(target, nullptr);
        target->setProperty("text", text);
        this->settle();
    }
    void press(const QString& name) { this->click(this->item(name)); }

    QPointer<QObject> sheet_;
};

// The sheets over a gateway whose calls the test answers.
class FeedSheetsTest : public FeedSheetsSceneOver<> {
protected:
    using FeedSheetsSceneOver::FeedSheetsSceneOver;

    static core::MatrixProfile profile(const char* id, std::optional<QString> name = std::nullopt)
    {
        return {.userId = QString::fromUtf8(id), .displayName = std::move(name)};
    }

    FakeFeedSheetsGateway gateway_;
};

} // namespace tessaly::features::social
