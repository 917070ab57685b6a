#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace tessaly::features::profile {

// A ready-made bio: its title in the list and the text saved.
struct BioStyle {
    QString title;
    QString bio;
};
const QList<BioStyle>& bioStyles();

// A ready-made work status; stored() is what the profile keeps.
struct WorkStatusPreset {
    QString icon;
    QString title;
    QString description;
    QString stored() const { return icon + u' ' + title; }
};
const QList<WorkStatusPreset>& workStatusPresets();

// A typed status as stored: one that starts with a character up to U+00FF
// (a Latin letter, a digit) gets the lightning prefix; empty when blank.
QString customWorkStatus(const QString& typed);

inline constexpr int kBioMaxLength = 120;
inline constexpr int kBioMaxLines = 3;

// Characters as the user sees them.
int bioLength(const QString& text);
// The editor's text within its limits: the first three lines, the first
// 120 characters.
QString limitedBioDraft(const QString& text);

QString aiBioSystemPrompt();
// The one user message; the request trimmed, an empty one asks for a general bio.
QString aiBioUserMessage(const QString& request);
// The bio of a reply: one line without double quotes, at most 120 code
// units (a longer one is cut to 117 and "..."); empty when nothing is left.
QString normalizedAiBio(const QString& reply);

// What the summary dialog shows of a colleague before and after the analysis.
struct ProfileSummaryInput {
    QString displayName;
    // The wall's corporate identity record.
    QVariantMap identity;
    QString bio;
    int sharedGroupCount = 0;
    int postCount = 0;
    // Texts of the colleague's public posts; empty ones are left out.
    QStringList recentPostTexts;
    QString workStatus;

    QString department() const;
    QString employeeCode() const;
    QString cleanName() const;
};

QString initialProfileSummary(const ProfileSummaryInput& input);
QStringList initialIcebreakers(const ProfileSummaryInput& input);
QString profileAnalysisSystemPrompt();
QString profileAnalysisUserMessage(const ProfileSummaryInput& input);

// What a reply replaces: each part only when the reply gave one.
struct ProfileAnalysis {
    std::optional<QString> summary;
    std::optional<QStringList> icebreakers;
};
ProfileAnalysis parseProfileAnalysis(const QString& reply);

} // namespace tessaly::features::profile
