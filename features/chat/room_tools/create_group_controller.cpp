/*
 * Runs the group creation form: edits change a member and emit the one changed signal, on which
 * the view reads the properties again. The candidates are derived: recompute rebuilds them from
 * the directory, the last search results and the search text, so code that changes one of these
 * has to call it. Typing goes through a debounce timer to the user search, and create sends the
 * form in one coroutine. Both coroutines hold the controller by QPointer, as it may be destroyed
 * while they wait, and check it after the co_await before they touch it.
 */
#include "features/chat/room_tools/create_group_controller.h"

#include "core/providers/session_providers.h"
#include "core/providers/web_frame_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/users/company_directory.h"
#include "core/utils/desktop_layout.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/room_tools/avatar_jpeg.h"
#include "features/chat/room_tools/group_creation_rules.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QFileInfo>
#include <QPointer>

namespace tessaly::features::chat {
namespace {

using core::MatrixProfile;
using core::PeerAvailabilityStatus;

constexpr int kGroupInactiveMs = 4000;
constexpr int kGroupFeedbackMs = 4000;

// Any availability other than active makes the row inactive. toggleContact refuses a pick by the
// same test, so the two have to change together.
QVariantMap colleagueRow(const MatrixProfile& profile)
{
    return {{QStringLiteral("userId"), profile.userId},
            {QStringLiteral("name"), colleagueName(profile)},
            {QStringLiteral("avatarUrl"), profile.avatarUrl.value_or(QString())},
            {QStringLiteral("inactive"), profile.availability != PeerAvailabilityStatus::active}};
}

} // namespace

const QString CreateGroupController::kInactiveText = QStringLiteral("Không thể thêm tài khoản không hoạt động vào nhóm.");

CreateGroupController::CreateGroupController(QObject* parent)
    : CreateGroupController(*platform::viewProviders(), parent)
{
}

CreateGroupController::CreateGroupController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // Single shot, and started again by each change of a non-blank text: three letters typed
    // within 350 ms lead to one search, for the text as it stands when the timer fires.
    debounce_.setSingleShot(true);
    debounce_.setInterval(kSearchDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { performSearch(searchText_.trimmed()); });
}

CreateGroupController::~CreateGroupController() = default;

void CreateGroupController::componentComplete()
{
    // Listens before the first read, so a directory that loads later replaces the fallback taken
    // below. The subscription is kept in a member because the callback uses this controller.
    subscriptions_.push_back(providers_.listen(core::companyDirectoryProvider, [this](auto&) {
        readDirectory();
        recompute();
    }));
    readDirectory();
    recompute();
}

// Fills directory_ only; the candidates stay as they were until the caller runs recompute.
void CreateGroupController::readDirectory()
{
    const auto& listed = providers_.read(core::companyDirectoryProvider).value();
    if (listed.hasData() && listed.value) {
        directory_ = *listed.value;
        return;
    }
    // Loading or failed: the directory of the client's rooms, else none.
    directory_.clear();
    core::MatrixService& session = core::MatrixService::instance();
    // A failure while the rooms are read leaves the directory empty instead of stopping the
    // screen; the user search can still supply candidates.
    try {
        if (platform::matrix::MatrixClient* client = session.clientOrNull())
            directory_ = core::buildCompanyDirectory(session.userId().value_or(QString()), client->rooms());
    } catch (const std::exception&) {
        directory_.clear();
    }
}

// Passes the search text as typed, since groupCandidates trims it itself. It also emits changed,
// so callers need no signal of their own.
void CreateGroupController::recompute()
{
    const QString ownId = core::MatrixService::instance().userId().value_or(QString());
    candidates_ = groupCandidates(directory_, searchResults_, ownId, searchText_);
    Q_EMIT changed();
}

void CreateGroupController::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    Q_EMIT changed();
}

void CreateGroupController::setTopic(const QString& topic)
{
    if (topic == topic_)
        return;
    topic_ = topic;
    Q_EMIT changed();
}

void CreateGroupController::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    // Cancels a search still waiting for the previous text. The directory part of the candidates
    // is filtered at once by the recompute below, while users already found stay until the next
    // answer replaces them.
    debounce_.stop();
    searchError_.clear();
    if (text.trimmed().isEmpty()) {
        searchResults_.clear();
        // Users found for the old text no longer match the blank one, and performSearch drops them
        // without touching searching_, so it has to be cleared here.
        searching_ = false;
    } else {
        debounce_.start();
    }
    recompute();
}

