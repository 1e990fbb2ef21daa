// The account mirror of MacAccountManager: the linked user's document, revocation, and the avatar
// frames of the linked account.

#include "TamsoMac/Core/MacAccountManager.h"

#include <QUrl>
#include <QUuid>

#include <array>
#include <cmath>
#include <utility>

#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacChallengesMirror.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "cloud/DocumentClient.h"
#include "cloud/DocumentSnapshot.h"
#include "cloud/DocumentValue.h"
#include "cloud/RemoteImage.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SharedInstances.h"

namespace {

// The frames in the order of work; the keys name them in the document's address map and in the cache.
// Cache files are named from this table alone, never from the document.
const std::array<std::pair<MacAvatarFrame, const char *>, 4> kFrameKeys {{
    {MacAvatarFrame::bigJoy, "bigJoy"},
    {MacAvatarFrame::mildHappy, "mildHappy"},
    {MacAvatarFrame::mildSad, "mildSad"},
    {MacAvatarFrame::deepSad, "deepSad"},
}};

// About 10,000 years either side of 1970: beyond any real transaction, well inside QDateTime's range.
constexpr double kLatestTransactionSeconds = 3.2e11;

std::optional<MacTokenTransaction> mirroredTransaction(const QVariantMap &element)
{
    const auto date = DocumentValue::number(element.value(QStringLiteral("date")));
    const auto amount = DocumentValue::integer(element.value(QStringLiteral("amount")));
    const auto description = DocumentValue::text(element.value(QStringLiteral("description")));
    const auto category = DocumentValue::text(element.value(QStringLiteral("category")));
    const auto typeText = DocumentValue::text(element.value(QStringLiteral("type")));
    const auto type = typeText ? MacTokenTransaction::txTypeFromRawValue(*typeText) : std::nullopt;
    if (!date || !std::isfinite(*date) || std::abs(*date) > kLatestTransactionSeconds || !amount || !description
        || !category || !type)
        return std::nullopt;

    MacTokenTransaction transaction;
    const QUuid id = QUuid::fromString(DocumentValue::text(element.value(QStringLiteral("id"))).value_or(QString()));
    transaction.id = id.isNull() ? QUuid::createUuid() : id;
    transaction.date = QDateTime::fromMSecsSinceEpoch(std::llround(*date * 1000.0), Qt::UTC);
    transaction.amount = *amount;
    transaction.description = *description;
    transaction.category = *category;
    transaction.type = *type;
    return transaction;
}

// The list when the value is an array of objects (each element kept only when it qualifies); none
// for anything else, which leaves the previous list in place.
std::optional<QList<MacTokenTransaction>> mirroredTransactions(const QVariant &value)
{
    const auto elements = DocumentValue::list(value);
    if (!elements)
        return std::nullopt;
    QList<MacTokenTransaction> transactions;
    for (const QVariant &element : *elements) {
        const auto object = DocumentValue::map(element);
        if (!object)
            return std::nullopt;
        if (const auto transaction = mirroredTransaction(*object))
            transactions.append(*transaction);
    }
    return transactions;
}

void clearLinkedFrames()
{
    // A store that does not exist yet holds no frames to clear.
    if (!SharedInstances::exists<MacAvatarStore>())
        return;
    MacAvatarStore *store = MacAvatarStore::shared();
    if (!store->linkedFrames().isEmpty())
        store->setLinkedFrames({});
}

} // namespace

MacAccountManager::MirroredAccount MacAccountManager::MirroredAccount::fromDocument(const QVariantMap &fields,
                                                                                    const MirroredAccount &previous)
{
    const auto integer
        = [&fields](const char *key) { return DocumentValue::integer(fields.value(QLatin1String(key))); };
    const auto text = [&fields](const char *key) { return DocumentValue::text(fields.value(QLatin1String(key))); };

    MirroredAccount account;
    account.streak = integer("progressStreakCurrent").value_or(integer("serverStreak").value_or(0));
    account.tokenBalance = integer("progressTokenBalance").value_or(integer("tokens").value_or(0));
    account.nickname = text("progressProfileNickname");
    account.displayName = text("progressProfileDisplayName");
    account.referralCode = text("referralCode");
    account.inviteCount = integer("inviteCount").value_or(0);
    if (const auto rewards = DocumentValue::textList(fields.value(QStringLiteral("claimedRewards"))))
        account.claimedRewards = QSet<QString>(rewards->begin(), rewards->end());
    account.avatarFrameURLs
        = DocumentValue::textMap(fields.value(QStringLiteral("avatarFrameURLs"))).value_or(QHash<QString, QString>());
    account.transactions = mirroredTransactions(fields.value(QStringLiteral("progressTokenTransactions")))
                               .value_or(previous.transactions);
    return account;
}

QString MacAccountManager::linkedAvatarFolder()
{
    return Paths::applicationSupport() + QStringLiteral("/TamsoMac/linked-avatar");
}

void MacAccountManager::startMirror(const QString &uid)
{
    stopMirror();
    setLinkRevoked(false);
    startChallengesMirror(uid);
    startFriendsMirror(uid);
    m_userDocListener = DocumentClient::shared()->addDocumentListener(
        DocumentPath {QStringLiteral("users"), uid}, this,
        [this](const CloudResult<DocumentSnapshot> &event) { handleUserDocument(event); });
}

