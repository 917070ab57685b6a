#include "app/app_root.h"
#include "core/ai/message_speech_service.h"
#include "features/chat/message_actions/hidden_message_store.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/message_actions/quick_template_store.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/text_to_speech_plugin.h"
#include "platform/state/provider_container.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QClipboard>
#include <QCoroNetworkReply>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;
using namespace std::chrono_literals;

// The message actions over our account on the devserver, with a matrix-nio
// peer who reads what they did; the menus and dialogs in a shown window.
class MessageActionsDevserverTest : public NioPeerDevserverTest {
protected:
    void SetUp() override
    {
        NioPeerDevserverTest::SetUp();
        app::AppRoot::setInstance(&root_);
    }
    void TearDown() override
    {
        delete scene_;
        MessageActionsController::setInputs({});
        core::MessageSpeechService::instance().setEngine(nullptr);
        QStringList warnings = view_.warnings();
        // A machine without a sound server says so when the speech engine starts.
        if (speechStarted_)
            warnings.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("PulseAudioService:")); });
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        NioPeerDevserverTest::TearDown();
    }

    // Our room (we are its admin) with the peer in it, its timeline open.
    QString sharedRoom(const char* name)
    {
        const QString roomId = createRoom(name);
        awaitTask(client().api()->invite(roomId.toStdString(), nioUserId_.toStdString()));
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"join", roomId})));
        rooms().retainRoomTimeline(roomId);
        rooms().getOrCreateTimeline(roomId);
        return roomId;
    }
    QString sendOwn(const QString& roomId, const QString& text)
    {
        const QString eventId = awaitTask(rooms().sendTextMessage(roomId, text));
        EXPECT_TRUE(tessaly::testing::runUntil([&] { return rooms().getMessageById(roomId, eventId).has_value(); }));
        return eventId;
    }
    QString sendFromPeer(const QString& roomId, const QString& text)
    {
        const Json content = {{"msgtype", "m.text"}, {"body", text.toStdString()}};
        const tessaly::testing::ProcessResult sent =
            nio({"send", roomId, QStringLiteral("m.room.message"), QString::fromStdString(content.dump())});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(sent));
        const QString eventId = sent.standardOutput.trimmed();
        EXPECT_TRUE(tessaly::testing::runUntil([&] { return rooms().getMessageById(roomId, eventId).has_value(); }));
        return eventId;
    }
    // The room's events as the peer's sync shows them.
    Json peerTimeline(const QString& roomId) const
    {
        const tessaly::testing::ProcessResult dumped = nio({"dump", roomId});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(dumped));
        return Json::parse(dumped.standardOutput.toStdString(), nullptr, false);
    }
    Json accountData(const char* type) const
    {
        return awaitTask(client().api()->accountData(session().userId()->toStdString(), type));
    }
    Json devserverReports() const
    {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(server_.url().resolved(QUrl("/_devserver/reports/v1/reports"))));
        awaitTask(qCoro(reply).waitForFinished(tessaly::testing::kAwaitCeiling));
        const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        return body.value("reports", Json::array());
    }
    // What the controller told the user first after the call.
    static std::pair<QString, bool> tellsAfter(MessageActionsController& actions, const std::function<void()>& call)
    {
        QSignalSpy told(&actions, &MessageActionsController::told);
        call();
        if (!toldAnything(actions, told))
            return {};
        return {told.at(0).at(0).toString(), told.at(0).at(1).toBool()};
    }
    // Whether the spy on the controller's told signal caught one, now or later.
    static bool toldAnything(MessageActionsController& actions, const QSignalSpy& told)
    {
        return tessaly::testing::waitUntil(&actions, &MessageActionsController::told, [&] { return !told.isEmpty(); });
    }

    void show(const QString& roomId)
    {
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData("import QtQuick\nimport Tessaly.Widgets\nimport Tessaly.Chat\n"
                          "SnackBarHost { MessageActions { objectName: \"actions\"; anchors.fill: parent } }",
                          QUrl(QStringLiteral("qrc:/tests/MessageActionsScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        actionsItem()->setProperty("roomId", roomId);
        settle();
    }
    QQuickItem* actionsItem() { return tessaly::testing::findItem(scene_, QStringLiteral("actions")); }
    MessageActionsController& ops()
    {
        return *qobject_cast<MessageActionsController*>(actionsItem()->property("controller").value<QObject*>());
    }
    // Popups are objects of the scene, their items lie in the window's
    // overlay; one counts as shown once it has opened and been drawn.
    bool popupShown(const QString& name)
    {
        QObject* popup = scene_->findChild<QObject*>(name);
        const auto opened = [popup] { return popup->property("opened").toBool(); };
        if (!popup || !tessaly::testing::waitUntil(popup, SIGNAL(opened()), opened))
            return false;
        settle();
        return true;
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            view_.window().grabWindow();
        }
    }
    QQuickItem* item(const QString& name) { return tessaly::testing::findItem(view_.window().contentItem(), name); }
    static bool shown(QQuickItem* target) { return target && target->isVisible() && target->height() > 0; }
    void openMenu(const QString& eventId, double x = 200, double y = 150)
    {
        QMetaObject::invokeMethod(actionsItem(), "openContextMenu", Q_ARG(QVariant, eventId), Q_ARG(QVariant, x),
                                  Q_ARG(QVariant, y));
        settle();
    }
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_TRUE(shown(target)) << name.toStdString();
        tessaly::testing::clickQuickItem(view_.window(), target);
        settle();
    }
    void closePopup(const QString& name)
    {
        QMetaObject::invokeMethod(scene_->findChild<QObject*>(name), "close");
        settle();
    }

    const tessaly::testing::TemporaryPreferences prefs_;
    bool speechStarted_ = false;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_;
    QQuickItem* scene_ = nullptr;
};

