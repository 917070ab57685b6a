// The room info tab's member section over a room of 2,001 members, run by
// hand: every "Xem thêm" step from 20 joined members to all of them with
// the list scrolled to the step's end (the grouping, the model's change and
// the next drawn frame), the resident memory all of them cost over none, a
// sync that renames one member with all of them shown, and a search.
#include "app/app_root.h"
#include "features/home/right_pane/member_list_rules.h"
#include "features/home/right_pane/pane_member_list_model.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/home/right_pane_scene.h"
#include "tests/support/qml_test_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <algorithm>
#include <cstdio>

namespace {

using namespace tessaly::features::home;

constexpr int kMembers = 2001;
constexpr int kPage = 20;

long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

std::vector<PaneMember> company()
{
    static const char* const families[] = {"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Phan", "Vũ", "Đặng", "Bùi", "Đỗ"};
    static const char* const givens[] = {"An", "Bình", "Châu", "Dũng", "Giang", "Hà", "Khánh", "Linh", "Nam", "Phúc"};
    std::vector<PaneMember> members{{u"@me:hs"_s, u"Tôi"_s, u"join"_s, 100, {}}};
    for (int i = 1; i < kMembers; ++i)
        members.push_back({u"@nv%1:hs"_s.arg(i, 4, 10, QLatin1Char('0')),
                           QString::fromUtf8(families[i % 10]) + u" "_s + QString::fromUtf8(givens[(i / 10) % 10])
                               + u" %1"_s.arg(i),
                           u"join"_s, i % 97 == 0 ? 50 : 0, {}});
    return members;
}

class Bench {
public:
    Bench() : view_({380, 1100})
    {
        tessaly::app::AppRoot::setInstance(&root_);
        view_.showAndWaitExposed();
        QQmlComponent component(&view_.engine());
        const QString scene = u"import QtQuick\nimport Tessaly.App\nimport Tessaly.Widgets\nimport Tessaly.Chat\n"_s + kPaneScene;
        component.setData(scene.toUtf8(), QUrl(u"qrc:/tests/MemberBench.qml"_s));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        if (!scene_)
            qFatal("%s", qPrintable(component.errorString()));
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        scene_->findChild<QObject*>(u"fakeMembers"_s)->setProperty("rows", QVariant::fromValue<QObject*>(&rows_));
        frame();
        list_ = view_.findItem(u"roomInfoScroll"_s);
    }
    ~Bench()
    {
        delete scene_;
        tessaly::app::AppRoot::setInstance(nullptr);
    }

    // Groups the members as the pane does and waits for the frame that shows them; its milliseconds.
    double show(const std::vector<PaneMember>& members, const QString& query, int limit)
    {
        QElapsedTimer timer;
        timer.start();
        rows_.setRows(paneMemberRows(groupPaneMembers(members, query, u"@me:hs"_s, limit)), kPaneLeader);
        frame();
        return timer.nsecsElapsed() / 1e6;
    }
    // Brings the list's last line into sight, as the user scrolls to "Xem thêm".
    void toEnd()
    {
        QMetaObject::invokeMethod(list_, "positionViewAtEnd");
        frame();
    }
    // Lines the view let go are freed as the event loop would.
    void frame()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view_.window().grabWindow();
    }

private:
    tessaly::testing::TemporaryPreferences prefs_;
    tessaly::platform::ProviderContainer providers_;
    tessaly::app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_;
    PaneMemberListModel rows_;
    QQuickItem* scene_ = nullptr;
    QQuickItem* list_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Bench bench;
    std::vector<PaneMember> members = company();
    // Warm the delegates' types before measuring.
    bench.show(members, {}, kPage);
    bench.show(members, {}, 0);
    const long before = residentKib();
    bench.show(members, {}, kPage);
    bench.toEnd();
    double longest = 0;
    for (int limit = kPage; limit < kMembers; limit += kPage) {
        const double step = bench.show(members, {}, limit + kPage);
        longest = std::max(longest, step);
        if (limit == kPage || limit == 500 || limit == 1980)
            std::printf("step at %d rows shown: %.1f ms\n", limit, step);
        bench.toEnd();
    }
    const long after = residentKib();
    std::printf("longest step: %.1f ms; all %d rows shown: %+ld KiB resident over none\n", longest, kMembers,
                after - before);
    members[1234].name = u"Tên mới"_s;
    std::printf("sync renaming one member, all shown: %.1f ms\n", bench.show(members, {}, kMembers));
    std::printf("search \"phúc 1999\": %.1f ms\n", bench.show(members, u"phúc 1999"_s, kPage));
    std::printf("search cleared: %.1f ms\n", bench.show(members, {}, kPage));
    return 0;
}
