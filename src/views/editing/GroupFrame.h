#pragma once

#include <QFrame>
#include <QString>

// A group of controls with its caption on the frame's top line. The controls are placed from
// the top left of the group, as the layout measures them. Drawn by itself rather than through
// a style sheet, which would slow down every control inside (the record grid with many rows).
class GroupFrame : public QFrame
{
    Q_OBJECT
public:
    GroupFrame(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
