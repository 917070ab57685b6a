// The group info benchmark's program, run by scripts/bench-group-info under
// Xvfb: the group info page of a group of MEMBERS members (2,000 unless
// given), from making the page to its first drawn frame, with the items
// made and the memory taken meanwhile. Given a folder, it shows the
// GroupInfoScreen.qml there instead of the app's own, so that another
// version of the page is measured the same way. Prints
// "group-info members=… frame-ms=… items=… memory-mb=…".
#include "host/graphics_backend.h"
#include "tests/bench/bench_view.h"
#include "tests/support/peak_resident_bytes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {

// The items drawn under the page, however they are owned.
qsizetype itemsUnder(QQuickItem* item)
{
    qsizetype count = 1;
    for (QQuickItem* child : item->childItems())
        count += itemsUnder(child);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    tessaly::host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    const int members = qEnvironmentVariableIntValue("MEMBERS") > 0 ? qEnvironmentVariableIntValue("MEMBERS") : 2000;
    const QByteArray screenImport =
        argc > 1 ? "import \"" + QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])).toString().toUtf8() + "\"\n"
                 : QByteArray("import Tessaly.Chat\n");
    tessaly::bench::BenchView view({900, 1000});
    // The window's first frames are not the page's.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();

    const QByteArray qml = "import QtQuick\n" + screenImport
                           + "Item {\n"
                             "  QtObject {\n"
                             "    id: fake\n"
                             "    property string title: \"Toàn công ty\"\n"
                             "    property string subtitle\n"
                             "    property string memberLabel: members.length + \" thành viên\"\n"
                             "    property bool offersFullLoad: false\n"
                             "    property string loadedLine\n"
                             "    property bool loading: false\n"
                             "    property string error\n"
                             "    property var members: Array.from({length: "
                           + QByteArray::number(members)
                           + "}, (_, i) => \"@nhanvien-\" + i + \":hs\")\n"
                             "    property var invited: [\"@moi:hs\"]\n"
                             "    property var banned: [\"@chan:hs\"]\n"
                             "    function loadFullMembers() {}\n"
                             "  }\n"
                             "  GroupInfoScreen { anchors.fill: parent; controller: fake }\n"
                             "}\n";
    const qint64 before = tessaly::testing::restartPeakResident();
    QElapsedTimer clock;
    qint64 frameMs = -1;
    QEventLoop drawn;
    QObject::connect(&view.window(), &QQuickWindow::frameSwapped, &drawn, [&] {
        if (frameMs < 0)
            frameMs = clock.elapsed();
        drawn.quit();
    });
    clock.start();
    QQuickItem* page = view.show(qml);
    if (!page)
        return 1;
    view.window().update();
    drawn.exec();
    const qint64 peak = tessaly::testing::peakResidentBytes();
    std::printf("group-info members=%d frame-ms=%lld items=%lld memory-mb=%.1f\n", members,
                static_cast<long long>(frameMs), static_cast<long long>(itemsUnder(page)),
                double(peak - before) / (1024.0 * 1024.0));
    view.printWarnings();
    return 0;
}
