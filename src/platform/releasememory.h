#pragma once

// When it goes, it has the memory the C library holds free handed back to the
// system as soon as the event loop runs again. A dialog frees what it built
// when it closes (the open-file dialog well over a megabyte), partly through
// objects deleted later, but the allocator keeps those pages for the process
// unless they lie at the very top of its heap, so the game would stay at its
// largest size for the rest of the session. Declared before the dialog, it
// goes after it.
class ReleaseFreedMemory
{
public:
    ReleaseFreedMemory() = default;
    ~ReleaseFreedMemory();

    ReleaseFreedMemory(const ReleaseFreedMemory &) = delete;
    ReleaseFreedMemory &operator=(const ReleaseFreedMemory &) = delete;
};
