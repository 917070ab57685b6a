/*
 * Replaces the providers behind the contacts screen with ones the test writes, and holds
 * asynchronous answers open until the test releases them. The constructor installs the overrides,
 * so they are in place before showScreen() loads the QML. The setters then deliver a value or
 * invalidate a provider and call settle(), so that the screen has caught up when the test looks at
 * it. Invitation answers and directory searches are coroutines that take their position in the
 * list of calls as a ticket and wait until an outcome with the same index exists.
 */
#include "tests/features/contacts/contacts_screen_fixture.h"

#include "core/matrix/matrix_service_error.h"
#include "core/providers/people_notifiers.h"
#include "features/contacts/providers/matrix_directory_search_notifier.h"
#include "tests/support/quick_items.h"

#include <QCoroSignal>

namespace tessaly::features::contacts {

// The first call after a reset gets index 0 and ends when failures_[0] exists; a second one gets
// index 1 and sleeps on through the first outcome. The call is recorded before the first
// suspension, so the test sees it as soon as it is made.
QCoro::Task<void> PendingInviteActions::answer(QString roomId, bool join)
{
    calls.push_back({roomId, join});
    const std::size_t mine = calls.size() - 1;
    // A loop and not a single wait, because one signal wakes all the waiting calls, including
    // those whose outcome is still to come. An outcome stored beforehand is taken without waiting.
    while (failures_.size() <= mine)
        co_await qCoro(&signals_, &InviteSettled::settled);
    if (failures_[mine])
        throw core::MatrixServiceError(*failures_[mine]);
}

// Uses the same ticket scheme as PendingInviteActions::answer(), but a missing value means the
// opposite here: nullopt fails the search, whereas there it lets the call succeed. The limit is
// ignored.
QCoro::Task<MatrixDirectoryPage> HeldDirectory::searchUserDirectory(QString query, int)
{
    queries.push_back(query);
    const std::size_t mine = queries.size() - 1;
    while (answers_.size() <= mine)
        co_await qCoro(&signals_, &InviteSettled::settled);
    if (!answers_[mine])
        throw core::MatrixServiceError(QStringLiteral("directory down"));
    co_return *answers_[mine];
}

// The page has to be stored before the signal goes out, since the woken search checks the number
// of answers and would otherwise go back to sleep.
void HeldDirectory::answer(std::optional<MatrixDirectoryPage> page)
{
    answers_.push_back(std::move(page));
    Q_EMIT signals_.settled();
}

ContactsScreenFixture::ContactsScreenFixture(QSize size) : chat::QmlSceneFixtureOver<>(size)
{
    using Rooms = std::vector<core::RoomInfo>;
    // The stream's body delivers nothing, so the room list stays in its loading state until
    // setRooms() or failRooms() delivers from outside.
    providers_.override(core::roomListStreamProvider, std::make_unique<platform::StreamValue<Rooms>>(
                                                           [](platform::Ref&, platform::StreamSink<Rooms>) {}));
    // The bottom navigation counts from the sorted list: the same rooms.
    providers_.override(core::roomListProvider, std::make_unique<platform::Computed<Rooms>>([](platform::Ref& ref) {
                            // While the stream is loading, or has failed without data, this list
                            // is empty instead of failing too.
                            const auto& stream = ref.watch(core::roomListStreamProvider).value();
                            return stream.hasData() ? *stream.value : Rooms();
                        }));
    // contactsFailed_ and contacts_ are plain members that the container cannot watch. A change to
    // either shows after an invalidation, so a test that sets contactsFailed_ has to call
    // setKnownContacts() afterwards.
    providers_.override(core::knownContactsProvider,
                        std::make_unique<core::AsyncDerived<QList<core::ContactEntry>>>([this](platform::Ref&) {
                            using Value = platform::AsyncValue<QList<core::ContactEntry>>;
                            if (contactsFailed_)
                                return Value::withError(std::make_exception_ptr(core::MatrixServiceError(QStringLiteral("down"))));
                            return Value::withData(contacts_);
                        }));
    providers_.override(core::matrixPresenceRepositoryProvider,
                        std::make_unique<platform::Computed<core::MatrixPresenceRepository*>>(
                            [this](platform::Ref&) { return &presence_; }));
    providers_.override(core::currentUserIdProvider,
                        std::make_unique<platform::Computed<std::optional<QString>>>(
                            [this](platform::Ref& ref) { return ref.watch(userId_).value(); }));
    providers_.override(core::matrixPresenceRevisionProvider, std::make_unique<platform::Computed<int>>(
                                                                  [this](platform::Ref& ref) { return ref.watch(revision_).value(); }));
    providers_.override(core::directPeerProfileRevisionProvider,
                        std::make_unique<platform::Computed<int>>(
                            [this](platform::Ref& ref) { return ref.watch(profileRevisionValue_).value(); }));
    // No peer-profile repository and no room service exist here. Code that reads these two
    // providers gets null and has to cope with it.
    providers_.override(core::directPeerProfileRepositoryProvider,
                        std::make_unique<platform::Computed<core::DirectPeerProfileRepository*>>(
                            [](platform::Ref&) -> core::DirectPeerProfileRepository* { return nullptr; }));
    providers_.override(core::matrixRoomServiceProvider,
                        std::make_unique<platform::Computed<core::MatrixRoomService*>>(
                            [](platform::Ref&) -> core::MatrixRoomService* { return nullptr; }));
    providers_.override(matrixDirectorySearchGatewayProvider,
                        std::make_unique<platform::Computed<std::shared_ptr<MatrixDirectorySearchGateway>>>(
                            [this](platform::Ref&) -> std::shared_ptr<MatrixDirectorySearchGateway> { return directory_; }));
    providers_.override(contactListSchedulerProvider,
                        std::make_unique<platform::Computed<std::shared_ptr<ContactListScheduler>>>(
                            [this](platform::Ref&) -> std::shared_ptr<ContactListScheduler> { return scheduler_; }));
    providers_.override(inviteRoomActionsProvider,
                        std::make_unique<platform::Computed<std::shared_ptr<InviteRoomActions>>>(
                            [this](platform::Ref&) -> std::shared_ptr<InviteRoomActions> { return invites_; }));
}

// The SnackBarHost around the screen gives its messages a place to appear. Warnings are checked
// after loading, so a broken binding fails the test at once.
void ContactsScreenFixture::showScreen()
{
    show(QStringLiteral("import Tessaly.Contacts\nSnackBarHost { anchors.fill: parent\n"
                        "ContactsScreen { anchors.fill: parent } }"));
    ASSERT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
}

// Asks the QML item on each call, because a test may delete the scene and show a new one. It
// throws instead of returning null, as callers dereference the result directly and ASSERT cannot
// be used in a function that returns a value.
ContactsScreenController* ContactsScreenFixture::controller()
{
    QQuickItem* screen = item(QStringLiteral("contactsScreen"));
    auto* found = screen ? screen->property("controller").value<ContactsScreenController*>() : nullptr;
    if (!found)
        throw std::runtime_error("no contacts screen");
    return found;
}

void ContactsScreenFixture::setRooms(std::vector<core::RoomInfo> rooms)
{
    providers_.read(core::roomListStreamProvider)
        .deliver(platform::AsyncValue<std::vector<core::RoomInfo>>::withData(std::move(rooms)));
    settle();
}

void ContactsScreenFixture::failRooms()
{
    providers_.read(core::roomListStreamProvider)
        .deliver(platform::AsyncValue<std::vector<core::RoomInfo>>::withError(
            std::make_exception_ptr(core::MatrixServiceError(QStringLiteral("down")))));
    settle();
}

// The list is stored before the invalidation, because the recomputed provider reads contacts_.
void ContactsScreenFixture::setKnownContacts(QList<core::ContactEntry> contacts)
{
    contacts_ = std::move(contacts);
    providers_.invalidate(core::knownContactsProvider.name);
    settle();
}

void ContactsScreenFixture::setPresence(const QString& userId, core::PresenceKind kind)
{
    presence_.ingest(userId, core::PresencePresentation{kind, std::nullopt, std::nullopt});
    settle();
}

// Counts up before writing, so the first bump sets 1 and each later one sets a number that was not
// used before.
void ContactsScreenFixture::bumpPresenceRevision()
{
    providers_.read(revision_).set(++presenceRevision_);
    settle();
}

void ContactsScreenFixture::bumpProfileRevision()
{
    providers_.read(profileRevisionValue_).set(++profileRevision_);
    settle();
}

// The scene does not follow the window by itself here, so it is given the size the window really
// has.
void ContactsScreenFixture::resize(int width, int height)
{
    ASSERT_TRUE(view_.resizeAndWait({width, height}));
    scene_->setSize(view_.window().size());
    // The pages slide back to the tab shown at the new width.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !controller()->tabSwitching();
        },
        tessaly::testing::kAwaitCeilingMs));
}

