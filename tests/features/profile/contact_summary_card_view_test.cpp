/*
 * Shows the contact summary card in an offscreen scene and reads its rows, section captions and
 * buttons back by object name. showCard builds the scene from a display name and a loaded map, and
 * the helpers then look inside that scene, so it has to run before them. The tests cover the text
 * for unset rows, which rows are left out, the counts in the captions and the signal that asks for
 * the editor.
 */
#include "tests/features/chat/qml_scene_fixture.h"
#include <QFont>
#include <QSignalSpy>

#include <QQuickItem>

namespace tessaly::features::profile {
namespace {

// The summary card offscreen over a loaded map the test writes, without a session.
class ContactSummaryCardTest : public chat::QmlSceneFixtureOver<> {
protected:
    ContactSummaryCardTest() : chat::QmlSceneFixtureOver<>(QSize(560, 1400)) {}

    // The card gets both values as properties, as a screen would set them, so the splitting and
    // merging of contact values is exercised through the QML and not called directly.
    void showCard(const QString& displayName, const QVariantMap& loaded)
    {
        show(QStringLiteral("import Tessaly.Profile\nContactSummaryCard { objectName: \"card\"; width: 560 }"),
             {{QStringLiteral("displayName"), displayName}, {QStringLiteral("loaded"), loaded}});
    }
    // The value text has the same object name in every row, so the search starts from the row and
    // not from the scene.
    QQuickItem* value(const QString& row) { return find(QStringLiteral("contactItemValue"), item(row)); }
    // False both for a row that was never created and for one that exists but is hidden; the tests
    // do not depend on which of the two the card does.
    bool rowShown(const QString& row)
    {
        QQuickItem* found = find(row, scene_);
        return found && found->isVisible();
    }
};

TEST_F(ContactSummaryCardTest, UnsetRowsReadAsNotUpdatedInItalicAndOptionalOnesAreLeftOut)
{
    showCard(QStringLiteral("An - NV7 - Kế toán"),
             {{QStringLiteral("companyName"), QStringLiteral("Cty Tessaly")},
              {QStringLiteral("bio"), QStringLiteral("Kết nối và chia sẻ giá trị tích cực mỗi ngày")},
              {QStringLiteral("website"), QStringLiteral("https://cty.vn")}});
    struct Row {
        const char* row;
        const char* text;
        bool italic;
    };
    // matrixName keeps the display name whole while the next rows show its parts: "An", "NV7" and
    // "Kế toán". Italic marks the placeholder, so a row with a real value must be upright.
    const Row rows[] = {
        {"contactRow_matrixName", "An - NV7 - Kế toán", false},
        {"contactRow_fullName", "An", false},
        {"contactRow_employeeCode", "NV7", false},
        {"contactRow_companyName", "Cty Tessaly", false},
        {"contactRow_department", "Kế toán", false},
        {"contactRow_jobTitle", "Chưa cập nhật", true},
        {"contactRow_birthday", "Chưa cập nhật", true},
        {"contactRow_website", "https://cty.vn", false},
        {"contactRow_email", "Chưa cập nhật", true},
        {"contactRow_address", "Chưa cập nhật", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        QQuickItem* text = value(QString::fromLatin1(row.row));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(row.text));
        EXPECT_EQ(text->property("font").value<QFont>().italic(), row.italic);
    }
    EXPECT_FALSE(rowShown(QStringLiteral("contactRow_bio"))) << "the default bio is a placeholder";
    EXPECT_FALSE(rowShown(QStringLiteral("contactRow_workStatus")));
    // Without an email the plain row with the placeholder stands in for the section, so no caption
    // may appear.
    EXPECT_FALSE(rowShown(QStringLiteral("contactSectionCaption_email")));
}

TEST_F(ContactSummaryCardTest, ASectionCountsItsValuesFromTwoOn)
{
    struct Case {
        const char* phones;
        const char* caption;
    };
    // The count is taken after repeats are removed: the same number given twice is one value, so
    // its caption carries no "(2)".
    const Case cases[] = {{"0901 234 567", "SỐ ĐIỆN THOẠI LIÊN HỆ"},
                          {"0901 234 567 | 0912 345 678", "SỐ ĐIỆN THOẠI LIÊN HỆ (2)"},
                          {"0901 234 567, 0901 234 567", "SỐ ĐIỆN THOẠI LIÊN HỆ"}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.phones);
        showCard(QStringLiteral("An"), {{QStringLiteral("phone"), QString::fromUtf8(entry.phones)}});
        EXPECT_EQ(text(QStringLiteral("contactSectionCaption_phone")), QString::fromUtf8(entry.caption));
        // Once there is a phone number the section takes over, and the plain row must not show
        // beside it.
        EXPECT_FALSE(rowShown(QStringLiteral("contactRow_phone")));
        // Each case needs a scene of its own. The pointer is cleared as well, since it would
        // otherwise refer to the deleted scene until showCard sets a new one.
        delete scene_;
        scene_ = nullptr;
    }
    // The comma inside the first address does not split it, so the count is 2 and not 3.
    showCard(QStringLiteral("An"), {{QStringLiteral("address"), QStringLiteral("12/5 Đường A, Quận 1; 34 Đường B")}});
    EXPECT_EQ(text(QStringLiteral("contactSectionCaption_address")), QStringLiteral("ĐỊA CHỈ / NƠI LÀM VIỆC (2)"));
}

TEST_F(ContactSummaryCardTest, EditAndRenameAskForTheEditorWithTheShownName)
{
    showCard(QStringLiteral("Bình"), {});
    for (const char* button : {"contactSummaryEdit", "contactSummaryRename"}) {
        SCOPED_TRACE(button);
        // The signal is declared in QML and has no C++ member to point at, hence the string form.
        // A new spy for each button keeps the expected count at one.
        QSignalSpy asked(scene_, SIGNAL(editRequested(QString)));
        click(item(QString::fromLatin1(button)));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().first().toString(), QStringLiteral("Bình"));
    }
}

} // namespace
} // namespace tessaly::features::profile
