#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::features::ai {

// The existing draft without its trailing white space, one empty line and
// the trimmed added text; either alone when the other is empty.
QString mergeDraftText(const QString& existing, const QString& added);

// Adds the text to the signed-in account's composer draft of the room
// (its reply target kept), so the room's composer shows it when it opens.
// True only once the merged draft was written; false when there is no
// session, the store refuses it, or the drafts were purged meanwhile.
// Never raises.
QCoro::Task<bool> prefillRoomDraft(QString roomId, QString text);

} // namespace tessaly::features::ai
