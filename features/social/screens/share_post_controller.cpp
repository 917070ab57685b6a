/*
 * Drives the share sheet of one post: sharing to the wall, sending to a chat room, or copying to
 * the clipboard. follow() refreshes the sharer's name, avatar and the room list whenever the post
 * id or the feed changes, while the post itself is looked up in the feed on each use. The two
 * sending actions run as coroutines that copy what they need before waiting and check afterwards
 * that the controller still exists. A success message is shown before the sheet is asked to close,
 * and a failure leaves it open.
 */
#include "features/social/screens/share_post_controller.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/post_link.h"
#include "features/social/screens/share_post_labels.h"
#include "features/social/screens/share_post_texts.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

const QColor kSuccessGreen(0xFF10B981);

} // namespace

SharePostController::SharePostController(QObject* parent) : SharePostController(*platform::viewProviders(), parent) {}

SharePostController::SharePostController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    // Only subscribes; name, avatar and rooms are filled by the first follow(), after a post id is
    // set or the feed changes.
    feedSubscription_ = providers.listen(core::feedProvider, [this](auto&) { follow(); });
}

void SharePostController::setPostId(const QString& postId)
{
    if (postId_ == postId)
        return;
    postId_ = postId;
    follow();
}

void SharePostController::setClosedView(QQuickItem* view)
{
    if (closedView_ == view)
        return;
    closedView_ = view;
    Q_EMIT inputsChanged();
}

core::FeedNotifier& SharePostController::feed() const
{
    return providers().read(core::feedProvider);
}

std::optional<core::PostDto> SharePostController::post() const
{
    // Empty when the feed does not hold the post, which makes found() false and turns the actions
    // into no-ops.
    return core::findPost(feed().state().posts, postId_);
}

QVariantList SharePostController::rooms() const
{
    QVariantList rows;
    for (const ShareRoom& room : rooms_)
        rows << QVariantMap{{u"roomId"_s, room.roomId}, {u"name"_s, room.name}, {u"avatarUrl"_s, room.avatarUrl}};
    return rows;
}

QString SharePostController::link() const
{
    // Built from the id alone, so it gives a result even for a post that is not in the feed;
    // copyLink() therefore checks found() itself.
    return core::publicPostLink(postId_);
}

void SharePostController::follow()
{
    // Who shares, as the post's room knows them.
    const std::optional<core::PostDto> shown = post();
    const QString me = feed().me();
    const platform::matrix::RoomMember member =
        shown && shown->roomId() ? feed().backend().memberRecord(*shown->roomId(), me) : platform::matrix::RoomMember{};
    const QString memberName = QString::fromStdString(member.displayName).trimmed();
    // Without a post or a room id the member record is empty, and a name rejected as raw or
    // invalid is replaced by one derived from the user's Matrix id, with "Tôi" passed as the
    // fallback.
    ownName_ = core::DisplayNameSanitizer::isRawOrInvalid(memberName)
                   ? core::DisplayNameSanitizer::cleanMatrixId(me, u"Tôi"_s)
                   : memberName;
    ownAvatarUrl_ = member.avatarUrl.empty()
                        ? QString()
                        : feed().backend().mediaUrl(QString::fromStdString(member.avatarUrl)).value_or(QString());
    std::vector<ShareRoom> rooms = providers().read(shareRoomsProvider).rooms();
    // The size check matters because resize() also grows a vector: 20 rooms are cut to 15, but 4
    // rooms would otherwise gain 11 blank ones.
    if (rooms.size() > std::size_t(kMaxRooms))
        rooms.resize(kMaxRooms);
    rooms_ = std::move(rooms);
    Q_EMIT changed();
}

QString SharePostController::label(const char* role) const
{
    return SharePostLabels::text(role, languageCode_);
}

void SharePostController::closeSaying(const QString& text, const QColor& background)
{
    // closedView_ is a guarded pointer, so an item that was destroyed reads as null and the
    // sheet's own view is used instead.
    QQuickItem* where = closedView_ ? closedView_.data() : view();
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(where))
        messenger->showSnackBar({.message = text, .background = background});
    Q_EMIT closeRequested();
}

