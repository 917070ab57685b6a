#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

// What the demonstrations' account actors share: each run signs in the way the app does, into the data
// folder of its own HOME, and plays one step.
namespace tessaly::demo {

// How many syncs a step waits through for what it expects; a sync returns at the latest after its
// long-poll, so this is a good many minutes.
inline constexpr int kSyncRounds = 60;

// Prints "demo-actor <line>" at once.
void say(const QString& line);
// Prints "<program>: <why>" on standard error; returns 1, the status of a failed step.
int fail(const char* program, const QString& why);
// The next sync of the session's client, at most a minute away; false without one.
QCoro::Task<bool> nextSync();

// Runs `actor <homeserver> <user> <password> <step> [arguments]`: the step "sign-in" signs in and
// waits for a sync; any other goes to play with the arguments, once signed in. What play raises
// fails the step.
int runActor(int argc, char** argv, const char* program, std::function<QCoro::Task<int>(QStringList)> play);

} // namespace tessaly::demo
