#include "views/history/HistoryView.h"

#include "shell/FrmMain.h"

#include <QFrame>

HistoryView::HistoryView(FrmMain& host, QFrame* frame) : QObject(frame), fraRenTai(frame), m_host(host)
{
}

HistoryView::~HistoryView() = default;

void HistoryView::DSP_RENTAI() {}
void HistoryView::INIT_RENTAI() {}
QString HistoryView::helpText() const { return {}; }
void HistoryView::cmdDay2_Click() {}
void HistoryView::cmdTotal2_Click() {}
void HistoryView::cmdJikan2_Click() {}
void HistoryView::cmdHigoto_Click() {}
void HistoryView::cmdHigoto2_Click() {}
void HistoryView::cmdHigoto3_Click() {}
