#include "core/providers/admin_providers.h"
#include "core/providers/theme_provider.h"
#include "features/profile/editors/avatar_upload.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/profile/fake_profile_writer.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_animation_driver.h"
#include "tests/support/quick_items.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

// Both profile editors offscreen inside a snack bar host, over a recording
// writer; the wall is a stand-in with the wall controller's names.
class ProfileEditorsViewTest : public chat::QmlSceneFixtureOver<> {
protected:
    explicit ProfileEditorsViewTest(QSize size = {640, 900}) : chat::QmlSceneFixtureOver<>(size) {}

    void showEditors()
    {
        show(uR"(import Tessaly.Profile
SnackBarHost {
    id: host
    anchors.fill: parent
    QtObject {
        id: wall
        objectName: "wall"
        property var identity: ({ cleanName: "An", empCode: "NV7", rawDepartment: "Kế toán",
                                  department: "Kế toán", notes: "Kế toán viên", phone: "0901234567 | 0912345678" })
        property int loads: 0
        signal profileDataLoaded()
        function loadProfileData() { loads += 1; profileDataLoaded() }
    }
    EditProfileDialog { objectName: "dialog"; host: host; displayName: "An - NV7"; userId: "@an:devserver"
                        contactInfo: ({ fullName: "An", employeeCode: "NV7", website: "https://an.vn" }) }
    WallContactEditor { objectName: "editor"; wall: wall; host: host }
})"_s);
    }
    QObject* dialog() { return popup(u"dialog"_s); }
    QObject* editor() { return popup(u"editor"_s); }
    void openDialog()
    {
        QMetaObject::invokeMethod(dialog(), "open");
        ASSERT_TRUE(until([&] { return dialog()->property("opened").toBool(); }));
    }
    void openEditor()
    {
        QMetaObject::invokeMethod(editor(), "open", Q_ARG(QVariant, u"An - NV7 - Kế toán"_s));
        ASSERT_TRUE(until([&] { return editor()->property("opened").toBool(); }));
    }
    QQuickItem* in(QObject* popup, const QString& name) { return item(name, contentOf(popup)); }
    QQuickItem* field(QObject* popup, const QString& name) { return item(u"input"_s, in(popup, name)); }
    QString fieldText(QObject* popup, const QString& name) { return field(popup, name)->property("text").toString(); }
    QQuickItem* footerButton(QObject* popup, const QString& name)
    {
        return item(name, popup->property("footer").value<QQuickItem*>());
    }
    void typeInto(QObject* popup, const QString& name, const QString& text)
    {
        QQuickItem* input = field(popup, name);
        input->forceActiveFocus();
        QMetaObject::invokeMethod(input, "selectAll");
        tessaly::testing::typeText(view_.window(), text);
        settle();
    }
    // The whole text in one input, as a paste brings it.
    void pasteInto(QObject* popup, const QString& name, const QString& text)
    {
        QQuickItem* input = field(popup, name);
        input->forceActiveFocus();
        QMetaObject::invokeMethod(input, "selectAll");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&view_.window(), &press);
        settle();
    }
    QString snackBar() { return scene_->property("message").toString(); }
    // The snack bar shown now, dismissed so that the next queued one shows.
    QString nextSnackBar()
    {
        const QString shown = snackBar();
        QMetaObject::invokeMethod(scene_, "hideCurrent");
        return shown;
    }

    FakeWriterScope fake_;
    FakeProfileWriter& writer_ = *fake_.writer;
};

class NarrowProfileEditorsViewTest : public ProfileEditorsViewTest {
protected:
    NarrowProfileEditorsViewTest() : ProfileEditorsViewTest({639, 900}) {}
};

