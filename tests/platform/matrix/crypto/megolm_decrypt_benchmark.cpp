// Decrypts 10,000 Megolm events through CryptoMachine::decryptRoomEvent and
// through bare libolm, then prints both rates and how they compare.
#include "crypto_machine_fixture.h"

#include "platform/matrix/crypto/memory_crypto_store.h"

#include <benchmark/benchmark.h>
#include <olm/olm.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace tessaly::platform::matrix::crypto;
using tessaly::platform::matrix::crypto::testing::FakeHomeserver;
using tessaly::platform::matrix::crypto::testing::Json;
using tessaly::platform::matrix::crypto::testing::kPickleKey;
using Clock = std::chrono::steady_clock;

constexpr int kEvents = 10000;
constexpr long long kOriginTs = 1700000000000;
const std::string kAlice = "@alice:example.org";
const std::string kBob = "@bob:example.org";
const std::string kRoom = "!bench:example.org";

// Alice's events and Bob's state once he holds their session, built once.
struct Corpus {
    Corpus()
    {
        CryptoMachine& alice = server.signIn(kAlice, "ALICE1");
        CryptoMachine& bob = server.signIn(kBob, "BOB1");
        EncryptionSettings settings;
        settings.rotationPeriodMessages = kEvents + 1;
        warmUp = server.sendText(alice, kRoom, {kAlice, kBob}, "warm up", settings);
        for (int i = 0; i < kEvents; ++i) {
            events.push_back(alice.encryptRoomEvent(
                kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "message number " + std::to_string(i)}}));
            eventIds.push_back("$event" + std::to_string(i));
            ciphertexts.push_back(events.back().at("ciphertext").get<std::string>());
        }
        server.sync(bob);
        // Bob knows Alice's device, as a client in the room does.
        bob.updateTrackedUsers({kAlice});
        server.send(bob);
        bobState = server.memoryStore(bob);
        sessionPickle = bobState.inboundGroupSession(kRoom, warmUp.at("session_id"))->pickle;
    }

    FakeHomeserver server;
    Json warmUp;
    std::vector<Json> events;
    std::vector<std::string> eventIds;
    std::vector<std::string> ciphertexts;
    MemoryCryptoStore bobState;
    std::string sessionPickle; // Bob's inbound session, with the fixture's pickle key
};

Corpus& corpus()
{
    static Corpus built;
    return built;
}

// Events per second of the timed loops only.
struct Rate {
    double seconds = 0;
    long long events = 0;
    double perSecond() const { return seconds > 0 ? static_cast<double>(events) / seconds : 0; }
};
Rate ours;
Rate raw;

void decryptThroughMachine(benchmark::State& state)
{
    Corpus& c = corpus();
    for (auto _ : state) {
        state.PauseTiming();
        // A machine that has not seen these events yet, with its session and devices loaded.
        auto store = std::make_unique<MemoryCryptoStore>(c.bobState);
        CryptoMachineOptions options{kBob, "BOB1", PickleKey(kPickleKey), std::nullopt, [] { return kOriginTs; }, {}};
        auto bob = std::make_unique<CryptoMachine>(*store, std::move(options));
        bob->decryptRoomEvent(kRoom, "$warm", kAlice, kOriginTs, c.warmUp);
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEvents; ++i)
            benchmark::DoNotOptimize(bob->decryptRoomEvent(kRoom, c.eventIds[i], kAlice, kOriginTs + i, c.events[i]));
        ours.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ours.events += kEvents;

        state.PauseTiming();
        bob.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["events/s"] = benchmark::Counter(kEvents, benchmark::Counter::kIsIterationInvariantRate);
}

// One copy of the ciphertext for each of the two calls: libolm decodes it in place.
bool rawDecrypt(OlmInboundGroupSession* session, const std::string& ciphertext, std::vector<std::uint8_t>& message,
                std::vector<std::uint8_t>& plaintext)
{
    message.assign(ciphertext.begin(), ciphertext.end());
    plaintext.resize(olm_group_decrypt_max_plaintext_length(session, message.data(), message.size()));
    message.assign(ciphertext.begin(), ciphertext.end());
    std::uint32_t index = 0;
    return olm_group_decrypt(session, message.data(), message.size(), plaintext.data(), plaintext.size(), &index)
           != olm_error();
}

void decryptThroughLibolm(benchmark::State& state)
{
    Corpus& c = corpus();
    std::vector<std::uint8_t> memory(olm_inbound_group_session_size());
    std::vector<std::uint8_t> message;
    std::vector<std::uint8_t> plaintext;
    for (auto _ : state) {
        state.PauseTiming();
        // The same start as the machine's: the session as Bob stored it, warmed up on the first message.
        OlmInboundGroupSession* session = olm_inbound_group_session(memory.data());
        std::string pickle = c.sessionPickle;
        const bool opened = olm_unpickle_inbound_group_session(session, kPickleKey.data(), kPickleKey.size(),
                                                               pickle.data(), pickle.size())
                            != olm_error();
        if (!opened || !rawDecrypt(session, c.warmUp.at("ciphertext").get<std::string>(), message, plaintext)) {
            state.SkipWithError("the stored session does not open the warm-up message");
            return;
        }
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        for (const std::string& ciphertext : c.ciphertexts) {
            if (!rawDecrypt(session, ciphertext, message, plaintext)) {
                state.SkipWithError("libolm refused a message");
                return;
            }
            benchmark::DoNotOptimize(plaintext.data());
        }
        raw.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        raw.events += kEvents;

        state.PauseTiming();
        olm_clear_inbound_group_session(session);
        state.ResumeTiming();
    }
    state.counters["events/s"] = benchmark::Counter(kEvents, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(decryptThroughMachine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(decryptThroughLibolm)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("CryptoMachine::decryptRoomEvent: %.0f events/s\n", ours.perSecond());
    std::printf("olm_group_decrypt:               %.0f events/s\n", raw.perSecond());
    if (raw.perSecond() > 0)
        std::printf("ours/raw:                        %.1f%%\n", 100 * ours.perSecond() / raw.perSecond());
    return 0;
}
