/*
 * Turns locations into page states and keeps them as a stack whose last entry is the current page.
 * A location is matched to a route and sent through the redirects until none applies or an error
 * ends the chain, then goes on the stack under a page key. Removals follow one order: alter the
 * stack, emit changed, then call the answer handlers of pages that left. The stack is never empty
 * once the constructor has run, which current() relies on.
 */
#include "platform/router/router.h"

#include <QSet>

#include <stdexcept>

namespace tessaly::platform::router {
namespace {

RouterState failed(RouterState state, const QString& reason)
{
    state.error = reason;
    return state;
}

} // namespace

Router::Router(RouterConfig config, QObject* parent) : Observable(parent), config_(std::move(config))
{
    // Patterns stand at the same index as their routes, and must be filled before the first
    // resolve, which searches them.
    patterns_.reserve(config_.routes.size());
    for (const Route& route : config_.routes)
        patterns_.emplace_back(route.path);
    replaceStack(resolve(config_.initialLocation));
    if (config_.refreshListenable)
        connect(config_.refreshListenable, &Observable::changed, this, &Router::refresh);
}

RouterState Router::match(const QString& location, const QVariant& extra) const
{
    RouterState state;
    state.location = parseLocation(location);
    state.extra = extra;
    state.matchedLocation = state.location.path;
    // The first match wins, so a literal route has to be listed before a parameter route that
    // would also take it: "/chats/new" before "/chats/:chatId".
    for (std::size_t i = 0; i < patterns_.size(); ++i) {
        if (auto parameters = patterns_[i].match(state.location.segments)) {
            const Route& route = config_.routes[static_cast<qsizetype>(i)];
            state.routeIndex = static_cast<int>(i);
            state.name = route.name;
            state.fullPath = route.path;
            state.pathParameters = std::move(*parameters);
            break;
        }
    }
    return state;
}

std::optional<QString> Router::redirectOf(const RouterState& state) const
{
    const auto redirects = [&state](const std::optional<QString>& target) {
        // A target equal to the present location means stay. Both are compared after parsing, so
        // "/feed#top" does not redirect "/feed".
        return target && parseLocation(*target).text != state.location.text;
    };
    std::optional<QString> target = config_.redirect ? config_.redirect(state) : std::nullopt;
    if (redirects(target))
        return target;
    if (state.routeIndex >= 0) {
        const Route& route = config_.routes[state.routeIndex];
        target = route.redirect ? route.redirect(state) : std::nullopt;
        if (redirects(target))
            return target;
    }
    return std::nullopt;
}

RouterState Router::resolve(const QString& location, const QVariant& extra) const
{
    QStringList visited;
    RouterState state = match(location, extra);
    while (const auto target = redirectOf(state)) {
        visited << state.location.text;
        state = match(*target, extra);
        // Going from "/a" to "/b" and back, visited holds both when "/a" returns.
        if (visited.contains(state.location.text))
            return failed(std::move(state), QStringLiteral("redirect loop"));
        // With a limit of 5, the sixth redirect makes visited six long and fails.
        if (visited.size() > config_.redirectLimit)
            return failed(std::move(state), QStringLiteral("too many redirects"));
    }
    if (state.routeIndex < 0)
        return failed(std::move(state), QStringLiteral("no route for the location"));
    return state;
}

Page Router::build(const RouterState& state, const ViewContext& context) const
{
    if (!state.error && state.routeIndex >= 0) {
        const Route& route = config_.routes[state.routeIndex];
        if (route.builder)
            return route.builder(state, context);
    }
    // A route without a builder also ends here when its redirect answers none, and shows the error
    // view.
    return config_.errorBuilder ? config_.errorBuilder(state) : Page{};
}

void Router::replaceStack(RouterState state)
{
    // The same path keeps its page, as going there again does not open a new one.
    state.pageKey = state.location.path;
    stack_ = {std::move(state)};
    Q_EMIT changed();
    answerRemovedPages();
}

void Router::go(const QString& location, const QVariant& extra)
{
    replaceStack(resolve(location, extra));
}

void Router::push(const QString& location, const QVariant& extra)
{
    RouterState state = resolve(location, extra);
    // The counter keeps two pushes of one path apart, as "/feed#1" and "/feed#2". Parsing cuts
    // paths at "#", so such a key never equals the plain path key set by replaceStack.
    state.pageKey = state.location.path + u'#' + QString::number(++pushCount_);
    stack_.append(std::move(state));
    Q_EMIT changed();
}

void Router::replace(const QString& location, const QVariant& extra)
{
    RouterState state = resolve(location, extra);
    state.pageKey = state.location.path + u'#' + QString::number(++pushCount_);
    stack_.last() = std::move(state);
    Q_EMIT changed();
    answerRemovedPages();
}

void Router::pop()
{
    if (canPop())
        truncate(stack_.size() - 1);
}

void Router::truncate(qsizetype count)
{
    // A count of 0 still leaves the bottom page.
    count = std::max<qsizetype>(count, 1);
    if (count >= stack_.size())
        return;
    stack_.resize(count);
    Q_EMIT changed();
    answerRemovedPages();
}

void Router::pushForAnswer(const QString& location, const QVariant& extra, PageAnswer onAnswer)
{
    push(location, extra);
    if (onAnswer)
        answers_.insert(stack_.last().pageKey, std::move(onAnswer));
}

void Router::popWithAnswer(const QVariant& answer)
{
    if (!canPop())
        return;
    // Copied, since removeLast destroys the state that holds it.
    const QString key = stack_.last().pageKey;
    stack_.removeLast();
    Q_EMIT changed();
    answerRemovedPages(key, answer);
}

// The default empty key matches no page, as a parsed path is at least "/", so each handler called
// then gets none.
void Router::answerRemovedPages(const QString& answered, const QVariant& answer)
{
    if (answers_.isEmpty())
        return;
    QSet<QString> shown;
    for (const RouterState& state : stack_)
        shown.insert(state.pageKey);
    QList<std::pair<QString, PageAnswer>> gone;
    for (auto it = answers_.begin(); it != answers_.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Handlers are taken out of answers_ before the first one runs, so navigation from inside
        // a handler cannot call one twice.
        gone.append({it.key(), std::move(it.value())});
        it = answers_.erase(it);
    }
    // Called last: a handler may navigate again.
    for (auto& [key, handler] : gone)
        handler(key == answered ? std::optional<QVariant>(answer) : std::nullopt);
}

void Router::refresh()
{
    const RouterState& top = current();
    RouterState next = resolve(top.location.text, top.extra);
    // An unchanged result keeps the pages below and their pending answers; a changed location or
    // error drops the whole stack for one page.
    if (next.location.text == top.location.text && next.error == top.error)
        return;
    replaceStack(std::move(next));
}

QString Router::namedLocation(const QString& name, const PathParameters& pathParameters,
                              const QueryItems& queryParameters) const
{
    for (std::size_t i = 0; i < patterns_.size(); ++i) {
        if (config_.routes[static_cast<qsizetype>(i)].name == name)
            return locationText(patterns_[i].fill(pathParameters), queryParameters);
    }
    throw std::invalid_argument("no route named " + name.toStdString());
}

} // namespace tessaly::platform::router