TEST_F(MessageActionsDevserverTest, RecallPinAndReportReachTheServerAndAreToldOnlyOnceTheyHappened)
{
    const QString roomId = sharedRoom("Phòng thao tác");
    const QString doomed = sendOwn(roomId, QStringLiteral("Sẽ thu hồi"));
    const QString kept = sendOwn(roomId, QStringLiteral("Sẽ ghim"));
    const QString rude = sendFromPeer(roomId, QStringLiteral("Nội dung vi phạm"));
    MessageActionsController actions;
    actions.setRoomId(roomId);

    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->recall(doomed); }),
              std::make_pair(QStringLiteral("Đã thu hồi tin nhắn thành công"), false));
    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->togglePin(kept); }),
              std::make_pair(QStringLiteral("📌 Đã ghim tin nhắn"), false));
    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->report(rude); }),
              std::make_pair(QStringLiteral("Đã gửi báo cáo cho Quản trị viên"), false));

    std::optional<Json> recalled;
    std::optional<Json> pinned;
    for (const Json& event : peerTimeline(roomId)) {
        if (event.value("type", "") == "m.room.redaction" && event.value("redacts", event["content"].value("redacts", "")) == doomed.toStdString())
            recalled = event;
        if (event.value("type", "") == "m.room.pinned_events")
            pinned = event["content"];
    }
    ASSERT_TRUE(recalled) << "the peer sees the redaction";
    EXPECT_EQ((*recalled)["content"].value("reason", ""), "User deleted message");
    ASSERT_TRUE(pinned);
    EXPECT_EQ((*pinned)["pinned"], Json::array({kept.toStdString()}));
    const Json reports = devserverReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value("event_id", ""), rude.toStdString());
    EXPECT_EQ(reports[0].value("room_id", ""), roomId.toStdString());
    EXPECT_EQ(reports[0].value("user_id", ""), session().userId()->toStdString());

    // What did not happen is never told as done.
    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->recall(doomed + QStringLiteral("x")); }).second, true);
    const QString strangers = peersRoom(QStringLiteral("Phòng của bạn"));
    const QString theirs = sendFromPeer(strangers, QStringLiteral("Không ghim được"));
    MessageActionsController guest;
    guest.setRoomId(strangers);
    EXPECT_EQ(tellsAfter(guest, [&] { guest.operations()->togglePin(theirs); }),
              std::make_pair(QStringLiteral("Không thể ghim tin nhắn. Vui lòng thử lại."), false));
    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->report(QStringLiteral("$missing")); }).second, true);
    EXPECT_EQ(devserverReports().size(), 1u);
    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->recall(QStringLiteral("veska.pending.1")); }).first,
              QStringLiteral("Tệp đang gửi, hãy đợi gửi xong"));
}

