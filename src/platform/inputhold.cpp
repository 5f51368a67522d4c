#include "platform/inputhold.h"

#include <QEventLoop>
#include <QTimer>

void InputHold::arm()
{
    m_released = false;
}

bool InputHold::hold(std::chrono::nanoseconds bound)
{
    if (m_released)
        return true;
    if (bound <= std::chrono::nanoseconds::zero())
        return false;

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // QTimer counts whole milliseconds; round to the nearest one.
    limit.start(std::chrono::duration_cast<std::chrono::milliseconds>(
        bound + std::chrono::microseconds(500)));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_released)
            return true;
        m_loop = &loop;
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = nullptr;
    }
    return m_released;
}

void InputHold::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    if (m_loop)
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
}
