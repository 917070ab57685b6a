#include "app/app_root.h"
#include "core/l10n/app_localizations.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/shortcut_bus_provider.h"
#include "features/chat/screens/stranger_banner_texts.h"
#include "features/chat/screens/timeline_list_model.h"
#include "features/chat/screens/timeline_list_rows.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/next_turn.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

TimelineMessage message(const char* id, const char* sender, const QDateTime& at, const QString& body)
{
    TimelineMessage m;
    m.id = QString::fromUtf8(id);
    m.eventId = QString::fromUtf8(id);
    m.senderId = QString::fromUtf8(sender);
    m.senderName = QString::fromUtf8(sender + 1);
    m.body = body;
    m.timestamp = at;
    return m;
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Each piece of the room screen in a shown window; any QML warning fails the test.
class ChatDetailScreenViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    void show(const QString& qml, const QVariantMap& properties = {})
    {
        QQmlComponent component(&view_.engine());
        const QString scene = QStringLiteral("import QtQuick\nimport Tessaly.Widgets\nimport Tessaly.Chat\n") + qml;
        component.setData(scene.toUtf8(), QUrl(QStringLiteral("qrc:/tests/ChatDetailScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            view_.window().grabWindow();
        }
    }
    QQuickItem* item(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* found = tessaly::testing::findItem(root ? root : view_.window().contentItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* found = item(name, root);
        return found ? found->property("text").toString() : QString();
    }
    static bool shown(QQuickItem* target) { return target && target->isVisible() && target->height() > 0; }
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(shown(target));
        tessaly::testing::clickQuickItem(view_.window(), target);
        settle();
    }

    // A list of many rows, far taller than the window.
    void showLongList(TimelineListModel& model, const QString& properties = {})
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 60; ++i)
            longMessages_.push_back(message(("$m" + std::to_string(i)).c_str(), i % 2 ? "@an:hs" : "@binh:hs",
                                            now.addSecs(-60 * i), QStringLiteral("Tin nhắn số ") + QString::number(i)));
        TimelineRowSources sources;
        sources.visible = &longMessages_;
        sources.all = &longMessages_;
        sources.now = now;
        model.setRows(buildTimelineRows(sources, vi_));
        show(QStringLiteral("TimelineView { listState: \"list\"; ") + properties + QStringLiteral(" }"),
             {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    }
    // Presses the middle of the window and moves down by the distance in steps.
    void dragDown(int distance)
    {
        QPoint at(view_.window().width() / 2, view_.window().height() / 3);
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, at);
        for (int moved = 0; moved < distance; moved += 10) {
            at.ry() += 10;
            QTest::mouseMove(&view_.window(), at, 16);
        }
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, at, 16);
        settle();
    }

    const core::L10nVi vi_;
    std::vector<TimelineMessage> longMessages_;
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_{QSize(900, 700)};
    QQuickItem* scene_ = nullptr;
};

