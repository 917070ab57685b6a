// The first room key share to 300 devices: how long each step of the
// sender's machine holds the calling thread, the longest of them, and
// whether every recipient reads the message; once with the Olm work (and the
// device keys' signature checks) on the caller's thread, once on a worker.
// Then the receiving side of as many room keys in one sync, the same two ways.
#include "crypto_machine_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace tessaly::platform::matrix::crypto;
using tessaly::platform::matrix::crypto::testing::FakeHomeserver;
using tessaly::platform::matrix::crypto::testing::Json;
using tessaly::platform::matrix::crypto::testing::StoreKind;
using Clock = std::chrono::steady_clock;

constexpr int kUsers = 30;
constexpr int kDevicesPerUser = 10;
const std::string kSender = "@sender:example.org";
const std::string kRoom = "!big:example.org";

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Steps {
    std::vector<std::pair<std::string, double>> timed;
    template <typename Work>
    auto run(const std::string& name, Work&& work)
    {
        const Clock::time_point start = Clock::now();
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            timed.emplace_back(name, msSince(start));
        } else {
            auto result = work();
            timed.emplace_back(name, msSince(start));
            return result;
        }
    }
};

// The share with its Olm work on the caller's thread, or on a worker thread
// while the caller only prepares and finishes; returns how many recipients read the message.
int share(bool onWorker)
{
    FakeHomeserver server;
    CryptoMachine& sender = server.signIn(kSender, "SENDER", StoreKind::sqlite);
    std::vector<std::string> users{kSender};
    std::vector<CryptoMachine*> recipients;
    for (int u = 0; u < kUsers; ++u) {
        const std::string user = "@member" + std::to_string(u) + ":example.org";
        users.push_back(user);
        for (int d = 0; d < kDevicesPerUser; ++d)
            recipients.push_back(&server.signIn(user, "DEV" + std::to_string(d)));
    }
    Steps steps;
    // On the worker the caller's thread is free meanwhile: not one of its steps.
    auto runBatch = [&](const std::string& name, OlmBatch& batch) {
        const Clock::time_point started = Clock::now();
        if (onWorker)
            std::thread([&batch] { batch.run(); }).join();
        else
            steps.run(name, [&] { batch.run(); });
        std::printf("  %s, %zu sessions and %zu messages: %.1f ms on the %s\n", name.c_str(), batch.sessions.size(),
                    batch.messages.size(), msSince(started), onWorker ? "worker" : "caller's thread");
    };

    const Clock::time_point start = Clock::now();
    sender.updateTrackedUsers(users);
    for (OutgoingRequest& request : sender.outgoingRequests()) {
        const Json answer = server.answer(sender, request);
        std::optional<OlmBatch> batch =
            steps.run("keys/query answer: prepare", [&] { return sender.prepareAnswer(request.requestId, answer); });
        if (!batch)
            continue;
        runBatch("keys/query answer: checks", *batch);
        steps.run("keys/query answer: finish", [&] { sender.finishAnswer(std::move(*batch)); });
    }
    std::optional<OutgoingRequest> claim = steps.run("claim request", [&] { return sender.missingSessionsRequest(users); });
    if (claim) {
        const Json answer = server.answer(sender, *claim);
        std::optional<OlmBatch> batch =
            steps.run("claim answer: prepare", [&] { return sender.prepareAnswer(claim->requestId, answer); });
        runBatch("claim answer: Olm work", *batch);
        steps.run("claim answer: finish", [&] { sender.finishAnswer(std::move(*batch)); });
    }
    OlmBatch batch =
        steps.run("room key share: prepare", [&] { return sender.prepareRoomKeyShare(kRoom, users, EncryptionSettings{}); });
    runBatch("room key share: Olm work", batch);
    std::vector<OutgoingRequest> shares =
        steps.run("room key share: finish", [&] { return sender.finishRoomKeyShare(std::move(batch)); });
    for (const OutgoingRequest& share : shares)
        sender.markRequestAsSent(share.requestId, server.answer(sender, share));
    const Json event = steps.run("encrypt message", [&] {
        return sender.encryptRoomEvent(kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "hello"}});
    });
    const double total = msSince(start);

    int readers = 0;
    for (CryptoMachine* recipient : recipients) {
        server.sync(*recipient);
        try {
            const DecryptedRoomEvent opened = recipient->decryptRoomEvent(kRoom, "$e", kSender, 0, event);
            readers += opened.content.value("body", "") == "hello";
        } catch (const std::exception&) {
        }
    }

    double longest = 0;
    for (const auto& [name, ms] : steps.timed) {
        std::printf("%-28s %8.1f ms\n", name.c_str(), ms);
        longest = std::max(longest, ms);
    }
    std::printf("longest step on the caller's thread: %.1f ms; all steps: %.1f ms\n", longest, total);
    std::printf("recipients that read the message: %d of %zu\n\n", readers, recipients.size());
    return readers == static_cast<int>(recipients.size()) ? 0 : 1;
}

// The other direction: one sync bringing a room key from each of the 300
// devices, each in a new Olm session; returns 1 unless every key arrived.
int receive(bool onWorker)
{
    FakeHomeserver server;
    CryptoMachine& receiver = server.signIn(kSender, "SENDER", StoreKind::sqlite);
    for (int u = 0; u < kUsers; ++u) {
        const std::string user = "@member" + std::to_string(u) + ":example.org";
        for (int d = 0; d < kDevicesPerUser; ++d) {
            CryptoMachine& device = server.signIn(user, "DEV" + std::to_string(d));
            server.shareRoomKey(device, "!room" + std::to_string(u) + "-" + std::to_string(d) + ":example.org",
                                {user, kSender});
        }
    }
    const CryptoSyncInput input = server.syncInput(receiver);
    Clock::time_point start = Clock::now();
    if (!onWorker) {
        const CryptoSyncOutput output = receiver.receiveSyncChanges(input);
        std::printf("one sync with %zu room keys in new Olm sessions: %.1f ms on the caller's thread\n",
                    output.roomKeys.size(), msSince(start));
        return output.roomKeys.size() == input.toDevice.size() ? 0 : 1;
    }
    OlmBatch batch = receiver.prepareSyncChanges(input);
    const double prepared = msSince(start);
    start = Clock::now();
    std::thread([&batch] { batch.run(); }).join();
    const double decrypted = msSince(start);
    start = Clock::now();
    const CryptoSyncOutput output = receiver.finishSyncChanges(input, std::move(batch));
    std::printf("one sync with %zu room keys in new Olm sessions, decrypted on a worker in %.1f ms; on the caller's "
                "thread: prepare %.1f ms, finish %.1f ms\n",
                output.roomKeys.size(), decrypted, prepared, msSince(start));
    return output.roomKeys.size() == input.toDevice.size() ? 0 : 1;
}

} // namespace

int main()
{
    std::printf("Olm work on the caller's thread:\n");
    const int failedHere = share(false);
    std::printf("Olm work on a worker thread:\n");
    const int failedThere = share(true);
    return failedHere + failedThere + receive(false) + receive(true);
}
