#include "shell/DiaryContext.h"

#include "shell/Dialogs.h"
#include "store/DiaryFiles.h"

#include <utility>

namespace {

// Lines named in the message about lines that are not records; the rest are counted.
constexpr int BadLinesShown = 10;

} // namespace

DiaryContext::DiaryContext(const AppContext& services, QObject* parent)
    : QObject(parent), m_folderPath(services.diaryFolder), m_dialogs(services.dialogs),
      m_clock(services.clock), m_help(services.help)
{
}

RecordList DiaryContext::readRecords()
{
    RecordList records = take(m_records.read(folder().filePath(DiaryFiles::Data)));
    reportBadLines(records.badLines);
    return records;
}

void DiaryContext::warnUnreadable(const QString& error)
{
    tell(true, QStringLiteral("読み込みエラー"), error);
}

void DiaryContext::reportBadLines(const QVector<BadLine>& badLines)
{
    if (badLines.isEmpty() || m_badLinesReported)
        return;
    m_badLinesReported = true;
    QStringList lines;
    const qsizetype shown = std::min<qsizetype>(badLines.size(), BadLinesShown);
    for (qsizetype i = 0; i < shown; ++i)
        lines.append(
            QStringLiteral("%1行目: %2").arg(badLines[i].lineNumber).arg(badLines[i].text));
    if (badLines.size() > shown)
        lines.append(QStringLiteral("ほか %1 行").arg(badLines.size() - shown));
    tell(true, QStringLiteral("データ確認"),
         QStringLiteral("「%1」に記録として読めない行があります。\r\n"
                        "これらの行は表示されませんが、ファイルにはそのまま残ります。\r\n\r\n")
                 .arg(DiaryFiles::Data) +
             lines.join(QStringLiteral("\r\n")));
}

void DiaryContext::tell(bool warning, const QString& title, const QString& text)
{
    if (m_holdMessages) {
        m_heldMessages.append({warning, title, text});
        return;
    }
    if (warning)
        m_dialogs->warning(title, text);
    else
        m_dialogs->information(title, text);
}

void DiaryContext::holdMessages()
{
    m_holdMessages = true;
}

void DiaryContext::releaseMessages()
{
    m_holdMessages = false;
    const QVector<Notice> held = std::exchange(m_heldMessages, {});
    for (const Notice& notice : held)
        tell(notice.warning, notice.title, notice.text);
}

void DiaryContext::setMenuItems(const QStringList& items)
{
    m_session.menuItems = items;
    emit menuChanged();
}

void DiaryContext::setPrivateData(const QString& userName, const QString& themeTitle,
                                  const QString& zeroComment)
{
    m_session.UserName = userName;
    m_session.ThemeTitle = themeTitle;
    m_session.ZeroComment = zeroComment;
    emit privateDataChanged();
}

void DiaryContext::setDisplayDate(const QDate& date)
{
    m_session.DisplayDate = date;
    emit displayDateSet();
}

void DiaryContext::recordsWritten()
{
    emit recordsChanged();
}

void DiaryContext::requestHomeFocus()
{
    emit homeFocusRequested();
}
