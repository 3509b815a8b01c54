#pragma once
// The temporary files of the saves under way, kept where a handler that ends
// the program reaches them, and the steps that such a handler waits for. The
// handler itself, and how a step keeps it out, are each system's own
// (signal_cleanup_posix.cpp, signal_cleanup_windows.cpp).

#include "conversion/file_save.h"

#include <string>

namespace zrlcli {

// Keeps the handler out of this thread until LetTheHandlerIn.
void HoldOffTheHandler();
void LetTheHandlerIn();

// Waits on a thread that may not go on: the handler is ending the process.
[[noreturn]] void WaitForTheEnd();

// What every save is told of its temporary file.
class TemporaryFileRegistry final : public zrl::TemporaryFileWatch {
public:
    void BeginStep() override;
    void EndStep() override;
    void Created(const std::string& path) override;
    void Gone(const std::string& path) override;
};

// For the handler: keeps steps from starting from now on, waits for those
// under way (calling pause meanwhile), then removes every temporary file
// known with remove. Reaches only static storage and lock-free atomics.
void RemoveTemporaryFiles(void (*pause)(), void (*remove)(const char* path));

// Whether a progress line stands on standard error, for the handler to erase.
bool ProgressLineShown();

} // namespace zrlcli
