#include "app/afterfirstframe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(QWindow *window, std::function<void()> work)
        : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window paints and flushes its first frame while it handles its
        // first expose; what is queued now runs after that.
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_work();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

}  // namespace

void runAfterFirstFrame(QWidget &window, std::function<void()> work)
{
    if (QWindow *handle = window.windowHandle())
        new FirstFrameWatch(handle, std::move(work));
}