TEST_F(MessageActionsDevserverTest, StarReminderAndForwardLandInAccountDataAndTheOtherRoom)
{
    const QString roomId = sharedRoom("Phòng nguồn");
    const QString target = sharedRoom("Phòng đích");
    const QString eventId = sendOwn(roomId, QStringLiteral("Hạn nộp báo cáo thứ Sáu"));
    MessageActionsController actions;
    actions.setRoomId(roomId);

    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->toggleStar(eventId); }),
              std::make_pair(QStringLiteral("⭐ Đã đánh dấu sao tin nhắn"), false));
    const Json stars = accountData("im.veska.starred_messages");
    ASSERT_EQ(stars["messages"].size(), 1u);
    EXPECT_EQ(stars["messages"][0].value("event_id", ""), eventId.toStdString());

    const auto [reminded, failed] = tellsAfter(actions, [&] { actions.reminders()->remindIn(eventId, int(ReminderChoice::in1Hour)); });
    EXPECT_TRUE(reminded.startsWith(QStringLiteral("⏰ Đã đặt nhắc hẹn tin nhắn lúc "))) << reminded.toStdString();
    EXPECT_FALSE(failed);
    const Json reminders = accountData("im.veska.personal_reminders");
    ASSERT_EQ(reminders["reminders"].size(), 1u);
    EXPECT_TRUE(QString::fromStdString(reminders["reminders"][0].value("id", "")).startsWith(QStringLiteral("rem_") + eventId));
    EXPECT_EQ(tellsAfter(actions, [&] { actions.reminders()->remindAt(eventId, QDateTime::currentDateTime().addSecs(-60)); }).first,
              QStringLiteral("Vui lòng chọn thời điểm trong tương lai."));

    // The copy names the sender as known when it is made; a profile synced later may rename them.
    const QString forwardedFrom = rooms().getMessageById(roomId, eventId)->senderName;
    EXPECT_EQ(tellsAfter(actions, [&] { actions.sharing()->forward(eventId, target, QStringLiteral("Phòng đích")); }),
              std::make_pair(QStringLiteral("Đã chuyển tiếp tới Phòng đích"), false));
    EXPECT_EQ(tellsAfter(actions, [&] { actions.sharing()->forward(QStringLiteral("$missing"), target, QStringLiteral("Phòng đích")); }),
              std::make_pair(QStringLiteral("Không thể chuyển tiếp tin nhắn"), false));
    EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(
        nio({"expect", target, QStringLiteral("📌 [Chuyển tiếp từ ") + forwardedFrom
                                   + QStringLiteral("]:\nHạn nộp báo cáo thứ Sáu"),
             ownId()})));

    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->toggleStar(eventId); }),
              std::make_pair(QStringLiteral("☆ Đã bỏ đánh dấu sao tin nhắn"), false));
    EXPECT_TRUE(accountData("im.veska.starred_messages")["messages"].empty());
}

