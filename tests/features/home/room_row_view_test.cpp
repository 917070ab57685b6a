/*
 * Loads the RoomRow QML item with one fixed room and checks what it draws and which signals its
 * clicks raise. Each test runs once per entry of looks, and GetParam supplies the values in which
 * the desktop and narrow rows differ. A test calls showRow first, which builds the QML source,
 * shows it through the fixture and stores the found item in row_. The checks then look up child
 * items below row_ by name.
 */
#include "tests/features/home/room_list_view_fixture.h"

#include <QSignalSpy>

namespace tessaly::features::home {
namespace {

using namespace list_fixtures;

// The two looks of one room row: the desktop pane's and the narrow list's.
struct RowLook {
    const char* name;
    bool desktop;
    qreal height;
    const char* countShown;  // where the unread count is drawn
    const char* countHidden; // the other place, empty in this look
    bool groupMark;          // a group room's icon before the title
    bool favouriteTinted;    // an unselected favourite row has a background
    bool selectionBar;       // a selected row has its edge bar
};

// GoogleTest finds this through the argument's namespace, so it must stay beside RowLook. Without
// it a failing parameter would be printed as raw bytes.
void PrintTo(const RowLook& look, std::ostream* out)
{
    *out << look.name;
}

// The two count places are swapped between the entries, so each look also proves that the other's
// place stays empty.
const RowLook looks[] = {
    {"desktop", true, 64, "countPill", "avatarCountBadge", false, false, true},
    {"narrow", false, 72, "avatarCountBadge", "countPill", true, true, false},
};

class RoomRowViewTest : public RoomListViewFixture, public ::testing::WithParamInterface<RowLook> {
protected:
    // A favourite, encrypted and muted group room with five unread messages,
    // its last one the user's own.
    void showRow(bool selected, bool previewNotEncrypted = false)
    {
        // The three values go into one arg call, which fills %1 to %3 in a single pass. Only the
        // width is set, leaving the height to the row. The role is given as the key 'admin', and
        // the chip's wording comes from texts.
        show(QStringLiteral("RoomRow { width: 380; desktop: %1; selected: %2\n"
                            "texts: ({ inviteChip: 'Lời mời', adminChip: '👑 Admin', moderatorChip: '🛡️ Mod',"
                            " adminTooltip: 'Trưởng nhóm', moderatorTooltip: 'Phó nhóm' })\n"
                            "entry: ({ roomId: '!g', title: 'Nhóm dự án', avatarUrl: '', isEncrypted: true,"
                            " isDirect: false, isInvite: false, isFavourite: true, isMuted: true, isUnread: true,"
                            " unreadCount: 5, countText: '5', highlightCount: 0, mentionText: '', showDot: false,"
                            " previewText: 'xin chào', previewNotEncrypted: %3, senderPrefix: 'Bạn', timeText: '09:30',"
                            " peerAvailability: 0, peerUnavailable: false, roleChip: 'admin' }) }")
                 .arg(GetParam().desktop ? u"true" : u"false", selected ? u"true" : u"false",
                      previewNotEncrypted ? u"true" : u"false"));
        // The lookup name ends in the entry's roomId, so the two must change together.
        row_ = item(QStringLiteral("roomRow:!g"));
    }
    bool drawn(const char* name) { return shown(findItem(row_, QString::fromLatin1(name))); }

    QQuickItem* row_ = nullptr;
};

TEST_P(RoomRowViewTest, TheLookDecidesWhereCountsAndMarksGo)
{
    const RowLook& look = GetParam();
    showRow(false);
    ASSERT_NE(row_, nullptr);
    EXPECT_EQ(row_->implicitHeight(), look.height);
    EXPECT_TRUE(drawn(look.countShown));
    EXPECT_FALSE(drawn(look.countHidden));
    EXPECT_EQ(drawn("groupIcon"), look.groupMark);
    // Only the alpha is compared, so a change of shade does not break the test. The row is a
    // favourite and not selected, hence any tint here comes from the favourite mark.
    EXPECT_EQ(findItem(row_, QStringLiteral("rowBackground"))->property("color").value<QColor>().alpha() > 0,
              look.favouriteTinted);
    EXPECT_FALSE(drawn("rowEdgeBar"));

    // What both looks draw alike.
    EXPECT_EQ(text(row_, QStringLiteral("rowTitle")), QStringLiteral("Nhóm dự án"));
    EXPECT_EQ(text(row_, QStringLiteral("rowPreview")), QStringLiteral("Bạn: xin chào"));
    EXPECT_EQ(text(row_, QStringLiteral("rowTime")), QStringLiteral("09:30"));
    EXPECT_EQ(text(row_, QStringLiteral("roleChip")), QStringLiteral("👑 Admin"));
    EXPECT_TRUE(drawn("mutedIcon"));
    EXPECT_TRUE(drawn("encryptedBadge"));
    EXPECT_FALSE(drawn("inviteChip"));
    EXPECT_FALSE(drawn("unreadDot"));
}

TEST_P(RoomRowViewTest, ASelectedRowAndItsPointer)
{
    showRow(true);
    ASSERT_NE(row_, nullptr);
    EXPECT_EQ(drawn("rowEdgeBar"), GetParam().selectionBar);
    // Selection gives a background in both looks, including the desktop one, where being a
    // favourite gives none.
    EXPECT_GT(findItem(row_, QStringLiteral("rowBackground"))->property("color").value<QColor>().alpha(), 0);

    // The signals are named as strings because row_ is a plain QQuickItem pointer, whose C++ class
    // has no such members to point to.
    QSignalSpy clicked(row_, SIGNAL(clicked(QString)));
    QSignalSpy options(row_, SIGNAL(optionsRequested(QString, qreal, qreal)));
    // Both clicks are sent before counting. One signal of each kind shows that the left button
    // raises only clicked and the right only optionsRequested.
    click(row_);
    click(row_, Qt::RightButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("!g"));
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.at(0).at(0).toString(), QStringLiteral("!g"));
}

TEST_P(RoomRowViewTest, APreviewOfAMessageThatCameUnencryptedIsMarkedBeforeItsText)
{
    for (const bool notEncrypted : {false, true}) {
        SCOPED_TRACE(notEncrypted ? "unencrypted" : "encrypted");
        // Each pass needs a fresh scene. The pointer is cleared so that it does not dangle until
        // showRow loads the next one, which also replaces row_.
        delete scene_;
        scene_ = nullptr;
        showRow(false, notEncrypted);
        ASSERT_NE(row_, nullptr);
        QQuickItem* mark = findItem(row_, QStringLiteral("previewNotEncryptedMark"));
        QQuickItem* preview = findItem(row_, QStringLiteral("rowPreview"));
        ASSERT_TRUE(mark && preview);
        EXPECT_EQ(shown(mark), notEncrypted);
        EXPECT_EQ(text(row_, QStringLiteral("rowPreview")), QStringLiteral("Bạn: xin chào"));
        // A hidden mark must not push the text aside, so the preview starts no further right than
        // it. A shown mark has to come first, with the preview to its right.
        EXPECT_EQ(preview->x() > mark->x(), notEncrypted);
        if (notEncrypted) {
            EXPECT_EQ(mark->property("name").toString(), QStringLiteral("lock_open"));
        }
    }
}

// The generator ends each test's name in "desktop" or "narrow" instead of an index. GoogleTest
// requires these names to be unique and free of spaces, which binds RowLook's name too.
INSTANTIATE_TEST_SUITE_P(Looks, RoomRowViewTest, ::testing::ValuesIn(looks),
                         [](const ::testing::TestParamInfo<RowLook>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::features::home
