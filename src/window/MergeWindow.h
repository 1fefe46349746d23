#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QListWidget;

// A window of its own listing what can be taken, a check box on each entry (the records of a
// conflict copy the diary lacks, the menu items, the choice of a memo), with buttons that tick
// or clear every box, OK and Cancel. Escape cancels; Ctrl+Q, the program's 終了, cancels too
// and tells that the program is to end (endAsked).
class MergeWindow : public QDialog
{
    Q_OBJECT
public:
    MergeWindow(const QString& title, const QString& text, const QStringList& items,
                const QVector<bool>& ticked, QWidget* parent = nullptr);

    QVector<bool> ticked() const;
    // Closed by Ctrl+Q: nothing is taken and the program ends next.
    bool endAsked() const { return m_endAsked; }

private:
    void setAll(bool tick);

    QListWidget* lstMerge = nullptr;
    bool m_endAsked = false;
};
