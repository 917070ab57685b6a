#include "host/win/console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace tessaly::win {
namespace {

// Falls back to sharing stdout's descriptor when the console cannot be opened.
void reopenOnConsole(FILE* stream, int descriptor)
{
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) {
        _dup2(_fileno(stdout), descriptor);
    }
}

} // namespace

void attachConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        CreateAndAttachConsole();
    }
}

void CreateAndAttachConsole()
{
    if (!AllocConsole()) {
        return;
    }
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

} // namespace tessaly::win
