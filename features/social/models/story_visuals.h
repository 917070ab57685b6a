#pragma once

#include "core/social/records/story_item.h"

#include <QColor>
#include <QObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>
#include <vector>

namespace tessaly::features::social {

enum class StoryKind { text, video, picture };

// How a story is drawn, read from its media reference.
struct StoryVisuals {
    static constexpr int kPresetCount = 6;

    // Absent, empty or "gradient:" + a preset number.
    static bool isGradientStoryUrl(const std::optional<QString>& mediaUrl);
    static StoryKind kindOf(const core::StoryItem& story);
    // The preset of a text story: the number after the prefix, without its
    // sign, modulo the preset count; 0 when there is no number.
    static int gradientPreset(const std::optional<QString>& mediaUrl);
    // Three colours from the top left to the bottom right; the assistant's
    // colours win for its story whatever the reference says.
    static std::array<QColor, 3> gradientColors(const std::optional<QString>& mediaUrl, bool isAiBot);
    static bool isAiAssistantStory(const core::StoryItem& story);
    // The reference a picture is fetched from: without its media marker
    // ("#video.mp4"); the address rule of the session decides the rest.
    static QString pictureReference(const std::optional<QString>& mediaUrl);
    // Own when the story says so or its author is the signed-in user.
    static bool isOwn(const core::StoryItem& story, const QString& me);
};

// The presets for the views that draw a gradient by its number (the story studio).
class StoryGradients : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The preset's three colours as "#rrggbb"; the number is taken as in "gradient:" + number.
    Q_INVOKABLE static QStringList colours(int preset);
};

// The stories bar's author groups: by author id, else by name, each in the
// state's order; the own group first, then by the newest first story.
std::vector<std::vector<core::StoryItem>> groupStoriesByAuthor(const QList<core::StoryItem>& stories,
                                                               const QString& me);

// One story as the bar and the viewer draw it.
QVariantMap storyRow(const core::StoryItem& story, const QString& me);

} // namespace tessaly::features::social
