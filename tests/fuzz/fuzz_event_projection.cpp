// Timeline events from peers, projected as an open room and the room list
// show them. The input is a JSON list read as a sync's event list is; each
// item is an event, or a pair of an m.room.encrypted event and the payload
// its decryption gave.
#include "core/rooms/list/room_info_preview.h"
#include "core/rooms/list/room_last_events.h"
#include "core/rooms/list/room_preview.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/rooms/timeline/call_rows.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/main_timeline_rows.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/security/local_decrypted_message_store.h"
#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/matrix_error.h"
#include "platform/storage/preferences_store.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/fuzz/fuzz_qt.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <cstdint>

using namespace tessaly;
using platform::matrix::TimelineItem;
using Json = nlohmann::ordered_json;

namespace {

// Must be one of the members Rooms creates, so that the viewer is a joined member of both rooms.
const QString kOwnId = QStringLiteral("@me:x");

// Two rooms with named members, one encrypted; built once, read by every input.
struct Rooms {
    // Awaits a task, so the Qt application must exist before a Rooms is made.
    Rooms()
    {
        // Settings go to a file in the temporary folder, so a run neither reads nor changes those
        // of the user who starts it.
        platform::PreferencesStore::setInstanceForTesting(
            std::make_unique<platform::PreferencesStore>(dir.filePath(QStringLiteral("prefs.ini"))));
        tessaly::testing::awaitTask(core::ViewerPeerIdentityStore::instance().loadForViewer(kOwnId));
        Json state = Json::array();
        // user + 1 skips the @, so "@an:x" gets the display name "an:x".
        for (const char* user : {"@me:x", "@an:x", "@bo:x"})
            state.push_back(tessaly::testing::memberEvent(std::string("$m") + user, user,
                                                 {{"membership", "join"}, {"displayname", user + 1}}));
        // Synced before the encryption event joins the state array below. With the two steps
        // swapped both rooms would be encrypted and the clear pass would be lost.
        clear = std::make_unique<platform::matrix::Room>(synced.sync("!clear:x", Json{{"state", {{"events", state}}}}));
        state.push_back(tessaly::testing::syncEvent("$enc", "m.room.encryption", "@an:x",
                                           {{"algorithm", "m.megolm.v1.aes-sha2"}}, ""));
        encrypted =
            std::make_unique<platform::matrix::Room>(synced.sync("!room:x", Json{{"state", {{"events", state}}}}));
    }

