#pragma once

#include "core/utils/copy_of.h"
#include "features/profile/wall/ai/wall_ai_controller.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QCoroSignal>
#include <QStringList>
#include <stdexcept>

namespace tessaly::features::profile {

// What the wall's assists saved and sent, and the failures they are given.
class WallAiServices : public QObject {
    Q_OBJECT
public:
    QStringList savedBios;
    QStringList savedStatuses;
    QStringList sent;
    // Empty means that saving succeeds. Any other text is thrown as the error of both the bio and
    // the work status save.
    QString saveFailure;
    // The slash is deliberate test data: unlike "!" or ":", an unescaped one would split a route
    // into another segment.
    QString roomId = QStringLiteral("!dm/1:hs");
    bool sendFails = false;
    bool configHeld = false;

    void releaseConfig()
    {
        // Cleared before the signal, so a load started by whatever resumes on it goes straight
        // through instead of waiting for a second release.
        configHeld = false;
        Q_EMIT configReleased();
    }

Q_SIGNALS:
    void configReleased();
};

// The wall's assists over a fake wall on a snack bar page, the AI answering
// from the stand-in provider.
class WallAiTest : public chat::QmlSceneFixtureOver<tessaly::testing::AiStandInTest> {
protected:
    WallAiTest() : chat::QmlSceneFixtureOver<tessaly::testing::AiStandInTest>({820, 900}) {}

    void SetUp() override
    {
        // The base set-up runs first; the dependencies are installed afterwards but before a test
        // shows a wall.
        QmlSceneFixtureOver::SetUp();
        WallAiController::setDepsForTesting([this] {
            WallAiServices* fakes = &services;
            return WallAiDeps{
                .loadConfig = [this]() -> QCoro::Task<core::AIConfig> {
                    // The load suspends here until releaseConfig(), which lets a test act while a
                    // request is pending. The configuration is copied after the wait, so changes
                    // made to config in the meantime are included.
                    if (services.configHeld)
                        co_await qCoro(&services, &WallAiServices::configReleased);
                    co_return core::AIConfig(config);
                },
                .client = &client,
                .saveBio = [fakes](QString bio) -> QCoro::Task<void> {
                    // Recorded before the failure is thrown, so savedBios lists attempts, not
                    // successes. The work status below works the same way.
                    fakes->savedBios.append(bio);
                    if (!fakes->saveFailure.isEmpty())
                        throw std::runtime_error(fakes->saveFailure.toStdString());
                    co_return;
                },
                .saveWorkStatus = [fakes](QString status) -> QCoro::Task<void> {
                    fakes->savedStatuses.append(status);
                    if (!fakes->saveFailure.isEmpty())
                        throw std::runtime_error(fakes->saveFailure.toStdString());
                    co_return;
                },
                .openDirectRoom = [fakes](QString userId) -> QCoro::Task<QString> {
                    // Opening the room leaves its own line, such as "dm @lan:hs", ahead of the
                    // message, so tests can check the order of the two steps.
                    fakes->sent.append(QStringLiteral("dm ") + userId);
                    co_return core::copyOf(fakes->roomId);
                },
                .sendText = [fakes](QString roomId, QString text) -> QCoro::Task<void> {
                    // Thrown before recording, unlike the saves: a failed send leaves no message
                    // line in sent, only the "dm" line if a room was opened. A successful one adds
                    // the room id, a space and the text.
                    if (fakes->sendFails)
                        throw std::runtime_error("send failed");
                    fakes->sent.append(roomId + u' ' + text);
                    co_return;
                },
            };
        });
    }
    void TearDown() override
    {
        // The scene is taken down while the dependencies still exist. Resetting them afterwards
        // matters because the factory captures this test object.
        QmlSceneFixtureOver::TearDown();
        WallAiController::setDepsForTesting(nullptr);
    }

