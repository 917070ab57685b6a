/*
 * Keeps the form for a new social page and sends it off. The setters collect the category, members
 * and editors, members() turns the colleague list into rows that mirror those choices, and
 * create() checks the name and starts runCreate(), which makes the page through the gateway.
 * creating_ blocks a second request, while running_ tells whether the request is still under way.
 * Closing the sheet does not stop the request but changes what happens when it succeeds.
 */
#include "features/social/screens/create_social_page_controller.h"

#include "core/services/guarded_zone.h"
#include "features/social/screens/feed_sheet_labels.h"
#include "features/social/screens/feed_sheets_gateway.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::social {

CreateSocialPageController::CreateSocialPageController(QObject* parent) : QObject(parent)
{
    // Read once here, so later changes among the colleagues do not show. A missing name or avatar
    // becomes an empty string, and such a colleague can still be found by user id.
    for (const core::MatrixProfile& profile : FeedSheetsGateway::instance().knownColleagues(QString()))
        colleagues_.append({profile.userId, profile.displayName.value_or(QString()), profile.avatarUrl.value_or(QString())});
}

void CreateSocialPageController::setContext(QQuickItem* context)
{
    if (context_ == context)
        return;
    context_ = context;
    Q_EMIT formChanged();
}

void CreateSocialPageController::setCategory(const QString& category)
{
    // These two categories bring their own posting mode, replacing the one set before; another
    // category leaves the mode as it is.
    category_ = category;
    if (category == QLatin1String("COMMUNITY"))
        postingMode_ = QStringLiteral("ALL_MEMBERS");
    else if (category == QLatin1String("ANNOUNCEMENT"))
        postingMode_ = QStringLiteral("ADMINS_ONLY");
    Q_EMIT formChanged();
}

void CreateSocialPageController::setMemberFilter(const QString& filter)
{
    const QString trimmed = filter.trimmed();
    if (trimmed == memberFilter_)
        return;
    memberFilter_ = trimmed;
    Q_EMIT formChanged();
}

QVariantList CreateSocialPageController::members() const
{
    // Case is ignored on both sides: the stored filter "AN" matches the name "Lan". Filtering only
    // hides rows; hidden colleagues stay selected.
    const QString filter = memberFilter_.toLower();
    QVariantList rows;
    for (const Colleague& colleague : colleagues_) {
        if (!filter.isEmpty() && !colleague.name.toLower().contains(filter)
            && !colleague.userId.toLower().contains(filter))
            continue;
        rows << QVariantMap{{QStringLiteral("userId"), colleague.userId},
                            {QStringLiteral("name"), colleague.name},
                            {QStringLiteral("avatarUrl"), colleague.avatarUrl},
                            {QStringLiteral("selected"), selected_.contains(colleague.userId)},
                            {QStringLiteral("editor"), editors_.contains(colleague.userId)}};
    }
    return rows;
}

void CreateSocialPageController::setMemberSelected(const QString& userId, bool selected)
{
    if (selected && !selected_.contains(userId)) {
        selected_.append(userId);
    } else if (!selected) {
        selected_.removeAll(userId);
        // An editor has to be a selected member, so the editor role goes too; selecting the person
        // again brings back a plain member.
        editors_.removeAll(userId);
    }
    Q_EMIT formChanged();
}

void CreateSocialPageController::setEditor(const QString& userId, bool editor)
{
    // A request for someone who is not selected, or is already an editor, leaves the list as it
    // is.
    if (editor && selected_.contains(userId) && !editors_.contains(userId))
        editors_.append(userId);
    else if (!editor)
        editors_.removeAll(userId);
    Q_EMIT formChanged();
}

void CreateSocialPageController::showMessage(const QString& text, bool error) const
{
    widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context_);
    if (messenger)
        messenger->showSnackBar({.message = text, .error = error});
}

void CreateSocialPageController::create()
{
    if (creating_)
        return;
    const QString name = name_.trimmed();
    if (name.isEmpty()) {
        showMessage(FeedSheetLabels::text("pageNameRequired", languageCode_), false);
        return;
    }
    creating_ = true;
    running_ = true;
    Q_EMIT creatingChanged();
    core::spawn(runCreate(name));
}

void CreateSocialPageController::sheetClosed() { sheetOpen_ = false; }

QCoro::Task<void> CreateSocialPageController::runCreate(QString name)
{
    QPointer<CreateSocialPageController> self(this);
    // The form is copied before the wait, so a later edit does not reach this request.
    core::SocialPageRequest request{.name = name,
                                    .topic = description_.trimmed(),
                                    .category = category_,
                                    .visibilityMode = public_ ? QStringLiteral("PUBLIC") : QStringLiteral("PRIVATE"),
                                    .postingMode = postingMode_,
                                    .allowComments = allowComments_,
                                    .editorIds = editors_,
                                    .memberIds = selected_};
    QString roomId;
    QString failure;
    try {
        roomId = co_await FeedSheetsGateway::instance().createPage(std::move(request));
    } catch (const std::exception& error) {
        failure = widgets::shownError(std::current_exception());
    }
    // The page may exist by now, but no member can be read once the controller is gone.
    if (!self)
        co_return;
    running_ = false;
    if (!failure.isEmpty()) {
        // The button works again; every entry stays as typed.
        creating_ = false;
        Q_EMIT creatingChanged();
        showMessage(FeedSheetLabels::text("pageCreateFailed", languageCode_) + failure, true);
        co_return;
    }
    // creating_ stays true after a success, here and below, so create() does not start a second
    // page from this form.
    if (!sheetOpen_) {
        // The page exists; nothing more is said.
        Q_EMIT creatingChanged();
        co_return;
    }
    Q_EMIT closeRequested();
    // Without a context the sheet is only asked to close: no message and no pageCreated.
    if (context_) {
        showMessage(FeedSheetLabels::text("pageCreatedPrefix", languageCode_) + u'"' + name + u'"'
                        + FeedSheetLabels::text("pageCreatedSuffix", languageCode_),
                    false);
        Q_EMIT pageCreated(roomId, name);
    }
    // Nothing runs any more: the closed sheet may go.
    Q_EMIT creatingChanged();
}

} // namespace tessaly::features::social