TEST_F(ProfileEditorsViewTest, FromSixHundredFortyPixelsBothEditorsSetTheirFieldsInTwoColumns)
{
    showEditors();
    openDialog();
    EXPECT_EQ(in(dialog(), u"contactFieldsGrid"_s)->property("columns").toInt(), 2);
    EXPECT_EQ(field(dialog(), u"jobTitleField"_s)->property("placeholderText").toString(),
              u"VD: Trưởng phòng, Kỹ sư phần mềm..."_s);
    EXPECT_LE(dialog()->property("width").toReal(), 640 + 32);
    shoot(u"edit_profile_dialog_640"_s);
    EXPECT_EQ(fieldText(dialog(), u"displayNameField"_s), u"An - NV7"_s);
    EXPECT_EQ(fieldText(dialog(), u"employeeCodeField"_s), u"NV7"_s);
    EXPECT_EQ(fieldText(dialog(), u"websiteField"_s), u"https://an.vn"_s);
    QMetaObject::invokeMethod(dialog(), "close");
    openEditor();
    EXPECT_EQ(in(editor(), u"contactFieldsGrid"_s)->property("columns").toInt(), 2);
    EXPECT_EQ(fieldText(editor(), u"fullNameField"_s), u"An"_s);
    EXPECT_EQ(fieldText(editor(), u"departmentField"_s), u"Kế toán"_s);
    EXPECT_EQ(fieldText(editor(), u"jobTitleField"_s), u"Kế toán viên"_s);
    EXPECT_EQ(tessaly::testing::countShownItems(in(editor(), u"phoneEditor"_s), u"valueField"_s), 2);
    shoot(u"wall_contact_editor_640"_s);
}

TEST_F(NarrowProfileEditorsViewTest, BelowSixHundredFortyPixelsTheFieldsStandInOneColumn)
{
    showEditors();
    openDialog();
    EXPECT_EQ(in(dialog(), u"contactFieldsGrid"_s)->property("columns").toInt(), 1);
    EXPECT_EQ(field(dialog(), u"jobTitleField"_s)->property("placeholderText").toString(),
              u"VD: Trưởng phòng, Chuyên viên, Kỹ sư phần mềm..."_s);
    EXPECT_LE(dialog()->property("width").toReal(), 440 + 32);
    shoot(u"edit_profile_dialog_639"_s);
    QMetaObject::invokeMethod(dialog(), "close");
    openEditor();
    EXPECT_EQ(in(editor(), u"contactFieldsGrid"_s)->property("columns").toInt(), 1);
}

// Every text input under the item, however deep.
void collectInputs(QQuickItem* root, QList<QQuickItem*>& inputs)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->inherits("QQuickTextInput") || child->inherits("QQuickTextEdit"))
            inputs << child;
        collectInputs(child, inputs);
    }
}

TEST_F(ProfileEditorsViewTest, InTheDarkThemeEveryInputOfTheDialogTypesInTheThemesTextColour)
{
    showEditors();
    openDialog();
    // The colours ease over to a new theme on a clock the test moves.
    tessaly::testing::ManualAnimationDriver clock;
    auto& modes = providers_.read(core::themeModeProvider);
    tessaly::testing::awaitTask(modes.setThemeMode(core::ThemeMode::dark));
    clock.advanceBy(1000);
    settle();
    QObject* theme = view_.engine().singletonInstance<QObject*>(qmlTypeId("Tessaly.App", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    ASSERT_TRUE(theme->property("isDark").toBool());
    const QColor text = theme->property("textPrimary").value<QColor>();
    EXPECT_GT(text.lightness(), 128);
    QList<QQuickItem*> inputs;
    collectInputs(contentOf(dialog()), inputs);
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [](QQuickItem* input) {
        return input->objectName() == u"valueField"_s;
    })) << "the phone and e-mail rows are among them";
    for (QQuickItem* input : inputs)
        EXPECT_EQ(input->property("color").value<QColor>(), text) << input->objectName().toStdString();
    tessaly::testing::awaitTask(modes.setThemeMode(core::ThemeMode::light));
}

