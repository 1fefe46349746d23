#pragma once

#include <QRadioButton>

// An option button drawn as a button that stays pressed while it is the chosen one. Behaves
// as a QRadioButton for clicks, keys and state: the options of one frame exclude each other.
class GraphicalOption : public QRadioButton
{
    Q_OBJECT
public:
    explicit GraphicalOption(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
