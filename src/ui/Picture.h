#pragma once

#include <QIcon>
#include <QLabel>

// An image control: shows one picture scaled to its size (the face marks).
class Picture : public QLabel
{
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);
    void setPicture(const QString& resourcePath);
    QString picture() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QString m_path;
    QIcon m_icon; // drawn again at every size the control takes
};
