#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QListWidget;

// A window of its own listing what can be taken, a check box on each entry (the records of a
// conflict copy the diary lacks, the menu items, the choice of a memo), with buttons that tick
// or clear every box, OK and Cancel.
class MergeWindow : public QDialog
{
    Q_OBJECT
public:
    MergeWindow(const QString& title, const QString& text, const QStringList& items,
                const QVector<bool>& ticked, QWidget* parent = nullptr);

    QVector<bool> ticked() const;

private:
    void setAll(bool tick);

    QListWidget* lstMerge = nullptr;
};
