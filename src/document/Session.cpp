#include "document/Session.h"

void Session::setMenuItems(const QStringList& items)
{
    menuItems = items;
    emit menuChanged();
}

void Session::setPrivateData(const QString& userName, const QString& themeTitle,
                             const QString& zeroComment)
{
    setPrivateDataQuietly(userName, themeTitle, zeroComment);
    emit privateDataChanged();
}

void Session::setDisplayDate(const QDate& date)
{
    DisplayDate = date;
    emit displayDateSet();
}

void Session::setRecordSpan(bool noRecords, const QString& startDate, const QString& lastDate)
{
    NoRecords = noRecords;
    StartDate = startDate;
    LastDate = lastDate;
}

void Session::setPrivateDataQuietly(const QString& userName, const QString& themeTitle,
                                    const QString& zeroComment)
{
    UserName = userName;
    ThemeTitle = themeTitle;
    ZeroComment = zeroComment;
}
