/*
 * Holds the state of a post being written: text and cursor, mentions, target, visibility, extras
 * and the saved draft. The view reads this state through accessors, and the changed signal tells
 * it to read again. start() sets the target and files and queues the draft restore; after that,
 * typed and programmatic edits alike pass through textEdited(), which updates mention suggestions
 * and schedules a save. The draft covers the text alone, so closing asks for confirmation only
 * when attachments, a poll or an event would be lost.
 */
#include "features/social/screens/create_post_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/matrix/social_post_drafts.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/held_value.h"
#include "features/social/screens/create_post_labels.h"
#include "features/social/widgets/composer_picker_gateway.h"
#include "platform/state/view_providers.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

// Acts as the whitelist for both the stored default and the author's choice; other values are
// ignored.
const QStringList kVisibilities{u"PUBLIC"_s, u"FRIENDS"_s, u"PRIVATE"_s};

// Trims and turns blank into nullopt, so an optional filled from here never holds a blank string:
// "  Ann " gives "Ann", "  " gives nothing.
std::optional<QString> unlessBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

CreatePostController::CreatePostController(QObject* parent)
    : CreatePostController(*platform::viewProviders(), parent)
{
}

CreatePostController::CreatePostController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent),
      draftTimer_(PostComposerGateway::instance().draftSaveTimer()),
      intake_(new PostAttachmentIntake(this))
{
    connect(intake_, &PostAttachmentIntake::limitBytesChanged, this, &CreatePostController::changed);
    recordingLimit_.setSingleShot(true);
    // Recording stops by itself at the longest duration the intake's constant names.
    recordingLimit_.setInterval(std::chrono::milliseconds(PostAttachmentIntake::kMaxVideoMs));
    connect(&recordingLimit_, &QTimer::timeout, this, &CreatePostController::stopRecording);
}

// A change made less than the delay before closing is not saved.
CreatePostController::~CreatePostController() { draftTimer_->cancel(); }

void CreatePostController::setLanguageCode(const QString& code)
{
    // Labels are looked up by the current code on each read, so one signal is enough to
    // retranslate them all.
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    Q_EMIT changed();
}

core::FeedNotifier& CreatePostController::feed() const { return providers().read(core::feedProvider); }

QString CreatePostController::label(const char* role) const { return CreatePostLabels::text(role, languageCode_); }

QString CreatePostController::currentUserId() const { return feed().me(); }

void CreatePostController::start(const QString& targetRoomId, const QString& targetName,
                                 const QStringList& initialMentions, const QVariantList& initialFiles)
{
    targetRoomId_ = unlessBlank(targetRoomId);
    // A name is kept only with a room, so targetName_ being set implies that targetRoomId_ is too.
    // setTarget() keeps the same rule.
    targetName_ = targetRoomId_ ? unlessBlank(targetName) : std::nullopt;
    taggedUserIds_.append(initialMentions);
    const QString stored = PostComposerGateway::instance().defaultPostVisibility();
    // An unknown stored value leaves the visibility at its current setting.
    if (kVisibilities.contains(stored))
        visibility_ = stored;
    // Read after the screen has started, so that text put in meanwhile wins over the draft.
    QMetaObject::invokeMethod(this, &CreatePostController::restoreDraft, Qt::QueuedConnection);
    intake_->askLimit();
    receiveFiles(initialFiles, false);
    if (targetRoomId_)
        core::spawn(preloadWallMembers(*targetRoomId_));
    core::spawn(loadAuthor());
    Q_EMIT changed();
}

// Unknown actions become an empty string: "poll" stays "poll", "foo" gives "".
QString CreatePostController::initialOperation(const QString& action)
{
    static const QStringList operations{u"photo"_s, u"video"_s,    u"file"_s, u"poll"_s, u"event"_s,
                                        u"feeling"_s, u"location"_s, u"tag"_s, u"ai"_s};
    return operations.contains(action) ? action : QString();
}

// Uses no member after the wait, so unlike loadAuthor() it needs no guarded pointer. A failure is
// dropped, since this is only a preload.
QCoro::Task<void> CreatePostController::preloadWallMembers(QString roomId)
{
    // Brings the wall's members up to date before suggestions are asked for; the answer itself is not used.
    try {
        (void)co_await ComposerPickerGateway::instance().groupMembers(std::move(roomId));
    } catch (const std::exception&) {
    }
}

