#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The devices of an account this computer has seen, and the new ones whose
// alert was not shown yet, in the preferences store. Known lists are per user
// id, pending lists per sign-in (owner key).
namespace tessaly::core::known_devices {

// Every list kept for the user; none when one of them cannot be read, so
// that nothing is then taken as known.
std::optional<QSet<QString>> load(const QString& userId);
void save(const QString& userId, const QSet<QString>& ids);

// The first 128 device ids stored as pending for the owner.
QStringList loadPending(const QString& userId, const QString& owner);
// Keeps only this owner's pending ids beside the known ones.
void savePending(const QString& userId, const QString& owner, const QSet<QString>& known, QStringList pending);

// Older builds kept the entry under a key two user ids could share; it moves
// to the user's own key only when it holds this owner's pending list, as the
// owner key is made from the user id. Their known ids lie under the user id
// unchanged as well, so nothing is lost when the entry stays.
void adoptOlderEntry(const QString& userId, const QString& owner);

} // namespace tessaly::core::known_devices
