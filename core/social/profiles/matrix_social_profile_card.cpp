/*
 * Builds the account's profile card and publishes it. The card is layered from account data and
 * the caller's update, joined with the contact addresses bound to the account, put in the local
 * caches and then sent to the server profile, the public wall and the friends room. A card equal
 * to the one on the wall apart from its time stamp is not sent again. The publishing coroutine can
 * be suspended while the user logs out or switches account, so it compares the current account
 * with the one it began with before it writes on. Changing the birthday choice stores it in
 * account data first and then runs the same publishing path.
 */
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/contact_field_values.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

#include <QJsonArray>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;

constexpr const char* kCardType = "app.social.profile";

// Each key of the layer replaces the same key in merged, contact fields included. The layers
// passed in are normalized, so they hold no null or blank text that could wipe out an earlier
// value.
void overlay(QJsonObject& merged, const QJsonObject& layer)
{
    for (auto it = layer.begin(); it != layer.end(); ++it)
        merged.insert(it.key(), *it);
}

// Everyone may read the card: a hidden birthday stays in the owner's account data only.
QJsonObject withBirthdayChoice(QJsonObject card)
{
    // The removed keys are the same four that normalizeExtendedProfileFields reads a birthday
    // from, so normalizing the card again cannot bring it back through another spelling. The
    // birthday_hidden flag itself stays on the card.
    if (MatrixSocialService::birthdayHiddenIn(card)) {
        for (const char* key : {"birthday", "Birthday", "birth_date", "dob"})
            card.remove(QLatin1String(key));
    }
    return card;
}

QJsonObject withoutUpdatedAt(QJsonObject card)
{
    // updated_at is set anew for every card, so two cards could hardly ever compare equal with it.
    // The card is a copy, so the caller's object keeps its stamp.
    card.remove(QStringLiteral("updated_at"));
    return card;
}

std::optional<QJsonObject> publishedCard(const Room& room, const std::string& stateKey)
{
    const auto state = room.state(kCardType, stateKey);
    // No state and content that is not an object both give nullopt, which
    // isPublishedProfileUnchanged counts as changed, so a card gets sent.
    if (!state || !state->content.is_object())
        return std::nullopt;
    return socialJsonToQt(state->content);
}

// The contact addresses bound to the account, added to the card's e-mail and phone.
void addBoundAddresses(QJsonObject& merged, const Json& answer)
{
    // An answer of another shape leaves the card as it was.
    if (!answer.is_object() || !answer.contains("threepids") || !answer["threepids"].is_array())
        return;
    QStringList emails;
    QStringList phones;
    // The card's own value goes into the list ahead of the bound addresses, so it takes part in
    // the merge and is not replaced by them.
    if (const QJsonValue email = merged.value(QStringLiteral("email")); !email.isUndefined() && !email.isNull())
        emails << email.toVariant().toString();
    if (const QJsonValue phone = merged.value(QStringLiteral("phone")); !phone.isUndefined() && !phone.isNull())
        phones << phone.toVariant().toString();
    for (const Json& entry : answer["threepids"]) {
        if (!entry.is_object())
            continue;
        // A missing key reads as empty text. The medium is trimmed and lowercased, so " Email "
        // still counts as "email".
        const QString medium = QString::fromStdString(socialJsonText(entry.value("medium", Json("")))).trimmed().toLower();
        const QString address = QString::fromStdString(socialJsonText(entry.value("address", Json("")))).trimmed();
        if (address.isEmpty())
            continue;
        // An entry of another medium is dropped. "msisdn" is the name Matrix gives to phone
        // numbers.
        if (medium == QLatin1String("email"))
            emails << address;
        else if (medium == QLatin1String("msisdn") || medium == QLatin1String("phone") || medium == QLatin1String("tel"))
            phones << address;
    }
    // An empty merge result is not written, so it cannot blank a value the card already has.
    if (const QString email = ContactFieldValues::mergeMultiEmails(emails); !email.isEmpty())
        merged.insert(QStringLiteral("email"), email);
    if (const QString phone = ContactFieldValues::mergeMultiPhones(phones); !phone.isEmpty())
        merged.insert(QStringLiteral("phone"), phone);
}

} // namespace