QCoro::Task<void> CreatePostController::loadAuthor()
{
    QPointer<CreatePostController> self(this);
    if (currentUserId().isEmpty())
        co_return;
    std::optional<core::MatrixProfile> profile;
    try {
        profile = co_await feed().backend().currentUserProfile();
    } catch (const std::exception& error) {
        core::debugConsole(u"⚠️ Own profile for the post composer: "_s + QString::fromUtf8(error.what()));
    }
    // The guard is tested before feed() or any member is used. Without a profile the author keeps
    // the fallback name.
    if (!self || !profile)
        co_return;
    // A blank display name is stored as none, so authorName() falls back to the user ID.
    authorName_ = profile->displayName ? unlessBlank(*profile->displayName) : std::nullopt;
    authorAvatarUrl_ = feed().backend().mediaUrl(profile->avatarUrl).value_or(QString());
    Q_EMIT changed();
}

QString CreatePostController::authorName() const
{
    if (authorName_)
        return *authorName_;
    // Takes the part before the first colon and drops the leading at sign: "@ann:host" becomes
    // "@ann", then "ann".
    QString local = currentUserId().section(u':', 0, 0);
    return local.startsWith(u'@') ? local.mid(1) : local;
}

QString CreatePostController::authorAvatarUrl() const { return authorAvatarUrl_; }

bool CreatePostController::canSubmit() const
{
    return !text_.trimmed().isEmpty() || hasNonTextAttachments();
}

// Feeling, location and tags do not count: on their own they neither make the post submittable nor
// cause a question on closing.
bool CreatePostController::hasNonTextAttachments() const
{
    return attachmentCount() > 0 || poll_ || event_;
}

QString CreatePostController::title() const
{
    return targetName_ ? label("titleToWall") + *targetName_ : label("title");
}

QString CreatePostController::hint() const
{
    return targetName_ ? label("hintToWall") + *targetName_ + u"..."_s : label("hint");
}

bool CreatePostController::targetIsPage() const
{
    return targetRoomId_ && PostComposerGateway::instance().isSocialPageRoomId(*targetRoomId_);
}

// Goes by the name, so a room that was set without one still shows the "choose" label.
QString CreatePostController::targetChipText() const
{
    if (!targetName_)
        return label("targetChoose");
    return label(targetIsPage() ? "targetPage" : "targetGroup") + u": "_s + *targetName_;
}

QVariantList CreatePostController::tagChips() const
{
    QVariantList chips;
    for (const QString& userId : taggedUserIds_)
        chips.append(QVariantMap{{u"userId"_s, userId},
                                 {u"name"_s, ComposerPickerGateway::instance().displayName(userId)}});
    return chips;
}

// An invalid QVariant stands for no poll, which QML sees as undefined; event() works the same way.
QVariant CreatePostController::poll() const { return poll_ ? QVariant::fromValue(*poll_) : QVariant(); }

QVariant CreatePostController::event() const { return event_ ? QVariant::fromValue(*event_) : QVariant(); }

QString CreatePostController::eventLine() const
{
    if (!event_)
        return {};
    // The place is added only when there is one: "🕒 time • 📍 place", otherwise just "🕒 time".
    QString line = u"🕒 "_s + event_->timeText();
    if (event_->location() && !event_->location()->isEmpty())
        line += u" • 📍 "_s + *event_->location();
    return line;
}

QString CreatePostController::mentionTitle() const
{
    return label("mentionTitle") + mentions_.query() + u')';
}

// --- text, mentions and draft

void CreatePostController::textEdited(const QString& text, int cursor)
{
    // Compared before text_ is overwritten; afterwards the two would always be equal.
    const bool textChanged = text != text_;
    text_ = text;
    cursor_ = cursor;
    const auto colleagues = [this](const QString& query) {
        return ComposerPickerGateway::instance().knownColleagues(targetRoomId_, query, false);
    };
    // follow() must stay on the left of the ||: on the right it would be skipped whenever the text
    // changed, and the suggestions would lag behind the typing.
    if (mentions_.follow(text, cursor, colleagues, kMaxSuggestions) || textChanged)
        Q_EMIT changed();
    scheduleDraftSave();
}

void CreatePostController::closeMentions()
{
    if (mentions_.close())
        Q_EMIT changed();
}

// If the field reports the edit back, textEdited() runs twice; the second run finds the text
// unchanged and signals only if the suggestions changed.
void CreatePostController::applyEdit(const QString& text, int cursor)
{
    Q_EMIT edited(text, cursor);
    // The field may not report a text it already holds: detection runs on it here.
    textEdited(text, cursor);
}

// Puts the cursor at the end, counted in UTF-16 units: "Hi 🎂" has size 5, since the emoji takes
// two.
void CreatePostController::replaceText(const QString& text) { applyEdit(text, int(text.size())); }

// Returning true marks the key as handled. Enter without Ctrl or Meta returns false and stays with
// the field; with one of them it is consumed even when nothing can be submitted, so no stray line
// break appears.
bool CreatePostController::keyPressed(int key, int modifiers)
{
    const auto held = Qt::KeyboardModifiers(modifiers);
    if ((key != Qt::Key_Return && key != Qt::Key_Enter)
        || !(held.testFlag(Qt::ControlModifier) || held.testFlag(Qt::MetaModifier)))
        return false;
    if (!submitting_ && canSubmit())
        submit();
    return true;
}

