#pragma once

#include <QString>

namespace tessaly::core {

// Whether a chat message talks about a task, a deadline or an appointment;
// a Vietnamese heuristic that does not extract the date.
class SmartDateKeywordDetector {
public:
    SmartDateKeywordDetector() = delete;

    static bool hasTaskOrDateIntent(const QString& text);
};

} // namespace tessaly::core
