/*
 * Runs one AI request about a room file as a single coroutine, from the consent question to the
 * result sheet. Each step waits for the view and can end the flow quietly, by a refusal, a
 * dismissed sheet or a cancelled question. Because the view may vanish during a wait, it is
 * checked again before it is used further. The file is fetched last, once the user has settled
 * what to ask.
 */
#include "features/chat/media_ai/media_ai_flow.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/room_attachment_bytes.h"
#include "core/media/media_mime_resolver.h"
#include "features/chat/media_ai/media_ai_errors.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;

// The room's file as the room service hands it out, or none.
QCoro::Task<QByteArray> decryptedBytes(QString roomId, QString eventId)
{
    // Stays empty when the download throws or returns none; both then reach the caller as an empty
    // array.
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await core::downloadAttachmentBytes(core::MatrixService::instance(), roomId, eventId);
    } catch (const std::exception&) {
        // Signed out: nothing to fetch.
    }
    co_return bytes.value_or(QByteArray());
}

} // namespace

const QString MediaAiFlow::kLoadingText = QStringLiteral("Đang tải và giải mã tệp cho AI...");
const QString MediaAiFlow::kUndecryptableText = QStringLiteral("Không thể giải mã nội dung tệp để gửi tới AI.");

QCoro::Task<void> MediaAiFlow::startFlow(MediaAiFlowView& view, QString eventId, QString fileName, bool isEncrypted,
                                         QString roomId, std::optional<QString> mimeType)
{
    const QPointer<QObject> alive = view.viewObject();
    // The guarded pointer is tested first, so isMounted() is not called on a view whose object was
    // destroyed during a wait.
    const auto mounted = [&] { return alive && view.isMounted(); };
    if (!DirectAIClient::instance()) {
        view.showSnackBar(QString::fromUtf8(MediaAiUnavailableException().what()), 4s);
        co_return;
    }
    // Consent comes before the download, so a refusal leaves the file unfetched.
    if (isEncrypted && !MediaAiConsentStore::instance().hasConsent(isEncrypted, roomId)) {
        const bool given = co_await AiRoomConsentGate::ask(view, roomId, std::nullopt);
        if (!given)
            co_return;
    }
    if (!mounted())
        co_return;
    // The same resolved type picks the offered actions and travels in the request, so both judge
    // the file alike.
    const QString resolvedMime = core::MediaMimeResolver::resolve(fileName, mimeType);
    const QList<MediaAiAction> offered = offeredMediaAiActions(mediaAiInputKind(resolvedMime, fileName));
    const std::optional<MediaAiAction> action = co_await view.showActionSheet(fileName, offered);
    if (!action || !mounted())
        co_return;
    // Remains unset for the actions that need no question.
    std::optional<QString> question;
    if (*action == MediaAiAction::askQuestion) {
        question = co_await view.promptUserForQuestion();
        if (!question || !mounted())
            co_return;
    }
    view.showSnackBar(kLoadingText, 2s);
    QByteArray bytes = co_await decryptedBytes(roomId, eventId);
    if (!mounted())
        co_return;
    // Covers a failed download as well as a file of zero bytes; neither leaves anything to
    // analyse.
    if (bytes.isEmpty()) {
        view.showSnackBar(kUndecryptableText, 4s);
        co_return;
    }
    MediaAiRequest request;
    request.action = *action;
    request.bytes = std::move(bytes);
    request.fileName = fileName;
    request.isEncrypted = isEncrypted;
    request.mimeType = resolvedMime;
    request.roomId = roomId;
    request.question = question;
    co_await view.showResultSheet(std::move(request));
}

} // namespace tessaly::features::chat
