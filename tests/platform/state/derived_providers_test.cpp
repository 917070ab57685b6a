/*
 * Checks providers whose value is computed from others: when they build again, when they announce
 * a change and when they are disposed of. A builder receives a Ref, through which it watches other
 * providers, registers clean-ups and ties itself to a signal; these ties belong to one build and
 * end with it. Values are read through the container, which drops unused autoDispose providers on
 * a later turn, so tests run the queued calls before they look. Stream and future providers follow
 * the same pattern, with results that arrive late and may belong to a build already replaced.
 */
#include "platform/state/async_value.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/next_turn.h"

#include <QCoroSignal>
#include <QPointer>
#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

using testing::awaitTask;
using testing::runQueuedCalls;
using Number = ObservableValue<int>;

// A signal source that a derived holder can invalidate itself on.
class Pulse : public QObject {
    Q_OBJECT
public:
    void fire() { Q_EMIT fired(); }

Q_SIGNALS:
    void fired();
};

class DerivedProvidersTest : public ::testing::Test {
protected:
    const Provider<Number> source{QStringLiteral("source"), [](ProviderContainer&) { return std::make_unique<Number>(1); }};
    // Odd and even collapse many source values into two results, which lets a test tell a rebuild
    // from a changed value.
    const Provider<Computed<int>> parity = computed<int>(QStringLiteral("parity"), [this](Ref& ref) {
        ++parityBuilds_;
        return ref.watch(source).value() % 2;
    });
    const Family<Computed<QString>> labelled = computedFamily<QString>(
        QStringLiteral("labelled"),
        [this](Ref& ref, const QString& label) {
            ++labelBuilds_;
            // Registered anew by each build, so the counter goes up both when a rebuild replaces a
            // build and when the provider is dropped.
            ref.onDispose([this] { ++labelDisposals_; });
            return label + QString::number(ref.watch(source).value());
        },
        Lifetime::autoDispose);

    int parityBuilds_ = 0;
    int labelBuilds_ = 0;
    int labelDisposals_ = 0;
    // Declared last and therefore destroyed first: clean-ups that run when the container ends
    // still write to the counters above.
    ProviderContainer container_;
};

TEST_F(DerivedProvidersTest, RecomputesOnEveryChangeButAnnouncesOnlyUnequalValues)
{
    auto& value = container_.read(parity);
    int announcements = 0;
    QObject::connect(&value, &Observable::changed, [&] { ++announcements; });

    struct Step {
        int source;
        int parity;
        int builds;
        int announcements;
    };
    // Starting from source 1, parity 1 and one build. Setting 3 builds again but gives 1 once
    // more, so nothing is announced. 4 gives 0 and announces. The second 4 is no change of the
    // source, so not even a build follows. 6 builds without announcing, 7 does both.
    const Step steps[] = {{3, 1, 2, 0}, {4, 0, 3, 1}, {4, 0, 3, 1}, {6, 0, 4, 1}, {7, 1, 5, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.source);
        container_.read(source).set(step.source);
        EXPECT_EQ(value.value(), step.parity);
        EXPECT_EQ(parityBuilds_, step.builds);
        EXPECT_EQ(announcements, step.announcements);
    }
    // The holder stays the same object through all rebuilds, so the reference taken at the start
    // and the connection made on it remain valid.
    EXPECT_EQ(&container_.read(parity), &value);
}

TEST_F(DerivedProvidersTest, AFamilyHoldsOneProviderPerArgument)
{
    auto& a = container_.read(labelled(QStringLiteral("a")));
    auto& b = container_.read(labelled(QStringLiteral("b")));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&container_.read(labelled(QStringLiteral("a"))), &a);
    EXPECT_EQ(a.value(), QStringLiteral("a1"));
    EXPECT_EQ(b.value(), QStringLiteral("b1"));

    // Reading alone does not keep an autoDispose provider. The two subscriptions hold both entries
    // for the rest of the test, while the source changes.
    auto keepA = container_.listen(labelled(QStringLiteral("a")), [](auto&) {});
    auto keepB = container_.listen(labelled(QStringLiteral("b")), [](auto&) {});
    container_.read(source).set(2);
    EXPECT_EQ(a.value(), QStringLiteral("a2"));
    EXPECT_EQ(b.value(), QStringLiteral("b2"));
}

TEST_F(DerivedProvidersTest, AnAutoDisposeProviderReadAloneIsDroppedAndBuiltAnewOnTheNextRead)
{
    QPointer<QObject> first = &container_.read(labelled(QStringLiteral("x")));
    // The drop is queued and does not happen within the read, which is why a reference from read
    // can be used until control returns to the event loop.
    runQueuedCalls();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(labelDisposals_, 1);

    container_.read(labelled(QStringLiteral("x")));
    EXPECT_EQ(labelBuilds_, 2);
}

