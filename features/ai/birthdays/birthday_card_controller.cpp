/*
 * Holds the state of one birthday card being composed and runs its slow jobs as coroutines:
 * writing a wish, painting a background, drawing a whole card and sending. A public method checks
 * whether its job may start and spawns the matching run method, whose BusyFlag makes busy() true
 * so that further jobs are refused. Results land in members, and changed() tells the screen to
 * read them again. The controller may be destroyed during an await, so afterwards a job touches
 * its members only once a QPointer shows it is still alive. Failures reach the user through
 * snack().
 */
#include "birthday_card_controller.h"

#include "birthday_card_item.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/ai_providers.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/ai/ai_usage_scope.h"
#include "core/ai/direct_ai_client.h"
#include "core/services/app_log_service.h"
#include "core/services/birthday_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/profile_field_text.h"
#include "features/ai/providers/ai_session_providers.h"
#include "features/ai/providers/birthday_provider.h"
#include "features/ai/widgets/ai_third_party_notice.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>
#include <memory>

namespace tessaly::features::ai {
namespace {

// Clears the flag on every way out of the work, while the controller lives.
class BusyFlag {
public:
    // Lives in the coroutine frame, so the flag stays raised across awaits. The signal goes out
    // before the work starts, which lets the screen show the busy state at once.
    BusyFlag(BirthdayCardController* owner, bool& flag) : owner_(owner), flag_(&flag)
    {
        *flag_ = true;
        Q_EMIT owner->changed();
    }
    ~BusyFlag()
    {
        // flag_ points into the controller, so it may be written only while the QPointer still
        // holds.
        if (!owner_)
            return;
        *flag_ = false;
        Q_EMIT owner_->changed();
    }
    // A copy would lower the flag as soon as the first of the two died, while the work was still
    // running.
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    QPointer<BirthdayCardController> owner_;
    bool* flag_;
};

} // namespace

BirthdayCardController::BirthdayCardController(QObject* parent)
    : BirthdayCardController(*platform::viewProviders(), parent)
{
}

BirthdayCardController::BirthdayCardController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent),
      providers_(providers)
{
    wish_ = defaultBirthdayWish(providers_.read(birthdayClockProvider).now().date());
    // Equal strings mark the signature as unedited. When no name is known yet both may be empty,
    // and the listener below fills them later.
    signature_ = filledSignature_ = mySignature();
    profile_ = providers_.listen(core::currentUserProfileProvider, [this](auto&) {
        // Filled with "A" and still "A", the signature is replaced when a late profile gives "A
        // B"; edited to "C", it stays "C". Text typed back to the filled value counts as unedited
        // again.
        if (signature_ != filledSignature_)
            return;
        signature_ = filledSignature_ = mySignature();
        Q_EMIT changed();
    });
}

void BirthdayCardController::setUserId(const QString& userId)
{
    if (userId == userId_)
        return;
    userId_ = userId;
    Q_EMIT changed();
}

void BirthdayCardController::setDisplayName(const QString& name)
{
    if (name == displayName_)
        return;
    displayName_ = name;
    Q_EMIT changed();
}

void BirthdayCardController::setWish(const QString& wish)
{
    if (wish == wish_)
        return;
    wish_ = wish;
    Q_EMIT changed();
}

void BirthdayCardController::setSignature(const QString& signature)
{
    if (signature == signature_)
        return;
    signature_ = signature;
    Q_EMIT changed();
}

void BirthdayCardController::setToneIndex(int index)
{
    // Compares the tone the index maps to, not the raw index. A new tone leaves the current wish
    // alone and takes effect at the next writeWish().
    if (busy() || birthdayWishToneAt(index) == tone_)
        return;
    tone_ = birthdayWishToneAt(index);
    Q_EMIT changed();
}

QStringList BirthdayCardController::toneLabels() const
{
    QStringList labels;
    for (int i = 0; i < kBirthdayWishToneCount; ++i)
        labels << birthdayWishToneLabel(birthdayWishToneAt(i));
    return labels;
}

// Label i belongs to the template that chooseTemplate(i) selects, since both go through
// birthdayCardTemplateAt().
QStringList BirthdayCardController::templateLabels() const
{
    QStringList labels;
    for (int i = 0; i < kBirthdayCardTemplateCount; ++i)
        labels << birthdayCardTemplateStyle(birthdayCardTemplateAt(i)).label;
    return labels;
}

void BirthdayCardController::chooseTemplate(int index)
{
    // A background in progress was requested for the current template, so a switch is ignored
    // until that job ends.
    if (busy())
        return;
    // There is no early return for an unchanged template: picking the current one again still has
    // to remove both AI pictures.
    template_ = birthdayCardTemplateAt(index);
    aiBackground_.clear();
    aiCard_.clear();
    Q_EMIT changed();
}

void BirthdayCardController::dropAiCard()
{
    if (busy())
        return;
    // The AI background survives this, so the preview returns to the drawn card with that
    // background if one was painted.
    aiCard_.clear();
    Q_EMIT changed();
}

