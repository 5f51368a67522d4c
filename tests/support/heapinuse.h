#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

// The bytes the main thread's heap (the C library's first arena) holds for
// the program right now; -1 when the allocator does not tell. Unlike the
// resident size it does not move when other processes press on the
// machine's memory or when the allocator keeps pages it has freed. Qt's
// worker threads, which a loaded machine makes more of, allocate in arenas
// of their own and are left out: what grows this for good is memory the
// game's own thread still holds.
inline qint64 heapInUse()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *report = ::open_memstream(&text, &size);
    if (!report)
        return -1;
    const bool told = ::malloc_info(0, report) == 0;
    std::fclose(report);
    const QByteArray info(text, qsizetype(size));
    std::free(text);
    if (!told)
        return -1;
    // The first <heap nr="0"> block: what the arena has from the system,
    // less its free chunks (the fast bins, and the rest with the top chunk).
    const qsizetype end = info.indexOf("</heap>");
    const QByteArray arena = end > 0 ? info.left(end) : QByteArray();
    const auto figure = [&arena](const QByteArray &element) -> qint64 {
        const qsizetype at = arena.indexOf(element);
        const qsizetype size = at < 0 ? -1 : arena.indexOf("size=\"", at);
        if (size < 0)
            return -1;
        const qsizetype from = size + 6;
        bool ok = false;
        const qint64 value = arena.mid(from, arena.indexOf('"', from) - from).toLongLong(&ok);
        return ok ? value : -1;
    };
    const qint64 system = figure("<system type=\"current\"");
    const qint64 fast = figure("<total type=\"fast\"");
    const qint64 rest = figure("<total type=\"rest\"");
    if (system < 0 || fast < 0 || rest < 0)
        return -1;
    // Large blocks are mapped on their own, whichever thread asked.
    const struct mallinfo2 all = ::mallinfo2();
    return system - fast - rest + qint64(all.hblkhd);
}