TEST_F(DerivedProvidersTest, AnAutoDisposeProviderLivesWhileSomethingListens)
{
    QStringList seen;
    QPointer<QObject> holder = &container_.read(labelled(QStringLiteral("x")));
    {
        auto subscription = container_.listen(labelled(QStringLiteral("x")),
                                              [&](Computed<QString>& label) { seen << label.value(); });
        // Rebuilds the label to x5 in the same holder. The queued calls that follow would drop it
        // if the subscription did not count as a use.
        container_.read(source).set(5);
        runQueuedCalls();
        ASSERT_FALSE(holder.isNull()) << "the listener keeps it";
        EXPECT_EQ(&container_.read(labelled(QStringLiteral("x"))), holder.data());
        container_.read(source).set(6);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("x5"), QStringLiteral("x6")}));
    runQueuedCalls();
    EXPECT_TRUE(holder.isNull());
    // One build for the first read and one for each of the values 5 and 6. Listening and reading
    // again reused the holder, and after the drop nothing asked for a new one.
    EXPECT_EQ(labelBuilds_, 3);
}

TEST_F(DerivedProvidersTest, AnAutoDisposeProviderGoesWhenItsLastDependentStopsWatchingIt)
{
    auto& useLabel = container_.read(source);
    // What a build watches is decided by the path it takes: a build that returns early does not
    // watch the label, and the dependency of the build before it is gone.
    const auto chooser = computed<QString>(QStringLiteral("chooser"), [this](Ref& ref) {
        // Watches the label only while the source is odd.
        if (ref.watch(source).value() % 2 == 0)
            return QString();
        return ref.watch(labelled(QStringLiteral("y"))).value();
    });
    auto& chosen = container_.read(chooser);
    EXPECT_EQ(chosen.value(), QStringLiteral("y1"));
    QPointer<QObject> label = &container_.read(labelled(QStringLiteral("y")));

    useLabel.set(3);
    runQueuedCalls();
    EXPECT_EQ(chosen.value(), QStringLiteral("y3"));
    ASSERT_FALSE(label.isNull()) << "the dependent still watches it";
    EXPECT_EQ(labelDisposals_, 1) << "only its rebuild ended a build";

    useLabel.set(4);
    EXPECT_EQ(chosen.value(), QString());
    runQueuedCalls();
    EXPECT_TRUE(label.isNull());
    // The label watches the source too. Setting 4 ends its y3 build by a rebuild, making two, and
    // the chooser no longer watches it, so the drop ends the y4 build as the third.
    EXPECT_EQ(labelDisposals_, 3) << "one more rebuild, then the disposal";
}

TEST_F(DerivedProvidersTest, SelfInvalidationFollowsOnlyTheCurrentBuildsSubscription)
{
    Pulse pulse;
    int builds = 0;
    const auto pulsed = computed<int>(QStringLiteral("pulsed"), [&](Ref& ref) {
        // Each build subscribes again, so the subscription of the previous one has to end. If it
        // stayed, the second pulse would build twice and the count would be 4, not 3.
        ref.invalidateOn(&pulse, &Pulse::fired);
        return ++builds;
    });
    auto& value = container_.read(pulsed);
    for (int fired = 1; fired <= 3; ++fired) {
        pulse.fire();
        EXPECT_EQ(builds, fired + 1) << "an earlier build's subscription would add a build";
        EXPECT_EQ(value.value(), builds);
    }
}

TEST_F(DerivedProvidersTest, InvalidateBuildsADerivedHolderAgainInPlaceAndItsDependentsFollow)
{
    int generation = 0;
    const auto object = computed<std::shared_ptr<int>>(QStringLiteral("object"), [&](Ref& ref) {
        auto made = std::make_shared<int>(++generation);
        // Marks the object of the ended build. The clean-up holds its own shared pointer, so the
        // object can be written to even after the holder has let go of it.
        ref.onDispose([made] { *made = -1; });
        return made;
    });
    const auto reader = computed<int>(QStringLiteral("reader"), [&](Ref& ref) { return *ref.watch(object).value(); });
    auto& holder = container_.read(object);
    auto& read = container_.read(reader);
    const auto first = holder.value();

    container_.invalidate(object.name);

    EXPECT_EQ(&container_.read(object), &holder);
    EXPECT_EQ(*first, -1) << "the replaced object was cleaned up";
    EXPECT_EQ(*holder.value(), 2);
    // The reader must have run against the new object: 2 is the second generation, whereas the
    // replaced one reads -1 by now.
    EXPECT_EQ(read.value(), 2);
}