    // The own wall, or a colleague's.
    void showWall(bool own)
    {
        // own is a required property, so it has to be passed with the load and the wall is right
        // from its first binding. The own wall has an empty userId and a colleague's has
        // "@lan:hs". The local setters change both the local value and the shown one, so tests can
        // tell a local update from the starting "Bio cũ".
        show(QStringLiteral(R"(import Tessaly.Profile
            SnackBarHost {
                id: page
                objectName: "wallPage"
                required property bool own
                anchors.fill: parent
                QtObject {
                    id: wall
                    objectName: "wall"
                    property string userId: page.own ? "" : "@lan:hs"
                    property bool isMe: page.own
                    property string currentUserId: "@me:hs"
                    property string bio: "Bio cũ"
                    property string workStatus: ""
                    property string localBio
                    property string localWorkStatus
                    function setLocalBio(text) { localBio = text; bio = text }
                    function setLocalWorkStatus(text) { localWorkStatus = text; workStatus = text }
                }
                WallAiActions { objectName: "assists"; wall: wall; host: page }
            })"),
             {{QStringLiteral("own"), own}});
    }
    QObject* assists() { return fake("assists"); }
    WallAiController* controller()
    {
        return qobject_cast<WallAiController*>(assists()->property("controller").value<QObject*>());
    }
    QVariant wall(const char* property) { return fake("wall")->property(property); }
    void call(const char* function) { QMetaObject::invokeMethod(assists(), function); }
    // The open dialog of that name, none when it is gone.
    QObject* dialog(const char* name)
    {
        // A dialog may hang under the window's content item or under the scene's object tree, so
        // both are searched. One that exists but is not opened counts as absent, which lets
        // opens() and closes() share this lookup.
        QObject* found = view_.window().contentItem()->findChild<QObject*>(QString::fromLatin1(name));
        if (!found)
            found = scene_->findChild<QObject*>(QString::fromLatin1(name));
        return found && found->property("opened").toBool() ? found : nullptr;
    }
    bool opens(const char* name)
    {
        // Polls, because dialogs open and close over several event loop turns. The result is false
        // when the wait runs out, so wrap the call in an assertion.
        return until([&] { return dialog(name) != nullptr; });
    }
    bool closes(const char* name)
    {
        return until([&] { return dialog(name) == nullptr; });
    }
    void press(const char* name) { click(item(QString::fromLatin1(name))); }
    void type(const char* field, const QString& text)
    {
        // Sets the property directly without key events, replacing the whole text of the field.
        item(QString::fromLatin1(field))->setProperty("text", text);
        settle();
    }
    QString snackBar(const char* where = "wallPage")
    {
        // An item that is not a messenger gives an empty text, the same as a bar with no message.
        auto* messages = qobject_cast<widgets::SnackBarMessenger*>(item(QString::fromLatin1(where)));
        return messages ? messages->message() : QString();
    }
    // An AI bio asked on the own wall, its configuration held back until released.
    void startHeldAiBio(const QString& reply)
    {
        // The order matters: the answer is queued and the configuration held before the wall is
        // shown, so no load can slip past the hold. On return the request is waiting, and the test
        // decides when to call releaseConfig().
        standIn().answer({{{"text", reply.toStdString()}}});
        services.configHeld = true;
        showWall(true);
        call("showAiBioDialog");
        ASSERT_TRUE(opens("aiBioDialog"));
        press("aiBioGenerate");
    }
    // Lets the next snack bar show at once.
    void dismissSnackBars()
    {
        auto* messages = qobject_cast<widgets::SnackBarMessenger*>(item(QStringLiteral("wallPage")));
        // Messages can queue, and hiding one may bring up the next, so this repeats until none is
        // showing.
        while (messages && messages->showing())
            messages->hideCurrent();
    }
    bool snackBarIsError()
    {
        auto* messages = qobject_cast<widgets::SnackBarMessenger*>(item(QStringLiteral("wallPage")));
        return messages && messages->error();
    }

    core::AIConfig config = provider(core::AIProvider::openai, QStringLiteral("/v1"));
    WallAiServices services;
};

} // namespace tessaly::features::profile
