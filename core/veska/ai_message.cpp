/*
 * Writes a conversation message as a JSON object with its role and content.
 */
#include "core/veska/ai_message.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

ModelJson AiMessage::toJson() const
{
    ModelJson json = ModelJson::object();
    json["role"] = json_fields::text(f_.role);
    json["content"] = json_fields::text(f_.content);
    return json;
}

} // namespace tessaly::core
