/*
 * Runs the bio, work status, profile analysis and icebreaker actions of a wall as coroutines that
 * may outlive the controller. Each task copies the shared dependencies and the user ids it needs
 * before its first suspension, and tests its QPointer to the controller before touching it again.
 * Dialog tokens tie the state together: open_ holds the dialogs on screen, busy_ those with a
 * running AI request, and consents_ the questions still waiting for an answer. An analysis loads
 * the configuration, obtains consent, asks the provider and emits the parsed reply; results reach
 * the view through signals and snack bars.
 */
#include "features/profile/wall/ai/wall_ai_controller.h"

#include "core/social/matrix_social_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/ai/ai_config_service.h"
#include "core/ai/ai_error_text.h"
#include "core/ai/direct_ai_client.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/room_route_path.h"
#include "features/profile/wall/ai/profile_analysis_consent.h"
#include "features/profile/wall/ai/wall_ai_texts.h"
#include "features/profile/wall/legacy_profile_keys.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QTimer>
#include <algorithm>

namespace tessaly::features::profile {

using namespace Qt::StringLiterals;

namespace {

const QColor kAiAccent = QColor::fromRgba(0xFF8B5CF6);

QList<core::DirectAIMessage> oneQuestion(const QString& text)
{
    return {core::DirectAIMessage{.role = u"user"_s, .content = text}};
}

// Keys missing from the map become empty strings, empty lists or zero, so a caller may leave out
// what it does not know.
ProfileSummaryInput summaryInputOf(const QVariantMap& input)
{
    ProfileSummaryInput summary;
    summary.displayName = input.value(u"displayName"_s).toString();
    summary.identity = input.value(u"identity"_s).toMap();
    summary.bio = input.value(u"bio"_s).toString();
    summary.sharedGroupCount = input.value(u"sharedGroupCount"_s).toInt();
    summary.postCount = input.value(u"postCount"_s).toInt();
    summary.recentPostTexts = input.value(u"recentPostTexts"_s).toStringList();
    summary.workStatus = input.value(u"workStatus"_s).toString();
    return summary;
}

// A function-local static, so it is built on first use, whatever the order in which other statics
// are initialised.
std::function<WallAiDeps()>& testDeps()
{
    static std::function<WallAiDeps()> make;
    return make;
}

} // namespace

WallAiDeps WallAiDeps::standard()
{
    // The lambdas capture nothing. A coroutine lambda's captures live in the closure and not in
    // the coroutine frame, so these depend only on their own parameters after a suspension.
    return WallAiDeps{
        .loadConfig = [] { return core::AIConfigService::instance().loadConfig(); },
        .client = &core::DirectAIClient::instance(),
        .saveBio = [](QString bio) { return core::MatrixSocialService::instance().saveUserBio(std::move(bio)); },
        .saveWorkStatus =
            [](QString status) { return core::MatrixSocialService::instance().saveWorkStatus(std::move(status)); },
        .openDirectRoom = [](QString userId) -> QCoro::Task<QString> {
            core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
            if (!rooms)
                co_return QString();
            co_return co_await rooms->createDM(std::move(userId));
        },
        .sendText = [](QString roomId, QString text) -> QCoro::Task<void> {
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
                co_await rooms->sendTextMessage(std::move(roomId), std::move(text));
        },
    };
}

// The factory is consulted once, at construction; replacing it later leaves existing controllers
// with the dependencies they already have.
WallAiController::WallAiController(QObject* parent)
    : WallAiController(testDeps() ? testDeps()() : WallAiDeps::standard(), parent)
{
}

void WallAiController::setDepsForTesting(std::function<WallAiDeps()> make)
{
    testDeps() = std::move(make);
}

// The dependencies are shared and const so that a running task can hold its own reference and
// finish a save after the controller is destroyed.
WallAiController::WallAiController(WallAiDeps deps, QObject* parent)
    : QObject(parent), deps_(std::make_shared<const WallAiDeps>(std::move(deps)))
{
}

// QPointers to this object are cleared only in the QObject destructor, after this body. The zero
// timer delivers the refusal from the event loop, when a resumed task already sees a null self and
// leaves the controller alone.
WallAiController::~WallAiController()
{
    // Refused once this controller is gone, so that their requests end.
    for (const std::shared_ptr<core::PendingAnswer<bool>>& pending : std::as_const(consents_))
        QTimer::singleShot(0, [pending] { pending->answer(false); });
}

void WallAiController::setWall(QObject* wall)
{
    if (wall_ == wall)
        return;
    wall_ = wall;
    Q_EMIT wallChanged();
}

void WallAiController::setHost(QQuickItem* host)
{
    if (host_ == host)
        return;
    host_ = host;
    Q_EMIT hostChanged();
}

QVariantList WallAiController::bioStyles()
{
    QVariantList rows;
    for (const BioStyle& style : profile::bioStyles())
        rows.append(QVariantMap{{u"title"_s, style.title}, {u"bio"_s, style.bio}});
    return rows;
}

QVariantList WallAiController::workStatuses()
{
    QVariantList rows;
    for (const WorkStatusPreset& preset : workStatusPresets())
        rows.append(QVariantMap{{u"icon"_s, preset.icon},
                                {u"title"_s, preset.title},
                                {u"description"_s, preset.description},
                                {u"status"_s, preset.stored()}});
    return rows;
}

QVariantList WallAiController::busyDialogs() const
{
    QVariantList tokens;
    for (int token : busy_)
        tokens.append(token);
    return tokens;
}

// Tokens count up from 1 and are not handed out again when a dialog closes, so a late result
// cannot match a newer dialog.
int WallAiController::openDialog()
{
    open_.insert(++lastToken_);
    return lastToken_;
}

void WallAiController::closeDialog(int token)
{
    // Leaving open_ matters even when no question is pending: an analysis still loading its
    // configuration finds the token gone in consentFor and is refused there. The token stays in
    // busy_ until its task ends.
    open_.remove(token);
    if (const auto pending = consents_.take(token))
        pending->answer(false);
}

// Gives an empty string without a wall, after the wall was destroyed, or for a property it lacks.
QString WallAiController::wallText(const char* name) const
{
    return wall_ ? wall_->property(name).toString() : QString();
}

bool WallAiController::ownWall() const
{
    return wall_ && wall_->property("isMe").toBool();
}

void WallAiController::setBusy(int token, bool busy)
{
    // Returns when the token is already in the requested state, so busyChanged fires only on a
    // real change.
    if (busy ? busy_.contains(token) : !busy_.contains(token))
        return;
    if (busy)
        busy_.insert(token);
    else
        busy_.remove(token);
    Q_EMIT busyChanged();
}

void WallAiController::say(const QString& text, const QColor& background, bool error, QQuickItem* where) const
{
    // Without an own place for the message, or once that item is destroyed, the search starts at
    // the host. If no messenger is found, nothing is shown.
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(where ? where : host_.data()))
        messenger->showSnackBar({.message = text, .error = error, .background = background});
}

