#pragma once

#include <QCheckBox>
#include <QIcon>

// A check box drawn as a picture button that stays pressed while ticked (the help tour
// switch). Behaves as a QCheckBox for clicks and state.
class GraphicalCheck : public QCheckBox
{
    Q_OBJECT
public:
    explicit GraphicalCheck(QWidget* parent = nullptr);
    void setPicture(const QIcon& icon)
    {
        m_icon = icon;
        update();
    }
    QIcon picture() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QIcon m_icon;
};
