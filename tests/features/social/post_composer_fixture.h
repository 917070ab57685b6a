#pragma once

#include "app/router_provider.h"
#include "core/matrix/social_post_drafts.h"
#include "features/social/screens/post_composer_gateway.h"
#include "platform/router/router.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/attachment_files.h"
#include "tests/features/social/fake_composer_picker_gateway.h"
#include "tests/features/social/feed_scene_fixture.h"

#include "shared/widgets/feedback/veska_toast.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace tessaly::features::social {

// The composer's gateway on a clock the test moves by hand; it installs
// itself for its lifetime.
class FakePostComposerGateway : public PostComposerGateway {
public:
    // A timer enters itself in the gateway's list when built and leaves it when destroyed, so the
    // list holds live timers only. It keeps a reference to the gateway, which must outlive it.
    class ManualTimer : public DraftSaveTimer {
    public:
        explicit ManualTimer(FakePostComposerGateway& clock) : clock_(clock) { clock_.timers_.push_back(this); }
        ~ManualTimer() override { std::erase(clock_.timers_, this); }
        void start(std::chrono::milliseconds delay, std::function<void()> fire) override
        {
            // Starting a pending timer again replaces both its due time and its callback. Started
            // at 100 with a delay of 500 it is due at 600; started again at 300 it is due at 800,
            // and nothing fires at 600.
            due_ = clock_.nowMs + delay.count();
            fire_ = std::move(fire);
        }
        // The callback stays stored, but without a due time it cannot run until the next start().
        void cancel() override { due_.reset(); }
        void fireIfDue()
        {
            // The comparison includes equality, so a timer due at 800 fires when the clock stands
            // at exactly 800.
            if (due_ && *due_ <= clock_.nowMs) {
                // The due time is cleared before the callback runs, because the callback may start
                // this timer again; clearing it afterwards would wipe out the new due time.
                due_.reset();
                fire_();
            }
        }

    private:
        FakePostComposerGateway& clock_;
        std::optional<qint64> due_;
        std::function<void()> fire_;
    };

    FakePostComposerGateway() { PostComposerGateway::setInstance(this); }
    ~FakePostComposerGateway() override { PostComposerGateway::setInstance(nullptr); }

    QString defaultPostVisibility() override { return storedVisibility; }
    bool isSocialPageRoomId(const QString& roomId) override { return pageRoomIds.contains(roomId); }
    // The caller owns the timer; the gateway keeps only the plain pointer the timer registered.
    std::unique_ptr<DraftSaveTimer> draftSaveTimer() override { return std::make_unique<ManualTimer>(*this); }
    // The next dialog's answer; every dialog asked for is written down.
    QList<QUrl> pickFiles(PickKind kind, const QString& title) override
    {
        picks.push_back({kind, title});
        // An answer is used up by the dialog that gets it. The next dialog receives an empty list
        // unless the test sets nextPick again.
        return std::exchange(nextPick, {});
    }

    void advance(qint64 ms)
    {
        // The clock moves in one jump and each timer is looked at once. A timer that restarts
        // itself with a positive delay is due after the new time, so it waits for another
        // advance().
        nowMs += ms;
        // The loop walks a copy, because a callback may create a timer, and adding it to timers_
        // would invalidate an iteration over that list.
        for (ManualTimer* timer : std::vector<ManualTimer*>(timers_))
            timer->fireIfDue();
    }

    bool hasCamera() override { return camera; }
    // The task finishes without suspending. While photo is unset it answers an empty optional, so
    // a test gets a picture only after setting one.
    QCoro::Task<std::optional<QByteArray>> takeCameraPhoto() override { co_return std::optional<QByteArray>(photo); }
    // Its stop answers the recorded file.
    class FakeRecording : public CameraVideoRecording {
    public:
        explicit FakeRecording(QUrl file) : file_(std::move(file)) {}
        QCoro::Task<std::optional<QUrl>> stop() override { co_return std::optional<QUrl>(file_); }

    private:
        QUrl file_;
    };
    std::unique_ptr<CameraVideoRecording> startCameraVideo() override
    {
        // Starts are counted, so a test can tell whether recording began at all. The recording
        // copies recordedVideo at that moment, and a later change to the field does not reach it.
        ++recordings;
        return std::make_unique<FakeRecording>(recordedVideo);
    }

    QString storedVisibility;
    bool camera = false;
    std::optional<QByteArray> photo;
    QUrl recordedVideo;
    int recordings = 0;
    QList<QUrl> nextPick;
    std::vector<std::pair<PickKind, QString>> picks;
    QSet<QString> pageRoomIds;
    qint64 nowMs = 0;

private:
    std::vector<ManualTimer*> timers_;
};

// The post composer offscreen, as the "/create-post" page over the feed or as
// the dialog over a stand-in screen, over a feed whose backend the test
// answers, the pickers' and the composer's gateways, and preferences of its own.
class CreatePostSceneTest : public FeedSceneTest {
protected:
    CreatePostSceneTest() : FeedSceneTest({900, 1100}) {}

    void SetUp() override
    {
        FeedSceneTest::SetUp();
        pickers_.ownId = kMe;
        // This makes nine colleagues: @c0:hs to @c7:hs with numbered names, then @an:hs with a
        // name unlike the others. She alone is also entered in the names lookup.
        for (int i = 0; i < 8; ++i)
            pickers_.colleagues << core::MatrixProfile{.userId = QStringLiteral("@c%1:hs").arg(i),
                                                       .displayName = QStringLiteral("Đồng nghiệp %1").arg(i)};
        pickers_.colleagues << core::MatrixProfile{.userId = QStringLiteral("@an:hs"), .displayName = QStringLiteral("An Trần")};
        pickers_.names.insert(QStringLiteral("@an:hs"), QStringLiteral("An Trần"));
        router().go(QStringLiteral("/feed"));
    }