TEST_F(MessageActionsDevserverTest, AMessageDeletedForMeStaysHiddenAfterARestartAndOnlyHere)
{
    const QString roomId = sharedRoom("Phòng riêng tư");
    const QString hidden = sendOwn(roomId, QStringLiteral("Ẩn đi"));
    const QString other = sendOwn(roomId, QStringLiteral("Vẫn hiện"));
    auto screen = std::make_unique<ChatDetailController>(providers_);
    screen->setRoomId(roomId);
    screen->componentComplete();
    MessageActionsController actions;
    actions.setRoomId(roomId);
    QObject::connect(actions.operations(), &MessageOperations::hiddenForMe, screen.get(), &ChatDetailController::hideForMe);
    auto shows = [](ChatDetailController& controller, const QString& eventId) {
        TimelineListModel* model = controller.timeline();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->data(model->index(row), TimelineListModel::EventIdRole).toString() == eventId)
                return true;
        return false;
    };
    ASSERT_TRUE(tessaly::testing::runUntil([&] { return shows(*screen, hidden) && shows(*screen, other); }));

    EXPECT_EQ(tellsAfter(actions, [&] { actions.operations()->deleteForMe(hidden); }).first,
              QStringLiteral("Đã xóa tin nhắn trên thiết bị này (người khác vẫn thấy)"));
    EXPECT_FALSE(shows(*screen, hidden)) << "gone at once";
    EXPECT_TRUE(shows(*screen, other));

    // A restart: the preferences read afresh from their file, a new screen.
    screen.reset();
    platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(prefs_.path()));
    auto reopened = std::make_unique<ChatDetailController>(providers_);
    reopened->setRoomId(roomId);
    reopened->componentComplete();
    ASSERT_TRUE(tessaly::testing::runUntil([&] { return shows(*reopened, other); }));
    EXPECT_FALSE(shows(*reopened, hidden));
    bool peerSeesIt = false;
    for (const Json& event : peerTimeline(roomId))
        peerSeesIt = peerSeesIt || event.value("event_id", "") == hidden.toStdString();
    EXPECT_TRUE(peerSeesIt) << "nothing reached the server";
}

TEST_F(MessageActionsDevserverTest, TheDesktopMenuOffersWhatTheMessageAllowsAndRecallsAfterTheConfirmation)
{
    const QString roomId = sharedRoom("Phòng menu");
    const QString own = sendOwn(roomId, QStringLiteral("Của tôi"));
    const QString theirs = sendFromPeer(roomId, QStringLiteral("Của bạn"));
    show(roomId);
    qint64 now = 10000;
    ops().setMenuClock([&now] { return now; });

    openMenu(own);
    ASSERT_TRUE(popupShown(QStringLiteral("messageContextMenu")));
    EXPECT_TRUE(shown(item(QStringLiteral("contextEntry_recall"))));
    EXPECT_EQ(item(QStringLiteral("contextLabel_recall"))->property("text").toString(), QStringLiteral("Thu hồi"));
    EXPECT_TRUE(shown(item(QStringLiteral("contextEntry_edit"))));
    EXPECT_FALSE(shown(item(QStringLiteral("contextEntry_report"))));
    EXPECT_FALSE(shown(item(QStringLiteral("contextEntry_download"))));
    closePopup(QStringLiteral("messageContextMenu"));

    now += 100;
    QSignalSpy shows(scene_->findChild<QObject*>(QStringLiteral("messageContextMenu")), SIGNAL(aboutToShow()));
    openMenu(theirs);
    EXPECT_TRUE(shows.isEmpty()) << "within 400 ms of the last";
    now += 400;
    openMenu(theirs);
    ASSERT_TRUE(popupShown(QStringLiteral("messageContextMenu")));
    EXPECT_EQ(item(QStringLiteral("contextLabel_recall"))->property("text").toString(), QStringLiteral("Thu hồi (Admin)"))
        << "we are the room's admin";
    EXPECT_TRUE(shown(item(QStringLiteral("contextEntry_report"))));
    EXPECT_FALSE(shown(item(QStringLiteral("contextEntry_edit"))));
    closePopup(QStringLiteral("messageContextMenu"));

    now += 1000;
    openMenu(own, 900, 700);
    QObject* menu = scene_->findChild<QObject*>(QStringLiteral("messageContextMenu"));
    ASSERT_TRUE(popupShown(QStringLiteral("messageContextMenu")));
    EXPECT_LE(menu->property("x").toReal() + 236, view_.window().width() - 8);
    EXPECT_LT(menu->property("y").toReal(), 700 - 138) << "opens upwards at the lower edge";
    click(QStringLiteral("contextEntry_recall"));
    ASSERT_TRUE(popupShown(QStringLiteral("recallDialog")));
    EXPECT_EQ(item(QStringLiteral("recallDialogTitle"))->property("text").toString(), QStringLiteral("Thu hồi tin nhắn?"));
    QSignalSpy told(&ops(), &MessageActionsController::told);
    click(QStringLiteral("recallDialogConfirm"));
    ASSERT_TRUE(toldAnything(ops(), told));
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Đã thu hồi tin nhắn thành công"));
}

