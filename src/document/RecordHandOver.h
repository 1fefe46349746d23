#pragma once

#include "store/DiaryRecord.h"

#include <QObject>
#include <QString>

#include <optional>

class DiaryDocument;
class QLocalServer;
class QLocalSocket;

// A record made outside the window (polarino --add) while a window has the diary: handed to
// the window, which saves it through its diary document as its own save (one step of its undo
// history, shown at once), instead of writing beside it. The window listens on a local socket
// of the user's own, named after the diary's folder.
namespace RecordHandOver {

// The socket's name for the diary folder: one per user and folder.
QString serverName(const QString& folderPath);

struct Reply
{
    bool saved = false;
    bool menuAdded = false; // the item was added to the menu first
    QString error;          // why nothing was saved
};

// Hands the record to the window that has the folder; none when no window takes it (none
// listens, or it does not answer within a few seconds). newItem: the item may be added to the
// menu first.
std::optional<Reply> send(const QString& folderPath, const DiaryRecord& record, bool newItem);

} // namespace RecordHandOver

// The window's side: takes the records handed over and saves them through the document.
class RecordInbox : public QObject
{
    Q_OBJECT
public:
    explicit RecordInbox(DiaryDocument& document, QObject* parent = nullptr);
    ~RecordInbox() override;

    // Starts listening; false (and the reason) when the socket cannot be made.
    bool open(QString* reason = nullptr);

private:
    void take(QLocalSocket* socket);
    RecordHandOver::Reply save(const QByteArray& request);

    DiaryDocument& m_document;
    QLocalServer* m_server;
};
