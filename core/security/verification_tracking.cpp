/*
 * Keeps a hash of verifications keyed by object address and decides which still count for one
 * bound client. Entries come in through track, either directly or through the signal connection
 * that bind makes, and are stamped with the generation and user id of that moment. hasActive
 * drives the rest: it rebinds if the client, user or generation changed, prunes, then answers.
 * prune runs nowhere else, so between those calls the hash may hold finished or freed
 * verifications.
 */
#include "core/security/verification_tracking.h"

#include "platform/matrix/verification_manager.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

using platform::matrix::KeyVerification;
using platform::matrix::MatrixClient;
using platform::matrix::verification::VerificationState;

constexpr long long kIdleLimitMs = 600 * 1000;

QString trackedUserIdOf(const MatrixClient& client)
{
    return QString::fromStdString(client.userId().value_or(std::string()));
}

bool finished(const KeyVerification& verification)
{
    return verification.state() == VerificationState::done || verification.state() == VerificationState::error;
}

} // namespace

VerificationTracking::VerificationTracking(Generation currentGeneration)
    : currentGeneration_(std::move(currentGeneration)), clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

VerificationTracking::~VerificationTracking()
{
    // The connected lambda captures this but lives as long as the manager, so it must be cut
    // before this object goes.
    QObject::disconnect(requests_);
}

void VerificationTracking::track(KeyVerification& verification, MatrixClient& client)
{
    // A freed verification's entry stays until the next prune, and a new one may take its address.
    const auto existing = tracked_.constFind(&verification);
    // A live entry is left as it is, so tracking twice does not renew its generation or user id. A
    // null QPointer means the address was reused, and the insert below overwrites that entry.
    if (existing != tracked_.cend() && existing->verification)
        return;
    tracked_.insert(&verification, Entry{&verification, &client, currentGeneration_(), trackedUserIdOf(client)});
}

void VerificationTracking::release(KeyVerification* verification)
{
    tracked_.remove(verification);
}

bool VerificationTracking::hasActive(MatrixClient& client, bool startRunning)
{
    const int generation = currentGeneration_();
    // Asking about another client with nothing tracked and no start running must not rebind, since
    // bind would drop the entries of the client bound now.
    if (boundClient_ && boundClient_ != &client && !startRunning && !tracksFor(client))
        return false;
    if (boundClient_ != &client || boundUserId_ != trackedUserIdOf(client) || boundGeneration_ != generation)
        bind(client, generation);
    prune(generation);
    return startRunning || tracksFor(client);
}

bool VerificationTracking::hasUnfinished(const MatrixClient& client) const
{
    // The null test has to come before finished, which dereferences the verification.
    for (const Entry& entry : tracked_)
        if (entry.client == &client && entry.verification && !finished(*entry.verification))
            return true;
    return false;
}

// Counts entries without looking at their state, so the answer is current only right after prune.
bool VerificationTracking::tracksFor(const MatrixClient& client) const
{
    for (const Entry& entry : tracked_)
        if (entry.client == &client)
            return true;
    return false;
}

void VerificationTracking::bind(MatrixClient& client, int generation)
{
    QObject::disconnect(requests_);
    // An entry whose client was destroyed holds a null pointer, which also differs from this
    // client and is dropped.
    tracked_.removeIf([&client](const auto& item) { return item.value().client != &client; });
    boundClient_ = &client;
    boundUserId_ = trackedUserIdOf(client);
    boundGeneration_ = generation;
    platform::matrix::VerificationManager* manager = client.verification();
    if (!manager)
        return;
    // The lambda may outlive the client, so it holds a QPointer; once that is null, trackIfBound
    // ignores the request.
    QPointer<MatrixClient> bound(&client);
    requests_ = QObject::connect(manager, &platform::matrix::VerificationManager::requestReceived, manager,
                                 [this, bound, generation](KeyVerification* verification) {
                                     trackIfBound(verification, bound, generation);
                                 });
    // Requests that came in before the binding.
    for (KeyVerification* verification : manager->verifications())
        if (!verification->weStarted() && !finished(*verification))
            trackIfBound(verification, &client, generation);
}

void VerificationTracking::trackIfBound(KeyVerification* verification, MatrixClient* client, int generation)
{
    // Both the generation and the user id are read afresh, so a signal arriving after a session
    // change but before the next bind adds nothing.
    if (client && boundClient_ == client && currentGeneration_() == generation && boundUserId_ == trackedUserIdOf(*client))
        track(*verification, *client);
}

void VerificationTracking::prune(int generation)
{
    const long long now = clock_();
    // The null tests come first because the later conditions dereference both pointers. The idle
    // limit is inclusive: with last activity at 1,000,000 ms an entry survives at 1,599,999 and
    // goes at 1,600,000.
    tracked_.removeIf([generation, now](const auto& item) {
        const Entry& entry = item.value();
        return !entry.verification || !entry.client || entry.generation != generation
            || entry.userId != trackedUserIdOf(*entry.client) || finished(*entry.verification)
            || entry.verification->lastActivity() + kIdleLimitMs <= now;
    });
}

} // namespace tessaly::core
