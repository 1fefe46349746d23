#include "window/HelpSystem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>

#include <sys/stat.h>

namespace {

bool isOwnRegularFile(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

HelpSystem::HelpSystem(QObject* parent) : QObject(parent) {}

HelpSystem::~HelpSystem()
{
    delete m_window;
}

void HelpSystem::display(QWidget* owner, const QString& helpFileName, const QString& diaryFolder)
{
    m_requests.append(QStringLiteral("display"));

    // A compiled help file beside the diary is opened by the desktop when it knows how; the
    // program's own help document is the fallback and the usual case on this platform.
    // Only a regular file that really is in the folder goes to the desktop: a link (to any
    // file of the system) or a FIFO of that name is not handed on.
    const QString chm = QDir(diaryFolder).filePath(helpFileName);
    if (isOwnRegularFile(chm) && QDesktopServices::openUrl(QUrl::fromLocalFile(chm)))
        return;

    if (!m_window) {
        auto* browser = new QTextBrowser;
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setObjectName(QStringLiteral("helpWindow"));
        browser->setWindowTitle(QStringLiteral("ポラリノ ヘルプ"));
        browser->setOpenExternalLinks(false);
        browser->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
        browser->resize(720, 640);
        if (owner)
            browser->move(owner->geometry().topLeft() + QPoint(40, 40));
        m_window = browser;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void HelpSystem::closeAll()
{
    m_requests.append(QStringLiteral("closeall"));
    if (m_window)
        m_window->close();
}

bool HelpSystem::isOpen() const
{
    return m_window && m_window->isVisible();
}