TEST_F(ChatDetailScreenViewTest, TheListShowsRowsSeparatorsNoticesAndTheHistoryRow)
{
    const core::L10nVi vi;
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<TimelineMessage> messages = {
        message("$reply", "@binh:hs", now, QStringLiteral("Ổn &amp; chắc")),
        message("$notice", "@binh:hs", now.addSecs(-60), QStringLiteral("<b>Bình</b> đã rời nhóm")),
        message("$first", "@an:hs", now.addSecs(-120), QStringLiteral("Chào <i>bạn</i>")),
    };
    messages[0].replyToEventId = QStringLiteral("$first");
    messages[1].isSystemNotice = true;
    TimelineRowSources sources;
    sources.visible = &messages;
    sources.all = &messages;
    sources.now = now;
    TimelineListModel model;
    model.setRows(buildTimelineRows(sources, vi));

    show(QStringLiteral("TimelineView { listState: \"list\" }"), {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    QSignalSpy older(scene_, SIGNAL(loadOlderRequested()));

    QQuickItem* reply = item(QStringLiteral("timelineRow_$reply"));
    EXPECT_EQ(text(QStringLiteral("bubbleText"), reply), QStringLiteral("Ổn & chắc"));
    EXPECT_TRUE(shown(item(QStringLiteral("replyQuote"), reply)));
    QQuickItem* notice = item(QStringLiteral("timelineRow_$notice"));
    EXPECT_EQ(text(QStringLiteral("noticeText"), notice), QStringLiteral("Bình đã rời nhóm"));
    EXPECT_EQ(item(QStringLiteral("noticeIcon"), notice)->property("name").toString(),
              QStringLiteral("remove_circle_outline"));
    QQuickItem* first = item(QStringLiteral("timelineRow_$first"));
    EXPECT_EQ(text(QStringLiteral("bubbleText"), first), QStringLiteral("Chào bạn"));
    EXPECT_TRUE(text(QStringLiteral("separatorText"), first).startsWith(QStringLiteral("Hôm nay, ")));

    click(item(QStringLiteral("historyLoadPill")));
    EXPECT_EQ(older.count(), 1);
    scene_->setProperty("loadingOlder", true);
    settle();
    EXPECT_EQ(text(QStringLiteral("historyLoadingText")), QStringLiteral("Đang tải tin nhắn cũ hơn..."));
    EXPECT_TRUE(shown(item(QStringLiteral("historyLoadingText"))));
}

TEST_F(ChatDetailScreenViewTest, TheListShowsItsLoadingEmptyAndErrorViews)
{
    TimelineListModel model;
    show(QStringLiteral("TimelineView { listState: \"empty\" }"), {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    EXPECT_TRUE(shown(item(QStringLiteral("timelineEmpty"))));
    EXPECT_FALSE(shown(item(QStringLiteral("timelineLoading"))));

    scene_->setProperty("listState", QStringLiteral("error"));
    scene_->setProperty("errorText", QStringLiteral("Lỗi tải tin nhắn: mất mạng"));
    settle();
    EXPECT_FALSE(shown(item(QStringLiteral("timelineEmpty"))));
    EXPECT_EQ(text(QStringLiteral("timelineErrorText")), QStringLiteral("Lỗi tải tin nhắn: mất mạng"));
    QSignalSpy retried(scene_, SIGNAL(retryRequested()));
    click(item(QStringLiteral("timelineRetry")));
    EXPECT_EQ(retried.count(), 1);

    scene_->setProperty("listState", QStringLiteral("loading"));
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("timelineLoading"))));
}

TEST_F(ChatDetailScreenViewTest, TheBannerShowsBothFormsAndAnswers)
{
    const core::L10nVi vi;
    auto textsOf = [&](bool group) {
        const StrangerBannerTexts texts = strangerBannerTexts(group, QStringLiteral("Dự án"), vi);
        return QVariantMap{{QStringLiteral("heading"), texts.heading},
                           {QStringLiteral("title"), texts.title},
                           {QStringLiteral("body"), texts.body},
                           {QStringLiteral("declineLabel"), texts.declineLabel},
                           {QStringLiteral("acceptLabel"), texts.acceptLabel}};
    };
    show(QStringLiteral("StrangerSafetyBanner { }"),
         {{QStringLiteral("isGroup"), true}, {QStringLiteral("texts"), textsOf(true)}});
    EXPECT_EQ(text(QStringLiteral("bannerHeading")), QStringLiteral("👥 LỜI MỜI THAM GIA NHÓM"));
    EXPECT_EQ(text(QStringLiteral("bannerTitle")), QStringLiteral("Bạn được mời tham gia nhóm \"Dự án\""));
    QSignalSpy accepted(scene_, SIGNAL(acceptRequested()));
    QSignalSpy declined(scene_, SIGNAL(declineRequested()));
    click(item(QStringLiteral("bannerAccept")));
    click(item(QStringLiteral("bannerDecline")));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(declined.count(), 1);

    scene_->setProperty("isGroup", false);
    scene_->setProperty("texts", textsOf(false));
    settle();
    EXPECT_EQ(text(QStringLiteral("bannerDecline")), QStringLiteral("Từ chối & Xóa"));
    EXPECT_TRUE(text(QStringLiteral("bannerBody")).contains(QStringLiteral("mã OTP")));
}

TEST_F(ChatDetailScreenViewTest, TheScreenOfAnUnknownRoomShowsItsFrameWithoutABanner)
{
    show(QStringLiteral("ChatDetailScreen { roomId: \"!nowhere:hs\" }"));
    EXPECT_TRUE(shown(item(QStringLiteral("chatHeader"))));
    EXPECT_TRUE(shown(item(QStringLiteral("timelineView"))));
    EXPECT_FALSE(shown(item(QStringLiteral("strangerSafetyBanner"))));
    EXPECT_FALSE(shown(item(QStringLiteral("jumpToNewestChip"))));
    EXPECT_FALSE(shown(item(QStringLiteral("threadReplyPill"))));
    EXPECT_FALSE(shown(item(QStringLiteral("locatingRow"))));
    EXPECT_FALSE(shown(item(QStringLiteral("chatVaultFilterBar"))));
    // The composer is there; the typing row takes no room while nobody types.
    EXPECT_TRUE(shown(item(QStringLiteral("chatComposerFooter"))));
    EXPECT_GT(item(QStringLiteral("footerSlot"))->height(), 0);
    EXPECT_EQ(item(QStringLiteral("typingRowSlot"))->height(), 0);
    EXPECT_FALSE(shown(item(QStringLiteral("chatReplyBar"))));
    EXPECT_FALSE(shown(item(QStringLiteral("chatEditBar"))));
    auto* controller = scene_->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->property("jumpChipText").toString(), QStringLiteral("Mới nhất"));
    EXPECT_FALSE(controller->property("isSelfChat").toBool());
    EXPECT_FALSE(controller->property("isInvite").toBool());
}