void WallAiController::sayError(const QString& text) const
{
    say(u"Lỗi: "_s + text, {}, true);
}

// --- the bio

QCoro::Task<std::optional<QString>> WallAiController::storeBio(Deps deps, QString userId, bool ownWall, QString bio)
{
    // The local copy is written first and for any wall; only the signed-in user's own bio goes on
    // to the service. A failed service call therefore leaves the new local text in place.
    writeLegacyProfileText(LegacyProfileText::bio, userId, bio);
    if (!ownWall)
        co_return std::nullopt;
    try {
        co_await deps->saveBio(bio);
    } catch (...) {
        co_return widgets::shownError(std::current_exception());
    }
    co_return std::nullopt;
}

// A snapshot rather than a later lookup: if the view assigns another wall during a request, the
// bio still goes to the user it was started for.
WallAiController::BioTarget WallAiController::bioTarget() const
{
    const bool own = ownWall();
    return {.ownWall = own, .userId = own ? wallText("currentUserId") : wallText("userId")};
}

QCoro::Task<void> WallAiController::saveBioTask(QPointer<WallAiController> self, Deps deps, BioTarget target,
                                                int token, QString bio, QString successText)
{
    // The save needs nothing from the controller, so it completes even if self is already null.
    const std::optional<QString> failure = co_await storeBio(std::move(deps), target.userId, target.ownWall, bio);
    if (!self)
        co_return;
    // Sent after a failure as well, because storeBio has already written the local copy; the error
    // then appears once the dialog has been asked to close.
    Q_EMIT self->localBioChanged(bio);
    Q_EMIT self->closeRequested(token);
    if (failure)
        self->sayError(*failure);
    else if (!successText.isEmpty())
        self->say(successText, kAiAccent);
}

void WallAiController::saveEditedBio(int token, const QString& text)
{
    const QString bio = text.trimmed();
    if (bio.isEmpty()) {
        Q_EMIT closeRequested(token);
        return;
    }
    core::spawn(saveBioTask(this, deps_, bioTarget(), token, bio, QString()));
}

