/*
 * Drives the own profile screen through clicks, resizes and dialogs, with its data held in a state
 * object that the test owns. SetUp fills that state and installs a factory for a fake source, and
 * the controller inside the QML page loads from it. A test that needs other data changes the state
 * before showScreen(), or changes it later and raises the profile revision. Two flags choose
 * between the hub, the settings page and the dashboard pane, and the tests check which pieces
 * appear in each. Navigation is judged by the router's location.
 */
#include "app/router_provider.h"
#include "core/matrix/matrix_service.h"
#include "core/providers/admin_providers.h"
#include "features/profile/screens/own_profile_controller.h"
#include "platform/router/router.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/profile/fake_own_profile_source.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

namespace tessaly::features::profile {
namespace {

// The own profile offscreen inside a snack bar host over a session held by
// hand; any QML warning fails the test.
class OwnProfileScreenTest : public chat::QmlSceneFixtureOver<> {
protected:
    OwnProfileScreenTest() : chat::QmlSceneFixtureOver<>(QSize(480, 900)) {}

    void SetUp() override
    {
        // The contact data sets up the chip rules: company and department are equal, there is no
        // job title but there are notes, and the employee code comes from the extended profile
        // alone.
        state_->userId = QStringLiteral("@an:cty.vn");
        state_->contact = {{QStringLiteral("companyName"), QStringLiteral("Kế toán")},
                           {QStringLiteral("department"), QStringLiteral("Kế toán")},
                           {QStringLiteral("notes"), QStringLiteral("Kiêm thủ quỹ")}};
        state_->extended = ContactMap{{QStringLiteral("employeeCode"), QStringLiteral("NV7")}};
        // The lambda holds its own shared pointer to the state, so a source still sees changes the
        // test makes later. It is installed before the base sets up the scene.
        OwnProfileController::setSourceFactoryForTesting(
            [state = state_] { return std::make_unique<FakeOwnProfileSource>(state); });
        chat::QmlSceneFixtureOver<>::SetUp();
    }
    void TearDown() override
    {
        // The scene goes first, so no page is left that could ask for a source after the factory
        // is cleared.
        chat::QmlSceneFixtureOver<>::TearDown();
        OwnProfileController::setSourceFactoryForTesting(nullptr);
    }

    // Both flags false give the hub, both true the settings page, and embedded without standalone
    // the dashboard pane. Returns after loading has ended and the scene has settled.
    void showScreen(bool embedded, bool standalone)
    {
        // The booleans are written into the QML text as literals, so the page has its mode from
        // the moment it is created.
        show(QStringLiteral("import Tessaly.Profile\nSnackBarHost {\n ProfileScreen { objectName: \"page\"; "
                            "anchors.fill: parent; embeddedInSettings: %1; standalonePage: %2 } }")
                 .arg(embedded ? u"true" : u"false", standalone ? u"true" : u"false"));
        ASSERT_TRUE(until([&] { return !controller()->loading(); }));
        settle();
    }
    // The page creates its own controller, so it is reached through the page's property and exists
    // just after showScreen().
    OwnProfileController* controller()
    {
        return item(QStringLiteral("page"))->property("controller").value<OwnProfileController*>();
    }
    // Searches from the window's content item and gives false for a missing item, so a piece that
    // was never created counts as hidden.
    bool visible(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible();
    }
    // The height counts as well as visibility, as a bar collapsed to zero is still visible to Qt.
    bool bottomNavShown()
    {
        QQuickItem* nav = find(QStringLiteral("veskaBottomNav"), view_.window().contentItem());
        return nav && nav->isVisible() && nav->height() > 0;
    }
    QStringList chips()
    {
        QStringList texts;
        for (const QVariant& chip : controller()->chips())
            texts << chip.toMap().value(QStringLiteral("text")).toString();
        return texts;
    }
    QString location() { return providers_.read(app::routerProvider).current().location.text; }

