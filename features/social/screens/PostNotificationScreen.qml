import QtQuick
import Tessaly.Social

// The post a notification list opens: its id (empty when the link had none)
// and comment, without a room to look in first.
PostDetailScreen {
    objectName: "postNotificationScreen"
}
