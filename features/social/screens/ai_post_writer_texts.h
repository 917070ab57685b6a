#pragma once

#include "core/ai/direct_ai_message.h"

#include <QList>
#include <QString>

namespace tessaly::features::social {

// A ready-made post of the AI writer, applied without any AI request.
struct AiPostTemplate {
    QString title;
    QString content;
};

// The five templates in the order the dialog lists them.
const QList<AiPostTemplate>& aiPostTemplates();

// The system and user messages of one write request: the trimmed topic's
// form, or the no-topic form when it is blank.
QList<core::DirectAIMessage> aiPostWriterMessages(const QString& topic);

// What the poster shows: the trimmed topic, else the trimmed post text, else
// the default greeting.
QString aiPosterText(const QString& topic, const QString& postText);

} // namespace tessaly::features::social
