#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

#include "TamsoMac/Models/FocusMode.h"

// Which applications and sites count as social: their time adds to the day's social total. Also
// holds whether onboarding is done. Every change is stored at once; nothing is stored before the
// first change, so until then every start takes the built-in defaults.
class SocialSelection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SocialSelection)

public:
    // What adding a site needs of the blocker: its focus mode, and a way to add a site to the
    // running block and store the blocker's state. The blocker installs it when it is created.
    struct BlockerLink
    {
        std::function<FocusMode()> currentMode;
        std::function<void(const QString &domain)> blockDomain;
    };

    SocialSelection();
    static SocialSelection *shared();

    // The known social applications without the Slack desktop application.
    static const QSet<QString> &defaultBundleIds();
    // The bare lower-case site of a typed text or address ("https://www.YouTube.com/watch" gives
    // "youtube.com"), or none when the text is not a site.
    static std::optional<QString> normalizedDomain(const QString &text);

    QSet<QString> bundleIds() const { return m_bundleIds; }
    // The tracked sites: built-in ones still selected and the user's own selected ones.
    QSet<QString> domains() const { return m_domains; }
    // Every site the user ever added by hand, selected or not.
    QSet<QString> customDomains() const { return m_customDomains; }
    bool onboardingCompleted() const { return m_onboardingCompleted; }

    void setBundleIds(const QSet<QString> &bundleIds);
    void setDomains(const QSet<QString> &domains);
    void setCustomDomains(const QSet<QString> &customDomains);
    void setOnboardingCompleted(bool completed);

    void toggleApp(const QString &bundleId);
    void toggleDomain(const QString &domain);
    // Tracks a typed site (and blocks it at once while a soft or hard session runs). Returns the
    // site, or none when the text is not one; then nothing changes.
    std::optional<QString> addCustomDomain(const QString &text);

    // The link lives as long as the blocker object does.
    void setBlockerLink(QObject *blocker, BlockerLink link);

signals:
    void bundleIdsChanged();
    void domainsChanged();
    void customDomainsChanged();
    void onboardingCompletedChanged();

private:
    QSet<QString> m_bundleIds;
    QSet<QString> m_domains;
    QSet<QString> m_customDomains;
    bool m_onboardingCompleted = false;
    QPointer<QObject> m_blocker;
    BlockerLink m_blockerLink;
};
