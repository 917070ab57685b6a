/*
 * Runs the AI helper dialog of the post composer: it writes a text, makes an illustration or draws
 * a poster, then puts the result into the host object through its invokable methods. Each job is a
 * static coroutine that holds the controller weakly and carries the session number of the dialog
 * opening it began in. That number decides whether the job may still end the busy state or close
 * the dialog. A successful job ends busy, changes the host, closes the dialog and then reports.
 */
#include "features/social/screens/ai_post_writer_controller.h"

#include "core/ai/ai_config_service.h"
#include "core/ai/ai_error_text.h"
#include "core/ai/direct_ai_client.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/ai/widgets/ai_third_party_notice.h"
#include "features/social/screens/ai_post_writer_labels.h"
#include "features/social/screens/ai_post_writer_texts.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QCoroTimer>
#include <exception>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

const QString kGeneratedImageType = u"image/png"_s;

} // namespace

AiPostWriterDeps AiPostWriterDeps::standard()
{
    // loadConfig and the clock are callables, so they are asked anew for each job.
    return AiPostWriterDeps{
        .loadConfig = [] { return core::AIConfigService::instance().loadConfig(); },
        .client = &core::DirectAIClient::instance(),
        .clock = [] { return QDateTime::currentDateTime(); },
    };
}

AiPostWriterController::AiPostWriterController(QObject* parent)
    : AiPostWriterController(AiPostWriterDeps::standard(), parent)
{
}

AiPostWriterController::AiPostWriterController(AiPostWriterDeps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps))
{
}

void AiPostWriterController::setHost(QObject* host)
{
    if (host_ == host)
        return;
    host_ = host;
    Q_EMIT hostChanged();
}

void AiPostWriterController::setContext(QQuickItem* context)
{
    if (context_ == context)
        return;
    context_ = context;
    Q_EMIT contextChanged();
}

void AiPostWriterController::setLanguageCode(const QString& code)
{
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    Q_EMIT languageCodeChanged();
}

QVariantList AiPostWriterController::templates()
{
    QVariantList rows;
    for (const AiPostTemplate& entry : aiPostTemplates())
        rows.append(QVariantMap{{u"title"_s, entry.title}, {u"content"_s, entry.content}});
    return rows;
}

void AiPostWriterController::dialogOpened(QQuickItem* messages)
{
    dialogMessages_ = messages;
    // A job begun in an earlier opening carries a smaller number, so its late end cannot close the
    // dialog opened since.
    ++session_;
    open_ = true;
    Q_EMIT busyChanged();
}

void AiPostWriterController::dialogClosed()
{
    // closeDialog also comes through here before it asks the view to close; a further call for the
    // same closing then does nothing and sends no second signal.
    if (!open_)
        return;
    open_ = false;
    Q_EMIT busyChanged();
}

void AiPostWriterController::applyTemplate(int index)
{
    const QList<AiPostTemplate>& entries = aiPostTemplates();
    if (index < 0 || index >= entries.size())
        return;
    replaceHostText(entries.at(index).content);
    // Closing comes before the message, because say() picks its place by whether the dialog is
    // open.
    closeDialog(session_);
    say("templateApplied");
}

void AiPostWriterController::writeWithAi(const QString& topic)
{
    if (busy())
        return;
    // Busy is set before the job is spawned, so a second request meets it at the check above.
    startBusy();
    core::spawn(write(this, topic.trimmed(), session_));
}

void AiPostWriterController::illustrate(const QString& topic, QQuickItem* dialog)
{
    // Unlike the other two jobs, this one does not set busy here: the user must first confirm, and
    // may decline.
    if (busy() || !open_)
        return;
    const QString trimmed = topic.trimmed();
    // A blank topic falls back to the text already in the composer.
    core::spawn(illustrateTask(this, trimmed.isEmpty() ? hostText().trimmed() : trimmed, dialog, session_));
}

void AiPostWriterController::drawPoster(const QString& topic)
{
    if (busy())
        return;
    startBusy();
    core::spawn(posterTask(this, aiPosterText(topic, hostText()), session_));
}

