#include "tests/features/chat/qml_scene_fixture.h"

#include <QFile>

namespace tessaly::features::contacts {
namespace {

using ContactsModuleTest = chat::QmlSceneFixtureOver<>;

TEST_F(ContactsModuleTest, TheModuleIsBuiltIntoTheAppAndImportsWithoutWarnings)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/qt/qml/Tessaly/Contacts/qmldir")));
    show(QStringLiteral("import Tessaly.Contacts\nItem { objectName: \"contactsScene\" }"));
    EXPECT_NE(item(QStringLiteral("contactsScene")), nullptr);
}

} // namespace
} // namespace tessaly::features::contacts
