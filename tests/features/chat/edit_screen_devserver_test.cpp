/*
 * Edits a sent message through the room screen's composer and follows the new text until the edit
 * has come back from the server. The message is sent through the room service, then edited by
 * setting the composer's state and calling send on the footer's controller. The helpers read the
 * result at two levels, the displayed rows and the timeline's items, because a row can show the
 * new text before the edit is synced.
 */
#include "features/chat/composer/chat_composer_controller.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "platform/matrix/timeline.h"
#include "tests/features/chat/room_screen_fixture.h"
#include "tests/support/next_signal.h"

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using platform::matrix::Timeline;
using platform::matrix::TimelineItem;
using tessaly::testing::awaitTask;

// The room screen editing our message in an encrypted room.
class EditScreenDevserverTest : public RoomScreenDevserverTest {
protected:
    // Gives an empty string when the event has no row, so waiting for a non-empty body also waits
    // for the row to appear.
    QString bodyOf(const QString& eventId) const
    {
        TimelineListModel& model = *chat_->timeline();
        const int row = model.indexOfKey(eventId);
        return row < 0 ? QString() : model.data(model.index(row), TimelineListModel::BodyRole).toString();
    }

    // Waits for the rows to change until the event's row reads that body.
    bool awaitBody(const QString& eventId, const QString& body)
    {
        return testing::rowsHold(chat_->timeline(), [&] { return bodyOf(eventId) == body; });
    }

    // Waits until the timeline holds a synced edit of the event.
    bool awaitSyncedEdit(Timeline& timeline, const QString& eventId)
    {
        const auto synced = [&] {
            // The relation is read from the decrypted event where there is one, otherwise from the
            // event itself. An event without a relation yields an empty object and so matches
            // nothing, and the status check leaves out an edit still on its way.
            for (const TimelineItem& item : timeline.items()) {
                const platform::matrix::StoredEvent& read = item.decrypted ? *item.decrypted : item.event;
                const core::Json relation = read.content.value("m.relates_to", core::Json::object());
                if (item.status == TimelineItem::Status::Synced && relation.value("rel_type", "") == "m.replace"
                    && relation.value("event_id", "") == eventId.toStdString())
                    return true;
            }
            return false;
        };
        return testing::waitUntil(&timeline, &Timeline::changed, synced);
    }

    // Null until the test has shown a room; bodyOf() and awaitBody() must not be called before
    // that.
    ChatDetailController* chat_ = nullptr;
};

TEST_F(EditScreenDevserverTest, ASentEditEndsTheEditModeAndItsTextStaysAfterItsSync)
{
    const QString roomId = encryptedRoomWithPeer("nio-edit", "Sửa mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    chat_ = showRoom(roomId);
    ASSERT_NE(chat_, nullptr);
    const QString ours = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Bản nháp")));
    ASSERT_TRUE(awaitBody(ours, QStringLiteral("Bản nháp")));

    chat_->composer()->setEditing(ours);
    QQuickItem* editBar = view_.findItem(QStringLiteral("chatEditBar"));
    ASSERT_NE(editBar, nullptr);
    EXPECT_TRUE(editBar->isVisible());
    // Sending belongs to this controller, while the text and the edit state are set on
    // chat_->composer().
    auto* composer = view_.findItem(QStringLiteral("chatComposerFooter"))
                         ->property("controller")
                         .value<ChatComposerController*>();
    ASSERT_NE(composer, nullptr);
    chat_->composer()->setText(QStringLiteral("Bản chính"));
    awaitTask(composer->send());

    EXPECT_FALSE(editBar->isVisible());
    // With no message being edited, the map has no eventId and the lookup gives an empty string.
    EXPECT_EQ(chat_->composer()->editingMessage().value(QStringLiteral("eventId")).toString(), QString());
    EXPECT_EQ(chat_->composer()->text(), QString());
    Timeline* timeline = rooms().openTimeline(roomId);
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(awaitSyncedEdit(*timeline, ours));
    // The row is checked only after the synced edit and a refresh, so text that was shown just
    // until the sync would not pass.
    rooms().refreshTimeline(roomId);
    EXPECT_TRUE(awaitBody(ours, QStringLiteral("Bản chính"))) << bodyOf(ours).toStdString();
}

} // namespace
} // namespace tessaly::features::chat
