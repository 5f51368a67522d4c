#include "platform/releasememory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

ReleaseFreedMemory::~ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    // What the dialog left to delete later goes first. The trim takes about
    // a tenth of a millisecond for a heap of a few megabytes (bench-bare-dialogs
    // --trim), once a box has closed: nothing waits for it then.
    QTimer::singleShot(0, [] { malloc_trim(0); });
#endif
}
