/*
 * Checks the basic contract of the container: a provider's create function runs on the first read,
 * and later reads return the same holder until it is overridden or invalidated. The number of
 * creations is counted beside the values, since a needless second creation could otherwise go
 * unnoticed. The last test covers the observable value itself, which announces a change only when
 * the new value differs.
 */
#include "platform/state/provider_container.h"

#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

using Counter = ObservableValue<int>;

class ProviderContainerTest : public ::testing::Test {
protected:
    // Each creation starts at 10, so a value other than 10 shows that a holder was kept, and a
    // return to 10 that it was made anew.
    Provider<Counter> counter{QStringLiteral("counter"), [this](ProviderContainer&) {
                                  ++creations_;
                                  return std::make_unique<Counter>(10);
                              }};

    int creations_ = 0;
    ProviderContainer container_;
};

TEST_F(ProviderContainerTest, ReadCreatesOnceAndReturnsSameHolder)
{
    Counter& first = container_.read(counter);
    first.set(11);
    Counter& second = container_.read(counter);

    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.value(), 11);
    EXPECT_EQ(creations_, 1);
}

TEST_F(ProviderContainerTest, ContainersDoNotShareHolders)
{
    ProviderContainer other;
    container_.read(counter).set(1);

    // The value 1 set in the first container must not show here; the second creation confirms that
    // this container made its own holder.
    EXPECT_EQ(other.read(counter).value(), 10);
    EXPECT_EQ(creations_, 2);
}

TEST_F(ProviderContainerTest, CreateCanReadOtherProviders)
{
    const Provider<Counter> doubled{QStringLiteral("doubled"), [&](ProviderContainer& c) {
                                        return std::make_unique<Counter>(c.read(counter).value() * 2);
                                    }};
    EXPECT_EQ(container_.read(doubled).value(), 20);
    EXPECT_EQ(container_.read(counter).value(), 10);
    // The nested read inside the create function and the direct read share one holder, so the
    // counter is created once.
    EXPECT_EQ(creations_, 1);
}

TEST_F(ProviderContainerTest, OverrideReplacesHolder)
{
    struct Case {
        const char* name;
        bool readFirst;
        int expectedCreations;
    };
    // An override before any read must keep the create function from running at all; one after a
    // read replaces the holder that was already made.
    const Case cases[] = {{"before any read", false, 0}, {"after a read", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderContainer container;
        creations_ = 0;
        if (c.readFirst)
            container.read(counter);

        auto replacement = std::make_unique<Counter>(99);
        // Taken before the move, because the container owns the replacement afterwards and the
        // unique pointer here is empty.
        Counter* expected = replacement.get();
        container.override(counter, std::move(replacement));

        EXPECT_EQ(&container.read(counter), expected);
        EXPECT_EQ(container.read(counter).value(), 99);
        EXPECT_EQ(creations_, c.expectedCreations);
    }
}

TEST_F(ProviderContainerTest, InvalidateCreatesAnewOnNextRead)
{
    container_.read(counter).set(42);
    // Drops the holder together with its 42. References from earlier reads must not be used after
    // this.
    container_.invalidate(counter.name);

    EXPECT_EQ(creations_, 1); // not before the next read
    EXPECT_EQ(container_.read(counter).value(), 10);
    EXPECT_EQ(creations_, 2);
}

TEST(ObservableValueTest, AnnouncesOnlyRealChanges)
{
    ObservableValue<QString> value(QStringLiteral("a"));
    int announcements = 0;
    QObject::connect(&value, &Observable::changed, [&] { ++announcements; });

    // Each count is the running total. Setting a on top of the initial a stays at 0, the repeated
    // b stays at 1, and returning to a at the end counts, as only the value just before matters.
    const std::pair<QString, int> steps[] = {
        {QStringLiteral("a"), 0},
        {QStringLiteral("b"), 1},
        {QStringLiteral("b"), 1},
        {QString(), 2},
        {QStringLiteral("a"), 3},
    };
    for (const auto& [next, expected] : steps) {
        value.set(next);
        EXPECT_EQ(value.value(), next);
        EXPECT_EQ(announcements, expected) << next.toStdString();
    }
}

} // namespace
} // namespace tessaly::platform