// Replaces the field's whole text in one step, as opposed to adding to it key by key.
void ContactsScreenFixture::type(const QString& text)
{
    QQuickItem* field = item(QStringLiteral("contactsSearchField"));
    ASSERT_NE(field, nullptr);
    field->setProperty("text", text);
    settle();
}

void ContactsScreenFixture::chooseTab(int tab)
{
    click(item(QStringLiteral("contactsTab") + QString::number(tab)));
    // The pages slide to the tab; the probe waits until they rest.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return controller()->currentTab() == tab && !controller()->tabSwitching();
        },
        tessaly::testing::kAwaitCeilingMs));
}

// Follows the visual tree, not QObject ownership: list rows hang under their view as child items
// and need not be its QObject children, so findChildren() could miss them.
QList<QQuickItem*> ContactsScreenFixture::itemsNamed(const QString& name)
{
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
        if (at->objectName() == name)
            found << at;
        for (QQuickItem* child : at->childItems())
            walk(child);
    };
    walk(view_.window().contentItem());
    return found;
}

// Reads the model and not the row items, so rows outside the visible area, which may have no item,
// are listed as well. A missing list gives an empty result.
QStringList ContactsScreenFixture::kinds(const QString& list)
{
    QStringList out;
    QQuickItem* view = item(list);
    if (!view)
        return out;
    for (const QVariant& row : view->property("model").toList())
        out << row.toMap().value(QStringLiteral("kind")).toString();
    return out;
}

// Sets just these four fields. Tests that need a peer, a member count or a last message write them
// into the returned value.
core::RoomInfo ContactsScreenFixture::room(const QString& id, const QString& name, bool direct, QString membership)
{
    core::RoomInfo info;
    info.roomId = id;
    info.name = name;
    info.isDirectChat = direct;
    info.membership = std::move(membership);
    return info;
}

core::ContactEntry ContactsScreenFixture::contact(const QString& userId, const QString& name)
{
    core::MatrixProfile profile;
    profile.userId = userId;
    profile.displayName = name;
    return core::ContactEntry::fromProfile(profile);
}

} // namespace tessaly::features::contacts
