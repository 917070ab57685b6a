#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/list_view_lines.h"
#include "tests/support/quick_items.h"

#include <QJSValue>

namespace tessaly::features::chat {
namespace {

using namespace Qt::StringLiterals;

// The room tools' views over stand-in controllers whose state the tests set.
class ChatRoomToolsViewTest : public QmlSceneFixture {
protected:
    // The scene's size limits how many list lines are in sight at once; the tests with 500 entries
    // rely on it when they expect fewer than 100 lines to be made.
    ChatRoomToolsViewTest() : QmlSceneFixture({900, 760}) {}

    // A QML "var" property that holds a script array reaches C++ wrapped in a QJSValue, on which
    // toList() and toStringList() would find nothing useful. Unwrapping it first lets the tests
    // compare it with ordinary Qt lists; other values come back with the same content.
    QVariant plain(const char* object, const char* property)
    {
        const QVariant value = fake(object)->property(property);
        return value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    }
    // Reads the control's own text property, so it suits buttons and tabs, while plain labels go
    // through text().
    QString buttonText(const QString& name) { return item(name)->property("text").toString(); }
    // Popups open once the scene is in the window.
    void open(const char* popup, const QVariant& argument = {})
    {
        // An argument is handed over as a QVariant because that is the type Qt gives an untyped
        // parameter of a QML function; a call with another type would not be matched. Without an
        // argument, the popup named "sheet" is opened with open() and the others with show(). The
        // string_view makes this a comparison of the characters and not of two pointers.
        if (argument.isValid())
            QMetaObject::invokeMethod(fake(popup), "show", Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(fake(popup), popup == std::string_view("sheet") ? "open" : "show");
        // Callers look for the popup's items straight after this returns, so the scene has to
        // settle here first.
        settle();
    }
};

// selectedCount and offersSuggestion are bindings, so replacing selectedRows alone is enough to
// move the captions, the button's count and the offer of a name. create() only records the width
// it was given and does not switch "creating" on; a test sets that state itself. choosePublic()
// turns encryption off, and choosePrivate() does not turn it on again.
const QString kCreateGroupFake = uR"qml(
Item {
    QtObject {
        id: fake
        objectName: "fake"
        property string name
        property string topic
        property string searchText
        property bool isPublic: false
        property bool encrypted: false
        property bool searching: false
        property bool creating: false
        property string searchError
        property string avatarSource
        property var selectedRows: []
        property var candidateRows: [
            {userId: "@an:hs", name: "An Nguyễn", avatarUrl: "", inactive: false, selected: false},
            {userId: "@binh:hs", name: "Bình Trần", avatarUrl: "", inactive: true, selected: false}]
        property int selectedCount: selectedRows.length
        property bool offersSuggestion: name.trim() === "" && selectedCount > 0
        property var toggled: []
        property var created: []
        signal feedback(string text, int durationMs)
        signal nameMissing(bool offerSuggestion)
        signal created(string roomId, string name, bool desktopLayout)
        function choosePublic() { isPublic = true; encrypted = false }
        function choosePrivate() { isPublic = false }
        function toggleEncrypted() { encrypted = !encrypted }
        function toggleContact(userId) { toggled = toggled.concat([userId]) }
        function removeSelected(userId) {}
        function clearSelection() { selectedRows = [] }
        function suggestedName() { return "Nhóm: An" }
        function pickAvatar() {}
        function removeAvatar() {}
        function create(width, height) { created = created.concat([width]) }
    }
    CreateGroupScreen { anchors.fill: parent; controller: fake }
}
)qml"_s;

// Walks through the form in the order a user would: the kind of group, the people, the name, then
// the creation. Each part starts from the state the one before left, so steps can't be moved
// freely.
TEST_F(ChatRoomToolsViewTest, TheGroupFormFollowsItsKindSelectionAndCreation)
{
    show(kCreateGroupFake);
    EXPECT_EQ(text(u"createGroupSubtitle"_s), u"Đặt tên nhóm và chọn đồng nghiệp tham gia"_s);
    EXPECT_EQ(text(u"createGroupListCaption"_s), u"Danh bạ đồng nghiệp (2)"_s);
    EXPECT_TRUE(shown(item(u"createGroupEncryption"_s))) << "a private group offers encryption";
    EXPECT_FALSE(item(u"createGroupEncryption"_s)->property("checked").toBool());
    EXPECT_FALSE(shown(item(u"createGroupSuggest"_s)));
    EXPECT_EQ(text(u"createGroupCandidateDetail"_s, item(u"createGroupCandidate_1"_s)), u"Không hoạt động"_s);
    EXPECT_FALSE(shown(item(u"createGroupCandidateCheck"_s, item(u"createGroupCandidate_1"_s))));
    EXPECT_EQ(buttonText(u"createGroupFab"_s), u"👥 Tạo nhóm"_s);

    click(item(u"createGroupPublic"_s));
    EXPECT_FALSE(shown(item(u"createGroupEncryption"_s))) << "a public group is never encrypted";
    // Back on private the encryption switch can be seen again and is still off, as going public
    // and back must not turn it on.
    click(item(u"createGroupPrivate"_s));
    EXPECT_FALSE(item(u"createGroupEncryption"_s)->property("checked").toBool());

    set("fake", "selectedRows", QVariantList{QVariantMap{{"userId", "@an:hs"}, {"name", "An Nguyễn"}, {"avatarUrl", ""}}});
    // One person is now selected, and the subtitle, the caption and the button must all give the
    // same number.
    EXPECT_EQ(text(u"createGroupSubtitle"_s), u"Đã chọn 1 thành viên"_s);
    EXPECT_EQ(text(u"createGroupSelectedCaption"_s), u"Thành viên đã chọn (1)"_s);
    EXPECT_EQ(buttonText(u"createGroupFab"_s), u"👥 Tạo nhóm (1)"_s);
    // Stops the test if the offer is missing, because the next step clicks on it.
    ASSERT_TRUE(shown(item(u"createGroupSuggest"_s))) << "an empty name with someone picked offers a name";
    click(item(u"createGroupSuggest"_s));
    EXPECT_EQ(item(u"createGroupName"_s)->property("text").toString(), u"Nhóm: An"_s);
    EXPECT_FALSE(shown(item(u"createGroupSuggest"_s)));
    EXPECT_TRUE(shown(item(u"createGroupClearName"_s)));
    shoot(u"create_group_form"_s);

    click(item(u"createGroupFab"_s));
    // The list gets one entry for each call of create(), so its size says that one click made one
    // call.
    EXPECT_EQ(plain("fake", "created").toList().size(), 1);
    set("fake", "creating", true);
    EXPECT_EQ(buttonText(u"createGroupFab"_s), u"Đang tạo nhóm..."_s);
    EXPECT_EQ(buttonText(u"createGroupHeaderButton"_s), u"Đang tạo..."_s);
    // The fields, the way back, the people and the button itself are locked together. If the
    // button stayed enabled, a second tap could start another creation, and the other controls
    // could change a group that is already being made.
    for (const QString& name : {u"createGroupName"_s, u"createGroupTopic"_s, u"createGroupPublic"_s,
                                u"createGroupBack"_s, u"createGroupCandidate_0"_s, u"createGroupFab"_s})
        EXPECT_FALSE(item(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(item(u"createGroupSearch"_s)->isEnabled()) << "the search stays usable while creating";
}

// Without candidates the list has to explain itself: one text when nothing was searched, another
// that quotes the query when a search found nobody.
TEST_F(ChatRoomToolsViewTest, TheGroupListSaysWhatASearchFoundOrWhyNot)
{
    show(kCreateGroupFake);
    set("fake", "candidateRows", QVariantList());
    EXPECT_EQ(text(u"createGroupEmptyText"_s), u"Chưa có danh sách đồng nghiệp"_s);
    item(u"createGroupSearch"_s)->setProperty("text", u"xyz"_s);
    set("fake", "searchError", u"máy chủ bận"_s);
    // The query in the text comes from the search field. The server's error is shown as an extra
    // line and does not replace the explanation.
    EXPECT_EQ(text(u"createGroupEmptyText"_s), u"Không tìm thấy đồng nghiệp phù hợp với \"xyz\""_s);
    EXPECT_EQ(text(u"createGroupSearchError"_s), u"Chi tiết: máy chủ bận"_s);
    shoot(u"create_group_empty_search"_s);
}

// offersTypedAccount is a binding on searchText: false for blanks and for exactly "@lan:hs", true
// for anything else. selectTypedAccount() merely emits searchCleared(), so emptying the field is
// left to the dialog. inviteSelected() counts its calls and finishes nothing; the test emits
// invited() when it wants an outcome.
const QString kAddMemberFake = uR"qml(
Item {
    id: host
    QtObject {
        id: fake
        objectName: "fake"
        property string searchText
        property var shownRows: [
            {userId: "@lan:hs", name: "Lan", avatarUrl: "", member: false, selected: true},
            {userId: "@minh:hs", name: "Minh", avatarUrl: "", member: true, selected: false}]
        property var selectedRows: [{userId: "@lan:hs", name: "Lan", avatarUrl: ""}]
        property int selectedCount: selectedRows.length
        property bool offersTypedAccount: searchText.trim() !== "" && searchText.trim() !== "@lan:hs"
        property bool inviting: false
        property var invitedCalls: 0
        signal searchCleared()
        signal invited(int succeeded, var failedNames)
        function reload() {}
        function toggle(userId) {}
        function removeSelected(userId) {}
        function selectTypedAccount() { searchCleared() }
        function inviteSelected() { invitedCalls = invitedCalls + 1 }
    }
    SmartAddMemberDialog { id: dialog; objectName: "dialog"; controller: fake; feedbackContext: host }
}
)qml"_s;

// Covers one whole visit to the dialog: the rows, the typed account, the invitation and its
// outcome.
TEST_F(ChatRoomToolsViewTest, TheAddMemberDialogOffersPeopleTheTypedAccountAndOneInvite)
{
    show(kAddMemberFake);
    open("dialog");
    EXPECT_EQ(text(u"smartAddMemberTitle"_s), u"Thêm thành viên mới"_s);
    EXPECT_EQ(buttonText(u"smartAddMemberInvite"_s), u"Mời vào phòng (1)"_s);
    EXPECT_TRUE(shown(item(u"smartAddMemberChips"_s)));
    // Row 1 is Minh, who is already in the room: he gets a label in place of the check mark, so he
    // is listed but not offered for an invitation.
    EXPECT_TRUE(shown(item(u"smartAddMemberRowMember"_s, item(u"smartAddMemberRow_1"_s))));
    EXPECT_FALSE(shown(item(u"smartAddMemberRowCheck"_s, item(u"smartAddMemberRow_1"_s))));
    EXPECT_FALSE(shown(item(u"smartAddMemberTyped"_s)));

    item(u"smartAddMemberSearch"_s)->setProperty("text", u"nv123"_s);
    settle();
    ASSERT_TRUE(shown(item(u"smartAddMemberTyped"_s)));
    EXPECT_EQ(text(u"smartAddMemberTypedText"_s), u"Mời tài khoản: \"nv123\""_s);
    shoot(u"add_member_dialog"_s);
    // The click runs through selectTypedAccount() and its searchCleared() signal, and the dialog
    // answers by emptying the field.
    click(item(u"smartAddMemberTyped"_s));
    EXPECT_EQ(item(u"smartAddMemberSearch"_s)->property("text").toString(), QString()) << "the search is cleared";
    item(u"smartAddMemberSearch"_s)->setProperty("text", u"@lan:hs"_s);
    settle();
    EXPECT_FALSE(shown(item(u"smartAddMemberTyped"_s))) << "a listed person's exact id hides the row";

    click(item(u"smartAddMemberInvite"_s));
    EXPECT_EQ(plain("fake", "invitedCalls").toInt(), 1);
    set("fake", "inviting", true);
    // While the invitations are on their way, neither a second invite nor a cancel can be pressed.
    EXPECT_FALSE(item(u"smartAddMemberInvite"_s)->isEnabled());
    EXPECT_FALSE(item(u"smartAddMemberCancel"_s)->isEnabled());
    set("fake", "inviting", false);
    // Reports two successes and one failed name; the dialog closes even though not everyone was
    // invited. The second parameter is declared as "var", so the string list needs the extra
    // QVariant around it to match the signal.
    QMetaObject::invokeMethod(fake("fake"), "invited", Q_ARG(int, 2), Q_ARG(QVariant, QVariant(QStringList{u"Hà"_s})));
    settle();
    EXPECT_FALSE(fake("dialog")->property("opened").toBool()) << "the outcome closes the dialog";
}

// Hundreds chosen: the chips in sight are made, and the row scrolls to the last.
TEST_F(ChatRoomToolsViewTest, TheAddMemberDialogMakesOnlyTheChipsOfTheChosenInSight)
{
    show(kAddMemberFake);
    open("dialog");
    QVariantList chosen;
    // Numbers the people from 0 to 499, so a chip's text tells its index and a chip showing the
    // wrong row is noticed.
    for (int i = 0; i < 500; ++i)
        chosen << QVariantMap{{u"userId"_s, u"@nv%1:hs"_s.arg(i)}, {u"name"_s, u"Nhân viên %1"_s.arg(i)},
                              {u"avatarUrl"_s, QString()}};
    set("fake", "selectedRows", chosen);
    EXPECT_EQ(buttonText(u"smartAddMemberInvite"_s), u"Mời vào phòng (500)"_s);
    QQuickItem* chips = item(u"smartAddMemberChips"_s);
    ASSERT_NE(chips, nullptr);
    // The count is the number of rows in the model, whether or not a chip exists for them.
    // Comparing it with the number of chips made tells a lazy row from one that builds all 500.
    EXPECT_EQ(chips->property("count").toInt(), 500);
    EXPECT_LT(tessaly::testing::madeLineCount(chips), 100);
    EXPECT_EQ(text(u"smartAddMemberChipName"_s, item(u"smartAddMemberChip_0"_s)), u"Nhân viên 0"_s);

    ASSERT_TRUE(tessaly::testing::scrollToEnd(chips));
    settle();
    // Has to be looked up after the scrolling: chip 499 belongs to the far end, and a chip out of
    // sight need not exist.
    QQuickItem* last = tessaly::testing::madeLine(chips, 499);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(text(u"smartAddMemberChipName"_s, last), u"Nhân viên 499"_s);
    // That the chip exists is not enough; it also has to be the thing drawn at its place in the
    // window.
    EXPECT_TRUE(tessaly::testing::drawnOnTop(view_.window(), last));
    // Checked again at the end of the row, because chips that were scrolled away must not pile up.
    EXPECT_LT(tessaly::testing::madeLineCount(chips), 100);
}

// userMayEdit() returns false, so the dialog opens read-only. The title is bound to isDirect.
// setSoundPreset() both records the index and changes soundPresetIndex, whereas
// setNotificationLevel() only records, so the level shown does not follow a click here.
// revokeAiConsent() sets the consent to "none", which is what the tab about security reacts to.
const QString kSettingsFake = uR"qml(
Item {
    QtObject {
        id: fake
        objectName: "fake"
        property string displayName: "Nhóm Kế toán"
        property string avatarUrl: ""
        property bool isDirect: false
        property bool encrypted: true
        property string initialTopic: "Sổ sách"
        property string roomVersion: "10"
        property string title: isDirect ? "Cài đặt cuộc trò chuyện" : "Cài đặt nhóm trò chuyện"
        property var tabLabels: ["Chung", "Thông báo", "Bảo mật", "Quyền hạn"]
        property string role: "member"
        property string roleBadge: "👤 Bạn là Thành viên"
        property string roleText: "Bạn là Thành viên: ..."
        property string generalNote: "👤 Bạn là Thành viên: Chỉ Trưởng nhóm hoặc Phó nhóm mới có quyền đổi tên và chủ đề phòng."
        property var permissionRows: [{title: "Gửi tin nhắn & tệp đính kèm", description: "d", allowed: true, badge: "Cho phép"},
                                      {title: "Bổ nhiệm & phân quyền Phó nhóm", description: "d", allowed: false, badge: "Chỉ Trưởng nhóm"}]
        property int notificationLevel: 0
        property var soundPresetNames: ["Mặc định hệ thống", "Chuông Veska", "Pop nhẹ", "Giọt nước", "Doanh nghiệp"]
        property int soundPresetIndex: 1
        property var sounds: []
        property int samples: 0
        property string aiConsent: "oneTime"
        property string aiConsentText: "Cấp quyền tạm thời: Sẽ hỏi lại khi sang phiên mới."
        property bool saving: false
        property var saved: []
        property var levels: []
        signal feedback(string text, int durationMs, bool error)
        function userMayEdit() { return false }
        function load() {}
        function save(name, topic) { saved = [name, topic] }
        function setNotificationLevel(level) { levels = levels.concat([level]) }
        function setSoundPreset(index) { sounds = sounds.concat([index]); soundPresetIndex = index }
        function playSoundSample() { samples += 1 }
        function revokeAiConsent() { aiConsent = "none" }
    }
    RoomSettingsDialog { id: dialog; objectName: "dialog"; roomId: "!r:hs"; controller: fake }
}
)qml"_s;

// Starts as a member who may only read, then becomes an editor in the same open dialog, so the
// fields have to follow the change without being reopened.
TEST_F(ChatRoomToolsViewTest, TheSettingsShowWhatTheRoleAllowsAndSaveOnlyForEditors)
{
    show(kSettingsFake);
    open("dialog");
    EXPECT_EQ(text(u"roomSettingsTitle"_s), u"Cài đặt nhóm trò chuyện"_s);
    EXPECT_EQ(text(u"roomSettingsRoleBadge"_s), u"👤 Bạn là Thành viên"_s);
    EXPECT_EQ(item(u"roomSettingsName"_s)->property("text").toString(), u"Nhóm Kế toán"_s);
    EXPECT_FALSE(item(u"roomSettingsName"_s)->isEnabled());
    EXPECT_FALSE(item(u"roomSettingsTopic"_s)->isEnabled());
    EXPECT_FALSE(shown(item(u"roomSettingsSave"_s)));
    shoot(u"room_settings_member"_s);

    fake("dialog")->setProperty("canEdit", true);
    settle();
    ASSERT_TRUE(shown(item(u"roomSettingsSave"_s)));
    // Only the name is changed. The save must still carry the untouched topic "Sổ sách", as save()
    // takes both values and a missing one would wipe the topic.
    item(u"roomSettingsName"_s)->setProperty("text", u"Nhóm Kế toán 2"_s);
    click(item(u"roomSettingsSave"_s));
    EXPECT_EQ(plain("fake", "saved").toStringList(), (QStringList{u"Nhóm Kế toán 2"_s, u"Sổ sách"_s}));

    // Tab numbers follow tabLabels from 0: 1 is notifications, 2 security and 3 permissions. Each
    // tab is opened before its items are clicked or read.
    click(item(u"roomSettingsTab_1"_s));
    click(item(u"roomSettingsLevel_2"_s));
    EXPECT_EQ(plain("fake", "levels").toList(), QVariantList{2});
    click(item(u"roomSettingsTab_2"_s));
    EXPECT_EQ(text(u"roomSettingsEncryptionTitle"_s), u"Đã bật mã hóa đầu cuối"_s);
    ASSERT_TRUE(shown(item(u"room_settings_revoke_ai_consent_button"_s)));
    click(item(u"room_settings_revoke_ai_consent_button"_s));
    EXPECT_FALSE(shown(item(u"room_settings_revoke_ai_consent_button"_s)));
    click(item(u"roomSettingsTab_3"_s));
    // The second permission row is the one that is not allowed, so its badge names who may do it.
    EXPECT_EQ(text(u"roomSettingsPermissionBadge"_s, item(u"roomSettingsPermission_1"_s)), u"Chỉ Trưởng nhóm"_s);
    EXPECT_EQ(text(u"roomSettingsVersion"_s), u"v10"_s);
    shoot(u"room_settings_permissions"_s);

    set("fake", "isDirect", true);
    EXPECT_EQ(text(u"roomSettingsTitle"_s), u"Cài đặt cuộc trò chuyện"_s);
    EXPECT_FALSE(shown(item(u"roomSettingsRoleBadge"_s))) << "a direct chat has no role";
}

// Choosing a sound, hearing a sample and the locked state are tested on one open dialog, with the
// notification level changed last.
TEST_F(ChatRoomToolsViewTest, TheRoomSoundIsChosenAndPlayedUnlessNotificationsAreOff)
{
    show(kSettingsFake);
    open("dialog");
    click(item(u"roomSettingsTab_1"_s));
    QQuickItem* sound = item(u"roomSettingsSound"_s);
    ASSERT_TRUE(shown(sound));
    EXPECT_TRUE(sound->isEnabled());
    // Index 1 of the five preset names, counted from 0.
    EXPECT_EQ(sound->property("displayText").toString(), u"Chuông Veska"_s);
    EXPECT_EQ(sound->property("count").toInt(), 5);
    // Emits the signal a user's choice would send, without opening the list. The signal itself
    // selects nothing, so the new text, index 3 or "Giọt nước", can only come back through
    // setSoundPreset() and the controller's soundPresetIndex.
    QMetaObject::invokeMethod(sound, "activated", Q_ARG(int, 3));
    settle();
    EXPECT_EQ(plain("fake", "sounds").toList(), QVariantList{3});
    EXPECT_EQ(sound->property("displayText").toString(), u"Giọt nước"_s);
    click(item(u"roomSettingsSoundPreview"_s));
    EXPECT_EQ(plain("fake", "samples").toInt(), 1);
    shoot(u"room_settings_sound"_s);

    // The user's own file is not offered: nothing is selected.
    set("fake", "soundPresetIndex", -1);
    EXPECT_EQ(sound->property("displayText").toString(), QString());

    set("fake", "notificationLevel", 2);
    // Level 2 turns the notifications off. Both the choice and the sample button are locked then,
    // but they stay in place.
    EXPECT_FALSE(sound->isEnabled());
    EXPECT_FALSE(item(u"roomSettingsSoundPreview"_s)->isEnabled());
}

// The three lists hold bare ids, and each section numbers its lines from 0, so index 0 of the
// invited and index 0 of the members are different people.
TEST_F(ChatRoomToolsViewTest, GroupInfoListsInvitedAndBannedUsersApartFromTheMembers)
{
    // loadFullMembers() only counts its calls. The loading and the failed state are set by the
    // test, which lets it look at each one for as long as it needs.
    show(uR"qml(
Item {
    QtObject {
        id: fake
        objectName: "fake"
        property string title: "Nhóm Dự án Alpha"
        property string subtitle: "1 trực tuyến · 2 thành viên"
        property string memberLabel: "2 thành viên"
        property bool offersFullLoad: true
        property string loadedLine: "Đã tải 2/? thành viên"
        property bool loading: false
        property string error
        property var members: ["@an:hs", "@binh:hs"]
        property var invited: ["@chi:hs"]
        property var banned: []
        property int loads: 0
        function loadFullMembers() { loads = loads + 1 }
    }
    GroupInfoScreen { anchors.fill: parent; controller: fake }
}
)qml"_s);
    EXPECT_EQ(text(u"groupInfoTitle"_s), u"Nhóm Dự án Alpha"_s);
    EXPECT_EQ(text(u"groupInfoLoadedLine"_s), u"Đã tải 2/? thành viên"_s);
    EXPECT_EQ(text(u"groupInfoPersonRole"_s, item(u"groupInfoMembers_1"_s)), u"Thành viên"_s);
    EXPECT_EQ(text(u"groupInfoPersonId"_s, item(u"groupInfoInvited_0"_s)), u"@chi:hs"_s);
    EXPECT_EQ(text(u"groupInfoPersonRole"_s, item(u"groupInfoInvited_0"_s)), u"Đã được mời, chưa tham gia"_s);
    // Two members have the indexes 0 and 1, so a line with index 2 would mean the invited user had
    // slipped into their section. find() is used because the expected answer is that there is no
    // such item.
    EXPECT_EQ(find(u"groupInfoMembers_2"_s, scene_), nullptr) << "the invited user is no member";
    EXPECT_FALSE(shown(find(u"groupInfoBanned"_s, scene_)));
    shoot(u"group_info"_s);

    click(item(u"groupInfoLoadAll"_s));
    EXPECT_EQ(plain("fake", "loads").toInt(), 1);
    set("fake", "loading", true);
    // The button doubles as the progress text and is locked meanwhile, so the list can't be
    // requested twice.
    EXPECT_EQ(buttonText(u"groupInfoLoadAll"_s), u"Đang tải thành viên…"_s);
    EXPECT_FALSE(item(u"groupInfoLoadAll"_s)->isEnabled());
    set("fake", "loading", false);
    set("fake", "error", u"Không thể tải danh sách thành viên. Vui lòng thử lại."_s);
    EXPECT_TRUE(shown(item(u"groupInfoError"_s)));
    // After a failure the button must work again, or the user could not follow the message's
    // advice to retry.
    EXPECT_TRUE(item(u"groupInfoLoadAll"_s)->isEnabled());
}

// Hundreds of members: the page makes the lines in sight, and scrolls down
// to the last banned user under the headings.
TEST_F(ChatRoomToolsViewTest, GroupInfoOfABigGroupMakesOnlyTheLinesInSight)
{
    // The members start empty and are filled from C++ below; the one invited and two banned users
    // are there from the beginning.
    show(uR"qml(
Item {
    QtObject {
        id: fake
        objectName: "fake"
        property string title: "Toàn công ty"
        property string subtitle
        property string memberLabel: "500 thành viên"
        property bool offersFullLoad: false
        property string loadedLine
        property bool loading: false
        property string error
        property var members: []
        property var invited: ["@chi:hs"]
        property var banned: ["@x:hs", "@y:hs"]
        function loadFullMembers() {}
    }
    GroupInfoScreen { anchors.fill: parent; controller: fake }
}
)qml"_s);
    QStringList members;
    // Pads the number to three digits, from "@nv000:hs" to "@nv499:hs", so the order of the ids as
    // text is the same as by number.
    for (int i = 0; i < 500; ++i)
        members << u"@nv%1:hs"_s.arg(i, 3, 10, QLatin1Char('0'));
    set("fake", "members", members);
    QQuickItem* list = item(u"groupInfoList"_s);
    ASSERT_NE(list, nullptr);
    // 500 members, 1 invited and 2 banned make 503 people; the list has two more lines besides
    // them. A section or heading added to the page changes this number.
    EXPECT_EQ(list->property("count").toInt(), 505);
    EXPECT_LT(tessaly::testing::madeLines(list, u"groupInfoMembers_"_s).size(), 100);
    // The lines made are keyed by what follows the prefix in their object name, which is why the
    // index is written as a string. At the top of the page the first member has to be among them.
    EXPECT_TRUE(tessaly::testing::madeLines(list, u"groupInfoMembers_"_s).contains(u"0"_s));

    ASSERT_TRUE(tessaly::testing::scrollToEnd(list));
    settle();
    // Asked for only after the scrolling, as the lines at the end need not exist before. Key "1"
    // is the second banned user, "@y:hs", who is the last line of the page.
    const auto banned = tessaly::testing::madeLines(list, u"groupInfoBanned_"_s);
    ASSERT_TRUE(banned.contains(u"1"_s));
    EXPECT_EQ(text(u"groupInfoPersonId"_s, banned.value(u"1"_s)), u"@y:hs"_s);
    EXPECT_TRUE(tessaly::testing::drawnOnTop(view_.window(), item(u"groupInfoPersonId"_s, banned.value(u"1"_s))));
    EXPECT_EQ(text(u"groupInfoInvited"_s), u"Đã mời (1)"_s);
    EXPECT_EQ(text(u"groupInfoBanned"_s), u"Đã bị chặn (2)"_s);
    // The last member stands just above the invited section, so this line is made while the page
    // is at its end. Its id shows that the index still fits the right person after the scrolling.
    EXPECT_EQ(text(u"groupInfoPersonId"_s, tessaly::testing::madeLines(list, u"groupInfoMembers_"_s).value(u"499"_s)),
              u"@nv499:hs"_s);

    // A member who joins adds a line; the lines in sight are kept, not made again.
    const auto before = tessaly::testing::madeLines(list, u"groupInfoMembers_"_s);
    // The new id goes to the end of the members, so the indexes 0 to 499 still mean the same
    // people and the lines before and after can be compared by index.
    members << u"@nv500:hs"_s;
    set("fake", "members", members);
    EXPECT_EQ(list->property("count").toInt(), 506);
    int kept = 0;
    for (auto [at, line] : tessaly::testing::madeLines(list, u"groupInfoMembers_"_s).asKeyValueRange())
        if (before.contains(at)) {
            // Compares pointers, not texts: a line made anew with the same content would still
            // fail. Lines in only one of the two sets are passed over, because scrolling into or
            // out of sight is allowed to make or drop them.
            EXPECT_EQ(line, before.value(at)) << at.toStdString();
            ++kept;
        }
    // Without a line common to both sets, the loop would compare nothing and the test would pass
    // without having shown anything.
    EXPECT_GT(kept, 0);
}

// pinnedIdCount says 5 while there are only two cards, which stands for pins whose messages are
// not loaded. unpin() records the id and leaves the card in place, so the same card can be clicked
// again.
const QString kPinnedFake = uR"qml(
Item {
    QtObject {
        id: fake
        objectName: "fake"
        property string roomTitle: "Phòng Kế toán"
        property bool pinnedLoading: false
        property string pinnedError
        property int pinnedIdCount: 5
        property var pinnedCards: [
            {eventId: "$1", senderName: "Lan", senderAvatar: "", time: "01/02 • 09:30", text: "📎 Tệp đính kèm"},
            {eventId: "$2", senderName: "Minh", senderAvatar: "", time: "02/02 • 10:00", text: "Họp lúc 9h"}]
        property var starredCards: []
        property var unpinned: []
        property var unstarred: []
        property var jumps: []
        signal feedback(string text, int durationMs, bool error)
        function jumpTo(eventId) { jumps = jumps.concat([eventId]) }
        function unpin(eventId) { unpinned = unpinned.concat([eventId]) }
        function unstar(eventId) { unstarred = unstarred.concat([eventId]) }
    }
    PinnedMessagesScreen { anchors.fill: parent; roomId: "!r:hs"; controller: fake }
}
)qml"_s;

// Unpinning asks first, while removing a star does not; the test goes through both ways on the
// same screen.
TEST_F(ChatRoomToolsViewTest, PinnedCardsConfirmTheUnpinAndCountWhatIsNotLoaded)
{
    show(kPinnedFake);
    EXPECT_EQ(text(u"pinnedRoomTitle"_s), u"Phòng Kế toán"_s);
    EXPECT_EQ(text(u"pinnedCardText"_s, item(u"pinnedCard_0"_s)), u"📎 Tệp đính kèm"_s);
    // 5 pinned ids less the 2 cards shown leave 3 to be mentioned.
    EXPECT_EQ(text(u"pinnedOlder"_s), u"+ 3 tin nhắn ghim cũ hơn chưa được tải về bộ nhớ"_s);
    shoot(u"pinned_messages"_s);

    click(item(u"pinnedCardAction"_s, item(u"pinnedCard_1"_s)));
    // One question serves all cards, so this pointer stays good for the second round below.
    QObject* confirm = fake("unpinConfirm");
    ASSERT_TRUE(confirm->property("opened").toBool());
    // Hides the question without pressing either of its buttons, which must count as a no.
    confirm->setProperty("visible", false);
    settle();
    EXPECT_TRUE(plain("fake", "unpinned").toList().isEmpty()) << "closing the question unpins nothing";
    // Asks again for the same card and confirms this time. The recorded id has to be that of card
    // 1, "$2", so the question must pass on the card it was opened for.
    click(item(u"pinnedCardAction"_s, item(u"pinnedCard_1"_s)));
    click(item(u"unpinConfirmConfirm"_s));
    EXPECT_FALSE(confirm->property("opened").toBool());
    EXPECT_EQ(plain("fake", "unpinned").toStringList(), QStringList{u"$2"_s});

    set("fake", "pinnedCards", QVariantList());
    // The hint depends on the ids and not just on the cards: with 5 ids and no card it says that
    // the messages may be gone, and with 0 ids it explains how to pin one.
    EXPECT_EQ(text(u"pinnedEmptyHint"_s), u"Các tin nhắn ghim trước đây có thể đã bị thu hồi hoặc xóa."_s);
    set("fake", "pinnedIdCount", 0);
    EXPECT_TRUE(text(u"pinnedEmptyHint"_s).startsWith(u"Nhấn giữ hoặc bấm chuột phải"_s));

    click(item(u"starredTab"_s));
    EXPECT_EQ(text(u"starredEmptyTitle"_s), u"Chưa có tin nhắn đánh dấu sao"_s);
    set("fake", "starredCards", QVariantList{QVariantMap{{"eventId", "$s"}, {"senderName", "Hà"}, {"time", "2 phút trước"},
                                                         {"text", "[Tin nhắn đính kèm]"}}});
    // A single click is enough here: the id is recorded without a question in between.
    click(item(u"pinnedCardAction"_s, item(u"starredCard_0"_s)));
    EXPECT_EQ(plain("fake", "unstarred").toStringList(), QStringList{u"$s"_s});
}

TEST_F(ChatRoomToolsViewTest, TheForwardRouteWithoutAMessageSaysSoAndOffersNoSend)
{
    // Only an id is given and no message, so there is nothing to forward. The screen must say so
    // and hide the search and the send button, not leave them without effect.
    show(u"ForwardMessageScreen { anchors.fill: parent; messageId: \"$only-an-id\" }"_s);
    EXPECT_TRUE(shown(item(u"forwardNoMessage"_s)));
    EXPECT_FALSE(shown(item(u"forwardSend"_s)));
    EXPECT_FALSE(shown(item(u"forwardScreenSearch"_s)));
    shoot(u"forward_without_message"_s);
}

// Two hints follow each other: one while the field is blank, and another from the matches when the
// text is too short to search.
TEST_F(ChatRoomToolsViewTest, TheRoomSearchShowsItsHintUntilATextIsTyped)
{
    show(uR"qml(
Item {
    RoomMessageSearchDelegate { id: search; objectName: "search"; roomId: "!r:hs" }
}
)qml"_s);
    open("search");
    EXPECT_EQ(text(u"roomSearchHint"_s), u"Nhập nội dung tin nhắn để tìm kiếm."_s);
    EXPECT_FALSE(shown(item(u"roomSearchClear"_s)));
    item(u"roomSearchField"_s)->setProperty("text", u"   "_s);
    settle();
    EXPECT_TRUE(shown(item(u"roomSearchHint"_s))) << "blanks are no query";
    // With blanks only, the part that shows matches is not even loaded, so no search can start
    // from it.
    EXPECT_FALSE(item(u"roomSearchMatches"_s)->property("active").toBool());
    item(u"roomSearchField"_s)->setProperty("text", u"a"_s);
    settle();
    // One letter is enough to load the matches, but they ask for at least 2 characters and show
    // their own hint instead of results.
    EXPECT_TRUE(item(u"roomSearchMatches"_s)->property("active").toBool());
    EXPECT_EQ(text(u"messageSearchHint"_s), u"Nhập ít nhất 2 ký tự để tìm tin nhắn"_s);
    shoot(u"room_search_one_letter"_s);
    // Clearing has to bring back the first state, hint included, and not just empty the matches.
    click(item(u"roomSearchClear"_s));
    EXPECT_TRUE(shown(item(u"roomSearchHint"_s)));
}

// Looks at the tabs from the last to the first: it opens on the tasks, then goes to the polls and
// ends at the pictures.
TEST_F(ChatRoomToolsViewTest, TheArchiveShowsTotalsPagesAndTasksThatAskTheController)
{
    // totals holds one number for each of the five tabs and may be larger than the rows present:
    // 30 pictures in all, but 24 in mediaRows, with hasMore true for that tab. clampTab() does
    // real work here, while the other functions record their argument or do nothing.
    show(uR"qml(
Item {
    QtObject {
        id: fake
        objectName: "fake"
        property var totals: [30, 1, 2, 1, 1]
        property var hasMore: [true, false, false]
        property var mediaRows: Array.from({length: 24}, (_, i) => ({eventId: "$m" + i, isVideo: i === 1, time: "01/02 09:00"}))
        property var fileRows: [{eventId: "$f", badge: "MARK", name: "notes.markdown", detail: "Lan • vừa xong"}]
        property var linkRows: [{eventId: "$l", url: "https://a.example/1", detail: "Lan • vừa xong"},
                                {eventId: "$l", url: "https://b.example/2", detail: "Lan • vừa xong"}]
        property var pollRows: [{eventId: "$p", closed: false, detail: "Lan • vừa xong", question: "Ăn trưa ở đâu?",
                                 options: [{text: "A", votes: 0, percent: 0}, {text: "B", votes: 0, percent: 0}, {text: "C", votes: 0, percent: 0}],
                                 moreOptions: 2, totalVotes: 0}]
        property var taskRows: [{eventId: "$t", hasTask: true, taskId: "task_1", title: "Nộp báo cáo", completed: false,
                                 overdue: true, deadline: "Quá hạn 2 ngày", assignee: "Minh", notes: 1}]
        property var more: []
        property var toggled: []
        signal failed(string text)
        function clampTab(tab) { return Math.max(0, Math.min(4, tab)) }
        function showMore(tab) { more = more.concat([tab]) }
        function toggleTask(eventId) { toggled = toggled.concat([eventId]) }
        function copyLink(context, url) {}
        function openLink(url) {}
    }
    MediaGalleryDialog { id: archive; objectName: "archive"; roomId: "!r:hs"; controller: fake }
}
)qml"_s);
    open("archive", 7);
    EXPECT_EQ(item(u"mediaGalleryTabs"_s)->property("currentIndex").toInt(), 4) << "tab 7 opens the tasks";
    EXPECT_EQ(text(u"archiveTaskTitle"_s), u"Nộp báo cáo"_s);
    // Put together from three fields of the row: the deadline, the assignee and the number of
    // notes.
    EXPECT_EQ(text(u"archiveTaskDetail"_s), u"🕒 Quá hạn 2 ngày • Minh • 📝 1"_s);
    click(item(u"archiveTaskCheck"_s));
    EXPECT_EQ(plain("fake", "toggled").toStringList(), QStringList{u"$t"_s});
    shoot(u"archive_tasks"_s);

    click(item(u"mediaGalleryTab_3"_s));
    // The row lists three options and gives moreOptions as 2, so the line counts those that are
    // not listed.
    EXPECT_EQ(text(u"archivePollMore"_s), u"+ 2 lựa chọn khác..."_s);
    EXPECT_EQ(text(u"archivePollOptionText"_s, item(u"archivePollOption_0"_s)), u"A   0 phiếu (0%)"_s);
    EXPECT_EQ(text(u"archivePollTotal"_s), u"Tổng số: 0 lượt bình chọn"_s);

    click(item(u"mediaGalleryTab_0"_s));
    // The tab shows the total of 30, while the grid holds the 24 rows handed over so far. Taking
    // the label from the rows would make it grow with each page.
    EXPECT_EQ(buttonText(u"mediaGalleryTab_0"_s), u"Ảnh/Video (30)"_s);
    QQuickItem* grid = item(u"mediaGalleryGrid"_s);
    EXPECT_EQ(grid->property("count").toInt(), 24);
    EXPECT_EQ(item(u"mediaTilePicture"_s, item(u"mediaTile_0"_s))->property("eventId").toString(), u"$m0"_s)
        << "a tile's picture comes from the event, never from an address in it";
    shoot(u"archive_media"_s);
}

TEST_F(ChatRoomToolsViewTest, TheCallHistorySheetLoadsOlderCallsOnceAndRetriesAfterAFailure)
{
    // loadMoreHistory() counts the call and switches historyLoading on, but nothing here switches
    // it off again. The test ends the loading itself and chooses whether it failed.
    show(uR"qml(
Item {
    QtObject {
        id: calls
        objectName: "calls"
        property var historyRows: []
        property bool historyHasMore: true
        property bool historyLoading: false
        property bool historyLoadFailed: false
        property int loads: 0
        function followHistory(open) {}
        function loadMoreHistory() { loads = loads + 1; historyLoading = true }
    }
    RoomCallHistorySheet { id: sheet; objectName: "sheet"; calls: calls }
}
)qml"_s);
    open("sheet");
    // An empty list with older history left must show its empty text and the button together, or
    // there would be no way to go further back.
    EXPECT_TRUE(shown(item(u"callHistoryEmpty"_s)));
    EXPECT_TRUE(shown(item(u"callHistoryNote"_s)));
    EXPECT_EQ(buttonText(u"callHistoryMore"_s), u"Tải tin cũ hơn"_s) << "empty, with older history to load";
    click(item(u"callHistoryMore"_s));
    EXPECT_EQ(buttonText(u"callHistoryMore"_s), u"Đang tải…"_s);
    EXPECT_FALSE(item(u"callHistoryMore"_s)->isEnabled());
    set("calls", "historyLoading", false);
    set("calls", "historyLoadFailed", true);
    // A failure keeps the button and only changes its label, since there is still something to
    // load.
    EXPECT_EQ(buttonText(u"callHistoryMore"_s), u"Thử lại"_s);
    set("calls", "historyLoadFailed", false);
    set("calls", "historyHasMore", false);
    EXPECT_FALSE(shown(item(u"callHistoryMore"_s)));
    // Still 1: neither the failure nor the end of the history may start a load without a click.
    EXPECT_EQ(plain("calls", "loads").toInt(), 1);
}

// These two screens get no controller; their content is built in, so the numbers and names below
// come from the QML itself.
TEST_F(ChatRoomToolsViewTest, ThePrototypeScreensShowTheirFixedContentWithBundledPictures)
{
    show(u"RecalledMessagesScreen { anchors.fill: parent }"_s);
    EXPECT_EQ(text(u"prototypeScreenTitle"_s), u"Tin nhắn đã thu hồi"_s);
    EXPECT_EQ(item(u"recalledList"_s)->property("count").toInt(), 10);
    QQuickItem* first = item(u"recalledCard_0"_s);
    EXPECT_EQ(text(u"recalledSender"_s, first), u"Người gửi 1"_s);
    EXPECT_EQ(text(u"recalledTime"_s, first), u"10 phút trước"_s);
    // The first two cards differ: the first shows the original text and the second does not.
    EXPECT_TRUE(shown(item(u"recalledOriginal"_s, first)));
    EXPECT_FALSE(shown(item(u"recalledOriginal"_s, item(u"recalledCard_1"_s))));
    QQuickItem* avatar = item(u"recalledAvatar"_s, first);
    // Paths that start with ":/" lie in Qt's resource system, so the picture comes with the
    // program and needs neither a network nor a file on disk.
    EXPECT_TRUE(avatar->property("shownSource").toString().startsWith(u":/"_s)) << "a bundled picture";
    shoot(u"prototype_recalled"_s);
    // Both screens have an item named prototypeScreenTitle, so the first scene has to go before
    // the second is shown. The item pointers taken above are dead from here on, and scene_ is
    // cleared so that it does not keep pointing at the deleted scene.
    delete scene_;
    scene_ = nullptr;

    show(u"GroupManagementScreen { anchors.fill: parent }"_s);
    EXPECT_EQ(text(u"prototypeScreenTitle"_s), u"Quản lý nhóm"_s);
    // The switches share one object name, so each is looked up inside the row it belongs to.
    QQuickItem* invite = item(u"groupManagementSwitch"_s, item(u"groupManageInvite"_s));
    EXPECT_TRUE(invite->property("checked").toBool());
    click(invite);
    EXPECT_TRUE(invite->property("checked").toBool()) << "a tap does not move a mock-up switch";
    EXPECT_FALSE(item(u"groupManagementSwitch"_s, item(u"groupManagePosting"_s))->property("checked").toBool());
    shoot(u"prototype_group_management"_s);
}

} // namespace
} // namespace tessaly::features::chat
