#include "core/rooms/sending/unconfirmed_sends.h"

#include "core/utils/error_type_name.h"
#include "core/services/spawn_task.h"
#include "core/utils/debug_console.h"

#include <algorithm>

namespace tessaly::core {
namespace {

constexpr const char* kFailed = "failed";

StoreJson toJson(const UnconfirmedSend& send)
{
    return StoreJson{{"txn", send.transactionId.toStdString()},
                     {"room", send.roomId.toStdString()},
                     {"type", send.type},
                     {"content", send.content},
                     {"at", send.createdAtMs},
                     {"state", send.state == UnconfirmedSend::State::failed ? kFailed : "pending"},
                     {"reason", send.reason.toStdString()},
                     {"lasting", send.lasting}};
}

std::optional<UnconfirmedSend> fromJson(const StoreJson& row)
{
    if (!row.is_object() || !row.contains("txn") || !row["txn"].is_string() || !row.contains("room")
        || !row["room"].is_string() || !row.contains("type") || !row["type"].is_string()
        || !row.contains("content") || !row["content"].is_object())
        return std::nullopt;
    UnconfirmedSend send;
    send.transactionId = QString::fromStdString(row["txn"].get<std::string>());
    send.roomId = QString::fromStdString(row["room"].get<std::string>());
    send.type = row["type"].get<std::string>();
    send.content = row["content"];
    send.createdAtMs = row.value("at", qint64(0));
    send.state = row.value("state", std::string()) == kFailed ? UnconfirmedSend::State::failed
                                                               : UnconfirmedSend::State::pending;
    send.reason = QString::fromStdString(row.value("reason", std::string()));
    send.lasting = row.value("lasting", false);
    return send;
}

QCoro::Task<void> writeRows(std::shared_ptr<EncryptedJsonVault> vault, QString userId, StoreJson rows)
{
    try {
        co_await vault->update(userId, [rows](const std::optional<StoreJson>&) { return rows; });
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ [UnconfirmedSends] not written: ") + errorText(std::current_exception()));
    }
}

} // namespace

UnconfirmedSends::UnconfirmedSends(std::shared_ptr<EncryptedJsonVault> vault)
    : vault_(vault ? std::move(vault) : std::make_shared<EncryptedJsonVault>(QStringLiteral("unconfirmed_sends")))
{
}

QCoro::Task<void> UnconfirmedSends::open(QString userId)
{
    if (opened_ && userId == userId_)
        co_return;
    close();
    userId_ = userId;
    const quint64 generation = generation_;
    const std::optional<StoreJson> stored = co_await vault_->read(userId);
    if (generation != generation_)
        co_return;
    QList<UnconfirmedSend> merged;
    if (stored && stored->is_array())
        for (const StoreJson& row : *stored)
            if (std::optional<UnconfirmedSend> send = fromJson(row); send && !findHeld(send->transactionId))
                merged.push_back(std::move(*send));
    const bool addedMeanwhile = !held_.isEmpty();
    merged.append(held_);
    held_ = std::move(merged);
    opened_ = true;
    if (addedMeanwhile)
        write();
}

void UnconfirmedSends::close()
{
    ++generation_;
    userId_.clear();
    held_.clear();
    opened_ = false;
}

const UnconfirmedSend* UnconfirmedSends::find(const QString& transactionId) const
{
    const auto it = std::find_if(held_.begin(), held_.end(),
                                 [&](const UnconfirmedSend& send) { return send.transactionId == transactionId; });
    return it == held_.end() ? nullptr : &*it;
}

UnconfirmedSend* UnconfirmedSends::findHeld(const QString& transactionId)
{
    return const_cast<UnconfirmedSend*>(std::as_const(*this).find(transactionId));
}

void UnconfirmedSends::add(UnconfirmedSend send)
{
    if (userId_.isEmpty() || findHeld(send.transactionId))
        return;
    held_.push_back(std::move(send));
    write();
}

void UnconfirmedSends::markFailed(const QString& transactionId, const QString& reason, bool lasting)
{
    UnconfirmedSend* send = findHeld(transactionId);
    if (!send)
        return;
    send->state = UnconfirmedSend::State::failed;
    send->reason = reason;
    send->lasting = lasting;
    write();
}

void UnconfirmedSends::markPending(const QString& transactionId)
{
    UnconfirmedSend* send = findHeld(transactionId);
    if (!send || send->state == UnconfirmedSend::State::pending)
        return;
    send->state = UnconfirmedSend::State::pending;
    send->reason.clear();
    send->lasting = false;
    write();
}

void UnconfirmedSends::remove(const QString& transactionId)
{
    const qsizetype removed = held_.removeIf(
        [&](const UnconfirmedSend& send) { return send.transactionId == transactionId; });
    if (removed > 0)
        write();
}

QCoro::Task<void> UnconfirmedSends::written()
{
    if (!userId_.isEmpty())
        co_await vault_->read(userId_);
}

void UnconfirmedSends::write()
{
    // Until the sealed records are read, a write would replace them.
    if (!opened_)
        return;
    StoreJson rows = StoreJson::array();
    for (const UnconfirmedSend& send : held_)
        rows.push_back(toJson(send));
    spawn(writeRows(vault_, userId_, std::move(rows)));
}

} // namespace tessaly::core
