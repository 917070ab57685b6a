/*
 * Publishes one post in a coroutine on behalf of a derived page, which supplies the body, the
 * options and the messages. publish() raises the submitting flag and spawns run(), which awaits
 * the feed, lowers the flag, reports the outcome in a snack bar and, on success, asks the page to
 * close. The page may be destroyed during the wait, so run() checks for that before it uses a
 * member again.
 */
#include "features/social/screens/standalone_post_composer.h"

#include "core/services/guarded_zone.h"
#include "features/social/screens/post_composer_labels.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::social {

namespace {

const QColor kSuccessGreen(0xFF10B981);

} // namespace

StandalonePostComposer::StandalonePostComposer(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void StandalonePostComposer::setLanguageCode(const QString& code)
{
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    Q_EMIT languageCodeChanged();
}

void StandalonePostComposer::setContext(QQuickItem* context)
{
    if (context_ == context)
        return;
    context_ = context;
    Q_EMIT contextChanged();
}

core::FeedNotifier& StandalonePostComposer::feed() const
{
    return providers_.read(core::feedProvider);
}

QString StandalonePostComposer::label(const char* role) const
{
    return PostComposerLabels::text(role, languageCode_);
}

void StandalonePostComposer::say(const QString& message) const
{
    // Without a messenger around the context the message is dropped silently.
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context_))
        messenger->showSnackBar({.message = message});
}

void StandalonePostComposer::publish(QString body, core::FeedNotifier::PostOptions options, QString success,
                                     QString failurePrefix)
{
    if (submitting_)
        return;
    // Raised before the coroutine is spawned, so a second press is already turned away above.
    submitting_ = true;
    Q_EMIT submittingChanged();
    core::spawn(run(std::move(body), std::move(options), std::move(success), std::move(failurePrefix)));
}

QCoro::Task<void> StandalonePostComposer::run(QString body, core::FeedNotifier::PostOptions options, QString success,
                                              QString failurePrefix)
{
    // Taken before the first suspension, while the object surely exists. After the await only
    // locals may be used until self has been checked.
    QPointer<StandalonePostComposer> self(this);
    QString failure;
    try {
        co_await feed().createPost(std::move(body), true, std::move(options));
    } catch (...) {
        // From here on an empty failure stands for a published post.
        failure = widgets::shownError(std::current_exception());
    }
    // The page went away meanwhile: nothing is left to tell.
    if (!self)
        co_return;
    // Lowered for both outcomes, so after a failure the page can submit again.
    submitting_ = false;
    Q_EMIT submittingChanged();
    widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context_);
    if (!failure.isEmpty()) {
        if (messenger)
            messenger->showSnackBar({.message = failurePrefix + failure, .error = true});
        co_return;
    }
    if (messenger)
        messenger->showSnackBar({.message = success, .background = kSuccessGreen});
    // Comes last: no member is used once the page has been asked to go.
    Q_EMIT closeRequested();
}

} // namespace tessaly::features::social