void BirthdayCardController::dropAiBackground()
{
    if (busy())
        return;
    aiBackground_.clear();
    Q_EMIT changed();
}

// Tries the full_name of the social profile first, then the display name of the user profile,
// parsed together with the user id. Without a signed-in user the signature is empty.
QString BirthdayCardController::mySignature() const
{
    const QString own = providers_.read(core::currentUserIdProvider).value().value_or(QString());
    if (own.isEmpty())
        return {};
    const QString fullName =
        core::profileText(core::MatrixSocialService::instance().getSocialProfileData(own).value(QStringLiteral("full_name")));
    if (!fullName.isEmpty())
        return fullName;
    const auto& profile = providers_.read(core::currentUserProfileProvider).value();
    // The profile must have loaded and also be present before displayName is read; otherwise the
    // parser gets nullopt and has only the id to work from.
    const std::optional<QString> displayName =
        profile.hasData() && *profile.value ? (*profile.value)->displayName : std::nullopt;
    return core::MatrixSocialService::parseEmployeeDisplayParts(displayName, own).name;
}

BirthdayCard BirthdayCardController::card() const
{
    // Filled by position, so this order must follow the fields of BirthdayCard. Three of them are
    // strings, and swapping those would still compile.
    return {template_, displayName_, wish_.trimmed(), signature_.trimmed(), decodedBackground(aiBackground_)};
}

QByteArray BirthdayCardController::renderPng() const
{
    return birthdayCardPng(card());
}

void BirthdayCardController::writeWish()
{
    if (!busy())
        core::spawn(runWriteWish());
}

void BirthdayCardController::paintBackground(QQuickItem* context)
{
    // A whole AI card is shown in place of the drawn one, so a new background would stay hidden;
    // dropAiCard() has to come first.
    if (!busy() && aiCard_.isEmpty())
        core::spawn(runPaintBackground(context));
}

bool BirthdayCardController::readyForAiCard()
{
    if (busy())
        return false;
    if (wish_.trimmed().isEmpty()) {
        Q_EMIT snack(QStringLiteral("Hãy nhập lời chúc trước khi để AI vẽ thiệp."));
        return false;
    }
    return true;
}

void BirthdayCardController::drawFullCard()
{
    // Repeats the test of readyForAiCard() without a message, because the wish may have been
    // cleared or another job started while the user was confirming.
    if (!busy() && !wish_.trimmed().isEmpty())
        core::spawn(runDrawFullCard());
}

void BirthdayCardController::send()
{
    if (busy())
        return;
    if (wish_.trimmed().isEmpty()) {
        Q_EMIT snack(QStringLiteral("Hãy nhập lời chúc trước khi gửi."));
        return;
    }
    // The own id goes into the sent mark after delivery, so a card is not sent without one.
    const bool signedIn = !providers_.read(core::currentUserIdProvider).value().value_or(QString()).isEmpty();
    if (!core::MatrixRoomService::existing() || !signedIn) {
        Q_EMIT snack(QStringLiteral("Chưa kết nối máy chủ chat, thử lại sau."));
        return;
    }
    core::spawn(runSend());
}

QCoro::Task<void> BirthdayCardController::runWriteWish()
{
    const QPointer<BirthdayCardController> self(this);
    BusyFlag flag(this, writingWish_);
    aiNote_.clear();
    core::DirectAIClient* client = providers_.read(directAiClientProvider).value();
    const core::AIConfig config = providers_.read(core::aiConfigProvider).value();
    // Shared with the handler, so the string stays valid for as long as either the handler or this
    // coroutine holds it.
    auto note = std::make_shared<QString>();
    const core::AiFallbackHandler onFallback = [note](const core::AIConfig& configured, const core::AIConfig& answering) {
        *note = core::displayName(configured.provider) + QStringLiteral(" không phản hồi — lời chúc do ") +
                core::displayName(answering.provider) + QStringLiteral(" viết.");
    };
    try {
        QCoro::Task<QString> asking = core::AIUsageScope::run(core::AIFeature::social, [&] {
            return client->chat(config, birthdayWishPrompt(tone_), onFallback);
        });
        const QString answer = co_await std::move(asking);
        if (!self)
            co_return;
        // Still empty unless the fallback handler ran, so a note appears only when another
        // provider answered.
        aiNote_ = *note;
        const QString cleaned = cleanedBirthdayWish(answer);
        // An answer that cleans down to nothing keeps the wish already there.
        if (!cleaned.isEmpty())
            wish_ = cleaned;
        // Emitted while writingWish_ is still true; the destructor of the flag emits once more
        // after lowering it.
        Q_EMIT changed();
    } catch (const std::exception&) {
        if (self)
            Q_EMIT snack(QStringLiteral("AI chưa viết được lời chúc: ") +
                         widgets::shownError(std::current_exception()));
    }
}

