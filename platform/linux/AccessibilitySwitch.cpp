#include "platform/linux/AccessibilitySwitch.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

int timeoutMs()
{
    return int(AccessibilitySwitch::kTimeout.count());
}

} // namespace

std::optional<bool> AccessibilitySwitch::isOn(const QDBusConnection &sessionBus)
{
    if (!sessionBus.isConnected())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
    message << kStatus;
    const QDBusMessage reply = sessionBus.call(message, QDBus::Block, timeoutMs());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    // Browsers publish for a screen reader as well, even with the general switch off.
    return properties.value(QStringLiteral("IsEnabled")).toBool()
        || properties.value(QStringLiteral("ScreenReaderEnabled")).toBool();
}

bool AccessibilitySwitch::turnOn(const QDBusConnection &sessionBus)
{
    if (!sessionBus.isConnected())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Set"));
    message << kStatus << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = sessionBus.call(message, QDBus::Block, timeoutMs());
    return reply.type() == QDBusMessage::ReplyMessage;
}