bool MatrixSocialService::isPublishedProfileUnchanged(const std::optional<QJsonObject>& published,
                                                      const QJsonObject& card)
{
    // Without a published card the answer is false, and the dereference is not reached.
    return published && withoutUpdatedAt(*published) == withoutUpdatedAt(card);
}

// Looks in the local account data first and asks the server only when that record is missing or
// empty. The type is taken by value because it must live on in the coroutine across the co_await.
// No account, no client, a failed request and an empty answer all give an empty object, which adds
// nothing when laid over others.
QCoro::Task<QJsonObject> MatrixSocialService::ownProfileRecord(std::string type)
{
    const auto account = currentAccount();
    if (const auto stored = readAccountData(type.c_str()); stored && !stored->isEmpty())
        co_return *stored;
    auto* client = _client();
    if (!client || !account)
        co_return QJsonObject();
    try {
        const Json answer = co_await client->api()->accountData(account->userId, type);
        if (answer.is_object() && !answer.empty())
            co_return socialJsonToQt(answer);
    } catch (const std::exception&) {
        // Nothing stored on the server either.
    }
    co_return QJsonObject();
}

// The layers run from weakest to strongest: SSO profile, user metadata, social profile, then the
// caller's update. If the SSO profile has job_title "Tester", the social profile "Lead" and the
// update none, the card says "Lead".
QCoro::Task<void> MatrixSocialService::_publishProfileStateToMyTimeline(QJsonObject update)
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    const QString userId = QString::fromStdString(account->userId);
    // To be asked again after a co_await, before anything is stored or sent: the account may have
    // changed meanwhile, and the card belongs to the one captured at the start.
    const auto stillCurrent = [&] { return currentAccount() == account; };
    try {
        const QJsonObject sso = co_await ownProfileRecord("im.veska.sso_profile");
        const QJsonObject social = co_await ownProfileRecord("im.veska.social.profile");
        // The record is nested as users, then user id, then fields. A missing step yields an empty
        // object, so the layer simply adds nothing.
        const QJsonObject metadata = readAccountData("im.veska.user_metadata")
                                         .value_or(QJsonObject())
                                         .value(QStringLiteral("users"))
                                         .toObject()
                                         .value(userId)
                                         .toObject();
        // Each layer is normalized before it is laid over, so that spellings meet under one key.
        // "Name_Role" in one layer and "title" in the next both fill job_title, and the later one
        // wins; raw, they would sit side by side.
        QJsonObject merged = normalizeExtendedProfileFields(sso);
        for (const QJsonObject& layer : std::vector<QJsonObject>{metadata, social, update})
            overlay(merged, normalizeExtendedProfileFields(layer));
        if (!stillCurrent())
            co_return;
        // This request has its own try so that its failure does not end the whole publishing in
        // the outer catch.
        try {
            const Json bound = co_await _client()->api()->threePids();
            addBoundAddresses(merged, bound);
        } catch (const std::exception&) {
            // The card goes out with the addresses it already has.
        }
        if (isPlaceholderBio(merged.value(QStringLiteral("bio")).toString()))
            merged.remove(QStringLiteral("bio"));
        const std::optional<std::string> wallId = co_await ensureMySocialRoom(true, QStringLiteral("public"));
        // Fetched again after the waits above, as a client seen earlier may no longer be there.
        auto* client = _client();
        if (!stillCurrent() || !client)
            co_return;
        // wall can be empty although wallId is set, when the client does not hold that room yet.
        // The two cases are treated differently below.
        const std::optional<Room> wall = wallId ? client->getRoomById(*wallId) : std::nullopt;
        merged.insert(QStringLiteral("updated_at"), QString::fromStdString(socialTimestampText()));
        if (wallId)
            merged.insert(QStringLiteral("public_room_id"), QString::fromStdString(*wallId));
        // Adding the bound addresses changed email and phone but not the lists emails and phones;
        // normalizing again derives both forms from the united values.
        const QJsonObject card = withBirthdayChoice(normalizeExtendedProfileFields(merged));
        // Cached before anything is sent, so getSocialProfileData can use the new card even if
        // publishing stops early or fails.
        extendedProfiles_.insert(userId, card);
        ownGovernance().userExtendedProfiles.insert(userId, card);
        if (wallId) {
            if (!wall || !hasLoadedAccessState(*wall)) {
                // Published by the next wall re-sync, once the room's access is known.
                _republishedKeys.remove(QStringLiteral("profile_") + userId);
                co_return;
            }
            // Both copies on the wall must match, the one under the empty key and the one under
            // the user id. If the second failed to go out last time, it differs here and the card
            // is sent again. When both match, the server profile and the friends room are skipped
            // as well.
            if (isPublishedProfileUnchanged(publishedCard(*wall, ""), card) &&
                isPublishedProfileUnchanged(publishedCard(*wall, account->userId), card))
                co_return;
        }
        const Json content = socialJsonFromQt(card);
        const auto api = client->api();
        try {
            co_await api->setProfileField(account->userId, "im.veska.profile", content);
        } catch (const std::exception&) {
            // The room states carry the card all the same.
        }
        // Without a wall the server profile field is the only place the card is written to.
        if (!wall || !stillCurrent())
            co_return;
        // Comes before the card is sent, so the room's aliases and access are dealt with first. An
        // exception here or from the next send goes to the outer catch and skips the sends after
        // it.
        co_await _ensurePublicRoomAliasesAndAccess(*wall, QStringLiteral("public"));
        co_await api->sendStateEvent(*wallId, kCardType, "", content);
        // The copy under the user's own id is the one roomProfileLayers accepts in any joined
        // room, provided he sent it. Its failure must not keep the card from the friends room.
        try {
            co_await api->sendStateEvent(*wallId, kCardType, account->userId, content);
        } catch (const std::exception&) {
        }
        if (const auto friends = co_await ensureMySocialRoom(false, QStringLiteral("friends")); friends && stillCurrent()) {
            try {
                co_await api->sendStateEvent(*friends, kCardType, "", content);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& error) {
        // Errors end here as a console note, so a caller cannot tell from the finished task that
        // the card was published.
        debugConsole(QStringLiteral("_publishProfileStateToMyTimeline note: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixSocialService::setMyBirthdayHidden(bool hidden)
{
    // Kept in the social profile, so every later card rebuilt from it keeps the choice; a choice
    // that was not kept is the caller's to report.
    MatrixSocialService::Mutator mutator = [hidden](const std::optional<Json>& current) {
        // Starts from the stored record so that its other fields survive, or from an empty object
        // when there is none.
        Json next = current && current->is_object() ? *current : Json::object();
        next["birthday_hidden"] = hidden;
        next["updated_at"] = socialTimestampText();
        return next;
    };
    // Stored before publishing: an exception here leaves the method at once and no card goes out.
    co_await _mutateAccountData("im.veska.social.profile", std::move(mutator));
    QJsonObject update;
    // Passed as the strongest layer, so the card follows the new choice even if the account data
    // read back is still the old. The card is built from account data and not from the cached
    // card, so a birthday cut out earlier can return when it is shown again.
    update.insert(QStringLiteral("birthday_hidden"), hidden);
    co_await _publishProfileStateToMyTimeline(update);
}

bool MatrixSocialService::isMyBirthdayHidden()
{
    const auto account = currentAccount();
    // Without an account the answer is false and no profile is read.
    return account && birthdayHiddenIn(getSocialProfileData(QString::fromStdString(account->userId)));
}

} // namespace tessaly::core
