/*
 * Keeps the latest window rectangle, course and level, each read and written under one mutex, so
 * setters and getters may run on different threads.
 */
#include "app/gamebusinterface.h"

#include <QMutexLocker>

void GameBusInterface::setWindowGeometry(const QRect &geometry)
{
    const QMutexLocker locker(&m_mutex);
    m_geometry = geometry;
}

void GameBusInterface::setCourse(int course, int level)
{
    const QMutexLocker locker(&m_mutex);
    m_course = course;
    m_level = level;
}

QRect GameBusInterface::WindowGeometry() const
{
    const QMutexLocker locker(&m_mutex);
    return m_geometry;
}

// One lock covers both reads, so the course and level returned come from the same setCourse call.
int GameBusInterface::CurrentCourse(int &level) const
{
    const QMutexLocker locker(&m_mutex);
    level = m_level;
    return m_course;
}
