#pragma once

#include "core/rooms/timeline_stream.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace tessaly::features::chat {

// A language the composer's text can be translated into: its code and the
// label shown and written into the prompt.
struct AiTargetLanguage {
    const char* code;
    QString label;
};
const QList<AiTargetLanguage>& aiTargetLanguages();

// The newest `limit` messages with a body that were not redacted, as
// "sender: body" lines oldest first, and how many there are.
struct AiTranscript {
    QString text;
    int count = 0;
};
AiTranscript aiTranscript(const core::TimelineMessages& newestFirst, int limit);

QString aiSummaryPrompt(const QString& transcript);
QString aiRewritePrompt(const QString& text);
QString aiTranslatePrompt(const QString& languageLabel, const QString& text);
// Of a message of the room, its body as it stands.
QString aiTranslateMessagePrompt(const QString& languageLabel, const QString& body);
QString aiExplainMessagePrompt(const QString& body);
QString aiSmartRepliesPrompt(const QString& transcript);
// The composer's text for a summary.
QString aiSummaryInsert(const QString& answer);

// At most four replies, one a line, without leading numbers or quotes.
QStringList parseAiSmartReplies(const QString& answer);

} // namespace tessaly::features::chat
