#pragma once

#include "core/ai/ai_response_style.h"

#include <QList>
#include <QString>

namespace tessaly::features::ai {

// The kinds of text smart compose writes, in the order of its chips.
enum class ComposeKind { email, announcement, report, message, proposal, minutes };

QList<ComposeKind> allComposeKinds();
QString composeKindName(ComposeKind kind);
QString composeKindLabel(ComposeKind kind);
QString composeKindHint(ComposeKind kind);
QString composeKindDescription(ComposeKind kind);

// One generation's choices; tone and length are already resolved.
struct ComposeRequest {
    ComposeKind kind = ComposeKind::email;
    core::AITone tone = core::AITone::auto_;
    core::AILength length = core::AILength::auto_;
    QString brief;
    QString recipient;

    QString buildPrompt() const;
};

} // namespace tessaly::features::ai
