/*
 * Gives the call page tests a running scene: SetUp builds a call manager, hands it and the test's
 * clock to the pages through provider overrides, and then loads a navigator with a listener for
 * incoming calls. A test plays the peer by delivering events on the fake channel, plays the user
 * by pushing pages and clicking their items, and moves time with advance. Results are read back
 * from the navigator's stack, the manager's state and the events the channel recorded. The
 * overrides go in before the scene is loaded, so that what the scene reads from the providers is
 * the test's own manager and clock.
 */
#pragma once

#include "core/providers/call_providers.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/call_manager.h"
#include "features/calls/screens/call_page_clock.h"
#include "shared/widgets/navigation/root_navigator.h"
#include "tests/core/voip/call_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QTest>

namespace tessaly::features::calls {

using core::VeskaCallState;
using namespace core::call_testing;

// The call pages on a navigator inside a snack bar host, over the call
// manager of a fake channel and engine; the pages' deadlines and the
// manager's share one clock the test moves by hand.
class CallScreensTest : public chat::QmlSceneFixtureOver<CallFixture> {
protected:
    CallScreensTest() : chat::QmlSceneFixtureOver<CallFixture>({480, 800}) {}

    void SetUp() override
    {
        channel_->members.insert(kPeer, {QStringLiteral("Peer"), QString()});
        // The manager takes over the channel here, while channel_ keeps pointing at it for the
        // peer's events. Without a client the manager gets a null channel instead.
        if (withClient_)
            manager_.reset(new core::CallManager(std::move(channelOwner_), media(), core::CallKitService::instance(),
                                                 clock_));
        else
            manager_.reset(new core::CallManager(nullptr, media(), core::CallKitService::instance(), clock_));
        providers_.override(core::callManagerProvider,
                            std::make_unique<platform::Computed<std::shared_ptr<core::CallManager>>>(
                                [manager = manager_](platform::Ref&) { return manager; }));
        providers_.override(callPageClockProvider, std::make_unique<platform::Computed<std::shared_ptr<core::CallClock>>>(
                                                       [clock = clock_](platform::Ref&) { return clock; }));
        // A fatal failure inside the base only returns from that call, so without this wrapper
        // show would still run on a scene that was never set up.
        ASSERT_NO_FATAL_FAILURE(QmlSceneFixtureOver::SetUp());
        ASSERT_NO_FATAL_FAILURE(show(QStringLiteral(R"(
import QtQuick.Controls
import Tessaly.Calls
SnackBarHost {
    objectName: "host"
    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Item { objectName: "home" }
    }
    IncomingCallListener { context: navigator }
})")));
    }
    void TearDown() override
    {
        // Disposed by hand because the provider's closure holds a share of the manager too, so
        // dropping manager_ alone would not end it.
        manager_->dispose();
        QmlSceneFixtureOver::TearDown();
    }

    // Needs manager_ to be set. The fallback is the id that ring uses by default.
    QString currentCall() const override { return manager_->currentCallId().value_or(QStringLiteral("peer-call")); }

    QQuickItem* navigator() { return item(QStringLiteral("navigator")); }
    QObject* messenger() { return item(QStringLiteral("host")); }
    // 1 means home alone, 2 means home with one call page above it.
    int depth() { return navigator()->property("depth").toInt(); }
    QQuickItem* top() { return navigator()->property("currentItem").value<QQuickItem*>(); }
    QString topName() { return top() ? top()->objectName() : QString(); }
    // The scene settles before the page is returned, so a page that closes itself at once may be
    // gone by then.
    QQuickItem* push(const char* screen, const QVariantMap& properties)
    {
        QQuickItem* page = widgets::RootNavigator::push(
            item(QStringLiteral("home")),
            QStringLiteral("qrc:/qt/qml/Tessaly/Calls/screens/%1.qml").arg(QString::fromLatin1(screen)), properties);
        settle();
        return page;
    }
    QObject* controllerOf(QQuickItem* page) { return page->property("controller").value<QObject*>(); }
    bool awaitState(VeskaCallState state)
    {
        return QTest::qWaitFor([&] { return manager_->callState() == state; }, tessaly::testing::kAwaitCeilingMs);
    }
    bool awaitTop(const QString& name)
    {
        return QTest::qWaitFor(
            [&] {
                // Each poll settles the scene first, so the name is that of the page on top after
                // pending work has run.
                settle();
                return topName() == name;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // Deadlines that fall due run on the new time, and settling then lets the scene show their
    // effect before the test looks.
    void advance(std::chrono::milliseconds by)
    {
        clock_->advance(by);
        settle();
    }
    // The page's item of that name, clicked.
    void press(QQuickItem* page, const char* name)
    {
        // Pages pushed with a transition take clicks once they are in place.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator()->property("busy").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs));
        QQuickItem* target = find(QString::fromLatin1(name), page);
        ASSERT_NE(target, nullptr) << name;
        // Round buttons take the tap on their circle.
        if (QQuickItem* circle = find(QString::fromLatin1(name) + QStringLiteral("Circle"), target))
            target = circle;
        click(target);
    }
    // The label is looked up as the name plus "Label": "incomingCallAnswer" reads
    // "incomingCallAnswerLabel". A missing label gives an empty string, so a comparison fails
    // instead of crashing.
    QString labelOf(QQuickItem* page, const char* name)
    {
        QQuickItem* label = find(QString::fromLatin1(name) + QStringLiteral("Label"), page);
        return label ? label->property("text").toString() : QString();
    }
    // A missing item and a hidden one both give false.
    bool shownIn(QQuickItem* page, const char* name)
    {
        QQuickItem* found = find(QString::fromLatin1(name), page);
        return found && found->isVisible();
    }
    // The lifetime is in milliseconds, so the invite holds for 60 s.
    void ring(const QString& callId = QStringLiteral("peer-call"), const char* sdp = kVideoOffer)
    {
        channel_->deliver(event("m.call.invite", kPeer,
                                {{"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", sdp}}}}, callId));
        settle();
    }
    // Does not settle, unlike ring and peerSends; the caller waits for the page that follows.
    void peerAnswers()
    {
        channel_->deliver(event("m.call.answer", kPeer,
                                {{"party_id", "PEERDEV"}, {"answer", {{"type", "answer"}, {"sdp", "v=0\r\n"}}}}));
    }
    void peerSends(const char* type)
    {
        channel_->deliver(event(type, kPeer, {{"party_id", "PEERDEV"}, {"reason", "user_hangup"}}));
        settle();
    }
    // An event without a reason adds an empty string, so the list has one entry for each event
    // sent of that type.
    std::vector<QString> sentReasons(const char* type)
    {
        std::vector<QString> reasons;
        for (const auto& sent : channel_->sentOfType(QString::fromLatin1(type)))
            reasons.push_back(QString::fromStdString(sent.content.value("reason", std::string())));
        return reasons;
    }

    // Read in SetUp, so a derived fixture has to change it in its constructor.
    bool withClient_ = true;
    std::shared_ptr<core::CallManager> manager_;
};

} // namespace tessaly::features::calls
