#include "core/notifications/push_notification_service.h"
#include "core/notifications/system_notification_service.h"
#include "core/notifications/task_reminder_rules.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tessaly::core {
namespace {

class WithdrawalSink final : public SystemNotificationService {
public:
    explicit WithdrawalSink(std::shared_ptr<std::vector<int>> withdrawn) : withdrawn_(std::move(withdrawn)) {}
    void initialize() override {}
    void show(const SystemNotification&) override {}
    void schedule(const SystemNotification&, const QDateTime&) override {}
    void cancel(int id) override { withdrawn_->push_back(id); }

private:
    std::shared_ptr<std::vector<int>> withdrawn_;
};

int idOf(const char* eventId)
{
    return task_reminder_rules::notificationIdFor(QStringLiteral("event:") + QString::fromLatin1(eventId));
}

TEST(PushNotificationServiceTest, ARoomsNotificationsAreWithdrawnTogetherAndAnEventOnlyOnce)
{
    auto withdrawn = std::make_shared<std::vector<int>>();
    PushNotificationService service;
    service.setSystemNotifications(std::make_unique<WithdrawalSink>(withdrawn));
    for (const auto& [room, event] : {std::pair{"!a:x", "$1"}, {"!a:x", "$2"}, {"!a:x", "$2"}, {"!b:x", "$3"}})
        ASSERT_TRUE(testing::awaitTask(service.showNotification({QStringLiteral("chào"), QStringLiteral("An"),
                                                                 QString::fromLatin1(event),
                                                                 QString::fromLatin1(room)})));

    service.cancelForEvent(QStringLiteral("$1"));
    EXPECT_EQ(*withdrawn, std::vector<int>{idOf("$1")});
    withdrawn->clear();
    service.cancelForRoom(QStringLiteral("!a:x"));
    EXPECT_EQ(*withdrawn, std::vector<int>{idOf("$2")}) << "the withdrawn event and the repeated one count once";
    withdrawn->clear();
    service.cancelForRoom(QStringLiteral("!a:x"));
    service.cancelForRoom(QString());
    service.cancelForEvent(QString());
    EXPECT_TRUE(withdrawn->empty());
    service.cancelForRoom(QStringLiteral("!b:x"));
    EXPECT_EQ(*withdrawn, std::vector<int>{idOf("$3")});
}

} // namespace
} // namespace tessaly::core