    // Members are destroyed in reverse order, so the rooms go before the client they were synced
    // with, and the folder goes last.
    QTemporaryDir dir;
    tessaly::testing::SyncedRooms synced;
    std::unique_ptr<platform::matrix::Room> clear;
    std::unique_ptr<platform::matrix::Room> encrypted;
};

// A pointer filled in LLVMFuzzerInitialize, because a global object would be built before main()
// and so before the Qt application.
Rooms* rooms = nullptr;

// What the decryptor makes of a payload: its type and content, when it is an event.
std::optional<platform::matrix::DecryptedEvent> decryptedBy(const platform::matrix::StoredEvent& event,
                                                            const Json& payload, std::size_t index)
{
    // On a value that is no object find() returns end(), so both lookups may come before the
    // is_object() test.
    const auto type = payload.find("type");
    const auto content = payload.find("content");
    if (!payload.is_object() || type == payload.end() || !type->is_string() || content == payload.end()
        || !content->is_object())
        return std::nullopt;
    // The id, sender and other fields are copied from the encrypted event; only type and content
    // are taken from the payload.
    platform::matrix::DecryptedEvent decrypted{event, std::nullopt};
    decrypted.type = type->get<std::string>();
    decrypted.content = *content;
    // Every trust the machine can give, and none.
    constexpr int trusts = int(platform::matrix::crypto::SenderTrust::unauthenticated) + 1;
    // The index cycles through trusts + 1 cases: 0 to trusts - 1 set that trust, and index trusts
    // leaves it unset, after which it starts again at 0. This needs unauthenticated to stay the
    // last value of the enum.
    if (const int trust = int(index % (trusts + 1)); trust < trusts)
        decrypted.senderTrust = platform::matrix::crypto::SenderTrust(trust);
    return decrypted;
}

// Keeps the input's order and skips what cannot be parsed. The size of the result so far picks
// trust and status, so the same input gives the same items on each run.
std::vector<TimelineItem> itemsOf(const Json& list)
{
    std::vector<TimelineItem> items;
    if (!list.is_array())
        return items;
    for (const Json& entry : list) {
        // Only an array of exactly two counts as a pair, which keeps entry[0] and entry[1] in
        // range. Anything else goes to parseEvent() whole.
        const bool pair = entry.is_array() && entry.size() == 2;
        try {
            TimelineItem item;
            item.event = platform::matrix::parseEvent(pair ? entry[0] : entry);
            // A payload beside an event of another type is ignored, as only an encrypted event can
            // have been decrypted.
            if (pair && item.event.type == "m.room.encrypted")
                item.decrypted = decryptedBy(item.event, entry[1], items.size());
            // An event without an id is a local echo still on its way.
            if (item.event.eventId.empty())
                item.status = TimelineItem::Status(items.size() % 4);
            items.push_back(std::move(item));
        } catch (const platform::matrix::MatrixError&) {
            // Sync drops an event it cannot read.
        }
    }
    return items;
}

// The passes over the whole list come first and the loop over single events after them, so each
// row is made with a context that has already seen reactions and relay messages from later in the
// list.
void projectTimeline(const std::vector<TimelineItem>& items, core::ProjectionContext& context)
{
    context.annotations->processReactions(items, kOwnId, [&](const QString& sender) {
        return core::senderDisplayName(sender, context);
    });
    core::processRelayMessages(items, context);
    core::countMainTimelineRows(items, context);
    std::vector<core::TimelineMessage> messages;
    for (const TimelineItem& item : items)
        if (core::isDisplayableEvent(item, context))
            messages.push_back(core::eventToMessage(item, context));
    messages = core::sortTimelineNewestFirst(std::move(messages));
    // Filled by previewMessage() and not read: here it matters only that the calls get through any
    // input.
    bool conversational = false;
    core::previewMessage(&messages, conversational);
    core::projectLoadedCallMessages(context.roomId, items, kOwnId, QStringLiteral("@an:x"));
}

// Takes the list as oldest first, the order of a sync, and walks it backwards. The edits are
// collected beforehand, because whether an edit is applied depends on the whole list.
void projectPreview(const std::vector<TimelineItem>& items, const core::ProjectionContext& context)
{
    const core::RoomEdits edits = core::collectLatestEdits(items);
    std::vector<platform::matrix::StoredEvent> newestFirst;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Binds to the decrypted form where there is one, without a copy. The push_back below
        // keeps just the StoredEvent part, which already holds the decrypted type and content.
        const platform::matrix::StoredEvent& event = it->decrypted ? *it->decrypted : it->event;
        const auto prev = core::inferredPrevContentOf(event, context);
        if (core::isPreviewEvent(event, prev) && !core::isUnappliedEdit(event, edits.latest))
            core::formatLastMessagePreview(core::eventPlainText(event));
        // Every event is kept, also one that is no preview, so bestLastEvent() has to make its own
        // choice among them.
        newestFirst.push_back(event);
    }
    if (const auto last = core::bestLastEvent(newestFirst))
        core::formatLastMessagePreview(core::resolveCachedOrEventPlaintext(*last, nullptr));
}

} // namespace

// Called once by libFuzzer before the first input. The application must be started before Rooms is
// built.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    rooms = new Rooms;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The data has no terminating zero, so its length has to travel with the pointer.
    const Json list = platform::matrix::crypto::parseBoundedJson(
        std::string_view(reinterpret_cast<const char*>(data), size), platform::matrix::crypto::TooDeep::dropListItem);
    const std::vector<TimelineItem> items = itemsOf(list);
    if (items.empty())
        return 0;
    // The same events in a clear room and in an encrypted one, each a pass
    // of its own: nothing one leaves changes the next.
    for (const platform::matrix::Room* room : {rooms->clear.get(), rooms->encrypted.get()}) {
        // Caches, store and annotations are new for each room, and the context points at them, so
        // it must not outlive this pass.
        core::DecryptedEventCaches caches;
        core::LocalDecryptedMessageStore decryptedStore([] { return kOwnId; });
        core::TimelineAnnotations annotations;
        core::ProjectionContext context;
        context.ownUserId = kOwnId;
        context.roomId = QString::fromStdString(room->id());
        context.room = room;
        context.client = &rooms->synced.client();
        context.caches = &caches;
        context.decryptedStore = &decryptedStore;
        context.annotations = &annotations;
        context.mediaUrl = [](const QString& mxc) { return std::optional(QStringLiteral("https://hs/") + mxc.mid(6)); };
        // Reminders and failure reports end here, so an input leaves nothing behind through them.
        context.scheduleTaskReminder = [](const QString&, const QString&, const QString&, const core::MatrixTask&) {};
        context.reportDecryptionFailure = [](const platform::matrix::StoredEvent&, const QString&) {};
        projectTimeline(items, context);
        projectPreview(items, context);
    }
    return 0;
}
