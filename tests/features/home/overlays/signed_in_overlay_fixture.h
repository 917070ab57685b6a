/*
 * Provides the base for overlay tests that need a signed-in session against a real devserver
 * process. SetUp starts the server, registers an account, waits for a sync and shows the window;
 * the test then calls show to load its wrapper. TearDown removes the scene, checks for QML
 * warnings and signs out.
 */
#pragma once

#include "app/app_root.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/room_sessions.h"
#include "core/services/connectivity_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/features/home/overlays/overlay_scene.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/server_process.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace tessaly::testing {

// An overlay over a session signed in to a devserver that keeps its state in
// a file, so that the server can be stopped and started again on its port.
class SignedInOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port; the address actually used is read back into
        // url_.
        ASSERT_TRUE(startServer(0));
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(url_, QStringLiteral("overlay-an"), QStringLiteral("pw-overlay")));
        ASSERT_TRUE(session().isLoggedIn());
        ASSERT_TRUE(awaitTask(nextEmission(&session().client(), &platform::matrix::MatrixClient::synced)));
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        // After stopServer nobody would answer the logout, so it is skipped when no server is
        // held.
        if (server_ && session().isLoggedIn())
            awaitTask(session().logout());
        core::ConnectivityService::instance().reportSyncSuccess();
    }

    static core::MatrixService& session() { return core::MatrixService::instance(); }

    // The wrapper of Tessaly.Home named, over the providers as the test set them.
    void show(const QByteArray& wrapper)
    {
        scene_ = createOverlayScene(view_, wrapper);
        ASSERT_NE(scene_, nullptr);
    }
    bool startServer(int port)
    {
        // emplace destroys a held server before it builds the next. Both use the same database
        // file, so accounts survive a restart.
        server_.emplace(QStringLiteral(TESSALY_DEVSERVER_PATH),
                        QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--db"),
                                    state_.filePath(QStringLiteral("devserver.sqlite"))});
        const QString line = QString::fromUtf8(server_->firstLine());
        const QString prefix = QStringLiteral("devserver listening on ");
        if (!line.startsWith(prefix))
            return false;
        url_ = line.mid(prefix.size());
        return true;
    }
    void stopServer() { server_.reset(); }
    // url_ is kept when the server stops, so startServer(port()) brings it back on the same port.
    int port() const { return QUrl(url_).port(); }

    // Declared before server_, so the directory with the database outlives the process object that
    // uses it.
    QTemporaryDir state_;
    std::optional<ServerProcess> server_;
    QString url_;
    SessionSandbox sandbox_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    QmlTestWindow view_{QSize(900, 600)};
    QQuickItem* scene_ = nullptr;
};

} // namespace tessaly::testing