void WallAiController::chooseBioStyle(int token, int index)
{
    const QList<BioStyle>& styles = profile::bioStyles();
    if (index < 0 || index >= styles.size())
        return;
    // An empty success text, as saveEditedBio passes, suppresses the snack bar; a chosen style
    // confirms with one.
    core::spawn(
        saveBioTask(this, deps_, bioTarget(), token, styles.at(index).bio, u"✨ Đã cập nhật tiểu sử AI mới cho bạn!"_s));
}

int WallAiController::bioLength(const QString& text) const
{
    return profile::bioLength(text);
}

QString WallAiController::limitedBioDraft(const QString& text) const
{
    return profile::limitedBioDraft(text);
}

void WallAiController::generateBio(int token, const QString& request, QQuickItem* messages)
{
    // One request per token: a second click is ignored, while another dialog's token may run at
    // the same time. The token is marked before the task starts, so there is no gap between the
    // test and the mark.
    if (busy_.contains(token))
        return;
    setBusy(token, true);
    core::spawn(generateTask(this, token, request.trimmed(), messages));
}

QCoro::Task<void> WallAiController::generateTask(QPointer<WallAiController> self, int token, QString request,
                                                 QPointer<QQuickItem> messages)
{
    // Both are read before the first co_await, the last point where self is known to be valid.
    const Deps deps = self->deps_;
    const BioTarget target = self->bioTarget();
    QString bio;
    std::optional<QString> failure;
    try {
        core::AIConfig config = co_await deps->loadConfig();
        // Changes this task's own copy of the configuration, so the prompt applies to this request
        // alone.
        config.systemPrompt = aiBioSystemPrompt();
        bio = normalizedAiBio(co_await deps->client->chat(config, oneQuestion(aiBioUserMessage(request))));
    } catch (...) {
        failure = core::formatErrorFor(std::current_exception());
    }
    // A bio the AI wrote is kept even when the wall has gone meanwhile.
    if (!bio.isEmpty()) {
        // Busy covers only the AI request; it ends before the save, which saveBioTask handles with
        // its own messages.
        if (self)
            self->setBusy(token, false);
        co_await saveBioTask(self, deps, target, token, bio, u"✨ Đã tạo & áp dụng tiểu sử AI: "_s + bio);
        co_return;
    }
    if (!self)
        co_return;
    self->setBusy(token, false);
    // Two ways to end up without a bio: the request threw, shown as an error, or the reply was
    // empty after normalising, shown as a plain hint to try again.
    if (failure)
        self->say(u"Không tạo được tiểu sử AI: "_s + *failure, {}, true, messages);
    else
        self->say(u"AI chưa trả về nội dung. Vui lòng thử lại."_s, {}, false, messages);
}

// --- the work status

QString WallAiController::customWorkStatus(const QString& typed) const
{
    return profile::customWorkStatus(typed);
}

void WallAiController::applyWorkStatus(const QString& status)
{
    core::spawn(applyStatusTask(this, status));
}

QCoro::Task<void> WallAiController::applyStatusTask(QPointer<WallAiController> self, QString status)
{
    const Deps deps = self->deps_;
    const QString userId = self->wallText("currentUserId");
    // The local copy changes before the service is asked, and an empty status deletes the entry
    // instead of storing an empty text.
    if (status.isEmpty())
        removeLegacyProfileText(LegacyProfileText::workStatus, userId);
    else
        writeLegacyProfileText(LegacyProfileText::workStatus, userId, status);
    std::optional<QString> failure;
    if (self->ownWall()) {
        try {
            // An empty status is passed on too, so that a removal also reaches the service.
            co_await deps->saveWorkStatus(status);
        } catch (...) {
            failure = widgets::shownError(std::current_exception());
        }
    }
    if (!self)
        co_return;
    // As with the bio, the view follows the local copy even when the service call failed.
    Q_EMIT self->localWorkStatusChanged(status);
    if (failure)
        self->sayError(*failure);
    else if (status.isEmpty())
        self->say(u"Đã gỡ trạng thái làm việc"_s);
    else
        self->say(u"✅ Đã đặt trạng thái: "_s + status, self->primaryColor_);
}

// --- the profile summary

QVariantMap WallAiController::profileSummary(const QVariantMap& input) const
{
    const ProfileSummaryInput summary = summaryInputOf(input);
    const QString code = summary.employeeCode();
    return {
        {u"department"_s, summary.department()},
        {u"employeeCode"_s, code},
        {u"cleanName"_s, summary.cleanName()},
        {u"title"_s, code.isEmpty() ? summary.displayName + u' ' : summary.displayName + u" ("_s + code + u')'},
        {u"summary"_s, initialProfileSummary(summary)},
        {u"icebreakers"_s, initialIcebreakers(summary)},
    };
}