void CreateGroupController::performSearch(QString query)
{
    searching_ = true;
    searchError_.clear();
    Q_EMIT changed();
    // The coroutine gets what it needs as parameters, which are copied into its frame. Captures
    // would belong to the temporary lambda, which is gone after this statement while the search
    // may still be waiting.
    [](QPointer<CreateGroupController> self, QString query) -> QCoro::Task<void> {
        try {
            // If the answer for "an" comes when the text is already "anh", the two differ and the
            // result is dropped. Spaces around the text make no difference, as both sides are
            // trimmed.
            QList<MatrixProfile> found = co_await core::MatrixService::instance().searchUsers(query);
            // A newer query answers for itself; searching stays on until then.
            if (!self || self->searchText_.trimmed() != query)
                co_return;
            self->searchResults_ = std::move(found);
            self->searching_ = false;
        } catch (const std::exception&) {
            if (!self)
                co_return;
            self->searchError_ = widgets::shownError(std::current_exception());
            self->searching_ = false;
        }
        self->recompute();
    }(this, std::move(query));
}

QString CreateGroupController::avatarSource() const
{
    if (!avatarBytes_)
        return {};
    // The fixed image type holds because avatarBytes_ is only filled with what avatarJpeg
    // returned. The text is encoded anew on each read.
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(avatarBytes_->toBase64());
}

QVariantList CreateGroupController::selectedRows() const
{
    QVariantList rows;
    for (const MatrixProfile& profile : selected_)
        rows.append(colleagueRow(profile));
    return rows;
}

QVariantList CreateGroupController::candidateRows() const
{
    QVariantList rows;
    for (const MatrixProfile& profile : candidates_) {
        QVariantMap row = colleagueRow(profile);
        // Matched by user id, because selected_ holds its own copies, which stay when a new search
        // text removes the person from the candidates.
        row.insert(QStringLiteral("selected"), selectedIndex(profile.userId).has_value());
        rows.append(row);
    }
    return rows;
}

std::optional<int> CreateGroupController::selectedIndex(const QString& userId) const
{
    for (int index = 0; index < selected_.size(); ++index)
        if (selected_[index].userId == userId)
            return index;
    return std::nullopt;
}

void CreateGroupController::choosePrivate()
{
    if (creating_ || !public_)
        return;
    public_ = false;
    Q_EMIT changed();
}

void CreateGroupController::choosePublic()
{
    if (creating_ || public_)
        return;
    public_ = true;
    // A public group is not encrypted: choosing public clears the flag, and toggleEncrypted
    // refuses while the group is public. Going back to private leaves encryption off until the
    // user turns it on again.
    encrypted_ = false;
    Q_EMIT changed();
}

void CreateGroupController::toggleEncrypted()
{
    if (creating_ || public_)
        return;
    encrypted_ = !encrypted_;
    Q_EMIT changed();
}

void CreateGroupController::toggleContact(const QString& userId)
{
    if (creating_)
        return;
    // Only a person among the current candidates can be toggled. Someone picked earlier whom the
    // search text now hides is taken out through removeSelected.
    const auto candidate = std::find_if(candidates_.cbegin(), candidates_.cend(),
                                        [&userId](const MatrixProfile& profile) { return profile.userId == userId; });
    if (candidate == candidates_.cend())
        return;
    if (candidate->availability != PeerAvailabilityStatus::active) {
        Q_EMIT feedback(kInactiveText, kGroupInactiveMs);
        return;
    }
    if (const auto index = selectedIndex(userId))
        selected_.removeAt(*index);
    else
        selected_.append(*candidate);
    Q_EMIT changed();
}

void CreateGroupController::removeSelected(const QString& userId)
{
    if (creating_)
        return;
    if (const auto index = selectedIndex(userId)) {
        selected_.removeAt(*index);
        Q_EMIT changed();
    }
}

void CreateGroupController::clearSelection()
{
    if (creating_ || selected_.isEmpty())
        return;
    selected_.clear();
    Q_EMIT changed();
}

QString CreateGroupController::suggestedName() const
{
    return suggestedGroupName(selected_);
}

