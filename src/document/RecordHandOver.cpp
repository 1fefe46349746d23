/*
 * Hands a record from one process to the window that has the diary open, over a local socket with
 * one JSON line each way. send() and RecordInbox meet because both derive the socket's name from
 * the folder with serverName(). Once opened, the inbox takes one request per connection, and
 * save() writes it through the DiaryDocument, so the window stays the only writer of the files.
 * The inbox then replies and disconnects.
 */
#include "document/RecordHandOver.h"

#include "document/DiaryDocument.h"
#include "store/Numbers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace {

// A request or a reply is one JSON object on a line of its own.
constexpr qsizetype MaxMessage = 64 * 1024;
constexpr int ConnectMs = 1000;
constexpr int ReplyMs = 10000;

// Compact JSON escapes a line break inside a note, so the newline added here is the only one and
// ends the message.
QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Waits in an event loop of its own, so that a window in this very process (a test) can
// answer too.
bool waitForLine(QLocalSocket& socket, QByteArray& text)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine() || socket.bytesAvailable() > MaxMessage)
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timeout.start(ReplyMs);
    // A line or a disconnect that came before the connections above raises no further signal, and
    // the loop would then run for the whole ReplyMs.
    if (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState)
        loop.exec();
    // Asked again whatever ended the loop: a reply that came just before the disconnect is still
    // in the buffer and counts.
    if (!socket.canReadLine())
        return false;
    text = socket.readLine(MaxMessage);
    return true;
}

} // namespace

namespace RecordHandOver {

QString serverName(const QString& folderPath)
{
    const QString canonical = QFileInfo(folderPath).canonicalFilePath();
    // A folder reached through a symbolic link gives the same name as the folder itself; a path
    // that does not exist has no canonical form and is hashed as given. The 24 hex digits keep the
    // name short for a deep folder too, as the system limits a socket path's length.
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? folderPath : canonical).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    return QDir(QDir::tempPath())
        .filePath(
            QStringLiteral("polarino-%1-%2.socket").arg(::getuid()).arg(QString::fromLatin1(hash)));
}

// Nothing is returned when no window listens or no readable reply comes; in the second case the
// window may have saved the record all the same. A Reply with saved false is the window's own
// answer, with its error.
std::optional<Reply> send(const QString& folderPath, const DiaryRecord& record, bool newItem)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(folderPath));
    if (!socket.waitForConnected(ConnectMs))
        return std::nullopt;
    QJsonObject request{{QStringLiteral("date"), record.date},
                        {QStringLiteral("time"), record.time},
                        {QStringLiteral("item"), record.item},
                        {QStringLiteral("count"), Numbers::formatCount(record.count)},
                        {QStringLiteral("note"), record.note},
                        {QStringLiteral("newItem"), newItem}};
    socket.write(line(request));
    socket.flush();
    QByteArray text;
    if (!waitForLine(socket, text))
        return std::nullopt;
    const QJsonObject reply = QJsonDocument::fromJson(text).object();
    if (reply.isEmpty())
        return std::nullopt;
    return Reply{reply.value(QStringLiteral("saved")).toBool(),
                 reply.value(QStringLiteral("menuAdded")).toBool(),
                 reply.value(QStringLiteral("error")).toString()};
}

} // namespace RecordHandOver

RecordInbox::RecordInbox(DiaryDocument& document, QObject* parent)
    : QObject(parent), m_document(document), m_server(new QLocalServer(this))
{
    // Only the user's own processes may hand records over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            take(socket);
    });
}

RecordInbox::~RecordInbox()
{
    m_server->close();
}

bool RecordInbox::open(QString* reason)
{
    const QString name = RecordHandOver::serverName(m_document.folderPath());
    if (m_server->listen(name))
        return true;
    // A socket a crashed window left: no window listens on it (the diary's lock says there is
    // none but this one).
    if (m_server->serverError() == QAbstractSocket::AddressInUseError &&
        QLocalServer::removeServer(name) && m_server->listen(name))
        return true;
    if (reason)
        *reason = m_server->errorString();
    return false;
}

void RecordInbox::take(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Runs for each piece that arrives: a request still without its newline stays in the buffer
    // until the next piece, and one past MaxMessage ends the connection without a reply.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > MaxMessage) {
            socket->disconnectFromServer();
            return;
        }
        if (!socket->canReadLine())
            return;
        const RecordHandOver::Reply reply = save(socket->readLine(MaxMessage));
        socket->write(line({{QStringLiteral("saved"), reply.saved},
                            {QStringLiteral("menuAdded"), reply.menuAdded},
                            {QStringLiteral("error"), reply.error}}));
        socket->flush();
        // The socket closes only after the pending reply has gone out; disconnected then deletes
        // it.
        socket->disconnectFromServer();
    });
}

RecordHandOver::Reply RecordInbox::save(const QByteArray& request)
{
    RecordHandOver::Reply reply;
    const QJsonObject object = QJsonDocument::fromJson(request).object();
    DiaryRecord record;
    record.date = object.value(QStringLiteral("date")).toString();
    record.time = object.value(QStringLiteral("time")).toString();
    record.item = object.value(QStringLiteral("item")).toString();
    record.note = object.value(QStringLiteral("note")).toString();
    if (record.item.isEmpty() ||
        !Numbers::parseCount(object.value(QStringLiteral("count")).toString(), record.count)) {
        reply.error = QStringLiteral("ウィンドウが受け取った記録が読めませんでした。");
        return reply;
    }
    // The item goes into the menu before the record is saved, so a failure there leaves the record
    // out. If only the record fails, the reply has menuAdded true with saved false.
    if (!m_document.readMenu().contains(record.item)) {
        if (!object.value(QStringLiteral("newItem")).toBool()) {
            reply.error = QStringLiteral("「%1」はメニューにありません。").arg(record.item);
            return reply;
        }
        const WriteStatus added =
            m_document.appendMenuItem(record.item, DiaryDocument::Source::Window);
        if (!added.ok()) {
            reply.error = added.error;
            return reply;
        }
        reply.menuAdded = true;
    }
    // Source::Window, because no view made this save and shows the record already.
    const WriteStatus saved = m_document.addRecord(record, DiaryDocument::Source::Window);
    reply.saved = saved.ok();
    if (!saved.ok())
        reply.error = saved.error;
    return reply;
}
