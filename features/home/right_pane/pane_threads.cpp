/*
 * Holds which room and thread the pane has open and keeps the list, conversation and composer in
 * step with it. The composer asks for room and thread through callbacks instead of keeping its own
 * copy, so the order of assignments matters: it is reset under the old ids, then the ids change,
 * then the conversation moves to the new root. Each change of room, tab or thread ends up in
 * registerPaneThread, which tells OpenThreadRegistry which thread is on view.
 */
#include "features/home/right_pane/pane_threads.h"

#include "core/providers/session_providers.h"
#include "core/rooms/timeline_notifier.h"
#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/chat/thread_state/thread_reply_notice.h"
#include "features/home/right_pane/pane_thread_texts.h"
#include "platform/state/view_providers.h"

#include <QTimer>

namespace tessaly::features::chat {

PaneThreads::PaneThreads(QObject* parent) : PaneThreads(*platform::viewProviders(), parent) {}

// The conversation asks the composer for its generation, and the composer asks the conversation
// for messages. Whichever is built first must therefore not use its callbacks while it is being
// constructed.
PaneThreads::PaneThreads(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), list_(providers, [this] { return tabShown_; }),
      conversation_(providers, list_, [this] { return composer_.generation(); }),
      composer_(providers,
                PaneThreadComposer::Pane{
                    .roomId = [this] { return roomId_; },
                    .threadRoomId = [this] { return activeRoomId_; },
                    .threadRootId = [this] { return activeRootId_; },
                    .timeline =
                        [this] {
                            // Without a timeline state the composer gets an empty list, not a null
                            // pointer.
                            const core::TimelineState* state = conversation_.timelineState();
                            return state ? state->messages : std::vector<core::TimelineMessage>();
                        },
                    .findMessage = [this](const QString& eventId) { return conversation_.findMessage(eventId); }})
{
    // Every change of the thread's timeline gives the composer its chance to bind the thread's draft.
    connect(&conversation_, &PaneThreadConversation::changed, &composer_, &PaneThreadComposer::bindDraft);
}

PaneThreads::~PaneThreads()
{
    // Withdraws the entry, which would otherwise go on naming a thread of a pane that is gone.
    if (!roomId_.isEmpty())
        OpenThreadRegistry::setPaneThread(roomId_, std::nullopt);
}

void PaneThreads::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    // Must run while roomId_ still names the old room; registerPaneThread later only reaches the
    // new one.
    if (!roomId_.isEmpty())
        OpenThreadRegistry::setPaneThread(roomId_, std::nullopt);
    // Reset before the ids change, so that the callbacks still return the old room and thread
    // while it runs.
    composer_.reset();
    roomId_ = roomId;
    activeRootId_.clear();
    activeRoomId_.clear();
    targetEventId_.clear();
    searchText_.clear();
    conversation_.setRoot(QString());
    conversation_.setRoom(roomId_);
    list_.setRoom(roomId_);
    // The signals wait until the members and all three parts hold the new room, so a listener
    // never reads a mix of both.
    Q_EMIT roomChanged();
    Q_EMIT threadChanged();
    registerPaneThread();
}

void PaneThreads::setTabShown(bool shown)
{
    if (shown == tabShown_)
        return;
    // Set before restart(), because the list asks for this flag and fetches nothing while it is
    // false.
    tabShown_ = shown;
    Q_EMIT tabShownChanged();
    registerPaneThread();
    if (tabShown_)
        list_.restart();
}

void PaneThreads::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    // Both parts get the code before the signal, so texts read in response are already in the new
    // language.
    list_.setLanguage(code);
    conversation_.setLanguage(code);
    Q_EMIT languageCodeChanged();
}

void PaneThreads::registerPaneThread()
{
    if (roomId_.isEmpty())
        return;
    // A thread counts as on view only with the tab shown and a root open. Hiding the tab withdraws
    // it but keeps activeRootId_, so showing the tab again registers the same thread.
    OpenThreadRegistry::setPaneThread(roomId_, tabShown_ && !activeRootId_.isEmpty()
                                                   ? std::optional<QString>(activeRootId_)
                                                   : std::nullopt);
}

void PaneThreads::markOpenedLater(const QString& rootId)
{
    // After the next frame, while the thread is still the one on view.
    QTimer::singleShot(0, this, [this, room = roomId_, rootId] {
        // If thread A and then B is opened before the timers fire, the call for A finds B open and
        // does nothing, and only B is marked.
        if (roomId_ == room && activeRootId_ == rootId)
            markThreadOpenedWith(providers_, room, rootId);
    });
}

void PaneThreads::openThread(const QString& rootId)
{
    if (roomId_.isEmpty() || rootId.isEmpty())
        return;
    // Unconditional, so opening the same thread again also resets the composer, unlike openAt.
    composer_.reset();
    activeRoomId_ = roomId_;
    activeRootId_ = rootId;
    targetEventId_.clear();
    searchText_.clear();
    conversation_.setRoot(rootId);
    Q_EMIT threadChanged();
    registerPaneThread();
    // Called directly as well, so binding the draft does not depend on the conversation reporting
    // a change.
    composer_.bindDraft();
    conversation_.ensureRepliesLoaded(rootId);
    markOpenedLater(rootId);
}

void PaneThreads::openAt(const QString& rootId, const QString& targetEventId, const QString& searchText,
                              bool markOpened)
{
    if (roomId_.isEmpty() || rootId.isEmpty())
        return;
    // Jumping to another message in the thread already open keeps the composer as it is, so an
    // unsent reply survives.
    if (activeRoomId_ != roomId_ || activeRootId_ != rootId)
        composer_.reset();
    activeRoomId_ = roomId_;
    activeRootId_ = rootId;
    targetEventId_ = targetEventId;
    searchText_ = searchText;
    conversation_.setRoot(rootId);
    Q_EMIT threadChanged();
    registerPaneThread();
    composer_.bindDraft();
    conversation_.ensureRepliesLoaded(rootId);
    if (markOpened)
        markOpenedLater(rootId);
}

bool PaneThreads::openSearchHit(const QVariantMap& hit, const QString& query)
{
    const QString room = hit.value(QStringLiteral("roomId")).toString();
    const QString eventId = hit.value(QStringLiteral("eventId")).toString();
    const QString root = hit.value(QStringLiteral("threadRootId")).toString();
    // Only a thread hit in the pane's own room opens here. Others go to the chat's jump target,
    // provided both ids are present; a key missing from the map reads as an empty string. False
    // tells the caller that the pane did not open the hit.
    if (root.isEmpty() || room != roomId_) {
        if (!room.isEmpty() && !eventId.isEmpty())
            providers_.read(core::chatJumpToEventProvider)
                .set(core::JumpToEventTarget{.roomId = room,
                                             .eventId = eventId,
                                             .searchText = query.isEmpty() ? std::nullopt
                                                                           : std::optional<QString>(query)});
        return false;
    }
    openAt(root, eventId, query);
    return true;
}

void PaneThreads::back()
{
    // Comes first for the same reason as in setRoomId. The list is not touched, so its loaded
    // pages and filter are still there on return.
    composer_.reset();
    activeRootId_.clear();
    activeRoomId_.clear();
    conversation_.setRoot(QString());
    Q_EMIT threadChanged();
    registerPaneThread();
}

QColor PaneThreads::userColor(const QString& name, const QColor& accent) const
{
    return paneUserColor(name, accent);
}

} // namespace tessaly::features::chat
