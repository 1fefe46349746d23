#include "DiaryFiles.h"

#include <QStringList>

QStringList DiaryFiles::all()
{
    return {Private, Theme, Menu, Data, Memo, Settings};
}