QCoro::Task<void> BirthdayCardController::runPaintBackground(QPointer<QQuickItem> context)
{
    const QPointer<BirthdayCardController> self(this);
    const bool accepted = co_await AiThirdPartyNotice::confirmIllustration(context.data());
    // No flag is raised while the notice is open, so everything is checked again: the controller
    // or the screen may be gone, and another job may have started meanwhile.
    if (!self || !context || !accepted || busy())
        co_return;
    BusyFlag flag(this, paintingBackground_);
    core::DirectAIClient* client = providers_.read(directAiClientProvider).value();
    const core::AIConfig config = providers_.read(core::aiConfigProvider).value();
    QCoro::Task<std::optional<QByteArray>> painting = core::AIUsageScope::run(core::AIFeature::imageGeneration, [&] {
        return client->fetchThirdPartyIllustration(config, birthdayBackgroundRequest(template_));
    });
    const std::optional<QByteArray> picture = co_await std::move(painting);
    if (!self)
        co_return;
    // A missing and an empty picture both count as failure and leave the earlier background in
    // place.
    if (!picture || picture->isEmpty()) {
        Q_EMIT snack(QStringLiteral("Dịch vụ vẽ ảnh đang lỗi, thiệp giữ mẫu có sẵn. Thử lại sau ít phút."));
        co_return;
    }
    aiBackground_ = *picture;
    Q_EMIT changed();
}

QCoro::Task<void> BirthdayCardController::runDrawFullCard()
{
    const QPointer<BirthdayCardController> self(this);
    BusyFlag flag(this, drawingCard_);
    aiNote_.clear();
    core::DirectAIClient* client = providers_.read(directAiClientProvider).value();
    // Built before the await, so later edits to the texts do not reach the picture being drawn.
    const QString prompt = aiCardPrompt(template_, displayName_, wish_, signature_);
    QCoro::Task<std::optional<QByteArray>> drawing = core::AIUsageScope::run(
        core::AIFeature::imageGeneration, [&] { return client->generateCardImageBytes(prompt); });
    const std::optional<QByteArray> picture = co_await std::move(drawing);
    if (!self)
        co_return;
    if (!picture || picture->isEmpty()) {
        Q_EMIT snack(QStringLiteral("Dịch vụ vẽ thiệp đang bận, giữ thiệp mẫu. Thử lại sau ít phút."));
        co_return;
    }
    aiCard_ = *picture;
    Q_EMIT changed();
}

QCoro::Task<void> BirthdayCardController::runSend()
{
    const QPointer<BirthdayCardController> self(this);
    BusyFlag flag(this, sending_);
    // Kept apart from the screen, which may close while the card travels.
    platform::ProviderContainer& providers = providers_;
    // These copies are taken before the first await. From there on the controller may be gone, and
    // an edit made during the send must not change who gets the card or what the caption says.
    const QString ownUserId = providers.read(core::currentUserIdProvider).value().value_or(QString());
    const QString recipient = userId_;
    const QString name = displayName_;
    const QString caption = QStringLiteral("🎂 ") + wish_.trimmed();
    QString roomId;
    try {
        // An AI card goes out byte for byte. renderPng() reads members, so it too has to run
        // before the first await.
        const QByteArray image = aiCard_.isEmpty() ? renderPng() : aiCard_;
        // The template card is drawn at its fixed size; an AI picture keeps its own.
        BirthdayCardFile file = birthdayCardFile(image);
        if (!file.size.isValid())
            file.size = QSize(kBirthdayCardPixels, kBirthdayCardPixels);
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        // send() tested this before spawning; throwing here takes a service that has vanished
        // since then through the same failure message as a failed upload.
        if (!rooms)
            throw std::runtime_error("room service gone");
        // The room comes first because its id addresses the image and is later passed on by
        // sent().
        roomId = co_await rooms->createDM(recipient);
        co_await rooms->sendImage(image, caption, file.fileName, file.mimeType, roomId, file.size.width(),
                                  file.size.height());
    } catch (const std::exception&) {
        if (self)
            Q_EMIT snack(QStringLiteral("Gửi thiệp thất bại: ") + widgets::shownError(std::current_exception()));
        co_return;
    }
    // Delivered: a failing mark must not invite a second card.
    try {
        core::BirthdayService::markSent(ownUserId, recipient, providers.read(birthdayClockProvider).now());
    } catch (const std::exception&) {
        core::AppLogService::warn(QStringLiteral("Birthday card sent, but its mark was not stored: ") +
                                      core::errorTypeName(std::current_exception()),
                                  QStringLiteral("BIRTHDAY"));
    }
    // Reached even when the mark failed or the controller is gone. It uses the local reference, so
    // the container must outlive the send.
    providers.invalidate(birthdaySentProvider.name);
    if (self)
        Q_EMIT sent(QStringLiteral("Đã gửi thiệp cho ") + name + u'.', roomId);
}

} // namespace tessaly::features::ai
