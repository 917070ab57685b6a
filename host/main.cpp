// The executable: opens the main window, loads the app library from "data"
// beside it, registers the native plug-ins and runs until the window closes.
#include "host/graphics_backend.h"
#include "host/first_frame_report.h"
#include "host/host_window.h"
#include "platform/plugins/process_memory.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

#ifdef _WIN32
#include "host/win/com_apartment.h"
#include "host/win/command_line.h"
#include "host/win/console.h"
#endif

namespace {

QStringList entryPointArguments(int argc, char** argv)
{
    QStringList out;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    for (const std::string& arg : tessaly::win::GetCommandLineArguments())
        out << QString::fromStdString(arg);
#else
    for (int i = 1; i < argc; ++i)
        out << QString::fromLocal8Bit(argv[i]);
#endif
    return out;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    tessaly::win::attachConsole();
    tessaly::win::ComApartment com;
#endif
    tessaly::plugins::keepLargeBlocksOutOfHeap();
    const QStringList arguments = entryPointArguments(argc, argv);
    // Before the application object: it reads the choice.
    tessaly::host::chooseGraphicsBackend();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const QString dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    tessaly::host::HostWindow window(tessaly::host::ProjectDescription::forDataFolder(dataFolder, arguments));
    if (!window.create(QStringLiteral("Tessaly@Orvex"), QPoint(10, 10), QSize(1280, 720))) {
        std::fprintf(stderr, "Tessaly cannot start: %s\n", qPrintable(window.lastError()));
        return 1;
    }
    window.setQuitOnClose(true);
    tessaly::host::reportFirstFrameIfAsked(window.window());
    return QApplication::exec();
}
