#include "TamsoMac/Core/MacTokenSyncQueue.h"

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "platform/SharedInstances.h"

MacTokenSyncQueue::MacTokenSyncQueue() = default;

MacTokenSyncQueue *MacTokenSyncQueue::shared()
{
    return SharedInstances::get<MacTokenSyncQueue>();
}

QString MacTokenSyncQueue::rawValue(Op::Kind kind)
{
    switch (kind) {
    case Op::Kind::spend:
        return QStringLiteral("spend");
    case Op::Kind::hardStart:
        return QStringLiteral("hardStart");
    case Op::Kind::hardClaim:
        return QStringLiteral("hardClaim");
    case Op::Kind::hardCancel:
        return QStringLiteral("hardCancel");
    case Op::Kind::hardSurrender:
        return QStringLiteral("hardSurrender");
    }
    return {};
}

std::optional<MacTokenSyncQueue::Op::Kind> MacTokenSyncQueue::kindFromRawValue(const QString &text)
{
    for (const Op::Kind kind :
         {Op::Kind::spend, Op::Kind::hardStart, Op::Kind::hardClaim, Op::Kind::hardCancel, Op::Kind::hardSurrender}) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

bool MacTokenSyncQueue::countsAsPendingDebit(Op::Kind kind)
{
    return kind == Op::Kind::spend || kind == Op::Kind::hardStart;
}

void MacTokenSyncQueue::enqueue(Op op)
{
    if (!op.uid)
        op.uid = MacAccountManager::shared()->linkedUid();
    m_ops.append(std::move(op));
}

qint64 MacTokenSyncQueue::pendingDebitTotal(const std::optional<QString> &uid) const
{
    if (!uid)
        return 0;
    qint64 total = 0;
    for (const Op &op : m_ops) {
        if (op.uid == uid && countsAsPendingDebit(op.kind))
            total = Saturating::add(total, op.amount);
    }
    return total;
}
