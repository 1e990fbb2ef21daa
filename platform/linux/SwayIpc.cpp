#include "platform/linux/SwayIpc.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char Magic[] = "i3-ipc";
constexpr qsizetype MagicSize = sizeof(Magic) - 1;
constexpr quint32 RunCommand = 0;
constexpr quint32 GetTree = 4;
// The compositor answers from its own main loop; a hung one must not hang ours.
constexpr int TimeoutMs = 500;
// A desktop's whole tree is a few hundred kilobytes at most.
constexpr quint32 MaxReply = 16 * 1024 * 1024;

class Socket
{
public:
    explicit Socket(const QString &path)
    {
        const QByteArray encoded = path.toLocal8Bit();
        sockaddr_un address = {};
        if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
            return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    bool isOpen() const { return m_fd >= 0; }

    bool writeAll(const QByteArray &data)
    {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(m_fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    bool readExactly(char *into, qsizetype size)
    {
        qsizetype done = 0;
        while (done < size) {
            pollfd wait = {m_fd, POLLIN, 0};
            if (::poll(&wait, 1, TimeoutMs) <= 0)
                return false;
            const ssize_t n = ::recv(m_fd, into + done, size_t(size - done), 0);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

private:
    int m_fd = -1;
};

// Every window of the tree (tiled and floating), depth first.
void forEachWindow(const QJsonObject &node, const std::function<void(const QJsonObject &)> &visit)
{
    if (node.contains(QLatin1String("pid")) && node.value(QLatin1String("pid")).toInteger() > 0)
        visit(node);
    for (const char *children : {"nodes", "floating_nodes"}) {
        const QJsonArray array = node.value(QLatin1String(children)).toArray();
        for (const QJsonValue &child : array)
            forEachWindow(child.toObject(), visit);
    }
}

QString appIdOf(const QJsonObject &window)
{
    const QString appId = window.value(QLatin1String("app_id")).toString();
    if (!appId.isEmpty())
        return appId;
    return window.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class")).toString();
}

} // namespace

SwayIpc::SwayIpc(QString socketPath)
    : m_socketPath(socketPath.isEmpty() ? qEnvironmentVariable("SWAYSOCK") : std::move(socketPath))
{
}

std::optional<QByteArray> SwayIpc::request(quint32 type, const QByteArray &payload) const
{
    if (m_socketPath.isEmpty())
        return std::nullopt;
    Socket socket(m_socketPath);
    if (!socket.isOpen())
        return std::nullopt;
    QByteArray message(Magic, MagicSize);
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char *>(header), sizeof(header));
    message.append(payload);
    if (!socket.writeAll(message))
        return std::nullopt;
    char replyHeader[MagicSize + sizeof(header)];
    if (!socket.readExactly(replyHeader, sizeof(replyHeader)) || std::memcmp(replyHeader, Magic, MagicSize) != 0)
        return std::nullopt;
    quint32 replyInfo[2];
    std::memcpy(replyInfo, replyHeader + MagicSize, sizeof(replyInfo));
    if (replyInfo[1] != type || replyInfo[0] > MaxReply)
        return std::nullopt;
    QByteArray reply(static_cast<qsizetype>(replyInfo[0]), Qt::Uninitialized);
    if (!socket.readExactly(reply.data(), reply.size()))
        return std::nullopt;
    return reply;
}

std::optional<QJsonDocument> SwayIpc::tree() const
{
    const std::optional<QByteArray> reply = request(GetTree, {});
    if (!reply)
        return std::nullopt;
    QJsonDocument document = QJsonDocument::fromJson(*reply);
    if (!document.isObject())
        return std::nullopt;
    return document;
}

std::optional<ProcessId> SwayIpc::focusedProcess(const QString &appId) const
{
    const std::optional<QJsonDocument> root = tree();
    if (!root)
        return std::nullopt;
    std::optional<ProcessId> found;
    forEachWindow(root->object(), [&](const QJsonObject &window) {
        if (window.value(QLatin1String("focused")).toBool() && appIdOf(window) == appId)
            found = window.value(QLatin1String("pid")).toInteger();
    });
    return found;
}

QList<ProcessId> SwayIpc::processesOf(const QString &appId) const
{
    QList<ProcessId> pids;
    const std::optional<QJsonDocument> root = tree();
    if (!root)
        return pids;
    forEachWindow(root->object(), [&](const QJsonObject &window) {
        const ProcessId pid = window.value(QLatin1String("pid")).toInteger();
        if (appIdOf(window) == appId && !pids.contains(pid))
            pids << pid;
    });
    return pids;
}

bool SwayIpc::hideProcess(ProcessId processId) const
{
    if (processId <= 0)
        return false;
    return runCommand("[pid=" + QByteArray::number(processId) + "] move scratchpad");
}

bool SwayIpc::runCommand(const QByteArray &command) const
{
    const std::optional<QByteArray> reply = request(RunCommand, command);
    if (!reply)
        return false;
    const QJsonArray results = QJsonDocument::fromJson(*reply).array();
    for (const QJsonValue &result : results) {
        if (result.toObject().value(QLatin1String("success")).toBool())
            return true;
    }
    return false;
}
