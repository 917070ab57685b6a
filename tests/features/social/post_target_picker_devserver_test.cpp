/*
 * Checks against a real homeserver that the post target sheet offers an admins-only place from
 * power level 50 and not at 49. A second Matrix user creates the rooms and sets our level, and the
 * sheet is opened anew for each reading. Pages and group walls get a test each, both with a room
 * open to members as a control, which shows that the list was loaded when the restricted room is
 * absent.
 */
#include "tests/core/social/social_actions_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;

// The post target sheet over our session on the devserver, with pages a
// matrix-nio colleague owns and our power level in them set by him.
class PostTargetPickerDevserverTest : public chat::QmlSceneFixtureOver<core::SocialActionsDevserverTest> {
protected:
    PostTargetPickerDevserverTest() : chat::QmlSceneFixtureOver<core::SocialActionsDevserverTest>({720, 900}) {}

    void SetUp() override
    {
        chat::QmlSceneFixtureOver<core::SocialActionsDevserverTest>::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // asked for here before the session is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        (void)rooms();
        show(u"import QtQuick.Controls\nimport Tessaly.Social\nItem { anchors.fill: parent; PostTargetPickerSheet {} }"_s);
    }
    // The room ids of the pages or group walls the sheet offers.
    // A shot of the open sheet is saved under the name when one is given.
    QStringList offered(const char* list, const QString& shot = QString())
    {
        // The list name is the controller property to read, "pages" or "groups". The sheet is
        // opened with an empty room id, read while open and closed again, so the next call starts
        // from a closed sheet.
        QObject* sheet = popup(u"postTargetPicker"_s);
        QMetaObject::invokeMethod(sheet, "openFor", Q_ARG(QVariant, QString()));
        settle();
        QStringList ids;
        for (const QVariant& row : sheet->findChild<QObject*>(u"postTargetController"_s)->property(list).toList())
            ids << row.toMap().value(u"roomId"_s).toString();
        if (!shot.isEmpty())
            shoot(shot);
        QMetaObject::invokeMethod(sheet, "close");
        settle();
        return ids;
    }
};

TEST_F(PostTargetPickerDevserverTest, AnAdminsOnlyPageIsOfferedOnlyFromPowerLevelFifty)
{
    const QString announcements = peerPage(49, {{"posting_mode", "ADMINS_ONLY"}, {"category", "ANNOUNCEMENT"}});
    const QString everyone = peerPage(0, {{"posting_mode", "ALL_MEMBERS"}});
    // Waits until our client has synced its membership; before that the open page could be absent
    // for that reason alone.
    ASSERT_TRUE(clientSees(everyone, [](const platform::matrix::Room& room) { return room.membership() == "join"; }));
    EXPECT_EQ(offered("pages"), QStringList{everyone});

    setLevel(announcements, 50);
    // A page the user administers comes first.
    EXPECT_EQ(offered("pages", u"post_target_picker_devserver"_s), (QStringList{announcements, everyone}));
}

TEST_F(PostTargetPickerDevserverTest, AnAdminsOnlyGroupWallIsOfferedOnlyFromPowerLevelFiftyAndAnOpenOneToAMember)
{
    // "$0" stands for the room made by the first step. The plan yields an id per step, so the
    // rooms are at 0 and 2, and 1 belongs to the config event.
    const Json plan = Json::array({
        {{"create", "Nhóm Kế toán"}, {"invite", own.toStdString()}},
        {{"room", "$0"}, {"type", "app.social.page.config"}, {"state_key", ""}, {"content", {{"posting_mode", "ADMINS_ONLY"}}}},
        {{"create", "Nhóm Bóng đá"}, {"invite", own.toStdString()}},
    });
    const QStringList ids = peerPlays({}, plan);
    ASSERT_EQ(ids.size(), 3);
    const QString announcements = ids.at(0);
    const QString football = ids.at(2);
    // The plan only invites us, so both invitations are accepted here before any level is tested.
    for (const QString& wall : {announcements, football})
        awaitTask(client().api()->join(wall.toStdString()));
    setLevel(announcements, 49);
    ASSERT_TRUE(clientSees(football, [](const platform::matrix::Room& room) { return room.membership() == "join"; }));
    // Checked with contains and not as a whole list, so further groups of the session do not
    // matter.
    QStringList walls = offered("groups");
    EXPECT_TRUE(walls.contains(football));
    EXPECT_FALSE(walls.contains(announcements));

    setLevel(announcements, 50);
    walls = offered("groups");
    EXPECT_TRUE(walls.contains(football));
    EXPECT_TRUE(walls.contains(announcements));
}

} // namespace
} // namespace tessaly::features::social
