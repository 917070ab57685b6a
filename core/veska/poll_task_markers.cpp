#include "core/veska/poll_task_markers.h"

#include "core/utils/json_fields.h"

#include <initializer_list>

namespace tessaly::core {

namespace {

bool containsAny(const QString& body, std::initializer_list<const char*> texts)
{
    // Every marker holds a "[" or a quote; most messages have neither.
    if (!body.contains(u'[') && !body.contains(u'"'))
        return false;
    for (const char* text : texts)
        if (body.contains(QLatin1String(text)))
            return true;
    return false;
}

} // namespace

bool isPollMessageBody(const QString& body)
{
    return containsAny(body, {"[POLL_DATA]:", R"("type":"poll")", R"("poll":{)"});
}

bool isTaskMessageBody(const QString& body)
{
    return containsAny(body, {"[TASK_DATA]:", R"("type":"task")"});
}

RelayKind relayKindOf(const QString& body, const ModelJson& content)
{
    const QString type = json_fields::textOf(content, "type");
    // A vote is told by its content alone: a text that only quotes one is a message.
    if (type == QLatin1String("poll_vote"))
        return RelayKind::pollVote;
    if (containsAny(body, {"[POLL_CLOSE]:", R"("type":"poll_close")"}) || type == QLatin1String("poll_close"))
        return RelayKind::pollClose;
    if (containsAny(body, {"[TASK_UPDATE]:", R"("type":"task_update")"}) || type == QLatin1String("task_update"))
        return RelayKind::taskUpdate;
    return RelayKind::none;
}

} // namespace tessaly::core
