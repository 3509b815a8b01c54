// Ending on Ctrl-C, Ctrl-Break or a closing console without leaving
// temporary files behind, on Windows: the system runs the handler on a
// thread of its own, which waits for the steps under way on the others, so
// no thread needs to keep it out. The program then ends with the status
// Windows gives a program ended by Ctrl-C.

#include "signal_cleanup.h"

#include "system.h"
#include "temporary_file_registry.h"

#include <windows.h>

namespace zrlcli {

namespace {

void PauseAMillisecond()
{
    Sleep(1);
}

void Delete(const char* path)
{
    // A file this program holds open goes once it is closed, as the process
    // ends: the program opens its temporary files so.
    wchar_t wide[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, static_cast<int>(std::size(wide))) > 0)
        DeleteFileW(wide);
}

BOOL WINAPI RemoveTemporaryFilesAndEnd(DWORD)
{
    RemoveTemporaryFiles(PauseAMillisecond, Delete);
    if (ProgressLineShown())
        WriteToStandardError("\r\033[K");
    // Ended as the system's own handler ends a program on Ctrl-C, whichever
    // way it came: under Wine that handler would report success.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

} // namespace

void HoldOffTheHandler() {}

void LetTheHandlerIn() {}

void WaitForTheEnd()
{
    for (;;)
        Sleep(INFINITE);
}

zrl::TemporaryFileWatch& RemoveTemporaryFilesOnSignals()
{
    static TemporaryFileRegistry registry;
    SetConsoleCtrlHandler(RemoveTemporaryFilesAndEnd, TRUE);
    return registry;
}

HandledSignalsMask::HandledSignalsMask(bool) {}

HandledSignalsMask::~HandledSignalsMask() = default;

} // namespace zrlcli