TEST_F(MessageActionsDevserverTest, TheSheetSpeaksTheLabelLanguageAndAPeerMessageWithoutTheRightOffersNoRecall)
{
    const QString roomId = peersRoom(QStringLiteral("Phòng của bạn"));
    const QString theirs = sendFromPeer(roomId, QStringLiteral("Xin chào"));
    show(roomId);
    actionsItem()->setProperty("languageCode", QStringLiteral("km"));
    QMetaObject::invokeMethod(actionsItem(), "openSheet", Q_ARG(QVariant, theirs));
    settle();
    ASSERT_TRUE(popupShown(QStringLiteral("messageActionSheet")));
    EXPECT_EQ(item(QStringLiteral("sheetLabel_reply"))->property("text").toString(), QStringLiteral("ឆ្លើយតប"));
    EXPECT_EQ(item(QStringLiteral("sheetLabel_report"))->property("text").toString(), QStringLiteral("រាយការណ៍"));
    EXPECT_EQ(item(QStringLiteral("sheetLabel_reminder"))->property("text").toString(), QStringLiteral("Nhắc hẹn"));
    EXPECT_EQ(item(QStringLiteral("sheetEntry_recall")), nullptr) << "level 0 below the redact level of 50";
    EXPECT_EQ(item(QStringLiteral("sheetEntry_edit")), nullptr);

    click(QStringLiteral("sheetEntry_template"));
    ASSERT_TRUE(popupShown(QStringLiteral("templateDialog")));
    click(QStringLiteral("templateSave"));
    EXPECT_EQ(QuickTemplateStore::load(ownId()), QStringList{QStringLiteral("Xin chào")});
}