void SharePostController::sayInSheet(const QString& text) const
{
    showSnackBar(text, Tone::error);
}

void SharePostController::shareToFeed(const QString& note)
{
    if (sharing_ || !found())
        return;
    // Raised before the coroutine starts, so a second tap during the wait is ignored.
    sharing_ = true;
    Q_EMIT changed();
    core::spawn(runShareToFeed(note.trimmed()));
}

QCoro::Task<void> SharePostController::runShareToFeed(QString note)
{
    QPointer<SharePostController> self(this);
    core::FeedNotifier& holder = feed();
    // A copy, because the feed may replace its posts during the wait. The dereference relies on
    // the found() check in shareToFeed().
    const core::PostDto shared = *post();
    const QString text = share_post::wallPostText(shared, note);
    std::exception_ptr failure;
    try {
        core::FeedNotifier::PostOptions options{.mediaUrls = shared.mediaUrls()};
        co_await holder.createPost(text, true, std::move(options));
        // Reached only when createPost() did not throw, and placed before the check on self, so
        // the count rises even if the sheet has gone in the meantime.
        holder.incrementShareCount(shared.id());
    } catch (...) {
        // Kept for later so that success and failure share the check on self and the release of
        // the busy flag below.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    sharing_ = false;
    Q_EMIT changed();
    if (failure)
        sayInSheet(label("shareFailed") + widgets::shownError(failure));
    else
        closeSaying(label("sharedToWall"), kSuccessGreen);
}

void SharePostController::sendToRoom(const QString& roomId)
{
    // Only a room currently listed is accepted. Its row is then passed by value, since follow()
    // may replace rooms_ while the message is being sent.
    const auto room = std::find_if(rooms_.begin(), rooms_.end(), [&](const ShareRoom& r) { return r.roomId == roomId; });
    if (room == rooms_.end() || !found())
        return;
    // No busy flag: each tap sends one message.
    core::spawn(runSendToRoom(*room));
}

QCoro::Task<void> SharePostController::runSendToRoom(ShareRoom room)
{
    QPointer<SharePostController> self(this);
    core::FeedNotifier& holder = feed();
    ShareRooms& channel = providers().read(shareRoomsProvider);
    const core::PostDto shared = *post();
    QString message = share_post::roomMessage(shared, core::publicPostLink(shared.id()));
    QString failure;
    try {
        co_await channel.sendText(room.roomId, std::move(message));
        // Counted per sent message, so two successful taps on a room add two.
        holder.incrementShareCount(shared.id());
    } catch (const core::MessageSendException& refused) {
        // This exception brings its own text for the user; the handler for everything else must
        // come after it and goes through shownError().
        failure = refused.message();
    } catch (...) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        sayInSheet(label("sendFailed") + failure);
    else
        closeSaying(label("sentToRoom") + room.name, kSuccessGreen);
}

void SharePostController::copyLink()
{
    if (!found())
        return;
    QGuiApplication::clipboard()->setText(link());
    closeSaying(label("linkCopied"), primaryColor_);
}

void SharePostController::copyContent()
{
    const std::optional<core::PostDto> shown = post();
    if (!shown)
        return;
    QGuiApplication::clipboard()->setText(shown->content());
    // No colour is given, so the message is passed an invalid QColor as its background, unlike the
    // link's message with primaryColor_.
    closeSaying(label("contentCopied"));
}

void SharePostController::shareExternal()
{
    const std::optional<core::PostDto> shown = post();
    if (!shown)
        return;
    // Sharing here means copying: the announcement, which includes the link, goes to the clipboard
    // for the user to paste. Like the other two copy actions, it leaves the share count alone.
    QGuiApplication::clipboard()->setText(share_post::announcement(*shown, link()));
    closeSaying(label("announcementCopied"));
}

} // namespace tessaly::features::social