quint64 MacAccountManager::readMirrorNow()
{
    if (!m_linkedUid || !m_userDocListener.isActive())
        return 0;
    const quint64 read = ++m_mirrorReadsAsked;
    const QString uid = *m_linkedUid;
    // A read of its own: the listener's read on the wire may have been made before what the caller
    // waits for, and it tells only of changes.
    m_mirrorRead = DocumentClient::shared()->getDocument(
        DocumentPath {QStringLiteral("users"), uid}, this,
        [this, read, uid](const CloudResult<DocumentSnapshot> &result) {
            // Refusals and a missing document are the listener's to judge; a failed read is asked for
            // again by whoever waits for one.
            if (m_linkedUid != uid || !m_userDocListener.isActive() || !result || !result.value().exists)
                return;
            m_answeredMirrorRead = std::max(m_answeredMirrorRead, read);
            handleUserDocument(result);
        });
    return read;
}

void MacAccountManager::stopMirror()
{
    m_mirrorRead.cancel();
    m_mirrorUpdateTime = QDateTime();
    stopChallengesMirror();
    stopFriendsMirror();
    m_userDocListener.remove();
    m_userDocListener = {};
    m_avatarDownload.cancel();
    ++m_avatarPass;
    m_lastAvatarURLs.clear();
    if (m_mirror)
        setMirror(std::nullopt);
    clearLinkedFrames();
}

void MacAccountManager::handleUserDocument(const CloudResult<DocumentSnapshot> &event)
{
    if (!event) {
        // Refused or unauthenticated: the account is gone or no longer ours. Anything else (the
        // listener only reports failures it will not retry) leaves the last mirror standing.
        const CloudError &error = event.error();
        if (error.kind() == CloudError::Kind::document
            && (error.code() == CloudError::permissionDenied || error.code() == CloudError::unauthenticated))
            revokeLink();
        return;
    }
    // Documents are always read from the service, never from a local cache, so a missing one is the
    // server's word that the account is gone.
    if (!event.value().exists) {
        revokeLink();
        return;
    }
    // Two readers (the listener and reads asked for at once) may answer out of order: a document
    // older than the one shown is a read made earlier, and the balance it holds may miss a debit.
    const QDateTime updated = event.value().updateTime;
    if (updated.isValid() && m_mirrorUpdateTime.isValid() && updated < m_mirrorUpdateTime) {
        emit mirrorChanged();
        return;
    }
    if (updated.isValid())
        m_mirrorUpdateTime = updated;
    setMirror(MirroredAccount::fromDocument(event.value().data, m_mirror.value_or(MirroredAccount {})));
    syncLinkedAvatar(m_mirror->avatarFrameURLs);
}

void MacAccountManager::syncLinkedAvatar(const QHash<QString, QString> &urls)
{
    if (urls == m_lastAvatarURLs)
        return;
    m_lastAvatarURLs = urls;
    m_avatarDownload.cancel();
    const quint64 pass = ++m_avatarPass;
    if (urls.isEmpty()) {
        clearLinkedFrames();
        return;
    }
    // The frames kept from an earlier download show until this one is done.
    const QMap<MacAvatarFrame, QImage> cached = loadCachedFrames();
    if (!cached.isEmpty())
        MacAvatarStore::shared()->setLinkedFrames(cached);
    downloadFrame(pass, 0, urls, {});
}

void MacAccountManager::downloadFrame(quint64 pass, int index, QHash<QString, QString> urls,
                                      QMap<MacAvatarFrame, QImage> frames)
{
    for (; index < static_cast<int>(kFrameKeys.size()); ++index) {
        const MacAvatarFrame frame = kFrameKeys.at(index).first;
        const QString key = QLatin1String(kFrameKeys.at(index).second);
        const QString address = urls.value(key);
        const QUrl url(address, QUrl::StrictMode);
        if (address.isEmpty() || !url.isValid())
            continue;
        m_avatarDownload = RemoteImage::fetch(
            url, this,
            [this, pass, index, urls, frames, frame, key](const CloudResult<RemoteImage::Download> &result) mutable {
                if (pass != m_avatarPass)
                    return;
                if (result) {
                    frames.insert(frame, result.value().image);
                    // The bytes as received; a cache that cannot be written still leaves the frame shown.
                    AtomicFile::write(linkedAvatarFolder() + QLatin1Char('/') + key + QStringLiteral(".png"),
                                      result.value().bytes);
                }
                downloadFrame(pass, index + 1, std::move(urls), std::move(frames));
            });
        return;
    }
    // Only this pass's frames: one that failed now is not shown from an older cache file.
    if (!frames.isEmpty())
        MacAvatarStore::shared()->setLinkedFrames(frames);
}

QMap<MacAvatarFrame, QImage> MacAccountManager::loadCachedFrames()
{
    QMap<MacAvatarFrame, QImage> frames;
    for (const auto &[frame, key] : kFrameKeys) {
        const QImage image
            = RemoteImage::load(linkedAvatarFolder() + QLatin1Char('/') + QLatin1String(key) + QStringLiteral(".png"));
        if (!image.isNull())
            frames.insert(frame, image);
    }
    return frames;
}

void MacAccountManager::startChallengesMirror(const QString &uid)
{
    MacChallengesMirror::shared()->start(uid);
}

void MacAccountManager::stopChallengesMirror()
{
    // A mirror that was never made has nothing to stop.
    if (SharedInstances::exists<MacChallengesMirror>())
        MacChallengesMirror::shared()->stop();
}

void MacAccountManager::startFriendsMirror(const QString &uid)
{
    MacFriendsMirror::shared()->start(uid);
}

void MacAccountManager::stopFriendsMirror()
{
    if (SharedInstances::exists<MacFriendsMirror>())
        MacFriendsMirror::shared()->stop();
}
