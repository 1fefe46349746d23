#include "document/DiaryContext.h"

DiaryContext::DiaryContext(const AppContext& services)
    : m_dialogs(services.dialogs), m_clock(services.clock), m_notifier(*services.dialogs),
      m_document(services.diaryFolder, *services.clock, m_notifier, m_session,
                 services.recordsReadAhead)
{
}