TEST_F(ChatDetailScreenViewTest, OpeningFocusesTheComposerUnlessTheUserTypesElsewhereAndTheShortcutFocusesIt)
{
    // Opened while another field has the focus: it keeps it.
    show(QStringLiteral("Item { TextInput { objectName: \"otherField\"; width: 200; height: 30;"
                        " focus: true }\n"
                        "ChatDetailScreen { y: 40; width: parent.width; height: parent.height - 40;"
                        " roomId: \"!nowhere:hs\" } }"));
    QQuickItem* other = item(QStringLiteral("otherField"));
    QQuickItem* composer = item(QStringLiteral("chatComposerField"));
    ASSERT_TRUE(other && composer);
    EXPECT_TRUE(other->hasActiveFocus());
    EXPECT_FALSE(composer->hasActiveFocus());

    // The frame's shortcut for this room, or for any room, takes it to the composer.
    core::ChatShortcutBus& bus = providers_.read(core::chatShortcutBusProvider);
    bus.dispatch(core::ChatShortcutAction::focusComposer, QStringLiteral("!elsewhere:hs"));
    tessaly::testing::runQueuedCalls();
    settle();
    EXPECT_TRUE(other->hasActiveFocus());
    bus.dispatch(core::ChatShortcutAction::focusComposer);
    tessaly::testing::runQueuedCalls();
    settle();
    EXPECT_TRUE(composer->hasActiveFocus());
    delete scene_;
    scene_ = nullptr;

    // Nothing else typing: the composer takes the focus.
    show(QStringLiteral("ChatDetailScreen { roomId: \"!nowhere:hs\" }"));
    composer = item(QStringLiteral("chatComposerField"));
    ASSERT_TRUE(composer);
    EXPECT_TRUE(composer->hasActiveFocus());
}

TEST_F(ChatDetailScreenViewTest, RowsChangingUnderAScrolledListKeepTheRowsInView)
{
    TimelineListModel model;
    showLongList(model);
    QQuickItem* list = item(QStringLiteral("timelineList"));
    ASSERT_TRUE(list);
    list->setProperty("contentY", list->property("contentY").toReal() - 400);
    settle();
    ASSERT_GT(scene_->property("offsetFromNewest").toReal(), 300) << "away from the newest end";
    auto topOf = [&](const char* rowKey) {
        QQuickItem* row = item(QStringLiteral("timelineRow_") + QString::fromUtf8(rowKey));
        return row ? row->mapToItem(nullptr, QPointF(0, 0)).y() : -1.0;
    };
    const double before = topOf("$m10");
    ASSERT_GT(before, 0) << "the row is in view";

    // A new message at the newest end and a taller one among those shown.
    const QDateTime now = QDateTime::currentDateTime();
    longMessages_.insert(longMessages_.begin(), message("$new", "@an:hs", now.addSecs(30), QStringLiteral("Mới đến")));
    longMessages_[6].body = QStringLiteral("Dài hơn\nhai dòng\nba dòng\nbốn dòng");
    TimelineRowSources sources;
    sources.visible = &longMessages_;
    sources.all = &longMessages_;
    sources.now = now;
    QMetaObject::invokeMethod(scene_, "captureAnchor");
    model.setRows(buildTimelineRows(sources, vi_));
    QMetaObject::invokeMethod(scene_, "restoreAnchor");
    settle();
    EXPECT_NEAR(topOf("$m10"), before, 0.5);
}