void CreateGroupController::pickAvatar()
{
    if (creating_)
        return;
    plugins::FileSelectorPlugin* files = ChatAttachmentController::filePicker();
    const QString failure = QStringLiteral("Không thể chọn ảnh đại diện nhóm: ");
    if (!files || !files->isAvailable()) {
        Q_EMIT feedback(ChatAttachmentController::kFilePickerUnavailableText, kGroupFeedbackMs);
        return;
    }
    try {
        // A cancelled dialog gives no picture and no message; a file that cannot be read throws
        // and ends as feedback below.
        if (const std::optional<PickedPicture> picked = pickPicture(*files, QStringLiteral("Chọn ảnh đại diện nhóm")))
            setAvatar(picked->bytes, picked->fileName);
    } catch (const std::exception&) {
        Q_EMIT feedback(failure + widgets::shownError(std::current_exception()), kGroupFeedbackMs);
    }
}

void CreateGroupController::setAvatar(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.isEmpty())
        return;
    const std::optional<QByteArray> jpeg = avatarJpeg(bytes);
    if (!jpeg) {
        Q_EMIT feedback(QStringLiteral("Không thể chọn ảnh đại diện nhóm: tệp không phải là ảnh"), kGroupFeedbackMs);
        return;
    }
    // The extension is replaced because the bytes are JPEG by now: "team.photo.png" becomes
    // "team.photo.jpg", and ".png", which has no base name, becomes "group_avatar.jpg".
    const QString base = QFileInfo(fileName).completeBaseName();
    avatarBytes_ = *jpeg;
    avatarFileName_ = base.isEmpty() ? QStringLiteral("group_avatar.jpg") : base + QStringLiteral(".jpg");
    Q_EMIT changed();
}

void CreateGroupController::removeAvatar()
{
    if (creating_)
        return;
    avatarBytes_.reset();
    avatarFileName_.reset();
    Q_EMIT changed();
}

void CreateGroupController::create(double windowWidth, double windowHeight)
{
    if (creating_)
        return;
    const QString name = name_.trimmed();
    if (name.isEmpty()) {
        // Returns before any state changes. The suggestion is offered only when there are picked
        // colleagues to build it from.
        Q_EMIT nameMissing(!selected_.isEmpty());
        return;
    }
    const QString topic = topic_.trimmed();
    QStringList invites;
    for (const MatrixProfile& profile : selected_)
        invites.append(profile.userId);
    // From here until a failure resets it, a second create returns at once, and the selection,
    // visibility and encryption cannot be changed.
    creating_ = true;
    searchError_.clear();
    Q_EMIT changed();
    [](QPointer<CreateGroupController> self, QString name, std::optional<QString> topic, QStringList invites,
       bool desktop) -> QCoro::Task<void> {
        QString roomId;
        try {
            // The coroutine runs at once up to its first wait, so the controller still exists here
            // and needs no check. A missing service throws inside the try, so it ends like a
            // failed call: creating goes off, the form stays and the user gets feedback.
            core::MatrixRoomService* rooms = self->providers_.read(core::matrixRoomServiceProvider).value();
            if (!rooms)
                throw std::runtime_error("Matrix client not initialized");
            roomId = co_await rooms->createGroup(self->avatarBytes_, self->avatarFileName_, self->encrypted_,
                                                 std::move(invites), self->public_, name, std::move(topic));
        } catch (const std::exception&) {
            if (!self)
                co_return;
            self->creating_ = false;
            Q_EMIT self->changed();
            Q_EMIT self->feedback(QStringLiteral("Không thể tạo nhóm: ") +
                                      widgets::shownError(std::current_exception()),
                                  kGroupFeedbackMs);
            co_return;
        }
        if (!self)
            co_return;
        // The room is selected before created is emitted, so its receivers find the selection in
        // place. An open groups section is kept; any other is switched to allChats.
        if (desktop) {
            self->providers_.read(core::webSelectedRoomProvider).set(roomId);
            auto& section = self->providers_.read(core::webActiveSectionProvider);
            if (section.value() != core::WebNavSection::groups)
                section.set(core::WebNavSection::allChats);
        }
        // The screen leaves for the room, so creating stays on.
        Q_EMIT self->created(roomId, name, desktop);
    }(this, name, topic.isEmpty() ? std::nullopt : std::optional<QString>(topic), invites,
      core::usesDesktopLayout(windowWidth, windowHeight));
}

} // namespace tessaly::features::chat
