/*
 * Matches script callbacks to pages by page key. pushForAnswer files a callback under the page it
 * opened, popWithAnswer removes it and calls it with the value, and settleAnswers gives undefined
 * to callbacks whose page is no longer on the stack.
 */
#include "app/app_router.h"

#include "platform/router/router.h"

#include <QJSEngine>

namespace tessaly::app {

void AppRouter::pushForAnswer(const QString& location, const QJSValue& onAnswer)
{
    router_.push(location);
    if (onAnswer.isCallable())
        answers_.insert(router_.current().pageKey, onAnswer);
}

void AppRouter::popWithAnswer(const QVariant& answer)
{
    if (!router_.canPop())
        return;
    // Taken before the pop, because afterwards current() is a different page with another key.
    QJSValue onAnswer = answers_.take(router_.current().pageKey);
    router_.pop();
    QJSEngine* engine = qjsEngine(this);
    if (onAnswer.isCallable() && engine)
        onAnswer.call({engine->toScriptValue(answer)});
}

void AppRouter::settleAnswers()
{
    QSet<QString> shown;
    for (const platform::router::RouterState& state : router_.stack())
        shown.insert(state.pageKey);
    for (auto it = answers_.begin(); it != answers_.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        QJSValue onAnswer = it.value();
        it = answers_.erase(it);
        onAnswer.call({QJSValue(QJSValue::UndefinedValue)});
    }
}

} // namespace tessaly::app