TEST_F(ProfileEditorsViewTest, TheDialogSplitsATypedCorporateNameAndItsChipSetsTheDisplayName)
{
    showEditors();
    openDialog();
    // The stored code keeps a pasted corporate name whole.
    pasteInto(dialog(), u"fullNameField"_s, u"Bình - NV2"_s);
    EXPECT_EQ(fieldText(dialog(), u"fullNameField"_s), u"Bình - NV2"_s);
    dialog()->property("form").value<QObject*>()->setProperty("employeeCode", QString());
    pasteInto(dialog(), u"fullNameField"_s, u"Bình - NV2 - Kho"_s);
    EXPECT_EQ(fieldText(dialog(), u"fullNameField"_s), u"Bình"_s);
    EXPECT_EQ(fieldText(dialog(), u"employeeCodeField"_s), u"NV2"_s);
    EXPECT_EQ(fieldText(dialog(), u"departmentField"_s), u"Kho"_s);
    click(in(dialog(), u"corporateNameChip"_s));
    EXPECT_EQ(fieldText(dialog(), u"displayNameField"_s), u"Bình - NV2 - Kho"_s);
}

TEST_F(ProfileEditorsViewTest, AFailedSaveLeavesTheDialogOpenWithItsTextAndNoSuccess)
{
    showEditors();
    openDialog();
    typeInto(dialog(), u"displayNameField"_s, u" "_s);
    typeInto(dialog(), u"fullNameField"_s, u" "_s);
    click(footerButton(dialog(), u"editProfileSave"_s));
    EXPECT_EQ(text(u"editProfileNotice"_s, contentOf(dialog())), u"Vui lòng nhập Tên hiển thị hoặc Họ và tên"_s);
    EXPECT_EQ(writer_.steps, QStringList{u"fetch"_s}) << "nothing written";

    writer_.failAt = u"contactProfile"_s;
    QSignalSpy saved(dialog(), SIGNAL(saved()));
    typeInto(dialog(), u"displayNameField"_s, u"An"_s);
    click(footerButton(dialog(), u"editProfileSave"_s));
    ASSERT_TRUE(until([&] { return footerButton(dialog(), u"editProfileSave"_s)->isEnabled(); }));
    EXPECT_EQ(text(u"editProfileNotice"_s, contentOf(dialog())),
              u"Lỗi lưu thông tin: refused at contactProfile"_s);
    EXPECT_TRUE(dialog()->property("opened").toBool());
    EXPECT_TRUE(footerButton(dialog(), u"editProfileCancel"_s)->isEnabled());
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(providers_.read(core::ownProfileRevisionProvider).value(), 0);
    EXPECT_FALSE(snackBar().startsWith(u"Đã cập nhật"_s));

    writer_.failAt.clear();
    click(footerButton(dialog(), u"editProfileSave"_s));
    ASSERT_TRUE(until([&] { return !dialog()->property("visible").toBool(); }));
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(snackBar(), u"Đã cập nhật tên hiển thị \"An\" & hồ sơ cá nhân!"_s);
    EXPECT_EQ(providers_.read(core::ownProfileRevisionProvider).value(), 1);
}

TEST_F(ProfileEditorsViewTest, TheBirthdayPickerStartsAtNineteenNinetyFiveAndWritesTheDayFirst)
{
    showEditors();
    openDialog();
    click(item(u"suffix"_s, in(dialog(), u"birthdayField"_s)));
    QObject* picker = popup(u"birthdayPicker"_s, dialog());
    ASSERT_TRUE(until([&] { return picker->property("opened").toBool(); }));
    EXPECT_EQ(picker->property("chosenDay").toString(), u"1995-01-01"_s);
    EXPECT_EQ(picker->property("firstDay").toString(), u"1940-01-01"_s);
    EXPECT_EQ(picker->property("lastDay").toString(), QDate::currentDate().toString(Qt::ISODate));
    click(item(u"birthdayDay_1995-01-15"_s, contentOf(picker)));
    click(item(u"birthdayConfirm"_s, contentOf(picker)));
    EXPECT_EQ(fieldText(dialog(), u"birthdayField"_s), u"15/01/1995"_s);
}

