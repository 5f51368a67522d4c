#pragma once

#include <QDBusConnection>
#include <QObject>

// One coach to a session: the first coach owns the name org.kestrava.Coach
// on the session bus, with the method Activate() of org.kestrava.Coach1 on
// /org/kestrava/Coach, which brings its window to the front. A coach started
// while another runs asks it to and leaves (docs/dbus-interface.md).
class CoachInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kestrava.Coach1")

public:
    explicit CoachInstance(const QDBusConnection &bus, QObject *parent = nullptr);

    // Makes this the session's coach; false when another coach has the name.
    // Without a session bus every coach is the only one it can know of.
    bool claim();
    // Asks the session's coach to come to the front; false when it did not answer.
    bool activateTheFirst(QString *error) const;

public slots:
    Q_SCRIPTABLE void Activate();

signals:
    void activated();

private:
    QDBusConnection m_bus;
};