TEST_F(MessageActionsDevserverTest, TheDialogsShowTheMessageForwardRemindAndFollowNewReaders)
{
    const QString roomId = sharedRoom("Phòng hộp thoại");
    sharedRoom("Phòng Đích đến");
    const QString eventId = sendOwn(roomId, QStringLiteral("<b>Báo cáo</b> &amp; kế hoạch"));
    show(roomId);
    QSignalSpy told(&ops(), &MessageActionsController::told);
    auto run = [&](const char* action) {
        QMetaObject::invokeMethod(actionsItem(), "run", Q_ARG(QVariant, QString::fromUtf8(action)),
                                  Q_ARG(QVariant, ops().menuFor(eventId)));
        settle();
    };

    run("source");
    ASSERT_TRUE(popupShown(QStringLiteral("eventSourceDialog")));
    EXPECT_EQ(item(QStringLiteral("eventSourceBody"))->property("text").toString(),
              QStringLiteral("<b>Báo cáo</b> &amp; kế hoạch")) << "the raw body";
    EXPECT_EQ(item(QStringLiteral("eventSourceType"))->property("text").toString(), QStringLiteral("Loại: MessageType.text"));
    click(QStringLiteral("eventSourceCopyId"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), eventId);
    EXPECT_EQ(told.last().at(0).toString(), QStringLiteral("Đã sao chép Event ID"));

    run("selectText");
    ASSERT_TRUE(popupShown(QStringLiteral("selectableTextSheet")));
    EXPECT_EQ(item(QStringLiteral("selectableText"))->property("text").toString(), QStringLiteral("Báo cáo & kế hoạch"));
    click(QStringLiteral("selectableTextCopyAll"));
    EXPECT_EQ(told.last().at(0).toString(), QStringLiteral("Đã sao chép toàn bộ tin nhắn"));

    run("forward");
    ASSERT_TRUE(popupShown(QStringLiteral("forwardDialog")));
    item(QStringLiteral("forwardSearch"))->setProperty("text", QStringLiteral("DICH DEN"));
    settle();
    ASSERT_TRUE(shown(item(QStringLiteral("forwardSend_0"))));
    EXPECT_EQ(item(QStringLiteral("forwardSend_1")), nullptr) << "only the matching room";
    item(QStringLiteral("forwardSearch"))->setProperty("text", QStringLiteral("không có"));
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("forwardEmpty"))));
    item(QStringLiteral("forwardSearch"))->setProperty("text", QStringLiteral("đích"));
    settle();
    told.clear();
    click(QStringLiteral("forwardSend_0"));
    ASSERT_TRUE(toldAnything(ops(), told));
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Đã chuyển tiếp tới Phòng Đích đến"));

    run("reminder");
    ASSERT_TRUE(popupShown(QStringLiteral("reminderDialog")));
    const bool beforeFive = QTime::currentTime() < QTime(17, 0);
    EXPECT_EQ(item(QStringLiteral("reminderRow_3")) != nullptr, beforeFive);
    click(QStringLiteral("reminderOwnTime"));
    item(QStringLiteral("reminderDay"))->setProperty("text", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    item(QStringLiteral("reminderTime"))->setProperty("text", QStringLiteral("00:00"));
    told.clear();
    click(QStringLiteral("reminderOwnApply"));
    ASSERT_TRUE(toldAnything(ops(), told));
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Vui lòng chọn thời điểm trong tương lai."));
    run("reminder");
    ASSERT_TRUE(popupShown(QStringLiteral("reminderDialog")));
    told.clear();
    click(QStringLiteral("reminderRow_0"));
    ASSERT_TRUE(toldAnything(ops(), told));
    EXPECT_TRUE(told.at(0).at(0).toString().startsWith(QStringLiteral("⏰ Đã đặt nhắc hẹn tin nhắn lúc ")));

    QMetaObject::invokeMethod(actionsItem(), "openReceipts", Q_ARG(QVariant, eventId));
    settle();
    ASSERT_TRUE(popupShown(QStringLiteral("readReceiptsSheet")));
    EXPECT_TRUE(shown(item(QStringLiteral("readReceiptsNone"))));
    EXPECT_EQ(item(QStringLiteral("readReceiptsSheetTitle"))->property("text").toString(), QStringLiteral("Xác nhận đọc (0)"));
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"read", roomId})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ops().receipts()->readers().size() == 1; }, tessaly::testing::kAwaitCeilingMs)) << "a receipt while the sheet is open";
    settle();
    EXPECT_EQ(item(QStringLiteral("readReceiptsSheetTitle"))->property("text").toString(), QStringLiteral("Xác nhận đọc (1)"));
    EXPECT_TRUE(shown(item(QStringLiteral("readReceiptRow_0"))));
}

TEST_F(MessageActionsDevserverTest, ReadingAloudUsesTheSystemEngineAndTellsWhenThereIsNone)
{
    const QString roomId = sharedRoom("Phòng đọc");
    const QString eventId = sendOwn(roomId, QStringLiteral("Xin chào\nmọi người"));
    MessageActionsController actions;
    actions.setRoomId(roomId);

    EXPECT_EQ(tellsAfter(actions, [&] { actions.reading()->speak(eventId); }).first,
              QStringLiteral("Thiết bị chưa có dịch vụ đọc văn bản. Hãy cài \"Dịch vụ chuyển văn bản thành giọng nói\" "
                             "trong Cài đặt hệ thống."));

    const std::unique_ptr<plugins::TextToSpeechPlugin> engine = plugins::createDesktopTextToSpeech();
    if (!engine->isAvailable())
        GTEST_SKIP() << "no speech engine installed (qt6-speech-flite-plugin)";
    core::MessageSpeechService::instance().setEngine(engine.get());
    speechStarted_ = true;
    const QString spoken = tellsAfter(actions, [&] { actions.reading()->speak(eventId); }).first;
    EXPECT_EQ(spoken, QStringLiteral("🔊 Đang đọc (thiết bị chưa có giọng tiếng Việt): \"Xin chào mọi người\""))
        << "the engine has no Vietnamese voice";
    actions.reading()->stopSpeaking();
}

} // namespace
} // namespace tessaly::features::chat
