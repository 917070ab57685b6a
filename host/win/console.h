#pragma once

namespace tessaly::win {

// Uses the parent process's console; opens a new one only under a debugger,
// so a start from the shell stays console-free.
void attachConsole();

// Allocates a console and points stdout and stderr at it.
void CreateAndAttachConsole();

} // namespace tessaly::win
