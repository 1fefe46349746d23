#include "window/ReminderAutostart.h"

#include "store/SafeWrite.h"
#include "store/SystemCalls.h"

#include <QDir>
#include <QFileInfo>

const QString ReminderAutostart::FileName = QStringLiteral("jp.polarino.Polarino-reminder.desktop");

namespace {

// The program as one word of the shell's.
QString shellWord(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

// An argument of an Exec line: in double quotes, with " ` $ \ escaped; % doubled (a field code
// otherwise); then the value's own escape of the backslash.
QString execArgument(const QString& text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ReminderAutostart::ReminderAutostart(QString folder, QString program)
    : m_folder(std::move(folder)), m_program(std::move(program))
{
}

QString ReminderAutostart::path() const
{
    return QDir(m_folder).filePath(FileName);
}

bool ReminderAutostart::exists() const
{
    return QFileInfo::exists(path());
}

QByteArray ReminderAutostart::entry(const QString& program)
{
    // The loop's first check comes at login, as the timer's first one comes with the session.
    const QString loop =
        QStringLiteral("while :; do %1 --remind; sleep 600; done").arg(shellWord(program));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Polarino reminder\n"
                          "Name[ja]=ポラリノのリマインダー\n"
                          "Comment=Checks the daily reminder every ten minutes\n"
                          "Comment[ja]=ポラリノのリマインダーを 10 分ごとに確かめます\n"
                          "Exec=sh -c %1\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(loop))
        .toUtf8();
}

WriteStatus ReminderAutostart::write() const
{
    if (m_program.contains(QLatin1Char('\n')))
        return WriteStatus::failure(
            QStringLiteral("プログラムの名前に改行があるため、自動起動の項目を作れません。"));
    if (!QDir().mkpath(m_folder))
        return WriteStatus::failure(
            QStringLiteral("フォルダ「%1」を作成できませんでした。").arg(m_folder));
    SystemCalls calls;
    return SafeWrite::writeFile(calls, path(), entry(m_program));
}
