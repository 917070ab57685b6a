#pragma once

#include "core/social/feed/feed_notifier.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// A page that publishes one post of its own through the feed and closes:
// one publish at a time, its messages in the snack bars around the page
// (the context), and only while the page is still there.
class StandalonePostComposer : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    StandalonePostComposer(platform::ProviderContainer& providers, QObject* parent);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    bool submitting() const { return submitting_; }

Q_SIGNALS:
    void languageCodeChanged();
    void contextChanged();
    void submittingChanged();
    // Published: the page goes.
    void closeRequested();

protected:
    core::FeedNotifier& feed() const;
    QString label(const char* role) const;
    void say(const QString& message) const;
    // Publishes the public post; a success says its text and asks to close, a failure says the prefix
    // with the error's text and keeps the page as it is.
    void publish(QString body, core::FeedNotifier::PostOptions options, QString success, QString failurePrefix);

private:
    QCoro::Task<void> run(QString body, core::FeedNotifier::PostOptions options, QString success, QString failurePrefix);

    platform::ProviderContainer& providers_;
    QString languageCode_;
    QPointer<QQuickItem> context_;
    bool submitting_ = false;
};

} // namespace tessaly::features::social
