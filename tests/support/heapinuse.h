#pragma once

#include <malloc.h>

#include <QtGlobal>

// The bytes the program holds from the C library's allocator right now, in
// every arena and in mapped blocks. Unlike the resident size it does not move
// when other processes press on the machine's memory or when the allocator
// keeps freed pages: what grows it for good is memory the program still holds.
inline qint64 heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}
