/*
 * Keeps the tagged ids and the candidate list behind a tagging page. start seeds the selection and
 * loads the first candidates; search lists matching local colleagues at once and, when the query
 * and mode allow, adds directory hits once they arrive. Both paths end in show, which replaces the
 * list and the loading flag together. The coroutines are not awaited by their callers, so after a
 * wait they check that the controller still exists before touching its members.
 */
#include "features/social/screens/tag_users_controller.h"

#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/widgets/composer_picker_gateway.h"
#include "features/social/widgets/composer_picker_labels.h"

#include <QPointer>
#include <QVariantMap>

namespace tessaly::features::social {
namespace {

ComposerPickerGateway& gateway() { return ComposerPickerGateway::instance(); }

} // namespace

TagUsersController::TagUsersController(QObject* parent) : QObject(parent) {}

void TagUsersController::setLanguageCode(const QString& code)
{
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    Q_EMIT changed();
}

QVariantList TagUsersController::selectedChips() const
{
    QVariantList chips;
    for (const QString& userId : selected_)
        chips << QVariantMap{{QStringLiteral("userId"), userId},
                             {QStringLiteral("label"), u'@' + gateway().displayName(userId)}};
    return chips;
}

QVariantList TagUsersController::results() const
{
    const QString memberSuffix = ComposerPickerLabels::text("tagGroupMemberSuffix", languageCode_);
    QVariantList rows;
    for (const core::MatrixProfile& profile : results_) {
        const bool member = groupMemberIds_.contains(profile.userId);
        // A missing or blank display name falls back to the user id, and the sanitizer then runs
        // on whichever was chosen.
        const QString shown = profile.displayName && !profile.displayName->trimmed().isEmpty() ? *profile.displayName
                                                                                               : profile.userId;
        rows << QVariantMap{{QStringLiteral("userId"), profile.userId},
                            {QStringLiteral("name"), core::DisplayNameSanitizer::cleanMatrixId(shown)},
                            {QStringLiteral("subtitle"), member ? profile.userId + memberSuffix : profile.userId},
                            {QStringLiteral("avatarUrl"), profile.avatarUrl.value_or(QString())},
                            {QStringLiteral("selected"), selected_.contains(profile.userId)},
                            {QStringLiteral("groupMember"), member}};
    }
    return rows;
}

QString TagUsersController::doneText() const
{
    return ComposerPickerLabels::text("tagDonePrefix", languageCode_) + QString::number(selected_.size()) + u')';
}

QString TagUsersController::inGroupText() const
{
    return ComposerPickerLabels::text("tagInGroupPrefix", languageCode_) + QString::number(groupMemberIds_.size())
        + u')';
}

void TagUsersController::start(const QStringList& initialSelectedUserIds, const QString& groupRoomId)
{
    selected_.clear();
    // Repeated ids are kept once: a, b, a becomes a, b. toggle removes a single occurrence, so a
    // duplicate would leave a user tagged after being switched off.
    for (const QString& userId : initialSelectedUserIds) {
        if (!selected_.contains(userId))
            selected_ << userId;
    }
    groupRoomId_ = groupRoomId.trimmed();
    // Relies on groupRoomId_ being set just above: a room id of only spaces trims to empty, which
    // means no group and no member filter.
    onlyGroupMembers_ = hasGroupContext();
    isLoading_ = true;
    Q_EMIT changed();
    core::spawn(loadInitialUsers());
}

QCoro::Task<void> TagUsersController::loadInitialUsers()
{
    QPointer<TagUsersController> self(this);
    if (hasGroupContext()) {
        QList<core::MatrixProfile> members;
        try {
            members = co_await gateway().groupMembers(groupRoomId_);
        } catch (const std::exception&) {
            // A room the client does not hold has no members to show.
        }
        // The controller may have been destroyed during the wait; groupMemberIds_ must not be
        // touched then.
        if (!self)
            co_return;
        const QString own = gateway().currentUserId();
        for (const core::MatrixProfile& member : members) {
            if (member.userId != own)
                groupMemberIds_.insert(member.userId);
        }
    }
    // Runs after a failed member lookup too, which is what ends the loading state set by start.
    refreshLocalList();
}

QList<core::MatrixProfile> TagUsersController::colleagues(const QString& query)
{
    return gateway().knownColleagues(hasGroupContext() ? std::optional(groupRoomId_) : std::nullopt, query,
                                     hasGroupContext() && onlyGroupMembers_);
}

void TagUsersController::refreshLocalList() { show(colleagues(searchText_.trimmed()), false); }

void TagUsersController::search(const QString& text)
{
    searchText_ = text;
    const QString query = text.trimmed();
    QList<core::MatrixProfile> local = colleagues(query);
    if (query.isEmpty() || (hasGroupContext() && onlyGroupMembers_)) {
        show(std::move(local), false);
        return;
    }
    // Local matches appear while the directory is still being asked. The list is copied here
    // because the next line moves it into the coroutine, which merges the answer into it.
    show(local, true);
    core::spawn(searchDirectory(query, std::move(local)));
}

QCoro::Task<void> TagUsersController::searchDirectory(QString query, QList<core::MatrixProfile> local)
{
    QPointer<TagUsersController> self(this);
    QList<core::MatrixProfile> found;
    bool failed = false;
    try {
        found = co_await gateway().searchUsers(query);
    } catch (const std::exception&) {
        failed = true;
    }
    // An answer for an older text is dropped, and so is its failure.
    if (!self || searchText_.trimmed() != query)
        co_return;
    if (failed) {
        // A failed lookup keeps the list already showing and only clears the loading flag.
        show(results_, false);
        co_return;
    }
    const QString own = gateway().currentUserId();
    QList<core::MatrixProfile> merged = std::move(local);
    for (const core::MatrixProfile& profile : found) {
        // Local colleagues stay in front; directory hits follow in the order received, leaving out
        // the signed-in user, entries without an id and profiles equal to one already listed.
        if (!profile.userId.isEmpty() && profile.userId != own && !merged.contains(profile))
            merged << profile;
    }
    show(std::move(merged), false);
}

void TagUsersController::show(QList<core::MatrixProfile> results, bool loading)
{
    results_ = std::move(results);
    isLoading_ = loading;
    Q_EMIT changed();
}

void TagUsersController::toggle(const QString& userId)
{
    // removeOne returns false when the id was absent, which makes this an add; a user untagged and
    // tagged again moves to the end of the order.
    if (!selected_.removeOne(userId))
        selected_ << userId;
    Q_EMIT changed();
}

void TagUsersController::showGroupMembers()
{
    if (!hasGroupContext() || onlyGroupMembers_)
        return;
    onlyGroupMembers_ = true;
    refreshLocalList();
}

void TagUsersController::showAllColleagues()
{
    if (!hasGroupContext() || !onlyGroupMembers_)
        return;
    onlyGroupMembers_ = false;
    // Goes through search rather than refreshLocalList, because without the member filter a typed
    // query is also sent to the directory.
    search(searchText_);
}

} // namespace tessaly::features::social