TEST_F(ProfileEditorsViewTest, TheAvatarEntryDropsTheEditsAndTheSheetUploadsThePickedFile)
{
    showEditors();
    openDialog();
    typeInto(dialog(), u"websiteField"_s, u"https://khac.vn"_s);
    click(in(dialog(), u"editProfileAvatarEntry"_s));
    QObject* sheet = dialog()->property("avatarSheet").value<QObject*>();
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    EXPECT_FALSE(dialog()->property("visible").toBool());
    EXPECT_EQ(writer_.steps, QStringList{u"fetch"_s}) << "nothing written";
    EXPECT_TRUE(item(u"avatarSource_camera"_s, contentOf(sheet))->isVisible());
    EXPECT_TRUE(item(u"avatarSource_gallery"_s, contentOf(sheet))->isVisible());
    shoot(u"avatar_picker_sheet"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"chan-dung.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG-not-checked");
    file.close();
    auto* upload = sheet->property("upload").value<QObject*>();
    QSignalSpy done(upload, SIGNAL(succeeded(QString)));
    QSignalSpy failed(upload, SIGNAL(failed(QString)));
    QMetaObject::invokeMethod(upload, "uploadFile", Q_ARG(QString, path));
    ASSERT_TRUE(until([&] { return !done.isEmpty(); }));
    EXPECT_EQ(nextSnackBar(), u"Đang tải lên ảnh đại diện..."_s);
    EXPECT_EQ(nextSnackBar(), u"Cập nhật ảnh đại diện thành công!"_s);
    EXPECT_EQ(writer_.avatarBytes, QByteArray("\x89PNG-not-checked"));
    EXPECT_EQ(writer_.avatarName, u"chan-dung.png"_s);
    EXPECT_EQ(providers_.read(core::ownProfileRevisionProvider).value(), 1);

    writer_.failAt = u"avatar"_s;
    QMetaObject::invokeMethod(upload, "uploadFile", Q_ARG(QString, path));
    ASSERT_TRUE(until([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(nextSnackBar(), u"Đang tải lên ảnh đại diện..."_s);
    EXPECT_EQ(nextSnackBar(), u"Không thể cập nhật ảnh đại diện: refused at avatar"_s);
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(providers_.read(core::ownProfileRevisionProvider).value(), 1);

    // A camera shot has no file name.
    writer_.failAt.clear();
    qobject_cast<AvatarUpload*>(upload)->uploadBytes("shot", {});
    ASSERT_TRUE(until([&] { return done.size() == 2; }));
    EXPECT_EQ(writer_.avatarName, u"avatar.jpg"_s);
    EXPECT_EQ(writer_.avatarBytes, QByteArray("shot"));
}

TEST_F(ProfileEditorsViewTest, TheWallEditorStaysOpenOnFailureAndReloadsTheWallOnSuccess)
{
    showEditors();
    openEditor();
    click(item(u"suffix"_s, in(editor(), u"displayNameField"_s)));
    EXPECT_EQ(fieldText(editor(), u"displayNameField"_s), u"An - NV7 - Kế toán"_s);

    writer_.failAt = u"metadata"_s;
    click(footerButton(editor(), u"wallContactSave"_s));
    ASSERT_TRUE(until([&] { return footerButton(editor(), u"wallContactSave"_s)->isEnabled(); }));
    EXPECT_TRUE(editor()->property("opened").toBool());
    EXPECT_TRUE(footerButton(editor(), u"wallContactCancel"_s)->isEnabled());
    EXPECT_EQ(fake("wall")->property("loads").toInt(), 0);
    EXPECT_TRUE(snackBar().isEmpty());

    writer_.failAt.clear();
    writer_.steps.clear();
    click(footerButton(editor(), u"wallContactSave"_s));
    ASSERT_TRUE(until([&] { return !editor()->property("visible").toBool(); }));
    EXPECT_EQ(writer_.steps, (QStringList{u"displayName"_s, u"contactProfile"_s, u"metadata"_s}));
    EXPECT_EQ(fake("wall")->property("loads").toInt(), 1);
    EXPECT_EQ(snackBar(), u"Đã cập nhật tên hiển thị & thông tin cá nhân thành công!"_s);
}

} // namespace
} // namespace tessaly::features::profile
