/*
 * Shows the demonstration call page in a QML scene and clicks its controls, with no call behind
 * it.
 */
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::calls {
namespace {

using CallScreenTest = chat::QmlSceneFixtureOver<>;

TEST_F(CallScreenTest, TheDemonstrationPageShowsItsBundledPicturesAndFlipsItsOwnControls)
{
    show(QStringLiteral("import Tessaly.Calls\nCallScreen { peerName: \"Nguyễn Minh Anh\" }"));
    EXPECT_EQ(text(QStringLiteral("callScreenName")), QStringLiteral("Nguyễn Minh Anh"));
    // An empty shown source would mean that the picture could not be found among the bundled
    // resources.
    EXPECT_FALSE(item(QStringLiteral("callScreenAvatar"))->property("shownSource").toString().isEmpty())
        << "the sample avatar is bundled";
    EXPECT_TRUE(shown(item(QStringLiteral("callScreenSelfView"))));
    click(item(QStringLiteral("callScreenCamera")));
    // The flags are read from the page itself, which holds its own state here. The self view must
    // disappear together with the camera.
    EXPECT_TRUE(scene_->property("isCameraOff").toBool());
    EXPECT_FALSE(shown(item(QStringLiteral("callScreenSelfView"))));
    click(item(QStringLiteral("callScreenMicrophone")));
    EXPECT_TRUE(scene_->property("muted").toBool());
    click(item(QStringLiteral("callScreenSpeaker")));
    // The speaker starts switched on, so a single click turns it off, while the same click on the
    // microphone mutes it.
    EXPECT_FALSE(scene_->property("speakerOn").toBool());
}

} // namespace
} // namespace tessaly::features::calls
