#include "FakeKeystrokes.h"

#include "FakeWorkspace.h"

bool FakeKeystrokes::sendCloseTab(ProcessId target)
{
    m_requests.append(target);
    const auto front = m_workspace.frontmostApplication();
    if (!front || front->processId != target)
        return false;
    m_sent.append(target);
    return true;
}
