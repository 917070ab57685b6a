/*
 * Merges text into a room's stored composer draft. prefillRoomDraft() finds the signed-in account,
 * notes the store's epoch, loads the current draft, merges and saves it, and hands it to the
 * session once the epoch proves unchanged. The result tells the caller whether the text was taken
 * over.
 */
#include "features/ai/services/room_draft_prefill.h"

#include "core/matrix/matrix_service.h"
#include "core/stores/encrypted_draft_store.h"
#include "platform/matrix/matrix_client.h"

#include <QDebug>

namespace tessaly::features::ai {
namespace {

QString withoutTrailingSpace(const QString& text)
{
    // Trims the end alone, so leading spaces and blank lines of the user's draft survive.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QString mergeDraftText(const QString& existing, const QString& added)
{
    const QString kept = withoutTrailingSpace(existing);
    const QString addition = added.trimmed();
    if (kept.isEmpty())
        return addition;
    if (addition.isEmpty())
        return kept;
    // "Hi " with " there " becomes "Hi", an empty line and "there".
    return kept + QStringLiteral("\n\n") + addition;
}

QCoro::Task<bool> prefillRoomDraft(QString roomId, QString text)
{
    const platform::matrix::MatrixClient* client = core::MatrixService::instance().clientOrNull();
    // The user id is dereferenced further down without a test of its own, which relies on this
    // check.
    if (!client || client->userId().value_or(std::string()).empty() || client->homeserver().isEmpty())
        co_return false;
    try {
        const core::DraftScope scope(
            core::DraftOwner(client->homeserver().toString(), QString::fromStdString(*client->userId())), roomId);
        core::EncryptedDraftStore& store = core::EncryptedDraftStore::instance();
        // The epoch has to be read before the first co_await; read later, a purge during the load
        // would go unnoticed.
        const quint64 epoch = store.epoch(scope.owner());
        const std::optional<core::TextDraft> current = co_await store.loadSession(scope);
        const core::TextDraft draft{.text = mergeDraftText(current ? current->text : QString(), text),
                                    .replyEventId = current ? current->replyEventId : std::nullopt};
        co_await store.save(scope, draft, epoch);
        // A purge since the epoch was read made the save write nothing, or
        // removed what it wrote: the caller keeps the text another way.
        if (store.epoch(scope.owner()) != epoch)
            co_return false;
        // Comes after the epoch check, so a purged draft is not put back into the session.
        store.retainSession(scope, draft, epoch);
        co_return true;
    } catch (const std::exception& error) {
        qDebug().noquote() << "⚠️ prefillRoomDraft:" << error.what();
        co_return false;
    }
}

} // namespace tessaly::features::ai
