#include "shell/View.h"

#include <QFrame>

View::View(QFrame* frame) : QObject(frame), m_frame(frame) {}
