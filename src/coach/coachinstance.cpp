#include "coach/coachinstance.h"

#include "coach/coachlog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString kService = QStringLiteral("org.kestrava.Coach");
const QString kPath = QStringLiteral("/org/kestrava/Coach");
const QString kInterface = QStringLiteral("org.kestrava.Coach1");

}  // namespace

CoachInstance::CoachInstance(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) {}

bool CoachInstance::claim()
{
    if (!m_bus.isConnected())
        return true;
    // The object first: a second coach that sees the name calls it at once.
    if (!m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots))
        return true;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        kService, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // A bus that refuses the name for a reason of its own leaves this coach alone.
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    m_bus.unregisterObject(kPath);
    return false;
}

bool CoachInstance::activateTheFirst(QString *error) const
{
    const QDBusMessage reply = m_bus.call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Activate")), QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (error)
        *error = reply.errorMessage();
    return false;
}

void CoachInstance::Activate()
{
    qCDebug(lcCoach, "brought to the front by a second start");
    emit activated();
}
