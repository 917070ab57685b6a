/*
 * Sets up what the wall action tests need before a QML scene can run. A small web server on
 * loopback serves generated cover pictures and publishes its address in an environment variable.
 * The scene fixture then loads the actions component over a fake wall object whose properties and
 * refresh counter tests read back. Tests show the scene first, then reach the component by object
 * name, invoke its QML functions, and read the outcome from the snack bar, the fake wall or the
 * sheets.
 */
#pragma once

#include "features/profile/wall/actions/wall_actions_controller.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/profile/fake_wall_actions_backend.h"
#include "tests/support/png_bytes.h"
#include "tests/support/server_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaly::features::profile {

// The organisation's cover photos served by python's web server on
// loopback, named as TESSALY_COVER_PHOTOS_URL for the test's lifetime.
class CoverPhotoServer {
public:
    // Every name gets the same 60 by 30 PNG, although the names end in .jpg. The pictures are
    // written before the server starts, and the variable is set last, once the port is known.
    CoverPhotoServer()
    {
        const QByteArray png = tessaly::testing::pngBytes({60, 30}, Qt::darkCyan);
        QStringList names{QStringLiteral("default.jpg")};
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("preset-%1.jpg").arg(i);
        QDir().mkpath(folder_.filePath(QStringLiteral("covers")));
        for (const QString& name : names) {
            QFile file(folder_.filePath(QStringLiteral("covers/") + name));
            if (file.open(QIODevice::WriteOnly))
                file.write(png);
        }
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The -u switch
        // turns off python's output buffering; without it the line naming the port could stay in
        // the pipe's buffer and firstLine() would have nothing to read.
        server_.emplace(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                    QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                    QStringLiteral("--directory"), folder_.path()});
        // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
        const QString line = QString::fromUtf8(server_->firstLine());
        const QString port = line.section(QStringLiteral(" port "), 1).section(u' ', 0, 0);
        base_ = QStringLiteral("http://127.0.0.1:") + port + QStringLiteral("/covers");
        qputenv("TESSALY_COVER_PHOTOS_URL", base_.toUtf8());
    }
    ~CoverPhotoServer() { qunsetenv("TESSALY_COVER_PHOTOS_URL"); }

    const QString& base() const { return base_; }
    bool started() const { return !base_.endsWith(QStringLiteral(":/covers")); }

private:
    // Declared before server_, so it is destroyed after it: the folder is still there for as long
    // as the server process object lives.
    QTemporaryDir folder_;
    std::optional<tessaly::testing::ServerProcess> server_;
    QString base_;
};

// The wall's actions offscreen inside the wall page (a snack bar host) over
// a stand-in wall with the wall object's names; any QML warning fails the
// test. Base is the fixture below it (a devserver's).
template <class Base = ::testing::Test>
class WallActionsSceneOver : public chat::QmlSceneFixtureOver<Base> {
protected:
    WallActionsSceneOver() : chat::QmlSceneFixtureOver<Base>(QSize(600, 900)) {}

    // The fake wall starts as another person's, "@binh:hs". With isMe set, viewedUserId switches
    // to "@me:hs". Calling this again needs the earlier scene deleted first, as the looping tests
    // do.
    void showActions(bool isMe, const QString& localCoverUrl = {})
    {
        this->show(QStringLiteral(R"(import Tessaly.Profile
SnackBarHost {
    id: page
    objectName: "page"
    property color primaryColour: Theme.primary
    QtObject {
        id: wall
        objectName: "wall"
        property string userId: "@binh:hs"
        property bool isMe: false
        property string currentUserId: "@me:hs"
        readonly property string viewedUserId: isMe ? currentUserId : userId
        property string displayName: "Bình"
        property string localCoverUrl: ""
        property int refreshes: 0
        function refreshWall() { refreshes++ }
        function setLocalCoverUrl(url) { localCoverUrl = url }
    }
    WallActions { objectName: "actions"; anchors.fill: parent; wall: wall; host: page }
})"));
        // Both values are set after the scene has loaded, so they reach the component through its
        // bindings to the wall and not as initial values.
        this->set("wall", "isMe", isMe);
        this->set("wall", "localCoverUrl", localCoverUrl);
    }
    QQuickItem* actions() { return this->item(QStringLiteral("actions")); }
    QObject* wall() { return this->fake("wall"); }
    WallActionsController* controller()
    {
        return actions()->property("actions").template value<WallActionsController*>();
    }
    // Calls one of the wall's entry points with its arguments.
    void call(const char* function, const QVariantList& arguments = {})
    {
        // The argument count chooses the overload: none, one or two QVariants, the type QML
        // functions take for untyped parameters. Padding to two keeps both indexes valid, and
        // arguments past the second are not passed on.
        QVariantList args = arguments;
        while (args.size() < 2)
            args << QVariant();
        const QByteArray name(function);
        bool invoked = false;
        if (arguments.isEmpty())
            invoked = QMetaObject::invokeMethod(actions(), name.constData());
        else if (arguments.size() == 1)
            invoked = QMetaObject::invokeMethod(actions(), name.constData(), Q_ARG(QVariant, args[0]));
        else
            invoked = QMetaObject::invokeMethod(actions(), name.constData(), Q_ARG(QVariant, args[0]),
                                                Q_ARG(QVariant, args[1]));
        // A misspelt or missing function makes invokeMethod return false, which fails here with
        // its name. ASSERT leaves only this helper, so the calling test goes on.
        ASSERT_TRUE(invoked) << function;
        this->settle();
    }
    QObject* page() { return this->item(QStringLiteral("page")); }
    QString snack() { return page()->property("message").toString(); }
    // The snack bar shown now, then gone, so that the next one shows.
    QString takeSnack()
    {
        // Read before hiding, because the message is expected to be empty once the bar is gone.
        // Tests use snack() afterwards to prove that a later step showed nothing.
        const QString shown = snack();
        QMetaObject::invokeMethod(page(), "hideCurrent");
        this->settle();
        return shown;
    }
    // The entries of a sheet that are shown, by their object names.
    QStringList shownEntries(const char* sheet)
    {
        QStringList names;
        // A sheet without content gives an empty list, which a comparison with expected entries
        // then reports.
        QQuickItem* content = this->contentOf(actions()->property(sheet).template value<QObject*>());
        if (!content)
            return names;
        // A lambda cannot name itself, so it receives itself as self. It adds a child before
        // descending into it, so names come out depth first in child order, and tests can compare
        // the order of entries too.
        const auto collect = [&](auto&& self, QQuickItem* under) -> void {
            for (QQuickItem* child : under->childItems()) {
                // The "wall" prefix leaves out the sheet's own parts such as its title, and the
                // title property leaves out named items that are not entries. Hidden entries are
                // skipped, yet their children are still visited.
                if (child->objectName().startsWith(QStringLiteral("wall")) && child->isVisible() &&
                    child->property("title").isValid())
                    names << child->objectName();
                self(self, child);
            }
        };
        collect(collect, content);
        return names;
    }
    void openSheet(const char* sheet)
    {
        QMetaObject::invokeMethod(actions()->property(sheet).template value<QObject*>(), "open");
        this->settle();
    }
};

} // namespace tessaly::features::profile