void WallAiController::analyseProfile(int token, const QVariantMap& input)
{
    if (busy_.contains(token))
        return;
    setBusy(token, true);
    core::spawn(analyseTask(this, token, input));
}

void WallAiController::answerConsent(int token, bool accepted)
{
    // Taking the entry out means a question is answered once: a second answer, or closing the
    // dialog afterwards, finds a null pointer and does nothing.
    if (const auto pending = consents_.take(token))
        pending->answer(accepted);
}

QCoro::Task<bool> WallAiController::consentFor(QPointer<WallAiController> self, int token, core::AIConfig config)
{
    // Copied before the wait, so that an acceptance can be remembered without touching the
    // controller, which may be gone by then.
    const QString userId = self->wallText("currentUserId");
    const QString provider = ProfileAnalysisConsent::providerIdentity(config);
    if (ProfileAnalysisConsent::isAccepted(userId, provider))
        co_return true;
    // Nobody is left to answer.
    if (!self->open_.contains(token))
        co_return false;
    auto pending = std::make_shared<core::PendingAnswer<bool>>();
    // Registered before the signal goes out, so a slot that answers at once finds the entry. The
    // busy test in analyseProfile keeps a second question from replacing it under the same token.
    self->consents_.insert(token, pending);
    Q_EMIT self->consentRequested(token,
                                  ProfileAnalysisConsent::noticeText(ProfileAnalysisConsent::providerLabel(config)));
    // A wait that ends without a value counts as a refusal, and a refusal is not stored, so the
    // next analysis asks again.
    const bool accepted = (co_await core::PendingAnswer<bool>::wait(pending)).value_or(false);
    if (accepted)
        ProfileAnalysisConsent::remember(userId, provider);
    co_return accepted;
}

QCoro::Task<void> WallAiController::analyseTask(QPointer<WallAiController> self, int token, QVariantMap input)
{
    const Deps deps = self->deps_;
    QString reply;
    try {
        core::AIConfig config = co_await deps->loadConfig();
        if (!self)
            co_return;
        config.systemPrompt = profileAnalysisSystemPrompt();
        // A colleague's profile goes to the one provider the user allowed.
        config.enableAutoFallback = false;
        // Consent is asked for the very configuration passed to chat below, so the provider named
        // in the notice is the one that receives the profile. Nothing about the colleague is sent
        // before this returns true.
        if (!co_await self->consentFor(self, token, config)) {
            if (self)
                self->setBusy(token, false);
            co_return;
        }
        reply = co_await deps->client->chat(config,
                                            oneQuestion(profileAnalysisUserMessage(summaryInputOf(input))));
    } catch (...) {
        // A failed analysis keeps what the dialog shows.
        core::debugConsole(u"⚠️ Profile analysis failed: "_s + core::errorTypeName(std::current_exception()));
    }
    if (!self)
        co_return;
    // After a failure the reply is still empty, parsing yields neither part, and no analysed
    // signal is sent; the token is released all the same.
    const ProfileAnalysis analysis = parseProfileAnalysis(reply);
    if (analysis.summary || analysis.icebreakers)
        Q_EMIT self->analysed(token, analysis.summary.value_or(QString()),
                              analysis.icebreakers.value_or(QStringList()));
    self->setBusy(token, false);
}

// --- the icebreakers

void WallAiController::sendIcebreaker(const QString& text, const QString& cleanName)
{
    // The recipient is read here, at the click, so a later change of wall cannot redirect the
    // greeting.
    core::spawn(icebreakerTask(this, wallText("userId"), text, cleanName));
}

QCoro::Task<void> WallAiController::icebreakerTask(QPointer<WallAiController> self, QString userId, QString text,
                                                   QString cleanName)
{
    const Deps deps = self->deps_;
    try {
        const QString roomId = co_await deps->openDirectRoom(userId);
        if (roomId.isEmpty())
            co_return;
        // Sent even if the controller has gone while the room was opened; only the confirmation
        // and the navigation need it alive.
        co_await deps->sendText(roomId, text);
        if (!self)
            co_return;
        self->say(u"✨ Đã gửi lời chào mở đầu tới "_s + cleanName, kAiAccent);
        Q_EMIT self->roomOpenRequested(core::roomRoutePath(roomId));
    } catch (...) {
        // Ends silently: no snack bar, no navigation.
        core::debugConsole(u"⚠️ Icebreaker not sent: "_s + core::errorTypeName(std::current_exception()));
    }
}

} // namespace tessaly::features::profile