TEST_F(DerivedProvidersTest, DependentsOfADroppedPlainHolderReadTheNewOne)
{
    container_.read(source).set(9);
    auto& value = container_.read(parity);
    EXPECT_EQ(value.value(), 1);

    // Unlike a computed holder, a plain one is dropped and made anew, and starts at 1 again.
    container_.invalidate(source.name);

    // Both 9 and the fresh 1 are odd, so this alone would not show which holder is watched.
    // Setting the new holder to 2 below does: parity follows it to 0.
    EXPECT_EQ(value.value(), 1);
    container_.read(source).set(2);
    EXPECT_EQ(value.value(), 0);
}

TEST_F(DerivedProvidersTest, CleanUpsRunWhenTheContainerEnds)
{
    int cleaned = 0;
    {
        // Uses a container of its own, since the fixture's lives on past the end of the test body
        // and its clean-ups could not be observed here.
        ProviderContainer container;
        const auto kept = computed<int>(QStringLiteral("kept"), [&](Ref& ref) {
            ref.onDispose([&] { ++cleaned; });
            return 0;
        });
        container.read(kept);
        EXPECT_EQ(cleaned, 0);
    }
    EXPECT_EQ(cleaned, 1);
}

TEST_F(DerivedProvidersTest, AStreamIsLoadingUntilItsFirstValueAndDropsValuesOfAReplacedBuild)
{
    Pulse resubscribe;
    std::optional<StreamSink<int>> current;
    const auto stream = streamProvider<int>(QStringLiteral("stream"), [&](Ref& ref, StreamSink<int> sink) {
        ref.invalidateOn(&resubscribe, &Pulse::fired);
        // Each build hands out a new sink, overwriting the previous one here.
        current = sink;
    });
    auto& holder = container_.read(stream);
    current->add(1);
    current->add(2);
    EXPECT_TRUE(holder.value().isLoading()) << "values arrive on a later turn";

    QList<int> seen;
    // Connected only after both adds, yet 1 and 2 are still seen, because delivery waits for the
    // queued calls. States without data, such as loading, are skipped.
    QObject::connect(&holder, &Observable::changed, [&] {
        if (holder.value().hasData())
            seen << *holder.value().value;
    });
    runQueuedCalls();
    EXPECT_EQ(seen, (QList<int>{1, 2}));

    // Copied before the pulse, as the rebuild replaces current. The old sink stays usable, but its
    // 99 must not reach the holder that now shows the new build.
    const auto stale = *current;
    resubscribe.fire();
    EXPECT_TRUE(holder.value().isLoading());
    stale.add(99);
    current->add(3);
    runQueuedCalls();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
}

TEST_F(DerivedProvidersTest, AFutureSettlesToDataOrErrorAndAReplacedBuildsOutcomeIsDropped)
{
    Pulse rebuild;
    auto gate = std::make_shared<testing::OnceGate>();
    int starts = 0;
    const auto future = futureProvider<int>(QStringLiteral("future"), [&](Ref& ref) -> QCoro::Task<int> {
        ref.invalidateOn(&rebuild, &Pulse::fired);
        const int start = ++starts;
        // The number and the gate are passed as parameters because a coroutine keeps its
        // parameters in its own frame. Captures would live in the lambda object, which is gone
        // once this statement ends, while the first start is still waiting.
        return [](int n, std::shared_ptr<testing::OnceGate> wait) -> QCoro::Task<int> {
            // Each start has its own outcome: the first waits for the gate, the second returns 20
            // without waiting and the third throws.
            if (n == 1)
                co_await qCoro(wait.get(), &testing::OnceGate::opened);
            if (n == 3)
                throw std::runtime_error("lookup failed");
            co_return n * 10;
        }(start, gate);
    });
    auto& holder = container_.read(future);
    EXPECT_TRUE(holder.value().isLoading());

    rebuild.fire(); // the first start is still waiting
    ASSERT_TRUE(holder.value().hasData()) << "the second start completed at once";
    EXPECT_EQ(*holder.value().value, 20);
    // Lets the first start finish with 10, long after the second has set 20; the late result must
    // be discarded.
    gate->open();
    EXPECT_EQ(*holder.value().value, 20) << "the first start's outcome belongs to a replaced build";

    rebuild.fire();
    // The exception thrown inside the task ends up as an error value in the holder and does not
    // escape from the pulse.
    EXPECT_TRUE(holder.value().hasError());
}

} // namespace
} // namespace tessaly::platform

#include "derived_providers_test.moc"
