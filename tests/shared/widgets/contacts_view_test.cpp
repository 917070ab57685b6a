/*
 * Builds the phone row and the multi-value editor from QML snippets in the fixture's window and
 * checks what they show at given widths, link settings and row counts. The link settings are set
 * through static calls on ContactInteractionUtils and so outlive a single test, which is why the
 * fixture installs them before each test and replaces them with default ones afterwards. Items are
 * found by objectName, and forms not in use are told apart by visibility. A counter on the page's
 * root records the editor's change signals.
 */
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "widgets_view_fixture.h"


namespace tessaly::widgets {
namespace {

class ContactsViewTest : public testing::WidgetsViewFixture {
protected:
    void SetUp() override
    {
        WidgetsViewFixture::SetUp();
        // In place before a test calls show(), so a row is created with the messenger's address
        // and name already known.
        ContactLinkSettings links;
        links.regionalMessengerBase = QStringLiteral("https://chat.example.vn");
        links.regionalMessengerName = QStringLiteral("Chat");
        ContactInteractionUtils::setLinkSettings(links);
    }
    void TearDown() override
    {
        WidgetsViewFixture::TearDown();
        // Runs after the base teardown, which still sees this test's links, and keeps them from
        // reaching the next test in the process.
        ContactInteractionUtils::setLinkSettings({});
    }
    QList<QQuickItem*> shown(QQuickItem* root, const char* objectName)
    {
        // isVisible() is also false when an ancestor is hidden, so a form that exists but is
        // switched off is left out. No match gives an empty list, so callers check the size before
        // front() or at().
        QList<QQuickItem*> visible;
        for (auto* candidate : descendants(root, QString::fromLatin1(objectName)))
            if (candidate->isVisible())
                visible << candidate;
        return visible;
    }
};

TEST_F(ContactsViewTest, APhoneRowUsesTheCompactCallAndWhatsAppFormsBelow365Pixels)
{
    // 364 and 365 lie on either side of the breakpoint. The narrow value carries spaces at both
    // ends to show that the row trims what it displays.
    show(QStringLiteral("Column { spacing: 4\n"
                        " ContactPhoneItemWidget { objectName: 'narrow'; width: 364; value: ' 0901234567 ' }\n"
                        " ContactPhoneItemWidget { objectName: 'wide'; width: 365; value: '0901234567'; label: 'Di động' } }"));
    auto* narrow = item("narrow");
    EXPECT_EQ(shown(narrow, "callButton").size(), 1);
    EXPECT_TRUE(shown(narrow, "callBadge").isEmpty());
    EXPECT_EQ(prop(descendant(narrow, "whatsAppBadge"), "text").toString(), QStringLiteral("WA"));
    EXPECT_EQ(prop(descendant(narrow, "contactPhoneValue"), "text").toString(), QStringLiteral("0901234567"));

    auto* wide = item("wide");
    EXPECT_TRUE(shown(wide, "callButton").isEmpty());
    // An assertion, because front() on an empty list in the next check would be undefined.
    ASSERT_EQ(shown(wide, "callBadge").size(), 1);
    EXPECT_EQ(prop(shown(wide, "callBadge").front(), "text").toString(), QStringLiteral("Gọi"));
    EXPECT_EQ(prop(descendant(wide, "whatsAppBadge"), "text").toString(), QStringLiteral("WhatsApp"));
    EXPECT_EQ(prop(descendant(wide, "whatsAppBadge"), "iconName").toString(), QStringLiteral("phone_in_talk"));
    auto* messenger = descendant(wide, "regionalMessengerBadge");
    EXPECT_TRUE(messenger->isVisible());
    EXPECT_EQ(prop(messenger, "text").toString(), QStringLiteral("Chat"));
    // The name inside the tooltip is the one SetUp configured, not a fixed text.
    EXPECT_EQ(prop(messenger, "tooltip").toString(), QStringLiteral("Gọi / Nhắn tin qua Chat"));
}

TEST_F(ContactsViewTest, WithoutARegionalMessengerAddressTheRowOffersNone)
{
    ContactLinkSettings cleared;
    // Cleared explicitly, so the test holds whatever address a default-constructed
    // ContactLinkSettings carries.
    cleared.regionalMessengerBase.clear();
    ContactInteractionUtils::setLinkSettings(cleared);
    show(QStringLiteral("ContactPhoneItemWidget { width: 400; value: '0901234567' }"));
    EXPECT_FALSE(descendant(page_, "regionalMessengerBadge")->isVisible());
}

TEST_F(ContactsViewTest, TheEditorNumbersItsRowsAndOffersRemovalOnlyWithTwoOrMore)
{
    // The editor's parent is the Column, so its handler counts on the page's root, where the test
    // reads the total.
    show(QStringLiteral("Column { width: 400; property int changes: 0\n"
                        " MultiValueFieldEditor { objectName: 'editor'; width: 400; title: 'Điện thoại'\n"
                        "  rowLabel: 'Số điện thoại'; addLabel: 'Thêm'; iconName: 'phone'; onChanged: parent.changes++\n"
                        "  group: MultiValueInputGroup { objectName: 'group'; isPhone: true } } }"));
    auto* editor = item("editor");
    // Looks the labels up afresh on each call, since rows come and go. There is no visibility
    // check here, so a removed row must have left the tree.
    const auto labels = [&] {
        QStringList texts;
        for (auto* label : descendants(editor, QStringLiteral("rowLabel")))
            texts << prop(label, "text").toString();
        return texts;
    };
    // A lone row carries the bare label; numbers appear from two rows on and go away again when
    // the count falls back to one.
    EXPECT_EQ(labels(), QStringList{QStringLiteral("Số điện thoại")});
    EXPECT_TRUE(shown(editor, "removeRowButton").isEmpty());

    click(descendant(editor, "addRowButton"));
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("Số điện thoại 1"), QStringLiteral("Số điện thoại 2")}));
    ASSERT_EQ(shown(editor, "removeRowButton").size(), 2);
    EXPECT_EQ(prop(page_, "changes").toInt(), 1);

    click(shown(editor, "removeRowButton").at(1));
    EXPECT_EQ(labels(), QStringList{QStringLiteral("Số điện thoại")});
    EXPECT_TRUE(shown(editor, "removeRowButton").isEmpty());
    // One signal for the added row and one for the removed row make two.
    EXPECT_EQ(prop(page_, "changes").toInt(), 2);
}

} // namespace
} // namespace tessaly::widgets
