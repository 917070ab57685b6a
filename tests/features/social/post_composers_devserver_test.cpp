/*
 * Publishes an event and a survey from their pages to a running devserver and follows both posts
 * to a second account. The ids returned by publishing tie the stages together: they pick the raw
 * events out of the room, load the posts for the colleague and name the targets of the colleague's
 * reactions. Everything sits in one test because each stage needs what the one before left on the
 * server. Page changes, syncs and server reads take their own time, so they are awaited or asked
 * for repeatedly.
 */
#include "core/social/feed/feed_notifier.h"
#include "platform/matrix/matrix_api.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QTest>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;

// The event and survey pages over our account on the devserver; matrix-nio reads the
// posts back as the server holds them, and a second account of ours sees them on a card.
class PostComposersDevserverTest : public chat::QmlSceneFixtureOver<core::SocialDevserverTest> {
protected:
    PostComposersDevserverTest() : chat::QmlSceneFixtureOver<core::SocialDevserverTest>({900, 1300}) {}

    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    // The scene's root is the snack bar host itself, so a page must have been shown before this is
    // read.
    QString snackBar() const { return scene_->property("message").toString(); }
    void showPage(const QString& screen)
    {
        // The old page is removed before the next is built. Both pages carry the name "composer",
        // so a page left behind could be found in place of the new one.
        delete scene_;
        scene_ = nullptr;
        show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n%1 { objectName: \"composer\"; anchors.fill: parent } }"_s
                 .arg(screen));
    }
    QObject* composer() { return item(u"composer"_s)->property("controller").value<QObject*>(); }
    void type(const QString& field, const QString& text)
    {
        // The text is set as a property instead of typed key by key; settling lets the page take
        // it over before the next step.
        item(field)->setProperty("text", text);
        settle();
    }
    // Publishes the page's form; the id of the post it put first in the feed.
    QString publishAndAwait(const QString& button, const QString& success)
    {
        // The size is taken before the click, so the check below proves that publishing added
        // exactly one post.
        const qsizetype before = feed().state().posts.size();
        click(item(button));
        // Checks here do not stop the function, since googletest's ASSERT macros cannot be used
        // where a value is returned. After a failure an empty feed yields an empty id, which the
        // caller's test for a leading "$" then catches.
        EXPECT_TRUE(until([&] { return snackBar() == success; })) << snackBar().toStdString();
        EXPECT_EQ(feed().state().posts.size(), before + 1);
        return feed().state().posts.isEmpty() ? QString() : feed().state().posts.front().id();
    }
    // The post event of that id in the room, as nio signed in as us got it from the server.
    Json serverPost(const std::string& roomId, const QString& eventId)
    {
        const Json events = nioAsMe({"dump", QString::fromStdString(roomId)});
        // A dump that is not an array is treated as an empty one, so it ends in the failure below
        // and not in an exception.
        for (const Json& event : events.is_array() ? events : Json::array()) {
            if (event.value("event_id", "") == eventId.toStdString())
                return event;
        }
        // The failure is recorded, yet an empty object is returned, because the callers go on to
        // call value(), which throws on anything that is not an object.
        ADD_FAILURE() << "the server holds no event " << eventId.toStdString() << " in " << roomId;
        return Json::object();
    }
};

