#pragma once

#include "core/veska/model_json.h"

#include <QString>

#include <utility>

namespace tessaly::core {

// One message of a conversation handed to the AI.
class AiMessage {
public:
    struct Fields {
        QString role; // "user" for the current user's own messages, else "assistant"
        QString content;
        bool operator==(const Fields&) const = default;
    };

    explicit AiMessage(Fields fields) : f_(std::move(fields)) {}

    const QString& role() const { return f_.role; }
    const QString& content() const { return f_.content; }

    ModelJson toJson() const;

    bool operator==(const AiMessage&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
