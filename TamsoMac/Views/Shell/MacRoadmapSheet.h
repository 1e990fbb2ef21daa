#pragma once

#include <QList>

#include <optional>

#include "TamsoMac/Models/RoadmapDocument.h"
#include "TamsoMac/Views/Shell/AuraSheetFrame.h"
#include "cloud/CloudCall.h"

class QAbstractButton;
class QVBoxLayout;

// What changed and what may come next: the public roadmap document, read without signing in each
// time the sheet opens, shown as a what's-new card and the feature poll, most votes first. A failed
// read offers "retry". Voting happens in the phone app.
class MacRoadmapSheet final : public AuraSheetFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacRoadmapSheet)

public:
    enum class State { loading, failed, loaded };

    explicit MacRoadmapSheet(QWidget *parent = nullptr);
    ~MacRoadmapSheet() override;

    State state() const;
    const std::optional<RoadmapDocument::WhatsNew> &whatsNew() const { return m_whatsNew; }
    const QList<RoadmapDocument::PollItem> &pollItems() const { return m_pollItems; }
    QAbstractButton *retryButton() const { return m_retryButton; }

    // Reads the document again (the sheet starts a read when it is first shown).
    void load();
    // What a read brought: the document, or none when it failed.
    void applyResult(const std::optional<RoadmapDocument> &document);

protected:
    void showEvent(QShowEvent *event) override;
    void auraChanged() override;

private:
    void rebuild();

    std::optional<RoadmapDocument::WhatsNew> m_whatsNew;
    QList<RoadmapDocument::PollItem> m_pollItems;
    bool m_isLoading = true;
    bool m_loadFailed = false;
    bool m_started = false;
    CloudCall m_call;
    QVBoxLayout *m_body;
    QWidget *m_content = nullptr;
    QAbstractButton *m_retryButton = nullptr;
};