void CreatePostController::applyMention(int index)
{
    const std::optional<mentions::MentionSuggestions::Choice> choice = mentions_.choose(index, text_, cursor_);
    if (!choice)
        return;
    // A person mentioned twice is tagged once.
    if (!taggedUserIds_.contains(choice->userId))
        taggedUserIds_.append(choice->userId);
    applyEdit(choice->edit.text, choice->edit.cursor);
    // Comes after applyEdit(), because that runs mention detection on the new text and could open
    // the list again.
    closeMentions();
    Q_EMIT changed();
}

// Built from the current user and target on each call, so after a change of target the next save
// goes under the new key.
QString CreatePostController::draftKey() const { return core::socialPostDraftKey(currentUserId(), targetRoomId()); }

void CreatePostController::restoreDraft()
{
    if (!text_.isEmpty())
        return;
    const std::optional<QString> stored = platform::PreferencesStore::instance().getString(draftKey());
    if (!stored || stored->trimmed().isEmpty())
        return;
    // Set before applyEdit(), whose changed signal then already shows the draft as restored.
    draftRestored_ = true;
    applyEdit(*stored, int(stored->size()));
}

void CreatePostController::scheduleDraftSave()
{
    // The callback captures a bare this, which is why the destructor has to cancel the timer.
    draftTimer_->start(kDraftSaveDelay, [this] { saveDraft(); });
}

void CreatePostController::saveDraft()
{
    platform::PreferencesStore& store = platform::PreferencesStore::instance();
    // Blank text removes the entry, so an emptied field does not leave an old draft to come back.
    // Other text is stored untrimmed.
    if (text_.trimmed().isEmpty())
        store.remove(draftKey());
    else
        store.setString(draftKey(), text_);
    store.sync();
}

void CreatePostController::clearSavedDraft()
{
    // Cancelled first, or a pending save could write the text back after its removal.
    draftTimer_->cancel();
    platform::PreferencesStore& store = platform::PreferencesStore::instance();
    store.remove(draftKey());
    store.sync();
}

void CreatePostController::discardDraft()
{
    draftRestored_ = false;
    // Clearing the field schedules a save of its own, so clearSavedDraft() has to follow to cancel
    // it.
    applyEdit(QString(), 0);
    clearSavedDraft();
    Q_EMIT changed();
}

// --- what the author adds

void CreatePostController::setVisibility(const QString& visibility)
{
    if (!kVisibilities.contains(visibility) || visibility == visibility_)
        return;
    visibility_ = visibility;
    Q_EMIT changed();
}

void CreatePostController::setTarget(const QString& roomId, const QString& name)
{
    targetRoomId_ = unlessBlank(roomId);
    targetName_ = targetRoomId_ ? unlessBlank(name) : std::nullopt;
    Q_EMIT changed();
}

void CreatePostController::setFeeling(const QString& feeling)
{
    // Only an empty string clears the feeling; unlike the location, it is kept untrimmed.
    feeling_ = feeling.isEmpty() ? std::nullopt : std::optional(feeling);
    Q_EMIT changed();
}

void CreatePostController::setLocation(const QString& location)
{
    location_ = unlessBlank(location);
    Q_EMIT changed();
}

void CreatePostController::setTaggedUsers(const QStringList& userIds)
{
    // Replaces the whole list, including people tagged through mentions, whereas start() and
    // applyMention() append to it.
    taggedUserIds_ = userIds;
    Q_EMIT changed();
}

void CreatePostController::removeTag(const QString& userId)
{
    if (taggedUserIds_.removeOne(userId))
        Q_EMIT changed();
}

void CreatePostController::attachPoll(const QVariant& poll)
{
    // A post holds one poll at most, so attaching another replaces the first; events follow the
    // same rule.
    poll_ = core::heldValue<core::SocialPollData>(poll);
    Q_EMIT changed();
}

void CreatePostController::removePoll()
{
    poll_.reset();
    Q_EMIT changed();
}

void CreatePostController::attachEvent(const QVariant& event)
{
    event_ = core::heldValue<core::SocialEventData>(event);
    Q_EMIT changed();
}

void CreatePostController::removeEvent()
{
    event_.reset();
    Q_EMIT changed();
}

// --- closing

void CreatePostController::requestClose()
{
    // Closing is ignored while a submission runs.
    if (submitting_)
        return;
    if (hasNonTextAttachments())
        Q_EMIT closeConfirmationRequested();
    else
        Q_EMIT closeRequested();
}

void CreatePostController::confirmClose()
{
    // Tested again, because a submission may have begun while the question was open.
    if (!submitting_)
        Q_EMIT closeRequested();
}

} // namespace tessaly::features::social