    // The page frame with the screen's parameters given as QML.
    void showPage(const QString& parameters = {})
    {
        // The parameters are pasted into the QML source, so they must be valid property
        // assignments for the screen.
        show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                            "CreatePostScreen { objectName: \"composer\"; anchors.fill: parent; %1 } }").arg(parameters));
    }
    // The dialog over a stand-in screen, opened the way every caller opens it.
    QObject* openDialog(const QVariantMap& options = {})
    {
        // The host is built once and reused, so a dialog can be opened again over the same screen.
        // A scene made by showPage() has no compose function, so a test uses one way or the other.
        if (!scene_)
            show(QStringLiteral("import Tessaly.Social\nSnackBarHost { objectName: \"page\"; anchors.fill: parent\n"
                                "id: host; function compose(options) { return CreatePostOpener.show(host, options) } }"));
        QVariant made;
        QMetaObject::invokeMethod(scene_, "compose", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, options));
        settle();
        dialog_ = made.value<QObject*>();
        return dialog_;
    }
    bool dialogOpen() { return dialog_ && dialog_->property("opened").toBool(); }
    // A closed dialog is destroyed, its controller and pending wait with it.
    bool dialogGone()
    {
        settle();
        // Qt holds deferred deletions back until control returns to the event loop, which does not
        // happen inside a test body, so they are delivered by hand. The QPointer then reads null
        // if the dialog is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog_ == nullptr;
    }
    QObject* composer()
    {
        // A live dialog takes precedence over a page. Without any screen the result is null, which
        // awaitIdle() relies on.
        QQuickItem* screen = dialog_ ? dialog_->property("screen").value<QQuickItem*>() : item(QStringLiteral("composer"));
        return screen ? screen->property("controller").value<QObject*>() : nullptr;
    }
    QQuickItem* named(const QString& name) { return find(name, view_.window().contentItem()); }
    // As typing does: the field's text and cursor.
    void typeText(const QString& text, int cursor = -1)
    {
        QQuickItem* field = named(QStringLiteral("postField"));
        ASSERT_NE(field, nullptr);
        field->setProperty("text", text);
        // The cursor is set after the text, since a position counts only within the text already
        // there. A negative value means the end, so "@an" without a cursor argument gives position
        // 3.
        field->setProperty("cursorPosition", cursor < 0 ? int(text.size()) : cursor);
        settle();
    }
    QString fieldText() { return named(QStringLiteral("postField"))->property("text").toString(); }
    QString stored(const QString& target = {})
    {
        // The marker keeps a missing draft apart from one stored as an empty string.
        return preferences_.store().getString(core::socialPostDraftKey(kMe, target)).value_or(QStringLiteral("<none>"));
    }
    void call(const char* method)
    {
        QMetaObject::invokeMethod(composer(), method);
        settle();
    }
    void call(const char* method, const QString& argument)
    {
        // The argument is passed under its own type, and the method is matched by that type, so
        // QString and QVariant arguments need separate overloads.
        QMetaObject::invokeMethod(composer(), method, Q_ARG(QString, argument));
        settle();
    }
    void call(const char* method, const QVariant& argument)
    {
        QMetaObject::invokeMethod(composer(), method, Q_ARG(QVariant, argument));
        settle();
    }
    bool awaitIdle()
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                // A composer that has gone, for instance with its closed dialog, counts as idle;
                // without the first test the property would be read through a null pointer.
                return !composer() || !composer()->property("submitting").toBool();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    platform::router::Router& router() { return providers_.read(app::routerProvider); }
    QString toastText()
    {
        auto* toast =
            view_.engine().singletonInstance<widgets::VeskaToast*>(qmlTypeId("Tessaly.Widgets", 1, 0, "VeskaToast"));
        // No toast on show gives an empty string, so a test can compare the text without checking
        // for one first.
        return toast && toast->current() ? toast->current()->property("message").toString() : QString();
    }
    // A file of that name and content in the test's folder.
    QUrl fileWith(const QString& name, const QByteArray& bytes)
    {
        return QUrl::fromLocalFile(testing::writeAttachmentFile(files_, name, bytes));
    }
    static QByteArray png() { return testing::pngBytes(4, 4); }
    QStringList mediaNames()
    {
        QStringList names;
        for (const QVariant& row : composer()->property("media").toList())
            names << row.toMap().value(QStringLiteral("name")).toString();
        return names;
    }
    static QVariant pollOf(const QString& question, QStringList options)
    {
        return QVariant::fromValue(core::SocialPollData({.question = question, .options = std::move(options)}));
    }
    static QVariant eventOf(const QString& title)
    {
        return QVariant::fromValue(core::SocialEventData({.title = title,
                                                          .dateIso = QStringLiteral("2027-01-16T00:00:00.000"),
                                                          .timeText = QStringLiteral("14:30"),
                                                          .location = QStringLiteral("Phòng 5"),
                                                          .description = std::nullopt,
                                                          .goingUserIds = {kMe},
                                                          .interestedUserIds = {}}));
    }

    QTemporaryDir files_;
    testing::TemporaryPreferences preferences_;
    FakeComposerPickerGateway pickers_;
    FakePostComposerGateway gateway_;
    QPointer<QObject> dialog_;
};

} // namespace tessaly::features::social
