#pragma once

#include <QString>
#include <QWidget>

// A control of the window by its name.
template <class T> T* ctl(const QWidget& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}
