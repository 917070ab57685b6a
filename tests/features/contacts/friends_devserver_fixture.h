#pragma once

#include "tests/features/settings/account_screen_fixture.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QQuickItem>

namespace tessaly::testing {

// The friends pages in the whole app over the devserver, signed in as a new
// account, with a matrix-nio user registered beside it.
class FriendsDevserverTest : public AccountScreenTest {
protected:
    explicit FriendsDevserverTest(const QStringList& devserverFlags = {}) : AccountScreenTest(devserverFlags) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AccountScreenTest::SetUp());
        nioUser_ = QString::fromStdString(uniqueLocalpart("binh"));
        nioId_ = registerPeerAccount(url(), nioUser_, nioPassword_);
        ASSERT_FALSE(nioId_.isEmpty());
    }

    QString url() const { return server_.url().toString(); }
    static QString ownId() { return service().userId().value_or(QString()); }
    // One step of the nio user's script.
    ProcessResult nio(QStringList arguments) const
    {
        arguments.insert(1, url());
        arguments.insert(2, nioUser_);
        arguments.insert(3, nioPassword_);
        return runNioPeer(arguments);
    }
    void signInAs(const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(signIn(QString::fromStdString(uniqueLocalpart(name)), QStringLiteral("pw-friends")));
    }

    // On the page shown, else in the window's overlay (the dialogs).
    QQuickItem* anywhere(const QString& name) const
    {
        QQuickItem* onPage = page() ? view_.findItem(name, page()) : nullptr;
        return onPage ? onPage : view_.findItem(name);
    }
    bool awaitShown(const QString& name, QQuickItem* under = nullptr)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                QQuickItem* item = under ? view_.findItem(name, under) : anywhere(name);
                return item && item->isVisible();
            },
            kAwaitCeilingMs);
    }
    void clickAnywhere(const QString& name, QQuickItem* under = nullptr)
    {
        ASSERT_TRUE(awaitShown(name, under)) << name.toStdString();
        QQuickItem* target = under ? view_.findItem(name, under) : anywhere(name);
        ASSERT_TRUE(target->isEnabled()) << name.toStdString();
        view_.window().grabWindow();
        clickQuickItem(view_.window(), target);
        settle();
    }
    // The next snack bar's text, then the host cleared for the one after it.
    QString awaitSnackBar()
    {
        const bool shown = QTest::qWaitFor(
            [&] {
                settle();
                return !snackBarMessage().isEmpty();
            },
            kAwaitCeilingMs);
        return shown ? takeSnackBarMessage() : QString();
    }
    QObject* pageController() const { return page()->property("controller").value<QObject*>(); }

    QString nioUser_;
    QString nioPassword_ = QStringLiteral("pw-nio-friend");
    QString nioId_;
};

} // namespace tessaly::testing
