/*
 * Checks that tracking keeps a new device verification apart from a freed one whose address it has
 * taken over. ReusedSlot forces that reuse by building each verification in the same storage, and
 * the test tracks one, frees it, then tracks another in its place. The second round also swaps the
 * signed-in client and raises the generation number that the tracker reads through its callback.
 * SilentSender and signedIn supply the sender and client that this needs.
 */
#include "core/security/verification_tracking.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/verification_sender.h"
#include "tests/support/await_task.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

namespace tessaly::core {
namespace {

using platform::matrix::KeyVerification;
using platform::matrix::MatrixClient;
using namespace platform::matrix::verification;

// Both sends finish at once without delivering anything, so a verification can exist with no peer
// to answer it.
class SilentSender : public platform::matrix::VerificationSender {
public:
    QCoro::Task<void> sendToDevices(std::string, std::vector<std::string>, std::string, nlohmann::ordered_json) override
    {
        co_return;
    }
    QCoro::Task<std::string> sendToRoom(std::string, std::string, nlohmann::ordered_json) override
    {
        co_return std::string();
    }
};

std::unique_ptr<MatrixClient> signedIn(const std::string& userId)
{
    platform::matrix::ClientOptions options;
    options.database = std::make_shared<platform::matrix::MatrixStore>(":memory:");
    options.http = std::make_shared<platform::http::HttpClient>();
    auto client = std::make_unique<MatrixClient>(std::move(options));
    platform::matrix::ClientSession session{"token", userId, "DEV1", "Tessaly Linux", QUrl("http://127.0.0.1:9"), {},
                                            {}};
    // The session is handed in ready-made, so no login comes first. Waiting here means init has
    // ended before a test uses the client.
    testing::awaitTask(client->init(session));
    return client;
}

// Verifications built in one slot of memory, so that each new one takes the
// address of the one freed before it, as the allocator may do at any time.
class ReusedSlot {
public:
    ~ReusedSlot() { free(); }

    KeyVerification& place(const std::string& userId, const std::string& transactionId)
    {
        // The old object must end before the storage is built on again, since placement new does
        // not run its destructor.
        free();
        VerificationRequestSetup setup{.us = {userId, "DEV1"},
                                       .ourKey = "b3VyIGVkMjU1MTkga2V5",
                                       .theirUserId = userId,
                                       .transport = VerificationTransport::toDevice(transactionId),
                                       .methods = {"m.sas.v1"},
                                       .clock = [] { return QDateTime::currentMSecsSinceEpoch(); },
                                       .theirDeviceKey = [](const std::string&) { return std::string(); }};
        placed_ = new (storage_) KeyVerification(VerificationRequest::outgoing(std::move(setup)),
                                                 std::make_shared<SilentSender>());
        return *placed_;
    }

    void free()
    {
        if (placed_)
            placed_->~KeyVerification();
        // Clearing the pointer makes a repeated call harmless: the test frees the slot itself,
        // then place() and the destructor call this again.
        placed_ = nullptr;
    }

private:
    // Raw bytes with the right size and alignment, so that building and destroying are explicit
    // and the address stays fixed.
    alignas(KeyVerification) std::byte storage_[sizeof(KeyVerification)];
    KeyVerification* placed_ = nullptr;
};

TEST(VerificationTrackingTest, AVerificationAtAFreedOnesAddressIsTrackedAfresh)
{
    struct Case {
        const char* name;
        bool newClientBetween; // as after a sign-out and the next sign-in
    };
    for (const Case& c : {Case{"same client", false}, Case{"next client", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MatrixClient> client = signedIn("@an:hs1");
        int generation = 1;
        VerificationTracking tracking([&generation] { return generation; });
        // Declared after the client and the tracker, so a verification still in the slot is
        // destroyed while both are alive.
        ReusedSlot slot;

        KeyVerification& first = slot.place("@an:hs1", "txn-1");
        tracking.track(first, *client);
        ASSERT_TRUE(tracking.hasUnfinished(*client));
        slot.free();
        // Nothing told the tracker to let go; the destruction alone has to end the unfinished
        // state.
        EXPECT_FALSE(tracking.hasUnfinished(*client));
        if (c.newClientBetween) {
            client = signedIn("@binh:hs1");
            ++generation;
        }

        KeyVerification& second = slot.place(*client->userId(), "txn-2");
        // Without the same address the checks below would pass without testing reuse, so the test
        // stops here if it differs.
        ASSERT_EQ(&second, &first);
        tracking.track(second, *client);
        EXPECT_TRUE(tracking.hasUnfinished(*client));
        EXPECT_TRUE(tracking.hasActive(*client, false));
    }
}

} // namespace
} // namespace tessaly::core