TEST_F(ChatDetailScreenViewTest, TheListReturnsToTheSavedOffsetOnce)
{
    TimelineListModel model;
    showLongList(model);
    QSignalSpy restored(scene_, SIGNAL(restoreDone()));
    scene_->setProperty("restoreOffset", 600);
    ASSERT_TRUE(restored.wait(2000));
    settle();
    EXPECT_NEAR(scene_->property("offsetFromNewest").toReal(), 600, 1);
    EXPECT_EQ(restored.count(), 1);
}

TEST_F(ChatDetailScreenViewTest, PullingPastTheOldestEndLoadsOlderHistory)
{
    TimelineListModel model;
    showLongList(model);
    QSignalSpy older(scene_, SIGNAL(loadOlderRequested()));
    QQuickItem* list = item(QStringLiteral("timelineList"));
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    older.clear();

    // A short pull springs back without loading.
    dragDown(50);
    QTest::qWait(600);
    EXPECT_EQ(older.count(), 0);
    dragDown(200);
    EXPECT_EQ(older.count(), 1);
}

TEST_F(ChatDetailScreenViewTest, TheCustomWallpaperIsClampedAndBlurredWhenAsked)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    core::AppearanceSettings settings;
    settings.chatWallpaperId = QStringLiteral("custom");
    settings.customWallpaperBase64 = QString::fromLatin1(pngOf(picture).toBase64());
    settings.customWallpaperOpacity = 0;
    settings.customWallpaperBlur = 0;
    auto& appearance = providers_.read(core::appearanceSettingsProvider);
    tessaly::testing::awaitTask(appearance.update(settings));
    // The screen's background as its controller feeds it.
    show(QStringLiteral("Item { ChatDetailController { id: chat; roomId: \"!nowhere:hs\" } "
                        "ChatBackground { anchors.fill: parent; settings: chat.appearance } }"));
    EXPECT_DOUBLE_EQ(item(QStringLiteral("customWallpaper"))->opacity(), 0.05);
    EXPECT_FALSE(item(QStringLiteral("wallpaperBlur"))->property("active").toBool());

    settings.customWallpaperOpacity = 3;
    settings.customWallpaperBlur = 6;
    tessaly::testing::awaitTask(appearance.update(settings));
    settle();
    EXPECT_DOUBLE_EQ(item(QStringLiteral("customWallpaper"))->opacity(), 1);
    QQuickItem* blur = item(QStringLiteral("wallpaperBlur"));
    ASSERT_TRUE(blur->property("active").toBool());
    auto* effect = blur->property("item").value<QQuickItem*>();
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->property("deviation").toReal(), 6);
}

TEST_F(ChatDetailScreenViewTest, TheBlurSoftensTheWallpapersEdges)
{
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 100, 200, Qt::black);
    const QString source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(picture).toBase64());
    auto edgePixel = [&](double sigma) {
        show(QStringLiteral("ChatBackground { width: 200; height: 200 }"),
             {{QStringLiteral("settings"), QVariantMap{{QStringLiteral("customSource"), source},
                                                        {QStringLiteral("customOpacity"), 1.0},
                                                        {QStringLiteral("customBlur"), sigma}}}});
        scene_->setSize(QSizeF(200, 200));
        // Image.Ready: the picture is decoded off the UI thread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("customWallpaper"))->property("status").toInt() == 1; }));
        settle();
        const QImage shot = view_.window().grabWindow();
        delete scene_;
        scene_ = nullptr;
        return qGray(shot.pixel(97, 100));
    };
    EXPECT_LT(edgePixel(0), 10);
    EXPECT_GT(edgePixel(8), 40);
}

} // namespace
} // namespace tessaly::features::chat