// The controller may be destroyed during any await, so self is tested after each one before it is
// used. A failure is stored and handled below, where one such test serves both outcomes.
QCoro::Task<void> AiPostWriterController::write(QPointer<AiPostWriterController> self, QString topic, quint64 session)
{
    QString reply;
    std::exception_ptr failure;
    try {
        const core::AIConfig config = co_await self->deps_.loadConfig();
        if (!self)
            co_return;
        // Trimmed so that a reply of blanks counts as empty and does not overwrite the composer's
        // text.
        reply = (co_await self->deps_.client->chat(config, aiPostWriterMessages(topic))).trimmed();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Busy ends before the host is checked, so it does not stay set when the composer is gone.
    self->endBusy(session);
    if (!self->host_)
        co_return;
    if (!reply.isEmpty()) {
        self->replaceHostText(reply);
        self->closeDialog(session);
        // The text is put in even if the dialog was closed meanwhile; only the closing depends on
        // the session.
        self->say("written");
    } else if (failure) {
        self->say("writeFailed", core::formatErrorFor(failure), true);
    } else {
        self->say("emptyReply");
    }
}

QCoro::Task<void> AiPostWriterController::illustrateTask(QPointer<AiPostWriterController> self, QString source,
                                                         QPointer<QQuickItem> dialog, quint64 session)
{
    const bool confirmed = co_await ai::AiThirdPartyNotice::confirmIllustration(dialog);
    // The dialog may have been closed or another job started while the question was open, so the
    // conditions are checked again before busy is set.
    if (!self || !confirmed || !self->openIn(session) || self->busy())
        co_return;
    self->startBusy();
    QByteArray bytes;
    try {
        const core::AIConfig config = co_await self->deps_.loadConfig();
        if (!self)
            co_return;
        bytes = co_await self->deps_.client->generateIllustrationBytes(config, source);
    } catch (...) {
        const QString failure = widgets::shownError(std::current_exception());
        if (!self)
            co_return;
        self->endBusy(session);
        if (self->host_)
            self->say("illustrationFailed", failure, true);
        co_return;
    }
    if (!self)
        co_return;
    self->endBusy(session);
    if (!self->host_)
        co_return;
    self->attachToHost(bytes);
    self->closeDialog(session);
    self->say("illustrated");
}

QCoro::Task<void> AiPostWriterController::posterTask(QPointer<AiPostWriterController> self, QString text,
                                                     quint64 session)
{
    // A number from 0 to 59, read before the first suspension, so self needs no test yet.
    const int seed = self->deps_.clock().time().second();
    // The poster is drawn on this thread, where text may be drawn on every
    // platform; first the busy dialog is shown.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    QByteArray png;
    try {
        png = core::DirectAIClient::renderStudioPosterPng(seed, text);
    } catch (...) {
        // A drawing failure is only logged; png stays empty and the job ends without a message or
        // a change to the host.
        core::debugConsole(u"⚠️ AI post writer poster error: "_s + core::errorText(std::current_exception()));
    }
    // Drawing does not suspend the coroutine, so the test of self above still holds here.
    self->endBusy(session);
    if (png.isEmpty() || !self->host_)
        co_return;
    self->attachToHost(png);
    // The poster's text fills only a blank composer; words already written there stay.
    if (self->hostText().trimmed().isEmpty())
        self->replaceHostText(text);
    self->closeDialog(session);
    self->say("posterMade");
}

void AiPostWriterController::startBusy()
{
    // Remembers which opening the work belongs to; 0 stands for no running work.
    busySession_ = session_;
    Q_EMIT busyChanged();
}

void AiPostWriterController::endBusy(quint64 session)
{
    // If a job of session 1 ends after session 2 has started its own, busySession_ is 2 and the
    // later job stays busy.
    if (busySession_ != session)
        return;
    busySession_ = 0;
    Q_EMIT busyChanged();
}

void AiPostWriterController::closeDialog(quint64 session)
{
    if (!openIn(session))
        return;
    // Closed from here on: what follows is said in the composer.
    dialogClosed();
    Q_EMIT closeRequested();
}

QString AiPostWriterController::hostText() const
{
    return host_ ? host_->property("text").toString() : QString();
}

void AiPostWriterController::replaceHostText(const QString& text)
{
    // invokeMethod returns false when the host lacks an invokable method of this signature. A null
    // host is passed over without a warning.
    if (host_ && !QMetaObject::invokeMethod(host_, "replaceText", Q_ARG(QString, text)))
        qWarning("AiPostWriterController: the host has no replaceText(QString)");
}

void AiPostWriterController::attachToHost(const QByteArray& bytes)
{
    if (host_
        && !QMetaObject::invokeMethod(host_, "attachGeneratedImage", Q_ARG(QByteArray, bytes),
                                      Q_ARG(QString, kGeneratedImageType)))
        qWarning("AiPostWriterController: the host has no attachGeneratedImage(QByteArray, QString)");
}

void AiPostWriterController::say(const char* role, const QString& detail, bool error) const
{
    // Over the composer the open dialog would hide it.
    QQuickItem* where = open_ && dialogMessages_ ? dialogMessages_.data() : context_.data();
    // The message is looked up by role and language with the detail appended; when no messenger is
    // found near the item, nothing is shown.
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(where))
        messenger->showSnackBar({.message = AiPostWriterLabels::text(role, languageCode_) + detail, .error = error});
}

} // namespace tessaly::features::social
