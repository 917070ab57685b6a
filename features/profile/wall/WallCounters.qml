import QtQuick
import Tessaly.App

// The four counters; the third and fourth differ between the own wall and another user's.
Flow {
    id: counters

    required property var wall

    spacing: 8
    WallStatItem { objectName: "statPosts"; label: "Bài viết"; value: counters.wall.wallPostCount }
    WallStatItem { objectName: "statFollowers"; label: "Người theo dõi"; value: counters.wall.followersCount }
    WallStatItem {
        objectName: "statThird"
        label: counters.wall.isMe ? "Bạn bè" : "Nhóm chung"
        value: counters.wall.isMe ? counters.wall.friendsCount : counters.wall.sharedGroupCount
    }
    WallStatItem {
        objectName: "statFourth"
        label: counters.wall.isMe ? "Lượt thích" : "Đang theo dõi"
        value: counters.wall.isMe ? counters.wall.likesTotal : counters.wall.followingCount
    }
}