TEST_F(PostComposersDevserverTest, TheEventAndTheSurveyReachTheServerWithTheirRecordsAndAColleagueAnswersOnTheCard)
{
    // A fatal failure inside a helper only leaves that helper; this macro makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(showPage(u"CreateEventScreen"_s));
    type(u"eventTitleField"_s, u"Tất niên 2026"_s);
    type(u"eventPlaceField"_s, u"Sảnh tầng 5"_s);
    type(u"eventDetailsField"_s, u"Bốc thăm trúng thưởng"_s);
    // The page picks the dates itself, so the expected text is built from what it shows, before
    // the next showPage() deletes it. The test never sets a time: 09:00 and 11:00 are what the
    // form starts with.
    const QString startDay = composer()->property("startDay").toString();
    const QString when = composer()->property("startDateText").toString() + u" lúc 09:00 -> "_s
                         + composer()->property("endDateText").toString() + u" lúc 11:00"_s;
    const QString eventId = publishAndAwait(u"eventPublish"_s, u"✅ Đã tạo sự kiện \"Tất niên 2026\" trên Bảng tin!"_s);
    // Matrix event ids begin with "$", so this tells a server id from an empty one. It stops the
    // test because the id is needed in every later stage.
    ASSERT_TRUE(eventId.startsWith(u'$')) << eventId.toStdString();

    ASSERT_NO_FATAL_FAILURE(showPage(u"CreateSurveyScreen"_s));
    type(u"surveyQuestionField"_s, u"Món chính?"_s);
    type(u"surveyOptionField_0"_s, u"Lẩu"_s);
    type(u"surveyOptionField_1"_s, u"Nướng"_s);
    const QString surveyId = publishAndAwait(u"surveyPublish"_s, u"✅ Đã đăng khảo sát lên Bảng tin thành công!"_s);
    ASSERT_TRUE(surveyId.startsWith(u'$')) << surveyId.toStdString();

    // Both went to our public wall, read back raw from the server.
    const std::string wall = recorded("public_room_id");
    ASSERT_FALSE(wall.empty());
    const Json event = serverPost(wall, eventId);
    // Each lookup falls back to an empty object, so a missing level shows up as a failed
    // comparison below and not as an exception halfway down.
    const Json eventPost = event.value("content", Json::object()).value("im.veska.post", Json::object());
    // The whole record is compared, so an extra or missing key fails too. With ordered_json the
    // order of the keys also counts.
    EXPECT_EQ(eventPost.value("event_info", Json()),
              Json({{"title", "Tất niên 2026"},
                    {"dateIso", startDay.toStdString()},
                    {"timeText", when.toStdString()},
                    {"location", "Sảnh tầng 5"},
                    {"description", "Bốc thăm trúng thưởng"},
                    {"goingUserIds", Json::array()},
                    {"interestedUserIds", Json::array()}}))
        << eventPost.dump();
    EXPECT_EQ(eventPost.value("feeling", Json()), "📅 Tổ chức sự kiện");
    // The place is stored twice, inside the event record and on the post itself, and both are
    // checked.
    EXPECT_EQ(eventPost.value("location", Json()), "Sảnh tầng 5");
    EXPECT_EQ(eventPost.value("hashtags", Json()), Json({"#Event", "#NoiBo"}));
    EXPECT_EQ(eventPost.value("visibility", Json()), "PUBLIC");
    // Only the start of the text is compared: the feeling, an empty line, then the headline with
    // the title.
    EXPECT_TRUE(QString::fromStdString(eventPost.value("content", "")).startsWith(u"📅 Tổ chức sự kiện\n\n📅 [SỰ KIỆN NỘI BỘ] Tất niên 2026"_s));

    const Json survey = serverPost(wall, surveyId);
    const Json surveyPost = survey.value("content", Json::object()).value("im.veska.post", Json::object());
    // votesByOption must be an empty object at this point, since the colleague votes only later.
    EXPECT_EQ(surveyPost.value("poll", Json()),
              Json({{"question", "Món chính?"}, {"options", {"Lẩu", "Nướng"}}, {"votesByOption", Json::object()},
                    {"allowMultiple", false}}))
        << surveyPost.dump();
    EXPECT_EQ(surveyPost.value("feeling", Json()), "📊 Mở khảo sát ý kiến");
    EXPECT_EQ(surveyPost.value("hashtags", Json()), Json({"#KhaoSat", "#BieuQuyet"}));
    EXPECT_TRUE(QString::fromStdString(surveyPost.value("content", "")).startsWith(u"📊 Mở khảo sát ý kiến\n\n📊 [KHẢO SÁT Ý KIẾN] Món chính?"_s));

    // A colleague signs in here, joins the public wall and opens both posts on cards.
    delete scene_;
    // The scene is gone before the logout, so no page of the first account is on screen while the
    // session changes hands.
    scene_ = nullptr;
    awaitTask(session().logout());
    ASSERT_NO_FATAL_FAILURE(signIn(tessaly::testing::uniqueLocalpart("lan")));
    social().resetForNewAccount();
    // The join goes out for whoever is signed in, so it has to follow the colleague's sign-in.
    awaitTask(client().api()->join(wall));
    // The answer to a join does not yet make the room known here; it arrives with a sync, so the
    // lookup is repeated until the room is found.
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                            [&] { return client().getRoomById(wall).has_value(); }));
    for (const QString& postId : {eventId, surveyId}) {
        // The cards below receive only a post id, so both posts are loaded into the feed first. A
        // post that cannot be resolved ends the test here, with its id in the message.
        const core::ResolvedSocialPost resolved = awaitTask(feed().ensurePostLoaded(postId, QString::fromStdString(wall)));
        ASSERT_TRUE(resolved.post.has_value()) << postId.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\nColumn { width: parent.width\n"
                                 "PostCard { objectName: \"eventCard\"; width: parent.width; postId: \"%1\" }\n"
                                 "PostCard { objectName: \"surveyCard\"; width: parent.width; postId: \"%2\" } } }"_s
                                     .arg(eventId, surveyId)));
    // Every lookup from here on names its card, so a check meant for one post cannot be met by an
    // item of the other.
    QQuickItem* eventCard = item(u"eventCard"_s);
    QQuickItem* surveyCard = item(u"surveyCard"_s);
    ASSERT_TRUE(eventCard && surveyCard);
    EXPECT_EQ(text(u"eventTitle"_s, eventCard), u"Tất niên 2026"_s);
    EXPECT_EQ(text(u"eventWhen"_s, eventCard), when);
    EXPECT_EQ(text(u"eventLocation"_s, eventCard), u"Sảnh tầng 5"_s);
    // The label offers to join and both counts are 0, which gives the later change to "Sẽ tham
    // gia" a known starting point.
    EXPECT_EQ(text(u"eventGoing"_s, eventCard), u"Tham gia"_s);
    EXPECT_EQ(text(u"eventSummary"_s, eventCard), u"✅ 0 Tham gia  •  ⭐ 0 Quan tâm"_s);
    EXPECT_EQ(text(u"pollQuestion"_s, surveyCard), u"Món chính?"_s);
    EXPECT_EQ(text(u"pollResult_0"_s, surveyCard), u"0% (0)"_s);
    EXPECT_EQ(text(u"pollResult_1"_s, surveyCard), u"0% (0)"_s);
    EXPECT_EQ(text(u"pollFooter"_s, surveyCard), u"Tổng cộng 0 lượt bình chọn • Chạm vào phương án để bình chọn"_s);

    // The colleague's answer and vote show at once on the cards.
    click(item(u"eventGoing"_s, eventCard));
    EXPECT_TRUE(until([&] { return text(u"eventGoing"_s, eventCard) == u"Sẽ tham gia"_s; }));
    click(item(u"pollOption_1"_s, surveyCard));
    // One vote out of one gives "100% (1)" where "0% (0)" stood before.
    EXPECT_TRUE(until([&] { return text(u"pollResult_1"_s, surveyCard) == u"100% (1)"_s; }));
    // Both reached the server as the colleague's annotations of the posts.
    const auto annotates = [](const Json& events, const QString& target, const QString& key) {
        for (const Json& event : events.is_array() ? events : Json::array()) {
            const Json relation = event.value("content", Json::object()).value("m.relates_to", Json::object());
            if (event.value("type", "") == "m.reaction" && relation.value("event_id", "") == target.toStdString()
                && relation.value("key", "") == key.toStdString())
                return true;
        }
        return false;
    };
    // The cards may change before the server has the reactions, so the room is dumped afresh on
    // each try until both are found in the same dump.
    EXPECT_TRUE(askedUntil([&] {
        const Json events = nioAsMe({"dump", QString::fromStdString(wall)});
        // The expected keys come from the service's own builders. Options count from 0, so 1 is
        // "Nướng", the option clicked above.
        return annotates(events, eventId, core::MatrixSocialService::buildEventRsvpKey(u"going"_s))
               && annotates(events, surveyId, core::MatrixSocialService::buildPollVoteKey(1));
    }));
}

} // namespace
} // namespace tessaly::features::social
