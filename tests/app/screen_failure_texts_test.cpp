// What a few screens say when their service fails with one of the app's
// error records: the record's message part, never its text form.
#include "core/social/records/social_errors.h"
#include "core/utils/error_type_name.h"
#include "features/ai/birthdays/birthdays_controller.h"
#include "features/ai/providers/birthday_provider.h"
#include "features/home/room_tools/room_options_menu_controller.h"
#include "features/profile/wall/actions/wall_actions_controller.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "tests/features/profile/fake_wall_actions_backend.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/json_parse_error.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

using namespace Qt::StringLiterals;

// The text the first signal of `spy` carried, once it came.
QString firstText(QSignalSpy& spy)
{
    // The signal may already have come during the call that caused it. QSignalSpy::wait only sees
    // signals emitted after it starts, so waiting without the first check would run to the ceiling
    // and miss it.
    if (spy.isEmpty() && !spy.wait(testing::kAwaitCeilingMs))
        return u"<nothing shown>"_s;
    return spy.first().first().toString();
}

QString wallBlockNotice(std::exception_ptr error)
{
    // Declared before the controller so that it is destroyed after it; the controller works on
    // this fake to the end.
    features::profile::FakeWallActions fake;
    fake.failures.insert(u"block"_s, error);
    // The factory is static, shared by every controller. It is set just for the construction and
    // cleared right after, so later tests do not get a backend tied to this local fake.
    features::profile::WallActionsController::setBackendFactoryForTesting(fake.factory());
    features::profile::WallActionsController wall;
    features::profile::WallActionsController::setBackendFactoryForTesting({});
    wall.setUserId(u"@binh:hs"_s);
    QSignalSpy notices(&wall, &features::profile::WallActionsController::notice);
    wall.block();
    return firstText(notices);
}

// Fails inside the task and not at the call. The co_return is never reached, but it makes the
// function a coroutine; without it the exception would be thrown straight at the caller before any
// task existed. The error is taken by value, so the coroutine keeps its own copy.
QCoro::Task<void> failing(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return;
}

QString roomPinFeedback(std::exception_ptr error)
{
    features::home::RoomOptionsOperations ops;
    ops.knowsRoom = [](const QString&) { return true; };
    ops.isMuted = [](const QString&) { return false; };
    ops.directPeerOf = [](const QString&) { return std::optional<QString>(); };
    ops.ownUserId = [] { return std::optional<QString>(u"@me:hs"_s); };
    ops.sessionGeneration = [] { return 1; };
    // The only operation here that fails; the others give plain answers for a known, unmuted room
    // without a direct peer. The error is captured by value because the lambda is moved into the
    // menu.
    ops.toggleFavourite = [error](QString) { return failing(error); };
    features::home::RoomOptionsMenuController menu;
    menu.setOperations(std::move(ops));
    core::RoomInfo room;
    room.roomId = u"!r:hs"_s;
    room.explicitRoomName = u"Nhóm Dự án"_s;
    room.name = room.explicitRoomName;
    room.membership = u"join"_s;
    menu.openFor(room);
    // The spy is attached before the action, so feedback given at once is caught as well.
    QSignalSpy feedback(&menu, &features::home::RoomOptionsMenuController::feedback);
    menu.activate(u"pin"_s);
    return firstText(feedback);
}

QCoro::Task<QList<core::BirthdayPerson>> failingList(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return {};
}

// The sent set loads without failure, so an error text can only come from the birthday list.
QCoro::Task<QSet<QString>> noneSent()
{
    co_return {};
}

QString birthdaysError(std::exception_ptr error)
{
    platform::ProviderContainer providers;
    // Both overrides are in place before the controller is made, so its first reads already get
    // them.
    providers.override(
        features::ai::upcomingBirthdaysProvider,
        std::make_unique<features::ai::BirthdayList>([error](platform::Ref&) { return failingList(error); }));
    providers.override(features::ai::birthdaySentProvider,
                       std::make_unique<features::ai::BirthdaySentSet>([](platform::Ref&) { return noneSent(); }));
    features::ai::BirthdaysController birthdays(providers);
    // Polls the text itself, as the list fails some time after construction; running out of time
    // gives the same marker as firstText.
    if (!QTest::qWaitFor([&] { return !birthdays.errorText().isEmpty(); }, testing::kAwaitCeilingMs))
        return u"<nothing shown>"_s;
    return birthdays.errorText();
}

TEST(ScreenFailureTexts, AScreenShowsTheMessagePartOfAFailureAndNotItsTextForm)
{
    struct Case {
        const char* screen;
        std::function<QString(std::exception_ptr)> shownBy;
        std::exception_ptr error;
        QString messagePart;
    };
    // Each failure takes a different way to its screen. The refused block shows the very text its
    // exception was made with, whereas the credential store's own "Credential store error 7:
    // locked" has to be replaced by a sentence for the user.
    const Case cases[] = {
        {"wall block refused by the social service", wallBlockNotice,
         std::make_exception_ptr(core::SocialDeletionException(core::SocialDeletionErrorCode::forbidden,
                                                               u"Bạn không có quyền chặn người này."_s)),
         u"Bạn không có quyền chặn người này."_s},
        {"room pin with a cut-off answer", roomPinFeedback, testing::jsonParseError(),
         u"Không nhận được phản hồi đầy đủ từ máy chủ. Vui lòng thử lại."_s},
        {"birthday list without the credential store", birthdaysError,
         std::make_exception_ptr(plugins::SecureStorageError(u"Credential store error 7: locked"_s)),
         u"Không truy cập được kho khóa bảo mật của hệ thống."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Rethrowing a null exception_ptr is undefined, so the case is stopped before its screen
        // runs.
        ASSERT_TRUE(c.error);
        const QString shown = c.shownBy(c.error);
        // Only the end is compared, so a screen may put words of its own before the message. The
        // next check then rules out the error's full text form anywhere in what is shown.
        EXPECT_TRUE(shown.endsWith(c.messagePart)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(core::errorText(c.error))) << shown.toStdString();
    }
}

} // namespace
} // namespace tessaly