    // Created with the fixture, so a test can keep changing the object its source reads.
    std::shared_ptr<FakeOwnProfileState> state_ = std::make_shared<FakeOwnProfileState>();
};

TEST_F(OwnProfileScreenTest, TheNarrowHubShowsItsBarShortcutsLogoutAndBottomNavigation)
{
    showScreen(false, false);
    EXPECT_TRUE(visible(QStringLiteral("profileHubBar")));
    EXPECT_EQ(text(QStringLiteral("profileHubTitle")), QStringLiteral("Cá nhân"));
    EXPECT_FALSE(visible(QStringLiteral("profilePageBar")));
    EXPECT_FALSE(visible(QStringLiteral("profilePaneHeader")));
    EXPECT_TRUE(visible(QStringLiteral("profileQuickSettings")));
    // Of the two shortcuts checked, the sessions entry carries a badge and the account entry does
    // not.
    EXPECT_TRUE(visible(QStringLiteral("profileSettingBadge_sessions")));
    EXPECT_FALSE(visible(QStringLiteral("profileSettingBadge_account")));
    EXPECT_TRUE(visible(QStringLiteral("profileLogoutTile")));
    EXPECT_FALSE(visible(QStringLiteral("matrixServerCard")));
    EXPECT_TRUE(visible(QStringLiteral("contactSummaryCard")));
    EXPECT_TRUE(bottomNavShown());

    // The localpart once loading ended without a profile name; the extended code joins the service's fields.
    EXPECT_EQ(text(QStringLiteral("profileName")), QStringLiteral("an"));
    // The company is dropped because it equals the department, and the notes take the place of the
    // missing job title. The online chip closes the list.
    EXPECT_EQ(chips(), (QStringList{QStringLiteral("NV7"), QStringLiteral("Kế toán"), QStringLiteral("Kiêm thủ quỹ"),
                                    QStringLiteral("Trực tuyến")}));

    // Tries both sides of the limit: the bar is gone at 768 px and back at 767, so the change
    // works in both directions.
    ASSERT_TRUE(view_.resizeAndWait(QSize(768, 900)));
    settle();
    EXPECT_FALSE(bottomNavShown()) << "from 768 px the rail takes over";
    ASSERT_TRUE(view_.resizeAndWait(QSize(767, 900)));
    settle();
    EXPECT_TRUE(bottomNavShown());
}

TEST_F(OwnProfileScreenTest, TheSettingsPageHasItsBarAndTheAccountCardButNoHubPieces)
{
    showScreen(true, true);
    EXPECT_TRUE(visible(QStringLiteral("profilePageBar")));
    EXPECT_FALSE(visible(QStringLiteral("profileHubBar")));
    EXPECT_FALSE(visible(QStringLiteral("profilePaneHeader")));
    EXPECT_TRUE(visible(QStringLiteral("matrixServerCard")));
    EXPECT_FALSE(visible(QStringLiteral("profileQuickSettings")));
    EXPECT_FALSE(visible(QStringLiteral("profileLogoutTile")));
    EXPECT_FALSE(bottomNavShown());
    // The settings page paints its own background, unlike the dashboard pane, whose colour has
    // alpha 0.
    EXPECT_NE(item(QStringLiteral("page"))->property("color").value<QColor>().alpha(), 0);

    // Nothing to go back to: the arrow leads to the settings.
    click(item(QStringLiteral("profilePageBack")));
    EXPECT_EQ(location(), QStringLiteral("/settings"));
}

TEST_F(OwnProfileScreenTest, TheDashboardPaneIsTransparentWithItsBandAndTheAccountCard)
{
    showScreen(true, false);
    EXPECT_TRUE(visible(QStringLiteral("profilePaneHeader")));
    EXPECT_FALSE(visible(QStringLiteral("profilePageBar")));
    EXPECT_FALSE(visible(QStringLiteral("profileHubBar")));
    EXPECT_TRUE(visible(QStringLiteral("matrixServerCard")));
    EXPECT_FALSE(visible(QStringLiteral("profileLogoutTile")));
    EXPECT_FALSE(bottomNavShown());
    // Alpha 0 is fully transparent, so whatever the pane is placed on shows through.
    EXPECT_EQ(item(QStringLiteral("page"))->property("color").value<QColor>().alpha(), 0);
}

TEST_F(OwnProfileScreenTest, TheIdIsCopiedWithItsMessageAndTheButtonsLeadToWallAndQrCode)
{
    showScreen(false, false);
    click(item(QStringLiteral("profileMatrixId")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("@an:cty.vn"));
    // The snack bar host is the root of the scene, so its message can be read straight from
    // scene_.
    EXPECT_EQ(scene_->property("message").toString(), QStringLiteral("Đã sao chép Matrix ID: @an:cty.vn"));

    click(item(QStringLiteral("profileWallButton")));
    // The "@" and ":" of the id are percent-encoded as %40 and %3A, which keeps the id one path
    // segment.
    EXPECT_EQ(location(), QStringLiteral("/user/%40an%3Acty.vn"));
    // Goes back to the profile, so the next location check measures the second button alone.
    providers_.read(app::routerProvider).go(QStringLiteral("/profile"));
    click(item(QStringLiteral("profileQrButton")));
    EXPECT_EQ(location(), QStringLiteral("/profile/qr-code"));
}

TEST_F(OwnProfileScreenTest, WithoutAUserTheNameIsNguoiDungAndTheIdLineIsHidden)
{
    // Must come before showScreen(), because the controller reads the user id for its load when
    // the page is created.
    state_->userId.reset();
    showScreen(false, false);
    EXPECT_EQ(text(QStringLiteral("profileName")), QStringLiteral("Người dùng"));
    EXPECT_FALSE(visible(QStringLiteral("profileMatrixId")));
}

TEST_F(OwnProfileScreenTest, TheLogoutDialogAsksForTheAccountAndOnlyItsConfirmButtonLogsOut)
{
    // Taken before the screen exists, so the state put back at the end is the one from before the
    // logout.
    const core::MatrixServiceState stateBefore = core::MatrixService::instance().currentState();
    showScreen(false, false);
    // The tile ends the body.
    QQuickItem* body = item(QStringLiteral("profileBody"));
    // The largest scroll offset is the content height less the viewport height. Without this the
    // tile may lie outside the window and the click would miss it.
    body->setProperty("contentY", body->property("contentHeight").toReal() - body->height());
    settle();
    const QString before = location();
    click(item(QStringLiteral("profileLogoutTile")));
    settle();
    // Waits for opened, which turns true after the enter transition; a click during the transition
    // could miss the button.
    ASSERT_TRUE(until([&] { return popup(QStringLiteral("profileLogoutDialog"))->property("opened").toBool(); }));
    EXPECT_EQ(text(QStringLiteral("profileLogoutQuestion")),
              QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi tài khoản @an:cty.vn?\n\n"
                             "Khóa mã hóa và dữ liệu của bạn sẽ được lưu giữ an toàn."));
    click(item(QStringLiteral("profileLogoutCancel")));
    // Waits for visible, as a popup stays visible through its exit transition and could still
    // cover the tile clicked next.
    ASSERT_TRUE(until([&] { return !popup(QStringLiteral("profileLogoutDialog"))->property("visible").toBool(); }));
    // Cancelling must neither start the logout nor move the router.
    EXPECT_FALSE(controller()->loggingOut());
    EXPECT_EQ(location(), before);

    // Without a session the logout ends at once and the sign-in follows.
    click(item(QStringLiteral("profileLogoutTile")));
    ASSERT_TRUE(until([&] { return popup(QStringLiteral("profileLogoutDialog"))->property("opened").toBool(); }));
    click(item(QStringLiteral("profileLogoutConfirm")));
    ASSERT_TRUE(until([&] { return location() == QStringLiteral("/login"); }));
    // The progress popup must be gone by the time the sign-in route is reached, or it would cover
    // that screen.
    EXPECT_FALSE(popup(QStringLiteral("profileLogoutProgress"))->property("visible").toBool());
    // The process's session state is shared with the later tests, whose routes it would redirect.
    core::MatrixService::instance()._setState(stateBefore);
}

TEST_F(OwnProfileScreenTest, TheHubLabelsFollowTheInterfaceLanguage)
{
    showScreen(false, false);
    // The language changes on a page already shown, so this checks that the labels update and not
    // just their first value.
    controller()->setLanguageCode(QStringLiteral("km"));
    settle();
    EXPECT_EQ(text(QStringLiteral("profileHubTitle")), QStringLiteral("ផ្ទាល់ខ្លួន"));
    EXPECT_EQ(item(QStringLiteral("profileQrButton"))->property("text").toString(), QStringLiteral("កូដ QR"));
}

TEST_F(OwnProfileScreenTest, EveryEditControlOpensTheEditDialogWithTheShownNameAndTheAvatarItsSheet)
{
    // The record has a name but an empty avatar, and the name is what the dialog must receive.
    state_->profile = OwnProfileRecord{QStringLiteral("An - NV7 - Kế toán"), QString()};
    showScreen(true, false);
    QObject* dialog = popup(QStringLiteral("editProfileDialog"));
    ASSERT_NE(dialog, nullptr);
    // The dialog is closed again after each control; left open, it would let the next control pass
    // without doing anything.
    for (const char* control : {"profilePaneEdit", "profileEditButton", "profileNameLine"}) {
        SCOPED_TRACE(control);
        click(item(QString::fromLatin1(control)));
        ASSERT_TRUE(until([&] { return dialog->property("opened").toBool(); }));
        EXPECT_EQ(dialog->property("displayName").toString(), QStringLiteral("An - NV7 - Kế toán"));
        EXPECT_EQ(dialog->property("userId").toString(), QStringLiteral("@an:cty.vn"));
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(until([&] { return !dialog->property("visible").toBool(); }));
    }
    click(item(QStringLiteral("profileAvatar")));
    // Searched for after the click, below the scene's root object.
    QObject* sheet = scene_->findChild<QObject*>(QStringLiteral("avatarPickerSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
}

// Shows that a raised revision makes an already loaded controller read its source a second time.
TEST_F(OwnProfileScreenTest, ASavedOwnProfileRevisionLoadsTheProfileAgain)
{
    showScreen(false, false);
    EXPECT_EQ(text(QStringLiteral("profileName")), QStringLiteral("an"));
    // The new record must be in place before the revision changes, as the change starts the reload
    // that reads it.
    state_->profile = OwnProfileRecord{QStringLiteral("An - NV7 - Kế toán"), QStringLiteral("mxc://hs/new")};
    auto& revision = providers_.read(core::ownProfileRevisionProvider);
    // Adds one to the current value, since setting an equal value might not count as a change.
    revision.set(revision.value() + 1);
    ASSERT_TRUE(until([&] { return text(QStringLiteral("profileName")) == QStringLiteral("An - NV7 - Kế toán"); }));
    EXPECT_EQ(controller()->avatarUrl(), QStringLiteral("mxc://hs/new"));
}

TEST_F(OwnProfileScreenTest, TheShortcutsOpenTheAccountSheetAndTheirScreens)
{
    showScreen(false, false);
    QQuickItem* body = item(QStringLiteral("profileBody"));
    // Scrolls to the end, so that the shortcuts lie inside the viewport and can be clicked.
    body->setProperty("contentY", body->property("contentHeight").toReal() - body->height());
    settle();
    click(item(QStringLiteral("profileSetting_account")));
    QObject* sheet = popup(QStringLiteral("matrixServerAccountSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    QMetaObject::invokeMethod(sheet, "close");
    // The sheet has to be fully gone, not just closing, or it could take the clicks meant for the
    // shortcuts.
    ASSERT_TRUE(until([&] { return !sheet->property("visible").toBool(); }));

    const std::pair<const char*, const char*> ways[] = {
        {"profileSetting_sessions", "/security/session-management"},
        {"profileSetting_ai", "/ai/config"},
        {"profileSetting_settings", "/settings"},
    };
    for (const auto& [entry, route] : ways) {
        // Each shortcut starts from the profile, so a dead one leaves "/profile" behind and cannot
        // pass on the route before it.
        providers_.read(app::routerProvider).go(QStringLiteral("/profile"));
        click(item(QString::fromLatin1(entry)));
        EXPECT_EQ(location(), QString::fromLatin1(route)) << entry;
    }
}

} // namespace
} // namespace tessaly::features::profile
