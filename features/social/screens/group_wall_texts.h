#pragma once

#include "core/l10n/four_language_text.h"

#include <QString>
#include <QVariantMap>
#include <span>

namespace tessaly::features::social {

// One text of the wall's screens: the page's wording and, where a group's
// wall says it otherwise, the wall's. A "%1" stands for the number or name
// the view puts in.
struct GroupWallText {
    const char* key;
    core::FourLanguageText page;
    core::FourLanguageText wall{nullptr, nullptr, nullptr, nullptr};
};

std::span<const GroupWallText> groupWallScreenTexts();
std::span<const GroupWallText> groupWallSheetTexts();

// Every text by its key, in the language (the label set's default for one it
// lacks) and the mode.
QVariantMap groupWallTexts(const QString& languageCode, bool pageMode);
// Empty for an unknown key.
QString groupWallText(const QString& key, const QString& languageCode, bool pageMode);

// A role's badge by power level; empty below an editor's.
QString groupWallRoleBadge(int powerLevel, const QString& languageCode, bool pageMode);
// The label of a category; any other category reads as a community.
QString groupWallCategoryLabel(const QString& category, const QString& languageCode);

} // namespace tessaly::features::social
