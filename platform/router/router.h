#pragma once

#include "platform/router/route.h"
#include "platform/router/route_pattern.h"
#include "platform/state/observable.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::platform::router {

// The URL router: resolves locations against a flat list of routes through
// the redirects and keeps the stack of pages shown. Announces `changed`
// whenever that stack changes.
class Router : public Observable {
    Q_OBJECT
  public:
    // Starts at the configured initial location.
    explicit Router(RouterConfig config, QObject* parent = nullptr);

    // Where the location ends after every redirect; an error state when no
    // route matches, a redirect loops or the chain passes the limit.
    RouterState resolve(const QString& location, const QVariant& extra = {}) const;
    // The page of a resolved state; the error view when it has an error.
    Page build(const RouterState& state, const ViewContext& context) const;

    const QList<RouterState>& stack() const { return stack_; }
    const RouterState& current() const { return stack_.last(); }

    // Replaces the whole stack with the location's page.
    void go(const QString& location, const QVariant& extra = {});
    // Adds the location's page on top of the stack.
    void push(const QString& location, const QVariant& extra = {});
    // Puts the location's page in place of the top page; the pages below stay.
    void replace(const QString& location, const QVariant& extra = {});
    bool canPop() const { return stack_.size() > 1; }
    void pop();

    // What a page pushed for an answer gives back as it leaves the stack:
    // the value it was popped with, or none however else it went.
    using PageAnswer = std::function<void(std::optional<QVariant>)>;
    void pushForAnswer(const QString& location, const QVariant& extra, PageAnswer onAnswer);
    // Pops the top page with its answer.
    void popWithAnswer(const QVariant& answer);
    // Keeps only the first `count` pages (at least one), for a navigator
    // that removed the others itself.
    void truncate(qsizetype count);
    // Resolves the current location again; a new target replaces the stack.
    void refresh();

    // The location of a named route; throws std::invalid_argument for an
    // unknown name or a missing path parameter.
    QString namedLocation(const QString& name, const PathParameters& pathParameters = {},
                          const QueryItems& queryParameters = {}) const;

  private:
    RouterState match(const QString& location, const QVariant& extra) const;
    std::optional<QString> redirectOf(const RouterState& state) const;
    void replaceStack(RouterState state);
    // Each page no longer on the stack hears its answer once: the given one for `answered`, else none.
    void answerRemovedPages(const QString& answered = {}, const QVariant& answer = {});

    RouterConfig config_;
    std::vector<RoutePattern> patterns_;
    QList<RouterState> stack_;
    int pushCount_ = 0;
    QHash<QString, PageAnswer> answers_; // by page key

};

} // namespace tessaly::platform::router
