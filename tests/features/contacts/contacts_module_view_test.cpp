/*
 * Loads the contacts QML module in a scene and checks that it is built into the application and
 * that a profile panel colours its phone rows by its own isDark flag.
 */
#include "tests/features/chat/qml_scene_fixture.h"

#include <QColor>
#include <QFile>
#include <utility>

namespace tessaly::features::contacts {
namespace {

using ContactsModuleTest = chat::QmlSceneFixtureOver<>;

TEST_F(ContactsModuleTest, TheModuleIsBuiltIntoTheAppAndImportsWithoutWarnings)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/qt/qml/Tessaly/Contacts/qmldir")));
    show(QStringLiteral("import Tessaly.Contacts\nItem { objectName: \"contactsScene\" }"));
    EXPECT_NE(item(QStringLiteral("contactsScene")), nullptr);
}

TEST_F(ContactsModuleTest, TheProfilePanelDrawsItsPhoneRowsByItsOwnDarkFlag)
{
    // Both panels share one scene, so a colour taken from a common theme could not match both
    // expected fills.
    show(QStringLiteral("import Tessaly.Contacts\nColumn { width: 400\n"
                        " ProfileInformation { objectName: 'darkPanel'; width: 400; isDark: true;"
                        " information: ({phones: ['0901 234 567']}) }\n"
                        " ProfileInformation { objectName: 'lightPanel'; width: 400; isDark: false;"
                        " information: ({phones: ['0901 234 567']}) } }"));
    for (const auto& [panel, fill] : {std::pair{"darkPanel", QColor::fromRgbF(1, 1, 1, 0.04)},
                                      std::pair{"lightPanel", QColor(QStringLiteral("#FAFAFA"))}}) {
        QQuickItem* value = find(QStringLiteral("contactPhoneValue"), item(QString::fromLatin1(panel)));
        ASSERT_NE(value, nullptr) << panel;
        // The value sits in the row's body, inside the row's frame.
        QQuickItem* row = value;
        // Climbs to the nearest ancestor with a copyColor property, which marks the row; if there
        // is none the loop ends at null.
        while (row && !row->property("copyColor").isValid())
            row = row->parentItem();
        ASSERT_NE(row, nullptr) << panel;
        // rgba() reduces both colours to 8 bits per channel, so the alpha of 0.04 compares as 10
        // of 255 without rounding noise.
        EXPECT_EQ(row->property("color").value<QColor>().rgba(), fill.rgba()) << panel;
    }
}

} // namespace
} // namespace tessaly::features::contacts
